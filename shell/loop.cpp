// loop.cpp -- the main loop's parts: the tick callback, one frame, and the pacing of logic steps
#include <allegro.h>

#include "map/map.h"
#include "media/media.h"
#include "shell/shell.h"
#include "textbox/textbox.h"

// Runs on the game library's timer thread: the only thing it touches is the counter.
void increment_speed_counter() {
  speed_counter++;
}
END_OF_FUNCTION(increment_speed_counter)

void drawframe(graphicsclass& graphics, mapclass& map, imageclass& images, textboxclass& boxes) {
  graphics.lockscreen();
  graphics.cls();
  map.drawmap(graphics);
  if (raining) graphics.rain();
  for (int j = 0; j < images.numimages; j++) graphics.dimage(j, images);
  for (int j = 0; j < boxes.numtextboxes; j++) graphics.dtextbox(j, boxes);
  if (fadeon) graphics.fade(fadelevel);
  vsync();
  graphics.render();
  graphics.unlockscreen();
}

// refreshtype 0: one step per frame, then spin until a tick has come (later ticks of the
// pass are dropped, so a slow pass slows the game). refreshtype 1: catch up with every
// pending tick, with no cap; once more than framerate ticks have piled up, both counts
// start again from 0.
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
