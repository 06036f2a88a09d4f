// test_shell.cpp -- the game shell: configuration, the pacing of logic steps, key sampling,
// the last steps of start-up
#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

namespace {

// Drives the shell's functions directly and checks the globals they leave behind. Configuration,
// pacing, key sampling and rain tests set a few globals, call one function and read the result,
// while the last two tests run the whole of startgame on a small map written to disk. As settings,
// tick counter, quit flag and key arrays are shared by the whole process, the fixture puts them
// back to a known state before each test.
class Shell : public ::testing::Test {
protected:
  void SetUp() override {
    startheadless();
    refreshtype = 0;
    framerate = 35;
    speed_counter = 0;
    killgame = false;
    for (int i = 0; i < 8; i++) kpress[i] = khit[i] = false;
    for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
  }
  void TearDown() override { killgame = false; }

  // With write false no text is put at the path, so readconfig has to manage without it;
  // set_config_file must come first because it selects the file that Allegro's config calls read.
  void readconfigfrom(const std::string& text, bool write = true) {
    std::string path = scratchdir() + "/config.ini";
    if (write) writefile(path, text);
    set_config_file(path.c_str());
    readconfig();
  }
};

TEST_F(Shell, ConfigurationWithoutAFileGivesTheDefaults) {
  // SetUp has already stored the defaults, so without these odd values the test would pass even if
  // readconfig assigned nothing.
  refreshtype = 9;
  framerate = 9;
  readconfigfrom("", false);
  EXPECT_EQ(refreshtype, 0);
  EXPECT_EQ(framerate, 35);
  // Allegro's timer runs at 1193181 units a second, and the integer division by 35 drops the
  // fraction of 34090.9.
  EXPECT_EQ(BPS_TO_TIMER(framerate), 34090);
}

TEST_F(Shell, ConfigurationWithOnlyAFramerateOf70) {
  readconfigfrom("[special]\nframerate = 70\n");
  EXPECT_EQ(refreshtype, 0);
  EXPECT_EQ(framerate, 70);
  EXPECT_EQ(BPS_TO_TIMER(framerate), 17045);
}

TEST_F(Shell, ConfigurationValuesOutsideTheirRangeFallBack) {
  // The first row leaves 1 and 60 behind, so the second passes only if readconfig really replaces
  // both with 0 and 35. Zero, negative numbers and words all end in the defaults.
  struct { const char* text; int refreshtype, framerate; } cases[] = {
    {"[graphics]\nrefreshtype = 1\n[special]\nframerate = 60\n", 1, 60},
    {"[graphics]\nrefreshtype = 2\n[special]\nframerate = 0\n", 0, 35},
    {"[graphics]\nrefreshtype = -1\n[special]\nframerate = -4\n", 0, 35},
    {"[graphics]\nrefreshtype = fast\n[special]\nframerate = quick\n", 0, 35},
    {"[special]\nrefreshtype = 1\n[graphics]\nframerate = 70\n", 0, 35}, // keys in the wrong sections
  };
  for (const auto& c : cases) {
    readconfigfrom(c.text);
    EXPECT_EQ(refreshtype, c.refreshtype) << c.text;
    EXPECT_EQ(framerate, c.framerate) << c.text;
  }
}

TEST_F(Shell, CatchUpPacingRunsNothingBeforeTheFirstTick) {
  refreshtype = 1;
  int stepcount = 0, steps = 0;
  runlogicsteps(stepcount, [&] { steps++; });
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(stepcount, 0);
}

TEST_F(Shell, CatchUpPacingRunsEveryPendingTick) {
  refreshtype = 1;
  int stepcount = 0, steps = 0;
  speed_counter = 3;
  runlogicsteps(stepcount, [&] { steps++; });
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(stepcount, 3);
  EXPECT_EQ(speed_counter, 3);
  // The counter is not used up in this mode: stepcount remembers the 3 steps already run, so
  // raising it to 5 yields only 2 more.
  speed_counter = 5; // two more ticks during the next frame
  runlogicsteps(stepcount, [&] { steps++; });
  EXPECT_EQ(steps, 5);
}

TEST_F(Shell, CatchUpPacingRestartsBothCountsPastTheFramerate) {
  refreshtype = 1;
  int stepcount = 0, steps = 0;
  speed_counter = 35;
  runlogicsteps(stepcount, [&] { steps++; });
  EXPECT_EQ(steps, 35);
  EXPECT_EQ(stepcount, 35); // 35 is not above the framerate: no reset yet
  // One step brings stepcount from 35 to 36, which is above the framerate of 35, so both counts
  // return to zero together and no tick is left pending.
  speed_counter = 36;
  runlogicsteps(stepcount, [&] { steps++; });
  EXPECT_EQ(steps, 36);
  EXPECT_EQ(stepcount, 0);
  EXPECT_EQ(speed_counter, 0);
}

TEST_F(Shell, EscInTheFirstOfThreePendingStepsStillRunsTheOtherTwo) {
  refreshtype = 1;
  int stepcount = 0, steps = 0;
  speed_counter = 3;
  // The quit flag is not looked at between pending steps; the batch always finishes.
  runlogicsteps(stepcount, [&] {
    steps++;
    killgame = true;
  });
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(killgame);
}

// Steps that cost more than a tick never catch up with the timer: the pass gives up on the
// ticks still pending after a quarter of a second, so the main loop sees killgame again.
// The stand-in timer ticks 2000 times, every 100 microseconds; each step takes 1 ms.
TEST_F(Shell, CatchUpPacingDropsWhatStepsSlowerThanTheTicksLeavePending) {
  refreshtype = 1;
  framerate = 100000;
  std::atomic<bool> stop{false};
  std::thread timer([&] {
    for (int i = 0; i < 2000 && !stop; i++) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      speed_counter++;
    }
  });
  while (speed_counter == 0) std::this_thread::yield();
  int stepcount = 0, steps = 0, passes = 0;
  while (!killgame) { // the main loop, without its frame
    passes++;
    runlogicsteps(stepcount, [&] {
      steps++;
      killgame = true; // Esc in the first step
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  const int ticks = speed_counter;
  stop = true;
  timer.join();
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(stepcount, ticks); // the step count caught up with the ticks by dropping them
  EXPECT_LT(steps, 1000);      // about 250 steps of 1 ms, not all 2000 ticks
}

TEST_F(Shell, OneStepPacingRunsOneStepThenWaitsForATick) {
  refreshtype = 0;
  int stepcount = 0, steps = 0;
  speed_counter = 4; // ticks that piled up during the pass are dropped
  runlogicsteps(stepcount, [&] { steps++; });
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(speed_counter, 0);

  // The first call left speed_counter at zero, so the second runs its step and then waits until
  // this thread supplies a tick after 30 ms.
  std::thread timer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    speed_counter++;
  });
  runlogicsteps(stepcount, [&] { steps++; });
  // A std::thread destroyed while still joinable ends the program, so it is joined before the
  // checks.
  timer.join();
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(speed_counter, 0);
  EXPECT_EQ(stepcount, 0);
}

TEST_F(Shell, DirectionButtonsAreHeldAndActionButtonsHitOnce) {
  struct { int button; int keycode; bool action; } buttons[] = {
    {BUTTON_LEFT, KEY_LEFT, false},      {BUTTON_RIGHT, KEY_RIGHT, false},
    {BUTTON_DOWN, KEY_DOWN, false},      {BUTTON_UP, KEY_UP, false},
    {BUTTON_MENU, KEY_ENTER, true},      {BUTTON_CONFIRM, KEY_RCONTROL, true},
    {BUTTON_CANCEL, KEY_RSHIFT, true},   {BUTTON_SQUARE, KEY_LCONTROL, true},
  };
  // Each row goes through press, hold, release and press again. Only action buttons set khit, and
  // only in the call that first sees the key down; the final release leaves the button up for the
  // next row.
  for (const auto& b : buttons) {
    key[b.keycode] = 1;
    processinput();
    EXPECT_TRUE(kpress[b.button]) << b.button;
    EXPECT_EQ(khit[b.button], b.action) << b.button;
    processinput(); // still held: no second hit
    EXPECT_TRUE(kpress[b.button]) << b.button;
    EXPECT_FALSE(khit[b.button]) << b.button;
    key[b.keycode] = 0;
    processinput();
    EXPECT_FALSE(kpress[b.button]) << b.button;
    EXPECT_FALSE(khit[b.button]) << b.button;
    key[b.keycode] = 1;
    processinput(); // a new press after a release hits again
    EXPECT_EQ(khit[b.button], b.action) << b.button;
    key[b.keycode] = 0;
    processinput();
  }
}

// Left Shift and keypad Enter must not stand in for right Shift and main Enter, so all eight slots
// stay clear.
TEST_F(Shell, TheOtherControlAndShiftKeysAreNoButtons) {
  key[KEY_LSHIFT] = 1;
  key[KEY_ENTER_PAD] = 1;
  processinput();
  for (int i = 0; i < 8; i++) {
    EXPECT_FALSE(kpress[i]) << i;
    EXPECT_FALSE(khit[i]) << i;
  }
}

// The game library's input thread reports each press and release through latchkey, after it
// has updated key[]; these cases play such events between two samplings. "p" presses the
// key, "r" releases it; hit and held are what the next sampling gives.
TEST_F(Shell, ATapBetweenTwoSamplingsIsOneHit) {
  struct { bool downbefore; const char* events; bool hit, held; } cases[] = {
    {false, "pr", true, false},   // a tap no sampling saw down
    {false, "prpr", true, false}, // two taps in one interval: one hit
    {true, "rp", false, true},    // let go and taken again: still held, as before
    {true, "r", false, false},    // released after a hold: no hit
    {true, "rpr", true, false},   // released after a hold, then tapped
    {true, "rprp", true, true},   // released, tapped and held again: the tap counts
    {false, "p", true, true},     // an ordinary press
    {false, "", false, false},
  };
  const int buttons[][2] = {{BUTTON_CONFIRM, KEY_RCONTROL}, {BUTTON_CANCEL, KEY_RSHIFT},
                            {BUTTON_SQUARE, KEY_LCONTROL}, {BUTTON_MENU, KEY_ENTER}};
  for (const auto& b : buttons)
    for (const auto& c : cases) {
      key[b[1]] = c.downbefore;
      if (c.downbefore) latchkey(b[1]);
      processinput();
      for (const char* e = c.events; *e; e++) {
        key[b[1]] = *e == 'p';
        latchkey(*e == 'p' ? b[1] : b[1] | 0x80);
      }
      processinput();
      EXPECT_EQ(khit[b[0]], c.hit) << b[1] << " " << c.events;
      EXPECT_EQ(kpress[b[0]], c.held) << b[1] << " " << c.events;
      key[b[1]] = 0;
      processinput(); // the tap is taken once
      EXPECT_FALSE(khit[b[0]]) << b[1] << " " << c.events;
    }
}

TEST_F(Shell, RainFramesCountDownWhileRaining) {
  raining = false;
  rainframe = 0;
  process_rain();
  EXPECT_EQ(rainframe, 0);
  raining = true;
  // Nine samples cover a full cycle of eight and its restart: from 0 the frame jumps to 7, counts
  // down to 0, then jumps to 7 again.
  int seen[9];
  for (int& f : seen) {
    process_rain();
    f = rainframe;
  }
  int expected[9] = {7, 6, 5, 4, 3, 2, 1, 0, 7};
  for (int i = 0; i < 9; i++) EXPECT_EQ(seen[i], expected[i]) << i;
  // SetUp does not touch raining, so it is switched off here for later tests.
  raining = false;
}

// startgame on a 10 x 10 map00 with one object, in a folder that also holds the samples.
struct startrun {
  std::unique_ptr<mapclass> map = std::make_unique<mapclass>();
  std::unique_ptr<textboxclass> boxes = std::make_unique<textboxclass>();
  imageclass images;
  // Stays null until the constructor has changed folder, so that the sound object is built with
  // the sample folder as the current one.
  std::unique_ptr<soundclass> sounds;

  explicit startrun(const std::string& script) {
    std::string dir = scratchdir();
    makemediatree(dir);
    std::string map00 = "1\n2 2 bob\n10 10 10 10\n";
    // One line per cell, 100 for the 10 x 10 map.
    for (int i = 0; i < 100; i++) map00 += "1 -1 0 0\n";
    writefile(dir + "/maps/map00.map", map00);
    writefile(dir + "/maps/map00.scr", script);
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(dir.c_str()) != 0) return;
    sounds = std::make_unique<soundclass>();
    startgame(*map, *boxes, images, *sounds, "maps/map00");
    // The working directory belongs to the whole process, so it is put back before later tests use
    // relative paths.
    EXPECT_EQ(chdir(here), 0);
  }
};

TEST_F(Shell, StartGameRunsTheFirstInitBeforeItPlacesTheHero) {
  // The init script leaves an autoscript and turns its holder, object 0, down: the autoscript
  // stays (start-up clears it before the load), the turn is undone when the hero is placed.
  startrun run("script init{\nset 5 7;\nautoscript later;\ndir down;\n}\n"
               "script intro{\nset 6 1;\n}\n");
  mapclass& map = *run.map;
  EXPECT_EQ(map.flag[5], 7);
  EXPECT_EQ(map.autoscript, "later");
  EXPECT_FALSE(map.startautoscript);
  EXPECT_EQ(partysize, 1);
  // The map file's only object lands in slot 1, because slot 0 is the hero's.
  EXPECT_EQ(map.npc[1].name, "bob");
  const fieldobject& h = map.npc[0];
  EXPECT_EQ(h.x, 4);
  EXPECT_EQ(h.y, 5);
  EXPECT_EQ(h.sprite, 24);
  EXPECT_EQ(h.walktype, 0);
  EXPECT_EQ(h.triggertype, 0);
  EXPECT_EQ(h.name, "Pim");
  // The script's "dir down" acted on object 0 earlier; placing the hero afterwards sets the
  // direction to 1.
  EXPECT_EQ(h.dir, 1);
  EXPECT_DOUBLE_EQ(h.height, 5.0);
  // The intro is found but not yet run: its first statement waits for the first logic step.
  EXPECT_EQ(scriptname, "intro");
  EXPECT_EQ(scripttime, 0);
  EXPECT_EQ(map.statement[scriptpos], "set 6 1;");
  EXPECT_EQ(map.flag[6], 0);
}

TEST_F(Shell, StartGameWithoutAnIntroRunsNoScript) {
  startrun run("script init{\nset 5 7;\n}\n");
  // The text "NULL" marks that no script is running; the hero is placed all the same.
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(run.map->autoscript, "NULL");
  EXPECT_EQ(run.map->npc[0].x, 4);
}

} // namespace
