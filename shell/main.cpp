// main.cpp -- the game's main function: start-up, the main loop and shut-down
#include <allegro.h>
#include <aldumb.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "map/map.h"
#include "media/media.h"
#include "platform/alfont.h"
#include "shell/shell.h"
#include "textbox/textbox.h"

// The font engine, the game library with "config.ini", sound (the game runs silent without
// it), keyboard, timer, screen and the tick callback; false, with a message, when one the
// game needs cannot start. Quit requests from outside are held back while the library
// starts, so that none reaches its own handlers, and set killgame from then on.
static bool startsystem() {
  alfont_init();
  holdquitsignals(true);
  bool started = startlibrary();
  catchquitrequests(started);
  holdquitsignals(false);
  if (!started) return false;
  atexit(&dumb_exit);
  dumb_register_stdfiles();
  set_config_file("config.ini");
  readconfig();
  quietsoundlibrary();
  if (install_sound(DIGI_AUTODETECT, MIDI_NONE, NULL) != 0) {
    soundon = false;
    fprintf(stderr, "game: no digital sound driver (%s): the game runs silent\n", allegro_error);
  } else if (digi_driver->id == DIGI_NONE) {
    // The library's own stand-in when no sound device answers: it plays nothing.
    soundon = false;
    fprintf(stderr, "game: no sound device: the game runs silent\n");
  }
  if (install_keyboard() != 0) {
    fprintf(stderr, "game: the keyboard cannot be installed: %s\n", allegro_error);
    return false;
  }
  keyboard_lowlevel_callback = latchkey;
  if (install_timer() != 0) {
    fprintf(stderr, "game: the timer cannot be installed: %s\n", allegro_error);
    return false;
  }
  set_color_depth(16);
  if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, 800, 600, 0, 0) != 0 &&
      set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0) {
    fprintf(stderr, "game: cannot open an 800 x 600 screen in 16-bit colour: %s\n", allegro_error);
    return false;
  }
  // The library's timer thread loses time, and with it the retrace that vsync waits for, at
  // periods of a unit or two (a framerate near or above its 1193181 units per second): the
  // timer never ticks more than 100000 times a second.
  long period = BPS_TO_TIMER(framerate);
  if (period < BPS_TO_TIMER(100000)) period = BPS_TO_TIMER(100000);
  if (install_int_ex(increment_speed_counter, period) != 0) {
    fprintf(stderr, "game: the timer cannot be installed: %s\n", allegro_error);
    return false;
  }
  return true;
}

// With the graphics object loaded: the other four objects in their order, the music and the
// first map, the main loop until killgame, then the shut-down of what was made here.
static void playgame(graphicsclass& graphics) {
  imageclass* images = new imageclass;
  textboxclass* boxes = new textboxclass;
  alfont_text_mode(-1);
  DUH* music = loadmusic("music/streets.it");
  AL_DUH_PLAYER* player = soundon ? al_start_duh(music, 2, 0, 1.0f, 8192, 48000) : NULL;
  soundclass* sounds = new soundclass;
  mapclass* map = nullptr;
  if (exitstatus == 0) {
    map = new mapclass;
    startgame(*map, *boxes, *images, *sounds, "maps/map00");
  }

  int stepcount = 0;
  speed_counter = 0;
  while (!killgame && exitstatus == 0) {
    drawframe(graphics, *map, *images, *boxes);
    runlogicsteps(stepcount, [&] {
      process_logic(*map, *boxes, *images, *sounds);
      al_poll_duh(player);
    });
  }

  al_stop_duh(player);
  unload_duh(music);
  delete map;
  delete boxes;
  // Released after the shut-down proper, so that leak checkers see a clean exit.
  delete sounds;
  delete images;
}

// The one way out, for a start that failed too: the graphics object and the font engine go
// last, then the library's exit hooks run.
int main() {
  srand(time(NULL));
  if (startsystem()) {
    graphicsclass* graphics = new graphicsclass;
    if (exitstatus == 0) playgame(*graphics);
    delete graphics;
  } else {
    exitstatus = 1;
  }
  alfont_exit();
  return exitstatus;
}
END_OF_MAIN()
