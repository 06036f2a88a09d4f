// art.cpp -- the painting kit every sheet draws with, the list of sheets, and writing the
// sheets and cut-in pictures as PCX files
#include "tools/art.h"

#include <algorithm>
#include <cstdio>

// Supplies the colour and texture helpers that sheet drawers share, and turns finished bitmaps
// into PCX files under a graphics folder. rgb steers clear of the mask value, and scattered detail
// comes from hashxy, so no random state is kept and the art repeats. writesheets runs each drawer
// in sheetcatalogue and writecutins each painter in picturecatalogue; both hand the bitmap to
// savebitmap, which frees it whether or not the save worked.
int mask() { return makecol(255, 0, 255); }

int rgb(int r, int g, int b) {
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  // Tested after clamping because out-of-range input can land on the mask: (300, -5, 255) clamps
  // to (255, 0, 255) and is drawn as (255, 0, 254).
  if (r == 255 && g == 0 && b == 255) b = 254;
  return makecol(r, g, b);
}

int rgb(colour c, int d) { return rgb(c.r + d, c.g + d, c.b + d); }

unsigned hashxy(int x, int y, int seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

void grain(BITMAP* b, colour c, int spread, int seed) {
  for (int y = 0; y < b->h; y++)
    for (int x = 0; x < b->w; x++)
      putpixel(b, x, y, rgb(c, int(hashxy(x, y, seed) % unsigned(2 * spread + 1)) - spread));
}

void strokes(BITMAP* b, int count, int len, colour c, int seed) {
  for (int i = 0; i < count; i++) {
    int x = int(hashxy(i, 1, seed) % 40), y = int(hashxy(i, 2, seed) % 40);
    vline(b, x, y, std::min(39, y + len - 1), rgb(c));
  }
}

void dots(BITMAP* b, int count, int size, colour c, int seed) {
  for (int i = 0; i < count; i++) {
    // Corners fall in 2..36, so a dot of size 4 ends at 39 at the latest and stays inside the
    // cell.
    int x = 2 + int(hashxy(i, 3, seed) % 35), y = 2 + int(hashxy(i, 4, seed) % 35);
    rectfill(b, x, y, x + size - 1, y + size - 1, rgb(c));
  }
}

const sheetart sheetcatalogue[] = {
  {"tilemap.pcx", 40, 40, 20, 15, drawtilesheet},
  {"lights.pcx", 40, 40, 20, 15, drawlightsheet},
  {"people.pcx", 40, 80, 12, 18, drawpeoplesheet},
  {"small.pcx", 64, 64, 10, 10, drawsmallsheet},
  {"rain.pcx", 40, 40, 8, 1, drawrainsheet},
  {"cursors.pcx", 15, 15, 4, 1, drawcursorsheet},
};
const int sheetcataloguesize = sizeof sheetcatalogue / sizeof sheetcatalogue[0];

static bool savebitmap(const std::string& path, BITMAP* b) {
  if (!b) {
    std::fprintf(stderr, "makedata: cannot make the picture for %s\n", path.c_str());
    return false;
  }
  PALETTE pal;
  get_palette(pal);
  bool ok = save_pcx(path.c_str(), b, pal) == 0;
  destroy_bitmap(b);
  if (!ok) std::fprintf(stderr, "makedata: cannot write %s\n", path.c_str());
  return ok;
}

bool writesheets(const std::string& dir) {
  bool ok = true;
  for (int k = 0; k < sheetcataloguesize; k++) {
    const sheetart& s = sheetcatalogue[k];
    // The save stands left of && so that it still runs after an earlier failure; one bad sheet
    // does not stop the rest.
    ok = savebitmap(dir + "/graphics/" + s.file, s.draw()) && ok;
  }
  return ok;
}

bool writecutins(const std::string& dir) {
  bool ok = true;
  for (int k = 0; k < picturecataloguesize; k++) {
    BITMAP* b = create_bitmap(200, 150);
    if (b) picturecatalogue[k].paint(b);
    ok = savebitmap(dir + "/graphics/cut" + std::to_string(k) + ".pcx", b) && ok;
  }
  return ok;
}
