// test_scriptgame.cpp -- a whole scripted game, headless: two maps whose scripts use every
// statement keyword, played through the logic step with a scripted key sequence
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "platform/alfont.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

namespace {

// The first map: a guard to talk to, a block to bump into, a mat to step on, four rocks on
// the tiles of the puzzle test and a spare object to delete.
const std::vector<std::string> startobjects = {"4 4 guard", "6 5 bumper", "0 3 rock",
                                               "3 6 rock",  "9 6 rock",   "12 3 rock",
                                               "8 8 spare", "5 7 mat"};

const char* startscript =
    "npc init{\n"
    "  npcinit 0 30 5 0 0;\n"       // guard: walks in place, talk, solid
    "  npcinit 1 31 0 2 0;\n"       // bumper: bump trigger
    "  npcinit 2 40 0 3 0; npcinit 3 40 0 3 0; npcinit 4 40 0 3 0; npcinit 5 40 0 3 0;\n"
    "  npcinit 7 32 0 1 1;\n"       // mat: step-on, walk-through
    "npc intro{\n"
    "  lockhero;\n"
    "  wait 12;\n"
    "  image 100 50 0;\n"
    "  playsound 1;\n"
    "  rain on;\n"
    "  textstyle helpbox;\n"
    "  textplacement -2;\n"
    "  text Welcome;\n"
    "  Walk up to the guard;\n"
    "  };\n"
    "  unlockhero;\n"
    "npc guard{\n"
    "  facehero;\n"
    "  speaker -1;\n"
    "  text Guard;\n"
    "  Halt, who goes there?;\n"
    "  };\n"
    "  set 12 on;\n"
    "  if 12 on pass;\n"
    "  set 13 1;\n"
    "  start pass{\n"
    "    do 2; hit; loop;\n"
    "    changetile 1 0 -5;\n"
    "    changetop 0 1 7;\n"
    "    changeheight -1 0 2;\n"
    "    locknpc;\n"
    "    movenpc down 40;\n"
    "    dir left -1;\n"
    "    unlocknpc;\n"
    "    autoscript arrive;\n"
    "    wait 1;\n"
    "  end pass}\n"
    "  set 14 1;\n"
    "npc bumper{\n"
    "  special;\n"
    "  scriptholder 7;\n"
    "  delete -1;\n"
    "  speaker 2;\n"
    "  text;\n"
    "  Ouch;\n"
    "  };\n"
    "npc mat{\n"
    "  fadeout;\n"
    "  changemap second 2 2 3;\n"
    "  set 40 1;\n";

const char* secondscript =
    "npc init{ npcinit 0 33 0 3 0; set 41 on;\n"
    "npc arrive{ fadein; camera 1 4; custom finale;\n"
    "npc finale{ set 31 on; killgame; break; set 30 1;\n";

class ScriptGame : public ::testing::Test {
protected:
  std::unique_ptr<graphicsclass> graphics;
  std::unique_ptr<imageclass> images;
  std::unique_ptr<textboxclass> boxes;
  std::unique_ptr<soundclass> sounds;
  std::unique_ptr<mapclass> map;

  void SetUp() override {
    startheadless();
    alfont_init();
    ASSERT_NE(entermediatree(), "");
    writefile("maps/start.map", mapfiletext(startobjects, 13, 10, flatcells(0)));
    writefile("maps/start.scr", startscript);
    writefile("maps/second.map", mapfiletext({"5 5 keeper"}, 8, 8, flatcells(0)));
    writefile("maps/second.scr", secondscript);
    resetgameglobals();
    soundon = false;
    releasekeys();

    // Start-up as the main function does it.
    graphics = std::make_unique<graphicsclass>();
    ASSERT_NE(gamefont, nullptr);
    images = std::make_unique<imageclass>();
    boxes = std::make_unique<textboxclass>();
    sounds = std::make_unique<soundclass>();
    map = std::make_unique<mapclass>();
    startgame(*map, *boxes, *images, *sounds, "maps/start");
  }
  void TearDown() override {
    releasekeys();
    resetgameglobals();
    map.reset();
    graphics.reset();
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; i++) process_logic(*map, *boxes, *images, *sounds);
  }
  // A key down for one step and up in the next.
  void press(int k) {
    key[k] = 1;
    tick();
    key[k] = 0;
    tick();
  }
  // Steps until done() holds, at most cap; the steps taken, or -1.
  int until(const std::function<bool()>& done, int cap = 40) {
    for (int i = 1; i <= cap; i++) {
      tick();
      if (done()) return i;
    }
    return -1;
  }
  const tb& newestbox() { return boxes->textbox[boxes->numtextboxes - 1]; }
  std::string boxline(const tb& b, int k) { return boxes->line[(b.firstline + k) % 500]; }
  int width(const char* s) { return alfont_text_length(gamefont, s); }
};

TEST_F(ScriptGame, PlaysThroughBothMaps) {
  // The init run set the objects up before the hero was placed.
  EXPECT_EQ(map->numnpc, 9);
  EXPECT_EQ(map->npc[1].walktype, 5);
  EXPECT_EQ(map->npc[2].triggertype, 2);
  EXPECT_EQ(map->npc[8].triggertype, 1);
  EXPECT_DOUBLE_EQ(map->npc[8].bodyheight, 0.0);

  // Intro: the hero is locked while it lands, then a centred help box waits.
  tick(); // the walking of the first step comes before the intro's "lockhero"
  key[KEY_LEFT] = 1;
  EXPECT_EQ(until([&] { return scripttime == -1; }), 12);
  key[KEY_LEFT] = 0;
  EXPECT_EQ(map->npc[0].x, 4);
  EXPECT_EQ(map->npc[0].xoff, 0);
  EXPECT_DOUBLE_EQ(map->npc[0].height, 0.0);
  EXPECT_TRUE(playerlock);
  EXPECT_TRUE(raining);
  ASSERT_EQ(images->numimages, 1);
  EXPECT_EQ(images->image[0].x, 100);
  EXPECT_EQ(images->image[0].y, 50);
  ASSERT_EQ(boxes->numtextboxes, 1);
  const tb& help = newestbox();
  EXPECT_EQ(help.boxstyle, 2);
  EXPECT_EQ(help.titlecolor, 1);
  EXPECT_EQ(boxline(help, 0), "Welcome");
  EXPECT_EQ(boxline(help, 1), "Walk up to the guard");
  int w = std::max(width("Welcome"), width("Walk up to the guard")) + 10;
  EXPECT_EQ(help.tx, 400 - w / 2);
  EXPECT_EQ(help.ty, 296 - 16);

  press(KEY_RCONTROL); // dismiss: the intro goes on and ends in that step
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_FALSE(playerlock);
  EXPECT_EQ(defstyle, 0);

  // Talk: the guard's script runs up to its box in the step of the key press.
  key[KEY_RCONTROL] = 1;
  tick();
  key[KEY_RCONTROL] = 0;
  EXPECT_EQ(scriptname, "guard");
  EXPECT_EQ(scriptholder, 1);
  EXPECT_EQ(map->npc[1].dir, 0); // faces the hero, who faces up
  EXPECT_EQ(scripttime, -1);
  const tb& talk = newestbox();
  EXPECT_EQ(talk.boxstyle, 0);
  EXPECT_EQ(talk.titlecolor, 1);
  EXPECT_EQ(boxline(talk, 0), "Guard");
  EXPECT_EQ(boxline(talk, 1), "Halt, who goes there?");
  tick();

  // Dismiss: the flag branch, the repeated knock-back, the cell changes and the move.
  key[KEY_RCONTROL] = 1;
  tick();
  key[KEY_RCONTROL] = 0;
  EXPECT_EQ(map->flag[12], 1);
  EXPECT_EQ(map->flag[13], 0);
  EXPECT_EQ(map->npc[1].x, 4); // knocked up 3 x 48 pixels to (4, 1) -24, then moved down 40
  EXPECT_EQ(map->npc[1].y, 2);
  EXPECT_EQ(map->npc[1].yoff, -24);
  EXPECT_EQ(map->npc[1].dir, 2);
  EXPECT_EQ(map->npc[1].walktype, 5);
  EXPECT_EQ(map->atpos(5, 1), -5);
  EXPECT_EQ(map->attop(4, 2), 7);
  EXPECT_EQ(map->atheight(3, 1), 2);
  EXPECT_EQ(map->autoscript, "arrive");
  EXPECT_EQ(scripttime, 1);
  tick(); // the wait ends, then the sub-block's "end" and the run
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(map->flag[14], 0);

  // Bump: found in the step the hero is blocked, run in the next one.
  key[KEY_RIGHT] = 1;
  EXPECT_EQ(until([&] { return scriptname == "bumper"; }), 5);
  key[KEY_RIGHT] = 0;
  EXPECT_EQ(map->npc[0].x, 5);
  EXPECT_EQ(map->npc[0].xoff, 0);
  EXPECT_EQ(map->flag[5], 0);
  tick();
  EXPECT_EQ(map->flag[5], 1); // four rocks on the puzzle tiles
  EXPECT_EQ(map->numnpc, 8);  // the spare is gone, the mat moved down a slot
  EXPECT_EQ(map->npc[7].name, "mat");
  EXPECT_EQ(scriptholder, 7);
  EXPECT_EQ(speaker, 2);
  EXPECT_EQ(newestbox().titlecolor, 0);
  EXPECT_EQ(boxline(newestbox(), 0), "Ouch");
  press(KEY_RCONTROL);
  EXPECT_EQ(scriptname, "NULL");

  // Step-on: the mat fades out and changes the map; the autoscript fades in.
  key[KEY_DOWN] = 1;
  EXPECT_EQ(until([&] { return scriptname == "mat"; }), 5);
  key[KEY_DOWN] = 0;
  EXPECT_EQ(until([&] { return scriptname == "arrive"; }), 14);
  EXPECT_EQ(map->mapwidth, 8);
  EXPECT_EQ(map->numnpc, 2);
  EXPECT_EQ(map->npc[1].name, "keeper");
  EXPECT_EQ(map->npc[1].triggertype, 3);
  EXPECT_EQ(map->flag[41], 1);
  EXPECT_EQ(map->flag[40], 0);
  EXPECT_EQ(map->flag[12], 1); // flags survive the map change
  EXPECT_EQ(map->npc[0].x, 2);
  EXPECT_EQ(map->npc[0].y, 2);
  EXPECT_DOUBLE_EQ(map->npc[0].height, 3.0);
  EXPECT_TRUE(fadeon);
  EXPECT_EQ(fadelevel, 255);
  EXPECT_EQ(scripttime, -3);
  EXPECT_TRUE(raining);
  EXPECT_EQ(images->numimages, 1);

  // The fade-in ends; control goes to the keeper; "custom" hands over to the finale.
  EXPECT_EQ(until([&] { return killgame; }), 13);
  EXPECT_EQ(hero, 1);
  EXPECT_FALSE(fadeon);
  EXPECT_EQ(fadelevel, 0);
  EXPECT_EQ(map->flag[31], 1);
  EXPECT_EQ(map->flag[30], 0);
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(map->autoscript, "finale");
  EXPECT_DOUBLE_EQ(map->npc[0].height, 0.0); // dropped to the ground meanwhile
  EXPECT_EQ(exitstatus, 0);
}

} // namespace
