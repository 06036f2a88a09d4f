// frame.cpp -- one frame: the whole picture drawn into the back buffer and shown
#include <allegro.h>

#include "map/map.h"
#include "media/media.h"
#include "shell/shell.h"
#include "textbox/textbox.h"

// The rain tint darkens the map only; the fade darkens everything drawn before it.
void drawframe(graphicsclass& graphics, mapclass& map, imageclass& images, textboxclass& boxes) {
  graphics.lockscreen();
  if (!map.coversscreen(graphics)) graphics.cls(); // a clear the map's tiles would hide entirely
  map.drawmap(graphics);
  if (raining) graphics.rain();
  for (int j = 0; j < images.numimages; j++) graphics.dimage(j, images);
  for (int j = 0; j < boxes.numtextboxes; j++) graphics.dtextbox(j, boxes);
  if (fadeon) graphics.fade(fadelevel);
  if (gfx_driver) vsync(); // without a screen (headless) there is no retrace to wait for
  graphics.render();
  graphics.unlockscreen();
}
