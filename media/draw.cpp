// draw.cpp -- the drawing primitives into the back buffer, the copy to the screen, and the text colours
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>

#include "media/media.h"
#include "platform/fblend.h"
#include "shell/shell.h"

// Cell t of a sheet of n cells, or NULL when t is out of range or the cell was never loaded.
static BITMAP* cellof(BITMAP* const* cells, int n, int t) { return t >= 0 && t < n ? cells[t] : NULL; }

void graphicsclass::lockscreen() {
  if (buffer) acquire_bitmap(buffer);
}

void graphicsclass::unlockscreen() {
  if (buffer) release_bitmap(buffer);
}

void graphicsclass::cls() {
  if (buffer) clear_bitmap(buffer);
}

void graphicsclass::render() {
  if (buffer && screen) blit(buffer, screen, 0, 0, 0, 0, 800, 600);
}

void graphicsclass::drawtile(int x, int y, int t) {
  BITMAP* cell = cellof(tile, 300, t);
  if (cell && buffer) blit(cell, buffer, 0, 0, x, y, 40, 40);
}

// A masked cell from its compiled form where it has one (the same pixels as draw_sprite).
static void drawmasked(BITMAP* buffer, BITMAP* cell, RLE_SPRITE* compiled, int x, int y) {
  if (!cell || !buffer) return;
  if (compiled) draw_rle_sprite(buffer, compiled, x, y);
  else draw_sprite(buffer, cell, x, y);
}

void graphicsclass::drawtranstile(int x, int y, int t) {
  drawmasked(buffer, cellof(tile, 300, t), t >= 0 && t < 300 ? tilerle[t] : NULL, x, y);
}

void graphicsclass::drawnpc(int x, int y, int t) {
  drawmasked(buffer, cellof(people, 216, t), t >= 0 && t < 216 ? peoplerle[t] : NULL, x, y);
}

// The ground shade with the burn blender at (0, 0, 0, 128): each pixel under it halved.
static void halvespans(BITMAP* buffer, const maskrun* runs, int n, int x, int y) {
  int cl = 0, ct = 0, cr = buffer->w, cb = buffer->h;
  if (buffer->clip) {
    cl = std::max(cl, buffer->cl);
    ct = std::max(ct, buffer->ct);
    cr = std::min(cr, buffer->cr);
    cb = std::min(cb, buffer->cb);
  }
  for (int k = 0; k < n; k++) {
    long long row = 0LL + y + runs[k].y;
    if (row < ct || row >= cb) continue;
    long long x0 = 0LL + x + runs[k].x, x1 = x0 + runs[k].n;
    if (x0 < cl) x0 = cl;
    if (x1 > cr) x1 = cr;
    uint16_t* p = reinterpret_cast<uint16_t*>(buffer->line[row]);
    for (long long i = x0; i < x1; i++) p[i] = uint16_t((p[i] >> 1) & 0x7BEF);
  }
}

// Draws with whatever blender the library has: the map drawing picks the burn blender.
// Until anyone has picked one the library has none, and drawing would crash.
// The ground shade under the map's burn blender goes by its compiled spans.
void graphicsclass::drawlight(int x, int y, int t) {
  BITMAP* cell = t > 0 ? cellof(light, 300, t) : NULL;
  if (!cell || !buffer || !_blender_func16) return;
  if (t == 1 && numshaderuns >= 0 && _blender_func16 == _blender_burn16 && _blender_alpha == 128 &&
      _blender_col_16 == 0 && is_memory_bitmap(buffer) && bitmap_color_depth(buffer) == 16)
    halvespans(buffer, shaderun, numshaderuns, x, y);
  else
    draw_trans_sprite(buffer, cell, x, y);
}

void graphicsclass::box(int x, int y, int w, int h) {
  if (!buffer) return;
  int x2 = x + w, y2 = y + h;
  int light = makecol(128, 128, 128), dark = makecol(64, 64, 64);
  rectfill(buffer, x, y, x2, y2, makecol(96, 96, 96));
  // Each ring's left line comes after its bottom line and its right line after its top
  // line: a ring's lower-left corner pixel is light, its upper-right one dark.
  for (int i = 1; i <= 2; i++) {
    hline(buffer, x + i, y + i, x2 - i, light);
    hline(buffer, x + i, y2 - i, x2 - i, dark);
    vline(buffer, x + i, y + i, y2 - i, light);
    vline(buffer, x2 - i, y + i, y2 - i, dark);
  }
  rect(buffer, x, y, x2, y2, makecol(32, 32, 32));
}

void graphicsclass::print(int x, int y, std::string text, int code, bool bold) {
  if (!buffer || text.empty()) return;
  int black = makecol(0, 0, 0);
  const char* s = text.c_str();
  if (bold) {
    alfont_textout(buffer, boldfont, s, x, y + 1, black);
    alfont_textout(buffer, boldfont, s, x, y - 1, black);
    alfont_textout(buffer, boldfont, s, x + 1, y, black);
    alfont_textout(buffer, boldfont, s, x - 1, y, black);
    alfont_textout(buffer, boldfont, s, x, y, fontcolor(code));
  } else {
    alfont_textout(buffer, gamefont, s, x + 1, y + 1, black);
    alfont_textout(buffer, gamefont, s, x, y, fontcolor(code));
  }
}

int textlength(const std::string& text, bool bold) {
  ALFONT_FONT* font = bold ? boldfont : gamefont;
  if (!font) return 0;
  const int width = alfont_text_length(font, text.c_str());
  return bold ? width + 2 : width;
}

void graphicsclass::fade(int level) {
  // Level 0 or less is the factor 255, the picture unchanged; 255 - level would overflow.
  if (buffer) fblend_fade_to_color(buffer, buffer, 0, 0, makecol(0, 0, 0), level < 0 ? 255 : 255 - level);
}

void graphicsclass::rain() {
  if (!buffer) return;
  BITMAP* frame = cellof(rainsprite, 8, rainframe);
  if (frame)
    for (int row = 0; row < 15; row++)
      for (int col = 0; col < 20; col++) drawmasked(buffer, frame, rainrle[rainframe], col * 40, row * 40);
  fblend_fade_to_color(buffer, buffer, 0, 0, makecol(0, 0, 64), 196);
}

long long topixels(double v, long long limit) {
  if (v != v) return 0;
  if (v >= limit) return limit;
  if (v <= -limit) return -limit;
  return static_cast<long long>(v);
}

int fontcolor(int code) {
  switch (code) {
  case COLOR_YELLOW: return makecol(248, 252, 0);
  case COLOR_RED: return makecol(248, 80, 84);
  case COLOR_LIGHTBLUE: return makecol(124, 248, 255);
  case COLOR_GREEN: return makecol(120, 252, 120);
  default: return makecol(255, 255, 255); // COLOR_WHITE and every other code
  }
}
