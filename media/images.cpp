// images.cpp -- the cut-in image records and their drawing
#include "media/media.h"

imclass::imclass() {
  x = 0;
  y = 0;
}

imageclass::imageclass() { numimages = 0; }

// The third number of the "image" statement has no effect.
void imageclass::create(int x, int y, int param) {
  (void)param;
  if (numimages < 0 || numimages >= 10) return;
  image[numimages].x = x;
  image[numimages].y = y;
  numimages++;
}

// Record i shows cut-in picture i; records 5..9 have none and show nothing.
void graphicsclass::dimage(int i, imageclass& images) {
  if (i < 0 || i >= 10 || !cut[i] || !buffer) return;
  drawcut(i, images.image[i].x, images.image[i].y);
}
