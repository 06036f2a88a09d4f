// collision.cpp -- the collision test of every tested move: map cells, other objects, pushing
//
// Rules of the test (passability):
// - The tentative footprint's tiles are read in the order (cx, cy), (testx, testy), (testx, cy),
//   (cx, testy), where cx, cy are the column and row left of / above the tile when the offset is
//   negative. A negative ground tile (off the map reads -1) refuses the move; then ground higher
//   than the mover's elevation refuses it (equal passes), except for a slide object (walk code 4).
//   A mover with trigger code 3 passes both map tests. The map is always tested before any object.
// - Objects are met when a corner of the tentative box lies in their box of the start of the step
//   (half-open), their elevation differs by less than 3.625 (any difference for trigger code 1)
//   and their trigger code is not 3 (never met).
// - Collision table, mover (row) against other (column):
//                 solid   walk-through  pushable
//     solid       block   touch         push
//     walk-thr.   touch   touch         touch
//     pushable    block   touch         block
//   With a code outside 0..2 on either side the pair touches when the other side is 1, else nothing.
// - A push moves the pushed object 10 pixels (a slide block 20, which starts its slide) and tests
//   it as a mover of its own; a pushable mover pushes nothing, so the re-entry is one level deep.
// - Contact codes name the last object met in index order; results: -2 free, -1 map, k object.
// - Only the objects filed near the footprint (tilebuckets) are tried, in index order: the
//   others would fail the corner test, which comes first and changes nothing.
#include <algorithm>
#include <climits>
#include <cstring>

#include "map/map.h"

bool inbox(int x1, int y1, int x2, int y2, int px, int py) {
  return px >= x1 && px < x2 && py >= y1 && py < y2;
}

double diff(double a, double b) {
  if (a > b) return a - b;
  if (b > a) return b - a;
  return 0;
}

enum collisionoutcome { MEET_NONE, MEET_BLOCK, MEET_TOUCH, MEET_PUSH };

static bool iscollisioncode(int c) { return c >= COLLISION_SOLID && c <= COLLISION_PUSHABLE; }

static collisionoutcome collide(int mover, int other) {
  if (!iscollisioncode(mover) || !iscollisioncode(other))
    return (mover == COLLISION_WALKTHROUGH || other == COLLISION_WALKTHROUGH) ? MEET_TOUCH : MEET_NONE;
  static const collisionoutcome table[3][3] = {
      {MEET_BLOCK, MEET_TOUCH, MEET_PUSH},  // solid mover
      {MEET_TOUCH, MEET_TOUCH, MEET_TOUCH}, // walk-through mover
      {MEET_BLOCK, MEET_TOUCH, MEET_BLOCK}, // pushable mover
  };
  return table[mover][other];
}

// Wide numbers: an object may stand on any tile (trigger code 3 passes the map tests, "hit" is
// not tested), so the column before its own or its pixel position may lie past the int range.
// Such a cell is off the map; such a position wraps, as the collision boxes do.
int groundtileat(mapclass& map, long long x, long long y) {
  return x < INT_MIN || y < INT_MIN ? -1 : map.atpos((int)x, (int)y);
}
int groundheightat(mapclass& map, long long x, long long y) {
  return x < INT_MIN || y < INT_MIN ? 0 : map.atheight((int)x, (int)y);
}

// The map test of the tentative footprint: a blocking tile, then (but for a slide object)
// ground above the mover's elevation.
static bool refusedbymap(mapclass& map, const fieldobject& m) {
  const long long cx = m.testxoff < 0 ? m.testx - 1LL : m.testx;
  const long long cy = m.testyoff < 0 ? m.testy - 1LL : m.testy;
  const long long tilex[4] = {cx, m.testx, m.testx, cx};
  const long long tiley[4] = {cy, m.testy, cy, m.testy};
  // One, two or four different tiles: (cx, cy) and (testx, testy) first, the other two only
  // when both offsets are negative.
  const int tiles = cx == m.testx && cy == m.testy ? 1 : cx == m.testx || cy == m.testy ? 2 : 4;
  // A footprint wholly on the map (the usual case) has its cells read directly.
  const bool onmap = cx >= 0 && cy >= 0 && map.onmap(m.testx, m.testy);
  bool refused = false;
  for (int t = 0; t < tiles; t++)
    if ((onmap ? map.normal[tilex[t]][tiley[t]] : groundtileat(map, tilex[t], tiley[t])) < 0)
      refused = true;
  if (!refused && m.walktype != WALK_SLIDE)
    for (int t = 0; t < tiles; t++)
      if ((onmap ? map.height[tilex[t]][tiley[t]] : groundheightat(map, tilex[t], tiley[t])) > m.height)
        refused = true;
  return refused;
}

// A corner of the box left..right x top..bottom lies in o's box of the start of the step.
static bool cornerin(const fieldobject& o, int left, int top, int right, int bottom) {
  return inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, left, top) ||
         inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, left, bottom) ||
         inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, right, top) ||
         inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, right, bottom);
}

// ---------------------------------------------------------------------------
// The boxes by tile
// ---------------------------------------------------------------------------
// The grid covers tiles -1..MAXMAPSIZE on both axes: every box of an object standing on a map.
static const int gridfirst = -1, gridsize = BUCKETLINES;
static_assert(MAXNPC <= 127, "object indices are filed as signed chars");

tilebuckets::tilebuckets() : count(0), stale(true), numoutside(0) {
  std::memset(first, 0xff, sizeof first);
  std::memset(next, 0xff, sizeof next);
  std::memset(slot, 0xff, sizeof slot);
}

static long long tileof(long long pixel) { return pixel >= 0 ? pixel / 40 : -((39 - pixel) / 40); }

// A box holds x1 <= px < x2: one no wider than a tile holds px only when x1 lies in
// px - 39 .. px, so its corner's tile is the tile of px or the one before.
void mapclass::fileboxes() {
  tilebuckets& b = buckets;
  for (int i = 0; i < b.count; i++)
    if (b.slot[i] >= 0) b.first[b.slot[i] / gridsize][b.slot[i] % gridsize] = -1;
  b.count = npcslotcount(numnpc);
  b.stale = false;
  b.numoutside = 0;
  for (int i = b.count - 1; i >= 0; i--) {
    const fieldobject& o = npc[i];
    b.slot[i] = -1;
    const long long w = (long long)o.cornerx2 - o.cornerx1, h = (long long)o.cornery2 - o.cornery1;
    if (w <= 0 || h <= 0) continue; // holds no point
    const long long tx = tileof(o.cornerx1) - gridfirst, ty = tileof(o.cornery1) - gridfirst;
    if (w > 40 || h > 40 || tx < 0 || tx >= gridsize || ty < 0 || ty >= gridsize) {
      b.outside[b.numoutside++] = static_cast<short>(i); // reversed below
      continue;
    }
    b.slot[i] = static_cast<int>(tx * gridsize + ty);
    b.next[i] = b.first[tx][ty];
    b.first[tx][ty] = static_cast<signed char>(i);
  }
  std::reverse(b.outside, b.outside + b.numoutside);
}

static int gridline(long long pixel) { return static_cast<int>(tileof(pixel) - gridfirst); }

int mapclass::boxesnear(const int px[4], const int py[4], int found[MAXNPC]) {
  if (buckets.stale || buckets.count != npcslotcount(numnpc)) fileboxes();
  const tilebuckets& b = buckets;
  const long long xlo = std::min(std::min(px[0], px[1]), std::min(px[2], px[3]));
  const long long xhi = std::max(std::max(px[0], px[1]), std::max(px[2], px[3]));
  const long long ylo = std::min(std::min(py[0], py[1]), std::min(py[2], py[3]));
  const long long yhi = std::max(std::max(py[0], py[1]), std::max(py[2], py[3]));
  int n = 0;
  if (xhi - xlo > 80 || yhi - ylo > 80) {
    // Points far apart, from a box wrapped at an end of the int range: every object.
    for (int i = 0; i < b.count; i++) found[n++] = i;
    return n;
  }
  // Every point lies in the rectangle xlo..xhi x ylo..yhi; a box that holds one is filed in
  // the lines of xlo - 39 .. xhi and ylo - 39 .. yhi.
  const int x0 = std::max(gridline(xlo - 39), 0), x1 = std::min(gridline(xhi), gridsize - 1);
  const int y0 = std::max(gridline(ylo - 39), 0), y1 = std::min(gridline(yhi), gridsize - 1);
  for (int x = x0; x <= x1; x++)
    for (int y = y0; y <= y1; y++)
      for (int o = b.first[x][y]; o >= 0; o = b.next[o]) found[n++] = o;
  for (int k = 0; k < b.numoutside; k++) found[n++] = b.outside[k];
  // A few objects at most: insertion sort into index order.
  for (int k = 1; k < n; k++) {
    const int o = found[k];
    int j = k;
    for (; j > 0 && found[j - 1] > o; j--) found[j] = found[j - 1];
    found[j] = o;
  }
  return n;
}

// An index outside the object array tests nothing, changes nothing and reports the move free.
int mapclass::passability(int n, bool commit) {
  if (!isnpcslot(n)) return PASS_FREE;
  fieldobject& m = npc[n];

  // Trigger code 3 passes both map tests, so such a mover may walk through walls and off the map.
  if (m.triggertype != TRIGGER_NONE && refusedbymap(*this, m)) {
    // Marked even without commit: a probe refused by the map stops the walk cycle too.
    m.animated = true;
    m.contact = CONTACT_MAP;
    m.contactnpc = 0;
    return PASS_REFUSED;
  }

  const int left = static_cast<int>(m.testx * 40LL + m.testxoff);
  const int top = static_cast<int>(m.testy * 40LL + m.testyoff);
  const int right = static_cast<int>(left + 39LL);
  const int bottom = static_cast<int>(top + 39LL);
  bool met = false;
  const int px[4] = {left, left, right, right}, py[4] = {top, bottom, top, bottom};
  int near[MAXNPC];
  const int numnear = boxesnear(px, py, near);

  for (int k = 0; k < numnear; k++) {
    const int i = near[k];
    if (i == n) continue;
    fieldobject& o = npc[i];
    // Boxes are those of the start of the step: an object moved earlier in the step, a pushed
    // one included, is still met where it stood.
    if (!cornerin(o, left, top, right, bottom)) continue;
    // 3.625 apart passes; a step-on object is met at any height difference.
    if (diff(o.height, m.height) >= 3.625 && o.triggertype != TRIGGER_STEPON) continue;
    if (o.triggertype == TRIGGER_NONE) continue; // never met, whatever its collision code

    switch (collide(m.collisiontype, o.collisiontype)) {
    case MEET_NONE:
      break;
    case MEET_BLOCK:
      // Marked animated but without contact 1: a hero blocked by an object keeps its walk frame.
      m.animated = true;
      if (commit) {
        m.contact = CONTACT_BLOCKED;
        m.contactnpc = i;
      }
      return i;
    case MEET_TOUCH:
      if (!commit) return i;
      // A later touch overwrites an earlier push's contact 2 with 3: the last object met wins.
      m.contact = CONTACT_TOUCH;
      m.contactnpc = i;
      met = true;
      break;
    case MEET_PUSH:
      if (!commit) return i;
      if (o.walktype == WALK_SLIDE && o.movecount == 1) {
        // A block already sliding refuses the push and leaves no contact code.
        m.animated = true;
        return i;
      }
      if (o.walktype == WALK_SLIDE) {
        o.move(m.dir, 20, false);
        o.movecount = 1;
      } else {
        o.move(m.dir, 10, false);
      }
      m.contact = CONTACT_BLOCKED;
      m.contactnpc = i;
      // The pushed object is tested with its own (pushable) code, which pushes nothing: the
      // re-entry goes one level deep and objects are never pushed in chains.
      if (passability(i, true) != PASS_FREE) {
        m.animated = true;
        return i;
      }
      // The push is made and stays made even when a later object then blocks the mover.
      met = true;
      break;
    }
  }

  if (!commit) return PASS_FREE;
  if (!met) {
    m.contact = CONTACT_NONE;
    m.contactnpc = 0;
  }
  m.x = m.testx;
  m.y = m.testy;
  m.xoff = m.testxoff;
  m.yoff = m.testyoff;
  return PASS_FREE;
}
