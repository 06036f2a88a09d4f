// drawmap.cpp -- drawing the visible part of the map: raised ground, side faces, the objects
// with their ground shades, and the top tiles that cover them
#include "map/map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emmintrin.h>
#include <utility>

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

// The screen cells drawmap may visit: columns -1..20, rows -1..18 and the extra rows beyond.
enum { FIRSTCOL = -1, LASTCOL = 20, NUMCOLS = LASTCOL - FIRSTCOL + 1, MAXROWS = 20 + 2 * MAXEXTRAROWS };

// The objects drawn, by the screen cell of their committed tile: first[r][c] is the lowest
// index standing on row r and column c of the visited ones, next[k] the one after k on the
// same tile, -1 ending both. The objects of one cell thus come in index order, as a scan of
// all of them for every cell gives them.
struct objectcells {
  int firstrow, numrows;
  int first[MAXROWS][NUMCOLS];
  int next[MAXNPC];
};

static void sortobjects(const mapclass& map, int cx, int cy, objectcells& cells) {
  for (int r = 0; r < cells.numrows; r++)
    for (int& k : cells.first[r]) k = -1;
  for (int k = npcslotcount(map.numnpc) - 1; k >= 0; k--) {
    const fieldobject& o = map.npc[k];
    long long r = 0LL + o.y - cy - cells.firstrow, c = 0LL + o.x - cx - FIRSTCOL;
    if (o.sprite < 0 || r < 0 || r >= cells.numrows || c < 0 || c >= NUMCOLS) continue;
    cells.next[k] = cells.first[r][c];
    cells.first[r][c] = k;
  }
}

// The objects standing on screen cell (j, i), in index order, at its corner (sx, sy).
static void drawobjects(const mapclass& map, graphicsclass& graphics, const objectcells& cells, int i, int j,
                        int sx, int sy) {
  for (int k = cells.first[i - cells.firstrow][j - FIRSTCOL]; k >= 0; k = cells.next[k]) {
    const fieldobject& o = map.npc[k];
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
  // every frame: the layer's columns 8 heights at a time
  __m128i high8 = _mm_setzero_si128(), low8 = _mm_setzero_si128();
  int high = 0, low = 0;
  for (int x = 0; x < w; x++) {
    const short* column = map.height[x];
    int y = 0;
    for (; y + 8 <= h; y += 8) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + y));
      high8 = _mm_max_epi16(high8, v);
      low8 = _mm_min_epi16(low8, v);
    }
    for (; y < h; y++) {
      high = std::max(high, int(column[y]));
      low = std::min(low, int(column[y]));
    }
  }
  short highs[8], lows[8];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(highs), high8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lows), low8);
  for (int k = 0; k < 8; k++) {
    high = std::max(high, int(highs[k]));
    low = std::min(low, int(lows[k]));
  }
  highest = high;
  lowest = low;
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

// The part of the column of (X, Y), drawn at sy, that the cell below certainly covers again
// later in the same frame: rows top .. bottom - 1 of the buffer. A cell of height h >= 0 has
// its ground tile at sy + 40 - 20h and its side faces below it down to sy + 120; an empty part
// where nothing is certain: the row below not visited, sunken ground, a tile that does not
// set every pixel of its square.
struct coveredpart {
  long long top, bottom;
  bool holds(long long y) const { return y >= top && y + 40 <= bottom; } // the square at y
};

static coveredpart coveredfrombelow(mapclass& map, graphicsclass& graphics, bool belowvisited, int X, int Y,
                                    int sy) {
  coveredpart none = {0, 0};
  if (!belowvisited) return none;
  long long below = map.atheight(X, Y + 1);
  if (below < 0 || !graphics.tileisopaque(std::abs(map.atpos(X, Y + 1)))) return none;
  coveredpart part = {sy + 40 - below * 20, sy + 80 - below * 20};
  if (graphics.tileisopaque(vergetile)) part.bottom = sy + 120LL;
  return part;
}

// Once per frame, after the back buffer is cleared. Cell by cell, row by row: each cell's
// ground, side faces and objects, then the top tile of the cell one column left and three
// rows up, so a top tile covers what stands on it and reaches up into it from below.
// What the cell below certainly covers again later in the frame is left out, since a tile
// sets every pixel of its square whatever was drawn there before: the side faces as high as
// the ground below reaches, and the ground tile itself when it lies within that reach.
void mapclass::drawmap(graphicsclass& graphics) {
  int cx = topixels(camx, drawlimit), cy = topixels(camy, drawlimit);
  int offx = topixels(camxoff, drawlimit), offy = topixels(camyoff, drawlimit);
  int above = 0, below = 0;
  extrarows(*this, above, below);
  const int firstrow = -1 - above, lastrow = 18 + below;
  static objectcells cells;
  cells.firstrow = firstrow;
  cells.numrows = lastrow - firstrow + 1;
  sortobjects(*this, cx, cy, cells);
  // The shades are drawn with this blender, and nothing else drawn here picks another: once
  // is as good as anew for every cell.
  set_burn_blender(0, 0, 0, 128);
  for (int i = firstrow; i <= lastrow; i++) {
    for (int j = FIRSTCOL; j <= LASTCOL; j++) {
      int X = cx + j, Y = cy + i;
      int sx = j * 40 - offx, sy = i * 40 - offy;
      int h = atheight(X, Y);
      const coveredpart covered = coveredfrombelow(*this, graphics, i < lastrow, X, Y, sy);
      if (!covered.holds(sy - h * 20LL)) graphics.drawtile(sx, sy - h * 20, std::abs(atpos(X, Y)));
      // Side faces k = h down to 0; those wholly above the buffer are skipped unseen, and so
      // are those the cell below covers.
      int kstart = h;
      if (sy - kstart * 20 + 40 <= -40) kstart = (sy + 80) / 20;
      for (int k = kstart; k >= 0; k--)
        if (!covered.holds(sy - k * 20LL + 40)) graphics.drawtile(sx, sy - k * 20 + 40, vergetile);
      drawobjects(*this, graphics, cells, i, j, sx, sy);
      int t = attop(X - 1, Y - 3);
      if (t >= 0) graphics.drawtranstile(sx - 40, sy - atheight(X - 1, Y - 3) * 20 - 120, t);
    }
  }
}

// Whether drawmap's ground tiles and side faces alone set every pixel of the 800 x 600 back
// buffer, so that clearing it first changes nothing. Column by column, the spans that the
// cells of rows -1..18 cover (a part of what drawmap draws, enough for most maps) must reach
// from the top to the bottom without a gap.
bool mapclass::coversscreen(graphicsclass& graphics) {
  int cx = topixels(camx, drawlimit), cy = topixels(camy, drawlimit);
  int offx = topixels(camxoff, drawlimit), offy = topixels(camyoff, drawlimit);
  if (!graphics.buffer || graphics.buffer->w != 800 || graphics.buffer->h != 600) return false;
  if (FIRSTCOL * 40 - offx > 0 || (LASTCOL + 1) * 40 - offx < 800) return false;
  const bool faces = graphics.tileisopaque(vergetile);
  for (int j = FIRSTCOL; j <= LASTCOL; j++) {
    std::pair<long long, long long> spans[20];
    int n = 0;
    for (int i = -1; i <= 18; i++) {
      int X = cx + j, Y = cy + i;
      long long sy = i * 40LL - offy, h = atheight(X, Y);
      if (!graphics.tileisopaque(std::abs(atpos(X, Y)))) continue;
      // the ground tile, and with the faces down to where the cell below begins
      spans[n++] = {sy - h * 20, h >= 0 && faces ? sy + 80 : sy - h * 20 + 40};
    }
    std::sort(spans, spans + n);
    long long reach = 0; // the column's rows 0 .. reach - 1 are covered
    for (int k = 0; k < n && spans[k].first <= reach; k++) reach = std::max(reach, spans[k].second);
    if (reach < 600) return false;
  }
  return true;
}
