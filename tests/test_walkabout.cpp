// test_walkabout.cpp -- the walk-around controls: walking, the lock, jumping, talking, dismissing
#include <gtest/gtest.h>

#include <allegro.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

class Walkabout : public gameobjects {
protected:
  // A 10 x 10 map of open ground 0; the hero, object 0, at pixel (200, 200) facing right.
  // In the next case of a table (startcase) the map object and the text boxes are kept, the
  // cells and objects laid anew.
  void lay() override {
    makeopen(*map, 10, 10);
    addobject(*map, 200, 200);
    map->npc[0].name = "Pim";
    map->npc[0].dir = DIR_RIGHT;
  }

  // The logic step up to the walk-around input.
  void inputstep() {
    processinput();
    map->calculatecornercoor();
    for (int i = 0; i < map->numnpc; i++) map->npc[i].contact = 0;
    doinput_walkabout(*map, *boxes, *sounds);
  }

  fieldobject& h() { return map->npc[0]; }
};


TEST_F(Walkabout, DirectionKeysLeftBeforeRightUpBeforeDownAxesTogether) {
  struct row { std::initializer_list<int> keys; int dx, dy, dir; };
  const row cases[] = {
      {{KEY_LEFT}, -10, 0, 2},
      {{KEY_RIGHT}, 10, 0, 3},
      {{KEY_UP}, 0, -10, 1},
      {{KEY_DOWN}, 0, 10, 0},
      {{KEY_LEFT, KEY_RIGHT}, -10, 0, 2},
      {{KEY_UP, KEY_DOWN}, 0, -10, 1},
      {{KEY_RIGHT, KEY_DOWN}, 10, 10, 0},
      {{KEY_LEFT, KEY_UP}, -10, -10, 1},
      {{KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN}, -10, -10, 1},
  };
  int n = 0;
  for (const row& c : cases) {
    startcase();
    holdkeys(c.keys);
    inputstep();
    SCOPED_TRACE(testing::Message() << "case " << n++);
    EXPECT_EQ(pixelx(h()), 200 + c.dx);
    EXPECT_EQ(pixely(h()), 200 + c.dy);
    EXPECT_EQ(h().dir, c.dir);
    EXPECT_EQ(h().animcount, 1); // two moves, one animation step
  }
}

TEST_F(Walkabout, DiagonalIsTwoMovesTheSecondFromWhereTheFirstEnded) {
  map->normal[6][6] = -1; // only reached by the down move after the right one
  holdkeys({KEY_RIGHT, KEY_DOWN});
  inputstep();
  EXPECT_EQ(pixelx(h()), 210);
  EXPECT_EQ(pixely(h()), 200);
  EXPECT_EQ(h().contact, 1);
  EXPECT_EQ(h().animcount, 1);

  startcase();
  map->normal[6][5] = -1; // the right move is refused, the down move is taken
  holdkeys({KEY_RIGHT, KEY_DOWN});
  inputstep();
  EXPECT_EQ(pixelx(h()), 200);
  EXPECT_EQ(pixely(h()), 210);
  EXPECT_EQ(h().contact, 0);
  EXPECT_EQ(h().animcount, 0); // the refusal marked the hero animated for the step
}

TEST_F(Walkabout, LockStopsWalkingAndJumpingOnly) {
  addobject(*map, 240, 200); // a talk partner in front
  map->statement[0] = "npc obj1{";
  map->numstatements = 1;
  playerlock = true;
  holdkeys({KEY_RIGHT, KEY_RSHIFT, KEY_RCONTROL, KEY_LCONTROL, KEY_ESC});
  inputstep();
  EXPECT_EQ(pixelx(h()), 200);
  EXPECT_FALSE(h().jumping);
  EXPECT_TRUE(killgame);
  EXPECT_TRUE(raining);
  EXPECT_EQ(scriptname, "obj1");
}

TEST_F(Walkabout, WalkingGoesOnWhileATextBoxWaits) {
  scriptname = "someone";
  scripttime = -1;
  holdkeys({KEY_RIGHT});
  inputstep();
  EXPECT_EQ(pixelx(h()), 210);
}

TEST_F(Walkabout, JumpOnlyWhenStandingExactlyOnTheGround) {
  struct row { bool jumping; double height, tempheight; bool starts; };
  const row cases[] = {
      {false, 0.0, 0.0, true},  {false, 3.625, 3.625, true}, {true, 0.0, 0.0, false},
      {false, 0.5, 0.0, false}, {false, 0.0, 0.5, false},
  };
  for (const row& c : cases) {
    startcase();
    h().jumping = c.jumping;
    h().height = c.height;
    h().tempheight = c.tempheight;
    holdkeys({KEY_RSHIFT});
    inputstep();
    SCOPED_TRACE(testing::Message() << c.jumping << " " << c.height << " " << c.tempheight);
    EXPECT_EQ(h().jumping, c.starts || c.jumping);
    EXPECT_EQ(h().jumppower, c.starts ? 6 : 0);
    EXPECT_EQ(h().jumptimer, c.starts ? 2 : 0);
  }

  // Held on, the key gives no second jump, though the hero stands on its ground again.
  h().tempheight = 0.0;
  inputstep();
  EXPECT_FALSE(h().jumping);
}

TEST_F(Walkabout, ConfirmHeldGivesOneHit) {
  int o = addobject(*map, 240, 200);
  map->statement[0] = "npc obj1{";
  map->numstatements = 1;
  holdkeys({KEY_RCONTROL});
  inputstep();
  EXPECT_EQ(scriptname, "obj1");
  EXPECT_EQ(scriptholder, o);
  EXPECT_EQ(scriptpos, 1);

  killscript();
  inputstep(); // still held
  EXPECT_EQ(scriptname, "NULL");

  releasekeys();
  inputstep();
  holdkeys({KEY_RCONTROL});
  inputstep();
  EXPECT_EQ(scriptname, "obj1");
}

// What the talk probe, 20 pixels ahead, starts: only a talk object it meets.
TEST_F(Walkabout, TalkProbeByTriggerAndCollisionCode) {
  struct row { int px, triggertype, collisiontype; bool starts; };
  const row cases[] = {
      {240, 0, 0, true},  {240, 0, 1, true},  {240, 0, 2, true}, {240, 1, 0, false},
      {240, 2, 0, false}, {240, 3, 0, false}, {260, 0, 0, false}, // 60 px ahead: out of reach
  };
  for (const row& c : cases) {
    startcase();
    int o = addobject(*map, c.px, 200);
    map->npc[o].triggertype = c.triggertype;
    map->npc[o].collisiontype = c.collisiontype;
    map->statement[0] = "npc obj1{";
    map->numstatements = 1;
    holdkeys({KEY_RCONTROL});
    inputstep();
    SCOPED_TRACE(testing::Message() << "trigger " << c.triggertype << " collision " << c.collisiontype
                                    << " at " << c.px);
    EXPECT_EQ(scriptname, c.starts ? "obj1" : "NULL");
    EXPECT_EQ(pixelx(map->npc[o]), c.px); // a pushable partner is not pushed by the probe
    EXPECT_EQ(pixelx(h()), 200);
  }
}

// What a probe that starts nothing leaves in the hero: refused by the map, contact 1 and
// animated; blocked by an object, animated only; touching one, nothing.
TEST_F(Walkabout, RefusedProbeMarksTheHero) {
  struct row { bool wall; int collisiontype; int holder, contact; bool animated; };
  const row cases[] = {
      {true, 0, -1, 1, true},  // a talk object on a blocking cell: the map comes first
      {false, 0, 1, 0, true},  // a solid bump object
      {false, 1, 1, 0, false}, // a walk-through bump object
  };
  for (const row& c : cases) {
    startcase();
    if (c.wall) map->normal[6][5] = -1;
    int o = addobject(*map, 240, 200);
    map->npc[o].triggertype = c.wall ? 0 : 2;
    map->npc[o].collisiontype = c.collisiontype;
    map->statement[0] = "npc obj1{";
    map->numstatements = 1;
    holdkeys({KEY_RCONTROL});
    inputstep();
    SCOPED_TRACE(testing::Message() << "wall " << c.wall << " collision " << c.collisiontype);
    EXPECT_EQ(scriptname, "NULL");
    EXPECT_EQ(scriptholder, c.holder);
    EXPECT_EQ(h().contact, c.contact);
    EXPECT_EQ(h().animated, c.animated);
    EXPECT_EQ(pixelx(h()), 200);
  }
}

TEST_F(Walkabout, RefusedProbeStopsTheCycleOfAWalkInTheSameStep) {
  map->normal[6][5] = -1;
  holdkeys({KEY_RCONTROL, KEY_DOWN});
  inputstep();
  EXPECT_EQ(pixely(h()), 210);  // the walk still goes ...
  EXPECT_EQ(h().animcount, 0); // ... but the refused probe marked the hero animated
  EXPECT_EQ(h().contact, 0);   // and the free walk wrote the contact again
}

TEST_F(Walkabout, ProbeLeavesTheWalkToStartFromTheCommittedPlace) {
  holdkeys({KEY_RCONTROL, KEY_RIGHT});
  inputstep();
  EXPECT_EQ(scriptholder, -2);
  EXPECT_EQ(pixelx(h()), 210);
}

TEST_F(Walkabout, ConfirmWhileAScriptRuns) {
  // Waiting for steps or a fade: nothing at all, not even a probe.
  for (int t : {5, -2, -3}) {
    startcase();
    addobject(*map, 240, 200);
    scriptname = "busy";
    scripttime = t;
    scriptholder = 7;
    holdkeys({KEY_RCONTROL});
    inputstep();
    EXPECT_EQ(scripttime, t);
    EXPECT_EQ(scriptholder, 7);
    EXPECT_EQ(scriptname, "busy");
  }

  // A text box waiting: the newest box starts closing and the script may go on.
  startcase();
  boxes->addline("Hello");
  boxes->create(false, 100, 100, 1, 0, 0, 1, 1, 0);
  ASSERT_EQ(boxes->textbox[0].state, 1);
  scriptname = "busy";
  scripttime = -1;
  holdkeys({KEY_RCONTROL});
  inputstep();
  EXPECT_EQ(scripttime, 0);
  EXPECT_EQ(boxes->textbox[0].state, 2);
}

// Esc is no button, but a tap of it that no sampling saw down quits all the same, once.
TEST_F(Walkabout, AnEscTapBetweenTwoSamplingsQuits) {
  inputstep();
  latchkey(KEY_ESC);
  latchkey(KEY_ESC | 0x80);
  inputstep();
  EXPECT_TRUE(killgame);
  killgame = false;
  inputstep();
  EXPECT_FALSE(killgame);
}

TEST_F(Walkabout, RainKeyTogglesOncePerPress) {
  holdkeys({KEY_LCONTROL});
  inputstep();
  EXPECT_TRUE(raining);
  inputstep();
  EXPECT_TRUE(raining);
  releasekeys();
  inputstep();
  holdkeys({KEY_LCONTROL});
  inputstep();
  EXPECT_FALSE(raining);
}

// Only what acts on the hero is skipped: a waiting text box can still be dismissed, so a
// script is never stuck, and the rain key still works.
TEST_F(Walkabout, HeroOutsideTheArraySkipsOnlyWhatActsOnTheHero) {
  for (int bad : {-1, 103}) {
    startcase();
    addobject(*map, 240, 200);
    hero = bad;
    holdkeys({KEY_RIGHT, KEY_RCONTROL, KEY_LCONTROL, KEY_RSHIFT, KEY_ESC});
    inputstep();
    EXPECT_TRUE(killgame);
    EXPECT_TRUE(raining);
    EXPECT_EQ(pixelx(h()), 200);
    EXPECT_FALSE(h().jumping);
    EXPECT_EQ(scriptholder, 0);
    EXPECT_EQ(scriptname, "NULL");

    startcase();
    boxes = std::make_unique<textboxclass>();
    boxes->addline("Hello");
    boxes->create(false, 100, 100, 1, 0, 0, 1, 1, 0);
    ASSERT_EQ(boxes->textbox[0].state, 1);
    scriptname = "busy";
    scripttime = -1;
    hero = bad;
    holdkeys({KEY_RCONTROL});
    inputstep();
    EXPECT_EQ(scripttime, 0);
    EXPECT_EQ(boxes->textbox[0].state, 2);
  }
}
