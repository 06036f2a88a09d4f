// test_movement.cpp -- the walk cycle and the movement of objects by walk code
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "map/map.h"
#include "tests/support.h"

// Runs objects on small maps drawn as text and checks after each step where they stand, which way
// they face and how far their walk cycle has got. A test places objects at pixel positions, sets a
// walk code and repeats this step: calculatecornercoor first, which opens a new step and allows
// the animation to count again, then process_movement for the objects. Code 1 wanders by rand, 4
// slides and 5 walks in place. Tests with random turns read the numbers ahead and then seed again,
// so the map draws the same ones.
static void step(mapclass& m) {
  m.calculatecornercoor();
  process_movement(m);
}

TEST(Animation, FrameSequenceEachFrameThreeSteps) {
  auto m = drawnmap({"."});
  int o = addobject(*m, 0, 0);
  // The cycle is 12 steps long and the frame changes when the count reaches a multiple of 3:
  // counts 3..5 show frame 1, 6..8 frame 0, 9..11 frame 2. Step 12 wraps to 0, so step 15 is at
  // count 3 and frame 1 again.
  const int frames[15] = {0, 0, 1, 1, 1, 0, 0, 0, 2, 2, 2, 0, 0, 0, 1};
  for (int s = 0; s < 15; s++) {
    m->calculatecornercoor();
    m->npcanimation(o);
    EXPECT_EQ(m->npc[o].frame, frames[s]) << "step " << s + 1;
  }
  EXPECT_EQ(m->npc[o].animcount, 3);
}

TEST(Animation, AtMostOncePerStepAndNotAfterARefusedMove) {
  auto m = drawnmap({"#."});
  int o = addobject(*m, 40, 0);
  m->calculatecornercoor();
  m->npcanimation(o);
  // The second call in the same step must not count. Only the next calculatecornercoor allows
  // another.
  m->npcanimation(o);
  EXPECT_EQ(m->npc[o].animcount, 1);

  m->calculatecornercoor();
  // Ten pixels left runs into the wall in column 0. The refused move uses up this step's
  // animation, so the count stays at 1.
  m->npc[o].move(2, 10, false);
  EXPECT_EQ(m->passability(o, true), -1);
  m->npcanimation(o);
  EXPECT_EQ(m->npc[o].animcount, 1);

  m->npcanimation(-1); // outside the array: nothing
  m->npcanimation(103);
}

// Direction codes are 0 down, 1 up, 2 left and 3 right, with y growing downwards.
static int dx(int dir) { return dir == 2 ? -1 : dir == 3 ? 1 : 0; }
static int dy(int dir) { return dir == 1 ? -1 : dir == 0 ? 1 : 0; }

TEST(Wander, TurnsStaysThenWalks24StepsThenTurnsAgain) {
  // From the middle tile at 80, a walk of 48 pixels stays on the 200-pixel map in all four
  // directions.
  auto m = drawnmap(std::vector<std::string>(5, "....."));
  int w = addobject(*m, 80, 80);
  m->npc[w].walktype = 1;
  srand(1234);
  // Reads the two coming turns, then the same seed rewinds the sequence for the map.
  int first = rand() % 4;
  int second = rand() % 4;
  srand(1234);

  // The turning step sets the direction and loads the count of 24, but neither moves nor animates.
  step(*m);
  EXPECT_EQ(m->npc[w].dir, first);
  EXPECT_EQ(m->npc[w].movecount, 24);
  EXPECT_EQ(pixelx(m->npc[w]), 80);
  EXPECT_EQ(pixely(m->npc[w]), 80);
  EXPECT_EQ(m->npc[w].animcount, 0);

  for (int s = 1; s <= 24; s++) {
    step(*m);
    EXPECT_EQ(pixelx(m->npc[w]), 80 + 2 * s * dx(first)) << "step " << s;
    EXPECT_EQ(pixely(m->npc[w]), 80 + 2 * s * dy(first)) << "step " << s;
  }
  EXPECT_EQ(m->npc[w].movecount, 0);
  EXPECT_EQ(m->npc[w].animcount, 0); // 24 animated steps: twice round the cycle

  // Getting the second number proves that a turn draws once and that the 24 walking steps draw
  // nothing.
  step(*m);
  EXPECT_EQ(m->npc[w].dir, second);
  EXPECT_EQ(m->npc[w].movecount, 24);
  EXPECT_EQ(pixelx(m->npc[w]), 80 + 48 * dx(first));
  EXPECT_EQ(pixely(m->npc[w]), 80 + 48 * dy(first));
}

TEST(Wander, BlockedWandererStandsAndCountsDown) {
  auto m = drawnmap({"#.#"});
  int w = addobject(*m, 40, 0);
  m->npc[w].walktype = 1;
  m->npc[w].movecount = 5;
  m->npc[w].dir = 2;
  step(*m);
  EXPECT_EQ(pixelx(m->npc[w]), 40);
  // The count goes down although the move was refused, so a blocked wanderer comes to its next
  // turn instead of pushing for ever.
  EXPECT_EQ(m->npc[w].movecount, 4);
  EXPECT_EQ(m->npc[w].animcount, 0);
  // The step's animation is marked as used while animcount stays at 0, which is why the figure
  // stands still.
  EXPECT_TRUE(m->npc[w].animated);
}

TEST(Wander, TwoWanderersDrawInIndexOrderFromOneSequence) {
  unsigned seed = 1;
  int d0 = 0, d1 = 0;
  for (;; seed++) { // a seed whose first two draws differ, so that the order shows
    srand(seed);
    d0 = rand() % 4;
    d1 = rand() % 4;
    if (d0 != d1) break;
  }
  auto m = drawnmap(std::vector<std::string>(5, "....."));
  addobject(*m, 0, 0); // a still hero first
  // Both may stand on one spot, as the first step just turns them.
  int a = addobject(*m, 80, 80);
  m->npc[a].walktype = 1;
  int b = addobject(*m, 80, 80);
  m->npc[b].walktype = 1;
  srand(seed);
  step(*m);
  EXPECT_EQ(m->npc[a].dir, d0);
  EXPECT_EQ(m->npc[b].dir, d1);
}

TEST(Slide, TravelsTwentyAStepUntilRefused) {
  auto m = drawnmap({".......#"});
  int b = addobject(*m, 40, 0);
  m->npc[b].walktype = 4;
  m->npc[b].collisiontype = 2;
  // A count of 1 means that the slide is under way; the refused move sets it to 0.
  m->npc[b].movecount = 1;
  m->npc[b].dir = 3;
  // Column 7 blocks: the last free place is 240; the move to 260 reaches it and is refused.
  const int expected[] = {60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 240, 240};
  for (int s = 0; s < 12; s++) {
    // After ten steps the object is at 240 but still sliding. The eleventh step is the refused one
    // that ends it.
    if (s == 10) {
      EXPECT_EQ(m->npc[b].movecount, 1);
    }
    step(*m);
    EXPECT_EQ(pixelx(m->npc[b]), expected[s]) << "step " << s + 1;
  }
  EXPECT_EQ(m->npc[b].movecount, 0);
}

TEST(Slide, RefusedAtOnceStopsInThatStep) {
  // The wall starts at 80, and a move to 60 would cover 60..99, so the very first move is refused.
  auto m = drawnmap({"..#"});
  int b = addobject(*m, 40, 0);
  m->npc[b].walktype = 4;
  m->npc[b].collisiontype = 2;
  m->npc[b].movecount = 1;
  m->npc[b].dir = 3;
  step(*m);
  EXPECT_EQ(m->npc[b].movecount, 0);
  EXPECT_EQ(pixelx(m->npc[b]), 40);
  EXPECT_EQ(m->npc[b].animcount, 0);
}

TEST(Slide, AtRestDoesNothing) {
  auto m = drawnmap({"...."});
  int b = addobject(*m, 40, 0);
  m->npc[b].walktype = 4;
  m->npc[b].collisiontype = 2;
  m->npc[b].dir = 3;
  step(*m);
  EXPECT_EQ(pixelx(m->npc[b]), 40);
  // No move is tried at rest, so animated stays false, unlike after a refused move.
  EXPECT_FALSE(m->npc[b].animated);
}

TEST(WalkInPlace, KeepsPlaceAndFacingAndRunsTheCycle) {
  auto m = drawnmap({"..."});
  int o = addobject(*m, 40, 0);
  m->npc[o].walktype = 5; // the party is moved by its walk code too
  m->npc[o].dir = 2;
  const int frames[4] = {0, 0, 1, 1};
  for (int s = 0; s < 4; s++) {
    step(*m);
    EXPECT_EQ(m->npc[o].frame, frames[s]);
  }
  EXPECT_EQ(pixelx(m->npc[o]), 40);
  EXPECT_EQ(m->npc[o].dir, 2);
  EXPECT_EQ(m->npc[o].animcount, 4);
}

TEST(WalkInPlace, RefusedWhenASolidObjectOverlapsIt) {
  auto m = drawnmap({"..."});
  int o = addobject(*m, 40, 0);
  m->npc[o].walktype = 5;
  // Overlaps the walker by 30 of its 40 pixels. Even a walk that keeps its place has to pass the
  // collision check.
  addobject(*m, 50, 0);
  step(*m);
  EXPECT_EQ(m->npc[o].animcount, 0);
  EXPECT_TRUE(m->npc[o].animated);
  EXPECT_EQ(m->npc[o].contact, 2);
}

TEST(Movement, OtherWalkCodesStandStill) {
  for (int code : {-1, 0, 2, 3, 6}) {
    auto m = drawnmap({"..."});
    int o = addobject(*m, 40, 0);
    m->npc[o].walktype = code;
    m->npc[o].dir = 3;
    // A count left standing at 1 would show if one of these codes were treated as a wander or a
    // slide.
    m->npc[o].movecount = 1;
    srand(99);
    int next = rand();
    srand(99);
    step(*m);
    EXPECT_EQ(pixelx(m->npc[o]), 40) << code;
    EXPECT_EQ(m->npc[o].animcount, 0) << code;
    EXPECT_EQ(m->npc[o].movecount, 1) << code;
    // The next number is still the first of the sequence, so these codes draw nothing from rand.
    EXPECT_EQ(rand(), next) << code;
  }
}
