// test_heights.cpp -- ground under objects, standing on objects, falling, landing and the jump
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "map/map.h"
#include "tests/support.h"

// One logic step as far as heights go: boxes of the step's start, then the height pass.
static void step(mapclass& m) {
  m.calculatecornercoor();
  process_jumping(m);
}

TEST(Ground, FootprintCellsAndOffTheMap) {
  auto m = openmap(5, 5);
  m->height[1][2] = 1; // left
  m->height[2][1] = 2; // above
  m->height[1][1] = 3; // above left
  m->height[3][2] = 9; // right and below are never under the object
  m->height[2][3] = 9;
  int o = addobject(*m, 80, 80);
  struct row { int xoff, yoff; double ground; };
  const row cases[] = {{0, 0, 0}, {-1, 0, 1}, {0, -1, 2}, {-1, -1, 3}, {-39, 0, 1}};
  for (const row& c : cases) {
    m->npc[o].xoff = c.xoff;
    m->npc[o].yoff = c.yoff;
    m->gettempheight(o);
    EXPECT_EQ(m->npc[o].tempheight, c.ground) << c.xoff << "," << c.yoff;
  }

  // Off the map counts 0, even beside lower ground.
  m->height[0][0] = -2;
  m->npc[o].x = 0;
  m->npc[o].y = 0;
  m->npc[o].xoff = 0;
  m->npc[o].yoff = 0;
  m->gettempheight(o);
  EXPECT_EQ(m->npc[o].tempheight, -2);
  m->npc[o].xoff = -1;
  m->gettempheight(o);
  EXPECT_EQ(m->npc[o].tempheight, 0);
}

TEST(Gravity, FallAndLandInOnePass) {
  auto m = openmap(3, 3);
  m->height[1][1] = 1;
  int o = addobject(*m, 40, 40);
  m->npc[o].height = 1.25;
  step(*m);
  EXPECT_EQ(m->npc[o].height, 1.0);
  EXPECT_EQ(m->npc[o].frame, 2);
}

TEST(Gravity, HeroDropsFromFiveInTenSteps) {
  auto m = openmap(3, 3);
  int h = addobject(*m, 40, 40);
  m->npc[h].height = 5.0;
  for (int s = 1; s <= 11; s++) {
    m->npc[h].frame = 0;
    step(*m);
    EXPECT_EQ(m->npc[h].height, s <= 10 ? 5.0 - 0.5 * s : 0.0) << "step " << s;
    EXPECT_EQ(m->npc[h].frame, s <= 10 ? 2 : 0) << "step " << s;
  }
}

TEST(Gravity, GroundRisingUnderAnObjectLiftsItAtOnceEvenWhileJumping) {
  auto m = openmap(3, 3);
  int o = addobject(*m, 40, 40);
  m->npc[o].jumping = true;
  m->npc[o].jumppower = 6;
  m->npc[o].jumptimer = 2;
  m->height[1][1] = 4;
  step(*m);
  EXPECT_EQ(m->npc[o].height, 4.0);
}

TEST(Stacking, EqualHeightsPutTheLowerIndexOnTop) {
  auto m = openmap(3, 3);
  int a = addobject(*m, 40, 40);
  int b = addobject(*m, 40, 40);
  step(*m);
  EXPECT_EQ(m->npc[a].height, 3.625);
  EXPECT_EQ(m->npc[b].height, 0.0);
  step(*m); // and it stays there
  EXPECT_EQ(m->npc[a].height, 3.625);
  EXPECT_EQ(m->npc[b].height, 0.0);
}

TEST(Stacking, TheObjectInHandMayRaiseTheOther) {
  // Object 1 stands 39 pixels right of object 0: 0's corners reach 1's box, 1's never reach
  // 0's, so only object 0's pass sees the pair and raises object 1, which is in the air.
  auto m = openmap(4, 3);
  int a = addobject(*m, 40, 40);
  int b = addobject(*m, 79, 40);
  m->npc[b].height = 1.0;
  step(*m);
  EXPECT_EQ(m->npc[a].height, 0.0);
  EXPECT_EQ(m->npc[b].height, 3.625);
}

// Object 0 in the air at 1.0 over flat ground, object 1 at 0 with its box at (dx, dy) from 0's:
// only object 0's own pass can stop its fall, so it ends on 1's top exactly when one of its
// corners lies in 1's half-open box (dx and dy in -38..39), and falls to 0.5 otherwise.
TEST(Stacking, CornersOfTheObjectInHandAgainstTheOthersHalfOpenBox) {
  struct row { int dx, dy; bool overlap; };
  const row cases[] = {
      {39, 0, true},   {40, 0, false},  {-38, 0, true},  {-39, 0, false}, {0, 39, true},
      {0, 40, false},  {0, -38, true},  {0, -39, false}, {39, 39, true},  {-38, -38, true},
      {39, -38, true}, {-38, 39, true}, {40, 39, false}, {39, -39, false},
  };
  for (const row& c : cases) {
    auto m = openmap(6, 6);
    int a = addobject(*m, 100, 100);
    m->npc[a].height = 1.0;
    addobject(*m, 100 + c.dx, 100 + c.dy);
    step(*m);
    EXPECT_EQ(m->npc[a].height, c.overlap ? 3.625 : 0.5) << c.dx << "," << c.dy;
  }
}

// The neighbour list takes the 3 x 3 tiles around the object in hand's committed tile, even
// when the boxes of the step's start overlap: object 1 is moved after the boxes were set.
TEST(Stacking, NeighbourTilesAreTheThreeByThreeAround) {
  struct row { int dx, dy; bool neighbour; };
  const row cases[] = {
      {-2, 0, false}, {-1, 0, true},  {1, 0, true},  {2, 0, false}, {3, 0, false},
      {0, -2, false}, {0, -1, true},  {0, 1, true},  {0, 2, false}, {-1, -1, true}, {1, 1, true},
  };
  for (const row& c : cases) {
    auto m = openmap(8, 8);
    int a = addobject(*m, 120, 120);
    int b = addobject(*m, 120, 120);
    m->calculatecornercoor();
    m->npc[b].x += c.dx;
    m->npc[b].y += c.dy;
    process_jumping(*m);
    EXPECT_EQ(m->npc[a].height, c.neighbour ? 3.625 : 0.0) << c.dx << "," << c.dy;
  }
}

TEST(Stacking, BodyHeightZeroLiftsNothing) {
  auto m = openmap(3, 3);
  int a = addobject(*m, 40, 40);
  int b = addobject(*m, 40, 40);
  m->npc[b].collisiontype = 1;
  m->npc[b].triggertype = 1;
  m->npc[b].bodyheight = 0.0;
  step(*m);
  EXPECT_EQ(m->npc[a].height, 0.0);
  // The step-on object itself, in hand at an equal height, counts as the higher one and
  // climbs onto the other object's 3.625.
  EXPECT_EQ(m->npc[b].height, 3.625);
}

TEST(Stacking, WalkThroughObjectLiftsTheHeroWalkingIntoIt) {
  auto m = openmap(5, 1);
  int h = addobject(*m, 0, 0);
  int w = addobject(*m, 40, 0);
  m->npc[w].collisiontype = 1;
  // Step 1: the move is taken, but the boxes are those of the step's start: no overlap yet.
  m->calculatecornercoor();
  m->npc[h].move(3, 10, false);
  EXPECT_EQ(m->passability(h, true), -2);
  process_jumping(*m);
  EXPECT_EQ(m->npc[h].height, 0.0);
  step(*m);
  EXPECT_EQ(m->npc[h].height, 3.625);
  EXPECT_EQ(m->npc[w].height, 0.0);
}

static void startjump(fieldobject& o) {
  o.jumppower = 6;
  o.jumptimer = 2;
  o.jumping = true;
}

// The course of a jump, counting the step of the key press as step 1: height above the
// take-off after each step and whether the object is still rising.
static void checkjumpcourse(mapclass& m, int n, double base) {
  const double r5 = std::sqrt(5.0) / 4, r3 = std::sqrt(3.0) / 4, r2 = std::sqrt(2.0) / 4;
  const double peak = r5 + 0.5 + r3 + r2 + 0.25;
  const double course[18] = {0,    r5,   r5,         r5 + .5,    r5 + .5,    r5 + .5 + r3,
                             r5 + .5 + r3, r5 + .5 + r3 + r2, r5 + .5 + r3 + r2, peak, peak, peak,
                             peak - .5, peak - 1, peak - 1.5, peak - 2, 0, 0};
  EXPECT_NEAR(peak, 2.096, 0.001);
  startjump(m.npc[n]);
  for (int s = 1; s <= 18; s++) {
    m.npc[n].frame = 0;
    step(m);
    SCOPED_TRACE(testing::Message() << "step " << s);
    EXPECT_NEAR(m.npc[n].height, base + course[s - 1], 1e-9);
    EXPECT_EQ(m.npc[n].jumping, s <= 12);
    EXPECT_EQ(m.npc[n].frame, s <= 17 ? 2 : 0);
  }
  // Landed exactly on its ground: the condition of a new jump holds again.
  EXPECT_EQ(m.npc[n].height, m.npc[n].tempheight);
  EXPECT_EQ(m.npc[n].height, base);
}

TEST(Jump, CourseFromFlatGround) {
  auto m = openmap(3, 3);
  int h = addobject(*m, 40, 40);
  checkjumpcourse(*m, h, 0.0);
}

TEST(Jump, CourseFromAnObjectsTop) {
  auto m = openmap(3, 3);
  int h = addobject(*m, 40, 40);
  addobject(*m, 40, 40);
  step(*m);
  ASSERT_EQ(m->npc[h].height, 3.625);
  ASSERT_EQ(m->npc[h].height, m->npc[h].tempheight);
  checkjumpcourse(*m, h, 3.625);
}

TEST(Heights, IndexOutsideTheArrayDoesNothing) {
  auto m = openmap(3, 3);
  int o = addobject(*m, 40, 40);
  m->npc[o].height = 2.0;
  m->gettempheight(-1);
  m->gettempheight(103);
  m->heightpass(-1);
  m->heightpass(103);
  EXPECT_EQ(m->npc[0].height, 2.0);
  m->numnpc = 1000; // a bad count is never walked past the array
  step(*m);
  EXPECT_EQ(m->npc[0].height, 1.5);
}

// Objects that a script carried to the ends of the int range: ground and stacking stay
// defined (the sanitizer build checks it).
TEST(Heights, AtTheEndsOfTheIntRange) {
  auto m = openmap(3, 3);
  int a = addobject(*m, 0, 0);
  m->npc[a].height = 1.0;
  int b = addobject(*m, 0, 0);
  m->npc[a].x = -2147483647 - 1;
  m->npc[a].y = -2147483647 - 1;
  m->npc[a].xoff = -1;
  m->npc[a].yoff = -1;
  m->npc[b].x = 2147483647;
  m->npc[b].y = 2147483647;
  step(*m);
  EXPECT_EQ(m->npc[a].tempheight, 0.0);
  EXPECT_EQ(m->npc[a].height, 0.5);
  EXPECT_EQ(m->npc[b].height, 0.0);
}
