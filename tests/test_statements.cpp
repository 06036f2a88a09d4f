// test_statements.cpp -- the statement dispatch and the statements that steer the script
// and the game: flags and sub-blocks, repeats, waits, images, rain, map changes, fades,
// break, custom, the hero lock and quitting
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

class Statements : public gameobjects {
protected:
  void lay() override {
    soundon = false;
    map = openmap(20, 20, 0);
    boxes = std::make_unique<textboxclass>();
    images = std::make_unique<imageclass>();
    map->autoscript = "NULL";
    map->numnpc = 4;
    for (int i = 0; i < 4; i++) map->npc[i].init(2 + 2 * i, 2, 0, WALK_STILL, TRIGGER_NONE, "NULL");
  }

  // The statements of the script file, header lines included.
  void script(const std::vector<std::string>& statements) {
    for (std::size_t i = 0; i < statements.size(); i++) map->statement[i] = statements[i];
    map->numstatements = int(statements.size());
  }
  void begin(const std::string& name = "t") {
    killscript();
    scriptname = name;
    map->startposition();
  }
  void step(int n = 1) {
    for (int i = 0; i < n; i++) process_script(*map, *boxes, *images, *sounds);
  }
  // One statement at statement index k, executed alone.
  void execute(int k) {
    scriptpos = k;
    map->process(*boxes, *images, *sounds);
  }
};

// The keywords in dispatch order, as the statement table lists them.
const char* const dispatchorder[] = {
    "}", "text", "locknpc", "unlocknpc", "speaker", "dir", "set", "lockhero", "facehero",
    "unlockhero", "autoscript", "textplacement", "textstyle", "if", "do", "loop", "wait",
    "image", "movenpc", "changetile", "changetop", "changeheight", "npcinit", "scriptholder",
    "delete", "special", "camera", "killgame", "rain", "changemap", "playsound", "hit",
    "fadeout", "fadein", "break", "custom"};

// The linear scan of the table the keys replace: the first keyword equal to w, "}" only
// with a text block open.
int linearrow(const std::string& w) {
  for (int r = 0; r < int(sizeof dispatchorder / sizeof dispatchorder[0]); r++)
    if (w == dispatchorder[r] && (r != 0 || scriptmode == MODE_TEXTBLOCK)) return r;
  return -1;
}

// Every keyword, with a text block open and not, and words that are almost keywords (another
// case, a letter more or less, the same first letter and length as one) find the row the
// linear scan finds.
TEST(Dispatch, TheKeysFindWhatTheLinearScanFinds) {
  std::vector<std::string> words = {"", "}}", "Text", "tex", "texts", "changetap", "changemop",
                                    "camerb", "custon", "d", "i", "ifx", "Set", "\xe9", "npc",
                                    "start", "end", "script", "#", "0", "a very long word indeed"};
  for (const char* k : dispatchorder) {
    words.push_back(k);
    words.push_back(std::string(k) + "x");
    words.push_back(std::string(k).substr(1));
  }
  for (int mode : {int(MODE_STATEMENTS), int(MODE_TEXTBLOCK)}) {
    scriptmode = mode;
    for (const std::string& w : words) EXPECT_EQ(dispatchrow(w), linearrow(w)) << w << " mode " << mode;
  }
  scriptmode = MODE_STATEMENTS;
}

TEST_F(Statements, NoKeywordAndStrayClosingDoNothingOutsideABlock) {
  script({"npc t{", "npc other{", "start a{", "end a}", "Wait 5;", "}", "};", "(;", "set 1 1;"});
  map->statement[20] = "";
  begin();
  step();
  EXPECT_EQ(map->flag[1], 1); // the run went through to its end in one step
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(scripttime, 0);
  EXPECT_EQ(boxes->nextline, 0);
  EXPECT_EQ(boxes->numtextboxes, 0);
  // A run position outside the table executes the empty statement.
  scriptmode = 1;
  for (int k : {-3, 2000, 99999}) execute(k);
  EXPECT_EQ(scriptcount, 3);
  EXPECT_EQ(boxes->line[0], "");
}

TEST_F(Statements, KeywordsInsideABlockRunAndAddNoLine) {
  script({"npc t{", "text;", "wait 5;", "Wait 5;", "set 3 on;", "};"});
  begin();
  step();
  EXPECT_EQ(scripttime, 5);
  EXPECT_EQ(scriptmode, 1);
  EXPECT_EQ(scriptcount, 0); // "wait" added no line
  step(5);
  EXPECT_EQ(scriptcount, 1); // "Wait 5" is no keyword: a line
  EXPECT_EQ(boxes->line[0], "Wait 5");
  EXPECT_EQ(map->flag[3], 1);
  EXPECT_EQ(scriptmode, 0); // "};" closed the block
  EXPECT_EQ(boxes->numtextboxes, 1);
  EXPECT_EQ(scripttime, -1);
}

TEST_F(Statements, SetAndIfBranchOneWay) {
  struct { const char* set; const char* ifvalue; bool branches; } cases[] = {
    {"set 12 on;", "1", true},  {"set 12 on;", "off", false}, {"set 12 7;", "7", true},
    {"set 12 off;", "off", true}, {"set 12 off;", "on", false}, {"set 12;", "0", true},
    {"set 12 on;", "on", true},
    {"set 1000 on;", "0", true}, // a flag outside the array: "set" does nothing, "if" reads 0
    {"set -1 on;", "1", false},
  };
  for (const auto& c : cases) {
    startcase();
    std::string flag = std::string(c.set).substr(4, std::string(c.set).find_first_of(" ;", 4) - 4);
    script({"npc t{", c.set, "if " + flag + " " + c.ifvalue + " s;", "set 101 1;", "start s{",
            "set 102 1;", "end s}", "set 103 1;", "npc u{"});
    begin();
    step();
    EXPECT_EQ(scriptname, "NULL") << c.set << c.ifvalue;
    EXPECT_EQ(map->flag[101], c.branches ? 0 : 1) << c.set << " " << c.ifvalue;
    EXPECT_EQ(map->flag[102], 1) << c.set << " " << c.ifvalue;
    EXPECT_EQ(map->flag[103], c.branches ? 0 : 1) << c.set << " " << c.ifvalue;
  }
}

TEST_F(Statements, IfWithoutItsSubBlockAheadEndsTheScript) {
  script({"npc t{", "start s{", "end s}", "set 12 on;", "if 12 on s;", "set 101 1;"});
  begin();
  step();
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(map->flag[101], 0);
}

TEST_F(Statements, DoLoopRunsTheStretchCountPlusOneTimes) {
  struct { const char* count; int passes; } cases[] = {{"2", 3}, {"0", 1}, {"-1", 1}, {"", 1}, {"4", 5}};
  for (const auto& c : cases) {
    startcase();
    script({"npc t{", std::string("do ") + c.count + ";", "image 1 1 0;", "image 2 2 0;", "loop;",
            "set 9 1;", "npc u{"});
    begin();
    step();
    EXPECT_EQ(images->numimages, 2 * c.passes > 10 ? 10 : 2 * c.passes) << c.count;
    EXPECT_EQ(map->flag[9], 1) << c.count;
    EXPECT_EQ(scriptname, "NULL") << c.count;
  }
}

TEST_F(Statements, LoopWithoutADoOfItsOwnDoesNothing) {
  // An earlier script's repeat is forgotten when this one starts.
  scriptdo = 1;
  scriptdocount = 5;
  script({"npc t{", "image 0 0 0;", "loop;", "npc u{"});
  begin();
  step();
  EXPECT_EQ(images->numimages, 1);
  EXPECT_EQ(scriptname, "NULL");
  // A saved "do" outside the statement table is never jumped to.
  scriptdo = 5000;
  scriptdocount = 2;
  execute(2);
  EXPECT_EQ(scriptpos, 2);
  EXPECT_EQ(scriptdocount, 2);
}

TEST_F(Statements, WaitTakesItsCountAsItStands) {
  struct { const char* wait; int scripttime; bool nextran; } cases[] = {
    {"wait 0;", 0, true}, {"wait;", 0, true}, {"wait 3;", 3, false}, {"wait -1;", -1, false},
    {"wait -7;", -7, false},
  };
  for (const auto& c : cases) {
    startcase();
    script({"npc t{", c.wait, "set 1 1;", "wait 50;"});
    begin();
    step();
    EXPECT_EQ(map->flag[1], c.nextran ? 1 : 0) << c.wait;
    if (!c.nextran) {
      EXPECT_EQ(scripttime, c.scripttime) << c.wait;
    }
  }
  // Below -3 the script never resumes.
  step(100);
  EXPECT_EQ(scripttime, -7);
  EXPECT_EQ(map->flag[1], 0);
  EXPECT_EQ(scriptname, "t");
}

TEST_F(Statements, ImageRecordsFollowTheStatements) {
  script({"npc t{", "image 100 50 0;", "image 100 50 0;", "image -5 7 9;"});
  begin();
  step();
  ASSERT_EQ(images->numimages, 3);
  EXPECT_EQ(images->image[0].x, 100);
  EXPECT_EQ(images->image[0].y, 50);
  EXPECT_EQ(images->image[1].x, 100);
  EXPECT_EQ(images->image[1].y, 50);
  EXPECT_EQ(images->image[2].x, -5);
  EXPECT_EQ(images->image[2].y, 7);
  for (int i = 0; i < 10; i++) execute(1); // past the tenth record nothing
  EXPECT_EQ(images->numimages, 10);
}

TEST_F(Statements, KillgameLetsTheStepRunOn) {
  script({"npc t{", "killgame;", "set 1 1;", "wait 3;", "set 2 1;"});
  begin();
  step();
  EXPECT_TRUE(killgame);
  EXPECT_EQ(map->flag[1], 1);
  EXPECT_EQ(map->flag[2], 0);
}

TEST_F(Statements, RainOnAndOff) {
  script({"npc t{", "rain on;", "rain on;", "rain off;", "rain off;", "rain On;", "rain;"});
  struct { int k; bool raining; } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {6, false}};
  for (const auto& c : cases) {
    execute(c.k);
    EXPECT_EQ(raining, c.raining) << map->statement[c.k];
  }
  raining = true; // other words leave the rain alone
  execute(5);
  execute(6);
  EXPECT_TRUE(raining);
}

TEST_F(Statements, HeroLockAndAutoscriptAndPlaysoundAreKept) {
  script({"npc t{", "lockhero;", "autoscript go;", "playsound 1;", "playsound 7;", "npc u{"});
  begin();
  step();
  EXPECT_TRUE(playerlock);
  EXPECT_EQ(map->autoscript, "go");
  EXPECT_FALSE(map->startautoscript); // nothing happens at once
  script({"npc t{", "unlockhero;", "autoscript NULL;", "npc u{"});
  begin();
  step();
  EXPECT_FALSE(playerlock);
  EXPECT_EQ(map->autoscript, "NULL");
}

TEST_F(Statements, FadesSetTheirState) {
  script({"npc t{", "fadeout;", "fadein;"});
  fadelevel = 100;
  execute(1);
  EXPECT_TRUE(fadeon);
  EXPECT_EQ(fadelevel, 0);
  EXPECT_EQ(scripttime, -2);
  fadeon = false;
  fadelevel = 0;
  execute(2); // on a clear screen: black at once
  EXPECT_TRUE(fadeon);
  EXPECT_EQ(fadelevel, 255);
  EXPECT_EQ(scripttime, -3);
}

TEST_F(Statements, BreakEndsTheScriptAtOnce) {
  script({"npc t{", "set 1 1;", "break;", "set 2 1;", "npc u{"});
  begin();
  step();
  EXPECT_EQ(map->flag[1], 1);
  EXPECT_EQ(map->flag[2], 0);
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(scriptpos, 1); // killscript's 0, advanced once after the statement
}

TEST_F(Statements, CustomSwitchesInTheSameStepWithObjectZeroAsHolder) {
  script({"npc t{", "custom other;", "set 1 1;", "npc other{", "set 2 1;", "wait 5;", "npc z{"});
  scriptholder = 3;
  begin();
  scriptholder = 3;
  step();
  EXPECT_EQ(scriptname, "other");
  EXPECT_EQ(scriptholder, 0);
  EXPECT_EQ(map->flag[1], 0);
  EXPECT_EQ(map->flag[2], 1);
  EXPECT_EQ(map->autoscript, "other");
  EXPECT_FALSE(map->startautoscript);
}

TEST_F(Statements, CustomNamingTheRunningScriptRestartsIt) {
  script({"npc t{", "image 0 0 0;", "wait 1;", "custom t;"});
  begin();
  step();
  EXPECT_EQ(images->numimages, 1);
  step();
  EXPECT_EQ(images->numimages, 2);
  EXPECT_EQ(scriptpos, 3); // blocked on the restarted run's "wait"
  EXPECT_EQ(scriptname, "t");
}

TEST_F(Statements, DispatchIsCaseSensitiveAndWholeWord) {
  script({"npc t{", "SET 1 1;", "sets 2 1;", "set/3 1;", "set(4)1;", "npc u{"});
  begin();
  step();
  EXPECT_EQ(map->flag[1], 0);
  EXPECT_EQ(map->flag[2], 0);
  EXPECT_EQ(map->flag[3], 1); // "/" separates words for the interpreter
  EXPECT_EQ(map->flag[4], 1); // "(" and ")" separate too: "set", "4", "1"
}

// "changemap" with fixture map files: the loader prepends "maps/".
class Changemap : public Statements {
protected:
  std::string dir;
  void lay() override {
    Statements::lay();
    dir = scratchdir();
    // A 15 x 15 map with one object at (1, 1); its script is given per test.
    writefile(dir + "/maps/next.map", mapfiletext({"1 1 guide"}, 15, 15, flatcells(0)));
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
};

TEST_F(Changemap, MovesTheHeroAndEndsTheScript) {
  // The init script's holder is object 0, the hero: its cell change lands on the new tile,
  // which the hero therefore takes before the load.
  writefile(dir + "/maps/next.scr", "npc init{ set 20 on; changetile 0 0 -9; }\n");
  map->npc[0].xoff = -10;
  map->npc[0].yoff = -20;
  map->flag[21] = 4;
  script({"npc t{", "changemap next 10 12 3;", "set 7 1;", "npc u{"});
  begin();
  step();
  EXPECT_EQ(map->npc[0].x, 10);
  EXPECT_EQ(map->npc[0].y, 12);
  EXPECT_EQ(map->npc[0].xoff, 0);
  EXPECT_EQ(map->npc[0].yoff, 0);
  EXPECT_DOUBLE_EQ(map->npc[0].height, 3.0);
  EXPECT_EQ(map->mapwidth, 15);
  EXPECT_EQ(map->npc[1].name, "guide");
  EXPECT_EQ(map->flag[20], 1); // the new map's init ran
  EXPECT_EQ(map->atpos(10, 12), -9);
  EXPECT_EQ(map->flag[21], 4); // flags are kept
  EXPECT_EQ(map->flag[7], 0);  // the old script's rest never runs
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_FALSE(map->startautoscript);
  // From elevation 3.0 the hero drops to the ground.
  process_jumping(*map);
  EXPECT_DOUBLE_EQ(map->npc[0].height, 2.5);
}

// The hero's box still lies where it stood on the old map, over the corner of the new map's
// object (cleared, its box at 0, 0) 40 pixels from the hero's new tile: the load's height
// pass raises nothing onto the hero.
TEST_F(Changemap, TheLoadStandsNoObjectOnTheHerosOldPlace) {
  writefile(dir + "/maps/near.map", mapfiletext({"3 2 guide"}, 15, 15, flatcells(0)));
  script({"npc t{", "changemap near 2 2 0;"});
  map->npc[0].x = map->npc[0].y = 0;
  map->calculatecornercoor();
  begin();
  step();
  ASSERT_EQ(map->npc[1].name, "guide");
  EXPECT_DOUBLE_EQ(map->npc[1].height, 0.0);
  EXPECT_DOUBLE_EQ(map->npc[0].height, 0.0);
}

TEST_F(Changemap, ElevationGoesToTheObjectTheInitScriptLeftInControl) {
  writefile(dir + "/maps/next.scr", "npc init{ camera 1 5; }\n");
  script({"npc t{", "changemap next 10 12 3;"});
  begin();
  step();
  EXPECT_EQ(hero, 1);
  EXPECT_DOUBLE_EQ(map->npc[1].height, 3.0);
  EXPECT_EQ(map->npc[0].x, 10);
}

TEST_F(Changemap, AutoscriptStartsAfterEveryLaterMapChange) {
  writefile(dir + "/maps/next.scr", "npc init{ set 20 on; }\nnpc go{ set 22 on; wait 2; }\n");
  script({"npc t{", "autoscript go;", "changemap next 3 4 0;", "set 7 1;", "npc go{", "set 23 1;"});
  begin();
  step();
  EXPECT_EQ(scriptname, "go");
  EXPECT_EQ(map->flag[22], 1); // the new map's "go" started in the same step
  EXPECT_EQ(map->flag[23], 0);
  EXPECT_EQ(scripttime, 2);
  EXPECT_EQ(scriptholder, 0);
}

// Map changes whose autoscript changes map again at once: each load costs two file reads,
// so a logic step stops after 16 of them; the script goes on in the next step. Every init
// run here opens one box, which counts the loads.
TEST_F(Changemap, ARunawayOfMapChangesIsCutAtSixteenAStep) {
  writefile(dir + "/maps/next.scr", "npc init{ text Hi; }; npc go{ changemap next 1 1 0; }\n");
  script({"npc t{", "autoscript go;", "changemap next 1 1 0;"});
  begin();
  step();
  EXPECT_EQ(boxes->numtextboxes, 16);
  EXPECT_EQ(scriptname, "go");
  step();
  EXPECT_EQ(boxes->numtextboxes, 32);
  EXPECT_EQ(scriptname, "go");
}

// An init script that changes to its own map loads inside the load: the sixteenth load of
// the step is the last, the "changemap" of its init does nothing and the game goes on.
TEST_F(Changemap, AnInitThatChangesMapAgainIsCutAtSixteenLoads) {
  writefile(dir + "/maps/next.scr", "npc init{ text Hi; }; changemap next 1 1 0; set 20 on;\n");
  script({"npc t{", "changemap next 4 4 2;", "set 7 1;"});
  begin();
  step();
  EXPECT_EQ(boxes->numtextboxes, 16);
  EXPECT_EQ(map->flag[20], 1); // the innermost init went on past its skipped "changemap"
  EXPECT_FALSE(killgame);
  EXPECT_EQ(exitstatus, 0);
  EXPECT_EQ(map->mapwidth, 15);
  EXPECT_DOUBLE_EQ(map->npc[0].height, 2.0); // the outermost "changemap" sets it last
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(map->flag[7], 0);
}

TEST_F(Changemap, WithoutAMapNameTheLoaderReportsAndNothingFaults) {
  script({"npc t{", "changemap;", "set 7 1;"});
  begin();
  step();
  EXPECT_EQ(exitstatus, 1); // the loader's report of the missing file
  EXPECT_DOUBLE_EQ(map->npc[0].height, 0.0);
  EXPECT_EQ(map->npc[0].x, 0);
}

} // namespace
