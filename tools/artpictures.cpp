// artpictures.cpp -- the rain, cursor and small-sprite sheets, and the cut-in pictures with
// their catalogue
#include "tools/art.h"

#include <cmath>

// ---------------------------------------------------------------------------
// Rain, cursors, small sprites
// ---------------------------------------------------------------------------
// The game shows the rain frames counting down, 7, 6, ..., 0, so frame k is the streak
// pattern moved (7 - k) * 5 pixels down; the pattern wraps at 40 pixels, which makes the
// frames tile over the screen and the cycle seamless.
BITMAP* drawrainsheet() {
  BITMAP* sheet = create_bitmap(320, 40);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  for (int k = 0; k < 8; k++)
    for (int s = 0; s < 9; s++) {
      int x0 = int(hashxy(s, 0, 77) % 40), y0 = int(hashxy(s, 1, 77) % 40) + (7 - k) * 5;
      for (int i = 0; i < 7; i++)
        putpixel(sheet, k * 40 + ((x0 - i / 3) % 40 + 40) % 40, (y0 + i) % 40, rgb(190, 210, 250));
    }
  return sheet;
}

// Arrow, pointer triangle, right arrow, round button. Not drawn by the game.
BITMAP* drawcursorsheet() {
  BITMAP* sheet = create_bitmap(60, 15);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  int white = rgb(250, 250, 250), black = rgb(20, 20, 20);
  triangle(sheet, 1, 1, 1, 13, 10, 8, white);
  line(sheet, 1, 1, 10, 8, black);
  line(sheet, 1, 13, 10, 8, black);
  triangle(sheet, 17, 2, 17, 12, 27, 7, rgb(250, 220, 80));
  rectfill(sheet, 32, 6, 42, 9, white);
  triangle(sheet, 40, 2, 44, 7, 40, 12, white);
  circlefill(sheet, 52, 7, 5, rgb(250, 220, 80));
  circle(sheet, 52, 7, 5, black);
  return sheet;
}

// Effect sprites (the game draws none of them): a star that grows and fades in cells
// 0..7, a puff of dust in cells 8 and 9; the rest stays magenta.
BITMAP* drawsmallsheet() {
  BITMAP* sheet = create_bitmap(640, 640);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  for (int k = 0; k < 8; k++) {
    int cx = k * 64 + 32, r = 4 + (k < 4 ? k : 7 - k) * 6, h = r / 2;
    int c = rgb(255, 240 - k * 10, 120);
    line(sheet, cx - r, 32, cx + r, 32, c);
    line(sheet, cx, 32 - r, cx, 32 + r, c);
    line(sheet, cx - h, 32 - h, cx + h, 32 + h, c);
    line(sheet, cx - h, 32 + h, cx + h, 32 - h, c);
    circlefill(sheet, cx, 32, 3, rgb(255, 255, 220));
  }
  for (int k = 0; k < 2; k++) {
    const int grey = 30 * k;
    for (int i = 0; i < 5; i++) {
      const int x = 8 * 64 + k * 64 + 18 + i * 7, y = 36 - (i % 2) * 8 - k * 4;
      circlefill(sheet, x, y, 6 + k * 2, rgb(200 - grey, 190 - grey, 170 - grey));
    }
  }
  return sheet;
}

// ---------------------------------------------------------------------------
// Cut-in pictures, 200 x 150 each
// ---------------------------------------------------------------------------
static void frameborder(BITMAP* b) {
  rect(b, 0, 0, 199, 149, rgb(90, 60, 30));
  rect(b, 1, 1, 198, 148, rgb(200, 160, 80));
  rect(b, 2, 2, 197, 147, rgb(90, 60, 30));
}

static void star(BITMAP* b, int cx, int cy, int r, int c) {
  int pts[20];
  for (int i = 0; i < 10; i++) {
    double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    pts[2 * i] = cx + int(rr * std::cos(a));
    pts[2 * i + 1] = cy + int(rr * std::sin(a));
  }
  polygon(b, 10, pts, c);
}

static void cutbadge(BITMAP* b) {
  clear_to_color(b, mask());
  triangle(b, 146, 60, 140, 96, 156, 86, rgb(50, 90, 190));
  triangle(b, 174, 60, 180, 96, 164, 86, rgb(50, 90, 190));
  circlefill(b, 160, 44, 28, rgb(150, 110, 30));
  circlefill(b, 160, 44, 25, rgb(230, 190, 60));
  star(b, 160, 44, 19, rgb(255, 244, 170));
  circle(b, 160, 44, 28, rgb(100, 70, 20));
}

static void cutlandscape(BITMAP* b) {
  for (int y = 0; y < 150; y++) hline(b, 0, y, 199, rgb(110 + y / 2, 170 + y / 3, 240));
  circlefill(b, 150, 40, 18, rgb(255, 230, 120));
  ellipsefill(b, 50, 150, 110, 60, rgb(80, 160, 70));
  ellipsefill(b, 170, 160, 100, 55, rgb(60, 136, 60));
  frameborder(b);
}

static void cutportrait(BITMAP* b) {
  clear_to_color(b, rgb(120, 90, 140));
  ellipsefill(b, 100, 150, 60, 40, rgb(110, 70, 140));
  circlefill(b, 100, 70, 38, rgb(216, 216, 216));
  ellipsefill(b, 100, 78, 30, 30, rgb(238, 196, 160));
  ellipsefill(b, 100, 108, 20, 16, rgb(240, 240, 240));
  circlefill(b, 88, 72, 4, rgb(30, 30, 30));
  circlefill(b, 112, 72, 4, rgb(30, 30, 30));
  frameborder(b);
}

static void cuthouse(BITMAP* b) {
  clear_to_color(b, rgb(170, 210, 240));
  rectfill(b, 0, 120, 199, 149, rgb(80, 160, 70));
  rectfill(b, 50, 70, 150, 125, rgb(150, 100, 58));
  triangle(b, 40, 72, 100, 25, 160, 72, rgb(178, 62, 50));
  rectfill(b, 90, 92, 110, 125, rgb(80, 54, 30));
  rectfill(b, 60, 82, 80, 100, rgb(150, 200, 230));
  rectfill(b, 120, 82, 140, 100, rgb(150, 200, 230));
  frameborder(b);
}

static void cutkey(BITMAP* b) {
  clear_to_color(b, mask());
  ellipsefill(b, 100, 100, 80, 30, rgb(150, 40, 50));
  circlefill(b, 60, 80, 20, rgb(220, 180, 60));
  circlefill(b, 60, 80, 10, rgb(150, 40, 50));
  rectfill(b, 78, 76, 160, 84, rgb(220, 180, 60));
  rectfill(b, 140, 84, 146, 98, rgb(220, 180, 60));
  rectfill(b, 152, 84, 158, 94, rgb(220, 180, 60));
}

// Picture k is graphics/cutk.pcx.
const pictureart picturecatalogue[] = {
  {"star badge in the upper right corner, the rest magenta: shown at (600, 0) it sits in the "
   "screen's corner", cutbadge},
  {"framed landscape: sky, sun, hills", cutlandscape},
  {"framed portrait of the elder", cutportrait},
  {"framed house", cuthouse},
  {"a key on a red cushion, magenta around", cutkey},
};
const int picturecataloguesize = sizeof picturecatalogue / sizeof picturecatalogue[0];
