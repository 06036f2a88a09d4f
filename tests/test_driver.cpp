// test_driver.cpp -- the script part of the logic step: waits, fades, the bookkeeping
// after each statement, the bump and step-on triggers, the init run's pending requests
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

namespace {

class Driver : public gameobjects {
protected:
  void lay() override {
    soundon = false; // play and stop do nothing
    map = openmap(20, 20, 0);
    boxes = std::make_unique<textboxclass>();
    images = std::make_unique<imageclass>();
    map->autoscript = "NULL";
    map->numnpc = 4;
    for (int i = 0; i < 4; i++) map->npc[i].init(2 + 3 * i, 2, 0, WALK_STILL, TRIGGER_NONE, "NULL");
    for (int i = 0; i < 4; i++) map->npc[i].height = 0.0;
  }

  void script(const std::vector<std::string>& statements) {
    for (std::string& s : map->statement) s.clear();
    for (std::size_t i = 0; i < statements.size(); i++) map->statement[i] = statements[i];
    map->numstatements = int(statements.size());
  }
  void begin(const std::string& name = "t", int holder = 0) {
    killscript();
    scriptname = name;
    scriptholder = holder;
    map->startposition();
  }
  void step(int n = 1) {
    for (int i = 0; i < n; i++) process_script(*map, *boxes, *images, *sounds);
  }
};

TEST_F(Driver, WaitHoldsTheScriptForItsCount) {
  for (int n : {0, 1, 2, 5}) {
    startcase();
    script({"npc t{", "wait " + std::to_string(n) + ";", "set 1 1;", "wait 100;"});
    begin();
    int steps = 0;
    while (map->flag[1] == 0 && steps < 50) {
      step();
      steps++;
    }
    EXPECT_EQ(steps, n + 1) << "wait " << n; // the statement after it runs N steps later
  }
}

TEST_F(Driver, ABlockingLastStatementEndsTheScriptOnlyWhenReleased) {
  script({"npc t{", "set 1 1;", "wait 2;", "npc u{", "set 2 1;"});
  begin();
  step(2);
  EXPECT_EQ(scriptname, "t");
  step();
  EXPECT_EQ(scriptname, "NULL"); // the next header ran as its last statement
  EXPECT_EQ(map->flag[2], 0);
}

TEST_F(Driver, BumpAndStepOnStartTheirScriptInTheNextStep) {
  struct { int contact, triggertype, contactnpc, hero; bool starts; } cases[] = {
    {2, 2, 1, 0, true},    // bump
    {3, 1, 1, 0, true},    // step-on
    {3, 1, 1, 2, true},    // the controlled object counts, whichever it is
    {2, 1, 1, 0, false},   {3, 2, 1, 0, false}, {1, 2, 1, 0, false}, {2, 0, 1, 0, false},
    {2, 3, 1, 0, false},   {2, 2, -1, 0, false}, {2, 2, 500, 0, false}, {2, 2, 1, 200, false},
  };
  for (const auto& c : cases) {
    startcase();
    script({"npc bumper{", "set 1 1;", "wait 9;"});
    hero = c.hero;
    fieldobject& h = map->npc[c.hero >= 0 && c.hero < 103 ? c.hero : 0];
    h.contact = c.contact;
    h.contactnpc = c.contactnpc;
    map->npc[1].triggertype = c.triggertype;
    map->npc[1].name = "bumper";
    map->npc[1].height = 1.0;
    scriptmode = 1;
    scriptcount = 4;
    step();
    EXPECT_EQ(scriptname, c.starts ? "bumper" : "NULL") << c.contact << " " << c.triggertype;
    EXPECT_EQ(map->flag[1], 0);
    if (!c.starts) continue;
    EXPECT_EQ(scriptholder, 1);
    EXPECT_EQ(speaker, 1);
    EXPECT_DOUBLE_EQ(textheight, 16.0);
    EXPECT_EQ(scriptmode, 0);
    EXPECT_EQ(scriptcount, 0);
    EXPECT_EQ(h.contact, c.contact == 2 ? 0 : c.contact); // a bump clears it, a step-on does not
    h.contact = 0;
    step();
    EXPECT_EQ(map->flag[1], 1);
  }
}

TEST_F(Driver, NoTriggerIsLookedForWhileAScriptRunsOrInTheStepItEnds) {
  script({"npc t{", "wait 1;", "npc bumper{", "set 1 1;"});
  map->npc[1].triggertype = 2;
  map->npc[1].name = "bumper";
  map->npc[0].contact = 2;
  map->npc[0].contactnpc = 1;
  begin();
  step(); // waits
  step(); // ends inside the loop
  EXPECT_EQ(scriptname, "NULL");
  step(); // idle: the bump is found now
  EXPECT_EQ(scriptname, "bumper");
  EXPECT_EQ(map->flag[1], 0);
}

TEST_F(Driver, FadesTakeThirteenSteps) {
  script({"npc t{", "fadeout;", "set 1 1;", "fadein;", "set 2 1;", "wait 100;"});
  begin();
  std::vector<int> levels;
  for (int i = 0; i < 27; i++) {
    step();
    levels.push_back(fadelevel);
    if (i == 12) {
      EXPECT_EQ(map->flag[1], 0);
    }
    if (i == 25) {
      EXPECT_EQ(map->flag[2], 0);
    }
  }
  std::vector<int> expected = {0};
  for (int k = 1; k <= 12; k++) expected.push_back(20 * k);
  expected.push_back(255); // the fade-out ends clamped, and the fade-in starts black
  for (int k = 1; k <= 12; k++) expected.push_back(255 - 20 * k);
  expected.push_back(0);
  EXPECT_EQ(levels, expected);
  EXPECT_EQ(map->flag[1], 1);
  EXPECT_EQ(map->flag[2], 1);
  EXPECT_FALSE(fadeon);
}

TEST_F(Driver, NegativeWaitsAreTheBlockingProtocol) {
  struct { const char* wait; bool fadeon; int fadelevel; int releasedafter; } cases[] = {
    {"wait -2;", true, 200, 3},  // released by the fade it waits for
    {"wait -3;", true, 50, 3},
    {"wait -2;", true, 255, 1},  // a finished fade-out: the next fade step clamps and releases
    {"wait -2;", false, 0, -1},  // no fade on: blocked for good
    {"wait -3;", false, 0, -1},
    {"wait -4;", true, 100, -1},
  };
  for (const auto& c : cases) {
    startcase();
    script({"npc t{", c.wait, "set 1 1;", "wait 100;"});
    begin();
    step();
    fadeon = c.fadeon;
    fadelevel = c.fadelevel;
    int released = -1;
    for (int i = 1; i <= 30 && released < 0; i++) {
      step();
      if (map->flag[1]) released = i;
    }
    EXPECT_EQ(released, c.releasedafter) << c.wait << " " << c.fadelevel;
  }
}

TEST_F(Driver, LockRainAndFadeSurviveTheScriptPlacementAndStyleDoNot) {
  script({"npc t{", "lockhero;", "locknpc;", "rain on;", "textplacement -2;", "textstyle helpbox;",
          "fadeout;"});
  map->npc[2].walktype = 1;
  begin("t", 2);
  step();
  EXPECT_EQ(defnpc, -2);
  EXPECT_EQ(defpos, -2);
  EXPECT_EQ(defstyle, 1);
  step(13);
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_TRUE(playerlock);
  EXPECT_EQ(map->npc[2].walktype, 0);
  EXPECT_TRUE(raining);
  EXPECT_TRUE(fadeon);
  EXPECT_EQ(fadelevel, 255);
  EXPECT_EQ(defnpc, -1);
  EXPECT_EQ(defpos, -1);
  EXPECT_EQ(defstyle, 0);
}

// A script that never blocks stops once the step's work reaches its bound and goes on in the
// next step from where it stopped: every pass of the loop runs once, none is lost or repeated.
TEST_F(Driver, ARunawayLoopStopsAtTheStepsWorkAndGoesOnNextStep) {
  script({"npc t{", "do 30000;", "loop;", "set 2 on;"});
  begin();
  step();
  EXPECT_EQ(scriptname, "t");
  EXPECT_GE(scriptworkthisstep, maxscriptworkperstep);
  EXPECT_LT(scriptworkthisstep, maxscriptworkperstep + statementcost + 10);
  int left = scriptdocount;
  ASSERT_LT(left, 30000 - 1000);
  step();
  const int perstep = left - scriptdocount; // every later step makes as many passes
  left = scriptdocount;
  step();
  EXPECT_EQ(left - scriptdocount, perstep);
  while (scriptname == "t" && scriptdocount > 0) {
    EXPECT_EQ(map->flag[2], 0);
    step();
  }
  step(); // the last loop falls through to the statement after it, which ends the script
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(scriptdocount, 0);
  EXPECT_EQ(map->flag[2], 1);
}

// Switches cost their searches: far down a full table each one reads some 2000 statements, so
// a script that restarts itself there makes few passes in a step, and as many in every later
// step. Each pass moves the holder one pixel.
TEST_F(Driver, ARunawaySwitchFarDownALongFileIsCutByItsSearches) {
  for (int far : {0, 1997}) {
    std::vector<std::string> statements(far, "say a line;");
    statements.push_back("npc t{");
    statements.push_back("movenpc right 1;");
    statements.push_back("custom t;");
    script(statements);
    map->mapwidth = 100;
    map->npc[0].x = 2;
    map->npc[0].xoff = 0;
    map->npc[0].y = 10;
    map->calculatecornercoor();
    begin();
    step();
    EXPECT_EQ(scriptname, "t");
    const int passes = pixelx(map->npc[0]) - 80;
    EXPECT_GT(passes, 0) << far;
    EXPECT_LT(passes, far ? 100 : 3000) << far;
    step(); // as many, give or take the one a step may stop inside of
    EXPECT_NEAR(pixelx(map->npc[0]), 80 + 2 * passes, 1) << far;
    EXPECT_EQ(scriptname, "t");
  }
}

// Only the talk, bump and step-on triggers start with a fresh block: a switch carries the
// open one on, and the new script's first statement becomes its next line.
TEST_F(Driver, ASwitchCarriesAnOpenTextBlockOn) {
  script({"npc t{", "text Hi;", "custom u;", "npc u{", "Line;", "};", "wait 9;"});
  begin();
  step();
  EXPECT_EQ(scriptname, "u");
  EXPECT_EQ(scriptmode, 0);
  ASSERT_EQ(boxes->numtextboxes, 1);
  const tb& box = boxes->textbox[0];
  EXPECT_EQ(box.lastline - box.firstline + 1, 2);
  EXPECT_EQ(boxes->line[box.firstline], "Hi");
  EXPECT_EQ(boxes->line[box.firstline + 1], "Line");
}

TEST_F(Driver, APendingMoveIsCommittedAfterTheStatement) {
  script({"npc t{", "movenpc right 40;", "wait 5;"});
  map->calculatecornercoor();
  begin("t", 1);
  step();
  EXPECT_EQ(map->npc[1].x, 6);
  EXPECT_EQ(map->npc[1].dir, 3);
  EXPECT_FALSE(build6fix1);
  // A holder outside the array: the request is dropped without a fault.
  build6fix1 = true;
  scriptholder = 300;
  process_scripts(*map);
  EXPECT_FALSE(build6fix1);
}

// The init run (inside the loader) ignores waits and fades and leaves the "custom" request
// and a "movenpc" move pending; both are met by the first process_scripts after the next
// statement, the switch first, so the move is committed for object 0.
TEST_F(Driver, TheInitRunLeavesItsRequestsToTheNextStatement) {
  std::string dir = scratchdir();
  writefile(dir + "/maps/start.map", mapfiletext({"8 8 guide"}, 10, 10, flatcells(0)));
  writefile(dir + "/maps/start.scr",
            "npc init{ wait 100; fadeout; movenpc right 40; custom other; set 3 on; }\n"
            "npc intro{ set 4 on; wait 7; }\n"
            "npc other{ set 5 on; wait 9; }\n");
  ASSERT_EQ(chdir(dir.c_str()), 0);
  map->npc[0].x = 2;
  map->npc[0].y = 2;
  map->loadmap("maps/start", *boxes, *images, *sounds);
  EXPECT_EQ(map->flag[3], 1);
  EXPECT_EQ(scripttime, 0);
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_TRUE(fadeon);
  EXPECT_EQ(fadelevel, 0); // the fade never advanced
  EXPECT_TRUE(map->startautoscript);
  EXPECT_TRUE(build6fix1);
  EXPECT_EQ(map->npc[0].x, 2);

  killscript();
  scriptname = "intro";
  map->startposition();
  map->calculatecornercoor();
  step();
  EXPECT_EQ(map->flag[4], 1); // the first statement of intro ran
  EXPECT_EQ(map->flag[5], 1); // then the switch to "other"
  EXPECT_EQ(scriptname, "other");
  EXPECT_EQ(scripttime, 9);
  EXPECT_EQ(map->npc[0].x, 3); // the move, committed for object 0
  EXPECT_FALSE(build6fix1);
  EXPECT_FALSE(map->startautoscript);
}


} // namespace
