// test_logicstep.cpp -- whole logic steps run headless over a small hand-built map
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <string>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

class LogicStep : public gameobjects {
protected:
  // An 8 x 5 map of open ground 0; the hero, object 0, at tile (2, 2) on the ground.
  // In the next case of a test (startcase) the map object keeps its statements and flags;
  // the cells and objects are laid anew.
  void lay() override {
    makeopen(*map, 8, 5);
    addobject(*map, 2 * 40, 2 * 40);
    map->npc[0].name = "Pim";
  }

  void run(int steps) {
    for (int s = 0; s < steps; s++) process_logic(*map, *boxes, *images, *sounds);
  }

  fieldobject& h() { return map->npc[0]; }
};


TEST_F(LogicStep, WalkingRightFourStepsMoves40WithTheWalkCycle) {
  holdkeys({KEY_RIGHT});
  const int frames[4] = {0, 0, 1, 1};
  for (int s = 0; s < 4; s++) {
    run(1);
    EXPECT_EQ(pixelx(h()), 80 + 10 * (s + 1));
    EXPECT_EQ(h().frame, frames[s]) << "step " << s + 1;
  }
  EXPECT_EQ(h().dir, 3);
  releasekeys();
  run(1);
  EXPECT_EQ(h().frame, 0); // standing
  EXPECT_EQ(pixelx(h()), 120);
}

TEST_F(LogicStep, RefusedByTheMapShowsTheStandingFrameBlockedByAnObjectKeepsTheWalkFrame) {
  for (bool wall : {true, false}) {
    startcase();
    if (wall) map->normal[3][2] = -1;
    else addobject(*map, 3 * 40, 2 * 40);
    h().frame = 1; // the frame of a walk in progress
    h().animcount = 4;
    holdkeys({KEY_RIGHT});
    run(1);
    SCOPED_TRACE(wall ? "wall" : "solid object");
    EXPECT_EQ(pixelx(h()), 80);
    EXPECT_EQ(h().contact, wall ? 1 : 2);
    EXPECT_EQ(h().frame, wall ? 0 : 1);
    EXPECT_EQ(h().animcount, 4);
  }
}

TEST_F(LogicStep, PushingBlocks) {
  int b = addobject(*map, 3 * 40, 2 * 40);
  map->npc[b].collisiontype = 2;
  holdkeys({KEY_RIGHT});
  run(4);
  EXPECT_EQ(pixelx(h()), 120);
  EXPECT_EQ(pixelx(map->npc[b]), 160);
  run(14); // until the block meets the map's edge: then neither moves
  EXPECT_EQ(pixelx(map->npc[b]), 280);
  EXPECT_EQ(pixelx(h()), 240);
  EXPECT_EQ(h().contact, 2);

  // A slide block goes 20 in the push and 20 in the same step's movement, then 20 a step.
  startcase();
  int s = addobject(*map, 3 * 40, 2 * 40);
  map->npc[s].collisiontype = 2;
  map->npc[s].walktype = 4;
  holdkeys({KEY_RIGHT});
  run(1);
  EXPECT_EQ(pixelx(h()), 90);
  EXPECT_EQ(pixelx(map->npc[s]), 160);
  releasekeys();
  run(1);
  EXPECT_EQ(pixelx(map->npc[s]), 180);
  run(10);
  EXPECT_EQ(pixelx(map->npc[s]), 280);
  EXPECT_EQ(map->npc[s].movecount, 0);
}

TEST_F(LogicStep, HeroFallsFromFiveToTheGroundInTenSteps) {
  h().height = 5.0;
  for (int s = 1; s <= 10; s++) {
    run(1);
    EXPECT_EQ(h().height, 5.0 - 0.5 * s);
    EXPECT_EQ(h().frame, 2);
  }
  run(1);
  EXPECT_EQ(h().height, 0.0);
  EXPECT_EQ(h().frame, 0);
}

TEST_F(LogicStep, JumpFromTheCancelKey) {
  holdkeys({KEY_RSHIFT});
  run(1);
  EXPECT_TRUE(h().jumping);
  EXPECT_EQ(h().frame, 2);
  run(9); // held: one jump only
  EXPECT_NEAR(h().height, 2.096, 0.001);
  run(7);
  EXPECT_EQ(h().height, 0.0);
  EXPECT_FALSE(h().jumping);
  releasekeys();
  run(1);
  holdkeys({KEY_RSHIFT});
  run(1);
  EXPECT_TRUE(h().jumping);
}

TEST_F(LogicStep, TalkRunsInTheSameStepBumpInTheNext) {
  map->statement[0] = "npc obj1{";
  map->statement[1] = "set 3 7;";
  map->statement[2] = "wait 5;";
  map->numstatements = 3;

  int t = addobject(*map, 3 * 40, 2 * 40);
  h().dir = 3;
  holdkeys({KEY_RCONTROL});
  run(1);
  EXPECT_EQ(scriptname, "obj1");
  EXPECT_EQ(scriptholder, t);
  EXPECT_EQ(map->flag[3], 7);
  EXPECT_EQ(scripttime, 5);

  startcase();
  map->flag[3] = 0;
  int b = addobject(*map, 3 * 40, 2 * 40);
  map->npc[b].triggertype = 2; // a solid bump object
  holdkeys({KEY_RIGHT});
  run(1);
  EXPECT_EQ(scriptname, "obj1");
  EXPECT_EQ(map->flag[3], 0);
  run(1);
  EXPECT_EQ(map->flag[3], 7);
}

// Rain switched on while rainframe is 0 is first drawn with frame 7, whether by the rain key
// (read in the walk-around input) or by a script (the script block): both come before the
// step's rain animation.
TEST_F(LogicStep, RainSwitchedOnThenTheRainStepInTheSameStep) {
  for (bool byscript : {false, true}) {
    startcase();
    if (byscript) {
      map->statement[0] = "npc obj1{";
      map->statement[1] = "rain on;";
      map->numstatements = 2;
      addobject(*map, 3 * 40, 2 * 40);
      h().dir = 3;
    }
    rainframe = 0;
    holdkeys({byscript ? KEY_RCONTROL : KEY_LCONTROL});
    run(1);
    EXPECT_TRUE(raining) << byscript;
    EXPECT_EQ(rainframe, 7) << byscript;
    run(1);
    EXPECT_EQ(rainframe, 6) << byscript;
    raining = false;
  }
}

// The rain loop plays exactly while it rains, whichever of the rain key and "rain" switched
// it: the key stops the loop a script started, and a script finds the key's rain on.
TEST_F(LogicStep, RainSoundFollowsTheRainKeyAndTheRainStatement) {
  map->statement[0] = "npc obj1{";
  map->statement[1] = "rain on;";
  map->statement[2] = "npc obj2{";
  map->statement[3] = "rain off;";
  map->numstatements = 4;
  auto talkto = [&](int obj) { // obj1 right of the hero, obj2 below it
    h().dir = obj == 1 ? 3 : 0;
    holdkeys({KEY_RCONTROL});
    run(1);
    releasekeys();
    run(1);
  };
  auto rainkey = [&] {
    holdkeys({KEY_LCONTROL});
    run(1);
    releasekeys();
    run(1);
  };
  const struct { const char* order; bool raining, looping; } cases[] = {
      {"script on", true, true}, {"key", false, false}, {"key", true, true},
      {"script on", true, true}, {"script off", false, false}, {"key", true, true},
      {"key", false, false},
  };
  addobject(*map, 3 * 40, 2 * 40);
  addobject(*map, 2 * 40, 3 * 40);
  for (const auto& c : cases) {
    std::string order = c.order;
    if (order == "key") rainkey();
    else talkto(order == "script on" ? 1 : 2);
    EXPECT_EQ(raining, c.raining) << c.order;
    EXPECT_EQ(sounds->looping[0], c.looping) << c.order;
  }
  sounds->stop(0);
}

// Gravity comes before the objects' own movement: a walk-in-place object in the air falls
// (frame 2) and then runs its walk cycle, which sets its frame again in the same step.
TEST_F(LogicStep, JumpingAndGravityBeforeObjectMovement) {
  int w = addobject(*map, 5 * 40, 2 * 40);
  map->npc[w].walktype = 5;
  map->npc[w].height = 2.0;
  run(1);
  EXPECT_EQ(map->npc[w].height, 1.5);
  EXPECT_EQ(map->npc[w].animcount, 1);
  EXPECT_EQ(map->npc[w].frame, 0);
}

// A jump from flat ground reaches about 2.096 in its tenth step: the walk of the next step
// (before that step's rise or fall) enters ground 2, never ground 3.
TEST_F(LogicStep, AJumpEntersGroundTwoUnitsHighNotThree) {
  for (int ground : {2, 3}) {
    startcase();
    map->height[3][2] = ground;
    holdkeys({KEY_RSHIFT});
    run(1);
    holdkeys({KEY_RIGHT});
    run(9);
    SCOPED_TRACE(ground);
    EXPECT_EQ(pixelx(h()), 80); // refused up to the top of the jump
    run(1);
    EXPECT_EQ(pixelx(h()), ground == 2 ? 90 : 80);
    releasekeys();
    run(10);
    EXPECT_EQ(h().height, ground == 2 ? 2.0 : 0.0);
  }
}
