// drawmap.cpp -- drawing the visible part of the map: raised ground, side faces, the objects
// with their ground shades, and the top tiles that cover them
#include "map/map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/media.h"
#include "shell/shell.h"

// Camera and elevations in whole pixels are held within this, so the cell and screen sums
// below stay in the int range.
static const long long drawlimit = 2000000000;

// The most rows drawmap visits beyond each end of its usual ones: a map has no more rows
// than MAXMAPSIZE, and three more carry its delayed top tiles; further away lies only flat
// ground off the map (only an object standing far off it, higher still, would be missed).
static const int MAXEXTRAROWS = MAXMAPSIZE + 3;

static int frameindex(const fieldobject& o) {
  long long t = o.sprite + 3LL * o.dir + o.frame;
  return (t < 0 || t > 100000) ? -1 : static_cast<int>(t); // drawnpc ignores what has no cell
}

// The objects standing on map cell (X, Y), in index order, at screen cell corner (sx, sy).
static void drawobjects(mapclass& map, graphicsclass& graphics, int X, int Y, int sx, int sy) {
  const int count = npcslotcount(map.numnpc);
  for (int k = 0; k < count; k++) {
    const fieldobject& o = map.npc[k];
    if (o.sprite < 0 || o.x != X || o.y != Y) continue;
    int px = sx + o.xoff;
    int py = sy + o.yoff;
    // the shade stays on the ground while the object jumps or falls
    graphics.drawlight(px, py - topixels(o.tempheight * 20.0, drawlimit), 1);
    py -= topixels(o.height * 20.0, drawlimit);
    graphics.drawnpc(px, py - 40, frameindex(o));
  }
}

// Rows to visit for ground or objects that many height units away from the ground's level:
// a row of 40 pixels is two units of 20.
static int rowsfor(double units) {
  if (!(units > 0.0)) return 0;
  if (units > 2.0 * MAXEXTRAROWS) return MAXEXTRAROWS;
  return static_cast<int>(std::ceil(units / 2.0));
}

// The rows -1..18 hold everything that reaches the screen at height 0. Ground raised below
// the screen reaches up into it, and so do objects standing high there; sunken ground above
// it reaches down into it: the map's greatest height (its objects' elevations included) and
// its lowest give the rows to visit beyond them, so that every map draws whole.
static void extrarows(mapclass& map, int& above, int& below) {
  double highest = 0.0, lowest = 0.0;
  const int w = map.mapwidth < MAXMAPSIZE ? map.mapwidth : MAXMAPSIZE;
  const int h = map.mapheight < MAXMAPSIZE ? map.mapheight : MAXMAPSIZE;
  for (int x = 0; x < w; x++)
    for (int y = 0; y < h; y++) {
      double v = map.atheight(x, y);
      highest = std::max(highest, v);
      lowest = std::min(lowest, v);
    }
  const int count = npcslotcount(map.numnpc);
  for (int k = 0; k < count; k++) {
    const fieldobject& o = map.npc[k];
    if (o.sprite < 0) continue;
    highest = std::max({highest, o.height, o.tempheight});
    lowest = std::min({lowest, o.height, o.tempheight});
  }
  above = rowsfor(-lowest);
  below = rowsfor(highest);
}

// Once per frame, after the back buffer is cleared. Cell by cell, row by row: each cell's
// ground, side faces and objects, then the top tile of the cell one column left and three
// rows up, so a top tile covers what stands on it and reaches up into it from below.
void mapclass::drawmap(graphicsclass& graphics) {
  int cx = topixels(camx, drawlimit), cy = topixels(camy, drawlimit);
  int offx = topixels(camxoff, drawlimit), offy = topixels(camyoff, drawlimit);
  int above = 0, below = 0;
  extrarows(*this, above, below);
  for (int i = -1 - above; i <= 18 + below; i++) {
    for (int j = -1; j <= 20; j++) {
      int X = cx + j, Y = cy + i;
      int sx = j * 40 - offx, sy = i * 40 - offy;
      int h = atheight(X, Y);
      graphics.drawtile(sx, sy - h * 20, std::abs(atpos(X, Y)));
      // Side faces k = h down to 0; those wholly above the buffer are skipped unseen.
      int kstart = h;
      if (sy - kstart * 20 + 40 <= -40) kstart = (sy + 80) / 20;
      for (int k = kstart; k >= 0; k--) graphics.drawtile(sx, sy - k * 20 + 40, vergetile);
      set_burn_blender(0, 0, 0, 128); // anew per cell: the shades always use this blender
      drawobjects(*this, graphics, X, Y, sx, sy);
      int t = attop(X - 1, Y - 3);
      if (t >= 0) graphics.drawtranstile(sx - 40, sy - atheight(X - 1, Y - 3) * 20 - 120, t);
    }
  }
}
