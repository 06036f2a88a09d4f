// pacing.cpp -- the timer's tick callback and the pacing of logic steps against frames
#include <allegro.h>

#include <chrono>

#include "shell/shell.h"

// Runs on the game library's timer thread: the counter is all it touches.
void increment_speed_counter() {
  speed_counter++;
}
END_OF_FUNCTION(increment_speed_counter)

// The longest a pass of catch-up pacing runs logic steps before it draws again.
static const std::chrono::milliseconds maxcatchup(250);

// refreshtype 0: one step per frame, then wait until a tick has come, sleeping a millisecond
// (the library's rest) between looks at the counter, so that a retrace wait that returns at
// once leaves the processor idle; the ticks beyond the first that came during the pass are
// dropped, so a slow pass slows the game down.
// refreshtype 1: catch up with the pending ticks; once more than framerate ticks have piled
// up, both counts start again from 0. When the steps cost more than a tick they would never
// catch up: after a quarter of a second the ticks still pending are dropped, so that a frame
// is drawn and killgame is seen again.
void runlogicsteps(int& stepcount, const std::function<void()>& step) {
  if (refreshtype == REFRESH_CATCHUP) {
    const auto start = std::chrono::steady_clock::now();
    while (speed_counter > stepcount) {
      step();
      stepcount++;
      if (std::chrono::steady_clock::now() - start >= maxcatchup) {
        stepcount = speed_counter;
        break;
      }
    }
    if (speed_counter > framerate) {
      stepcount = 0;
      speed_counter = 0;
    }
  } else {
    step();
    while (speed_counter <= 0) rest(1);
    speed_counter = 0;
  }
}
