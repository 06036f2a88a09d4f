// cells.cpp -- the masked cells compiled once at load into run-length form, and the ground
// shade compiled into the spans it halves
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "media/media.h"

// The runs of pixels of a 16-bit cell that are not its mask colour; NULL for a cell of
// another depth or of a size the runs cannot hold.
static compiledcell* compile(BITMAP* cell) {
  if (!cell || bitmap_color_depth(cell) != 16 || cell->w > 32767 || cell->h > 32767) return NULL;
  compiledcell* c = new compiledcell;
  c->w = cell->w;
  c->h = cell->h;
  const uint16_t mask = uint16_t(bitmap_mask_color(cell));
  for (int y = 0; y < cell->h; y++) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(cell->line[y]);
    for (int x = 0; x < cell->w;) {
      if (row[x] == mask) {
        x++;
        continue;
      }
      int start = x;
      while (x < cell->w && row[x] != mask) c->pixels.push_back(row[x++]);
      c->runs.push_back({short(y), short(start), short(x - start)});
    }
  }
  return c;
}

static void compileall(BITMAP* const* cells, compiledcell** compiled, int n) {
  for (int i = 0; i < n; i++) {
    delete compiled[i];
    compiled[i] = compile(cells[i]);
  }
}

static void freeall(compiledcell** compiled, int n) {
  for (int i = 0; i < n; i++) {
    delete compiled[i];
    compiled[i] = NULL;
  }
}

// Whether the burn blender at (0, 0, 0, 128) turns every back-buffer value under a shade
// pixel of colour c into (value >> 1) & 0x7BEF, tried by the library itself over all 65536
// values. The game's shade is black, which does.
static bool burnhalves(int c) {
  BITMAP* under = create_bitmap_ex(16, 256, 256);
  BITMAP* shade = create_bitmap_ex(16, 256, 256);
  bool halves = under && shade;
  if (halves) {
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 256; x++) reinterpret_cast<uint16_t*>(under->line[y])[x] = uint16_t(y * 256 + x);
    clear_to_color(shade, c);
    // The choice of blender stays the caller's: what set_burn_blender sets is put back.
    const auto callers = std::make_tuple(_blender_func15, _blender_func16, _blender_func24, _blender_func32,
                                         _blender_col_15, _blender_col_16, _blender_col_24, _blender_col_32,
                                         _blender_alpha);
    set_burn_blender(0, 0, 0, 128);
    draw_trans_sprite(under, shade, 0, 0);
    std::tie(_blender_func15, _blender_func16, _blender_func24, _blender_func32, _blender_col_15, _blender_col_16,
             _blender_col_24, _blender_col_32, _blender_alpha) = callers;
    for (int v = 0; v < 65536 && halves; v++)
      halves = reinterpret_cast<uint16_t*>(under->line[v >> 8])[v & 255] == ((v >> 1) & 0x7BEF);
  }
  if (under) destroy_bitmap(under);
  if (shade) destroy_bitmap(shade);
  return halves;
}

// The opaque runs of light cell 1, when every one of its colours halves what lies under it
// (a few colours at most; a shade of many colours is drawn from its bitmap).
static int compileshade(BITMAP* cell, maskrun* runs, int maxruns) {
  compiledcell* c = compile(cell);
  int n = -1;
  if (c && int(c->runs.size()) <= maxruns) {
    int colours[4], numcolours = 0;
    bool halves = true;
    for (size_t i = 0; i < c->pixels.size() && halves; i++) {
      int k = 0;
      while (k < numcolours && colours[k] != c->pixels[i]) k++;
      if (k < numcolours) continue;
      halves = numcolours < 4 && burnhalves(c->pixels[i]);
      colours[numcolours++ % 4] = c->pixels[i];
    }
    if (halves) {
      n = int(c->runs.size());
      std::copy(c->runs.begin(), c->runs.end(), runs);
    }
  }
  delete c;
  return n;
}

void graphicsclass::compilecells() {
  compileall(tile, tilecompiled, 300);
  compileall(people, peoplecompiled, 216);
  compileall(rainsprite, raincompiled, 8);
  compileall(cut, cutcompiled, 20);
  numshaderuns = compileshade(light[1], shaderun, 800);
}

void graphicsclass::freecompiled() {
  freeall(tilecompiled, 300);
  freeall(peoplecompiled, 216);
  freeall(raincompiled, 8);
  freeall(cutcompiled, 20);
  numshaderuns = -1;
}
