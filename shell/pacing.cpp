// pacing.cpp -- the timer's tick callback and the pacing of logic steps against frames
#include <allegro.h>

#include "shell/shell.h"

// Runs on the game library's timer thread: the counter is all it touches.
void increment_speed_counter() {
  speed_counter++;
}
END_OF_FUNCTION(increment_speed_counter)

// refreshtype 0: one step per frame, then spin until a tick has come; the ticks beyond the
// first that came during the pass are dropped, so a slow pass slows the game down.
// refreshtype 1: catch up with every pending tick, with no cap; once more than framerate
// ticks have piled up, both counts start again from 0.
void runlogicsteps(int& stepcount, const std::function<void()>& step) {
  if (refreshtype == 1) {
    while (speed_counter > stepcount) {
      step();
      stepcount++;
    }
    if (speed_counter > framerate) {
      stepcount = 0;
      speed_counter = 0;
    }
  } else {
    step();
    while (speed_counter <= 0) {
    }
    speed_counter = 0;
  }
}
