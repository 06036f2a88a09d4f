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
#include <climits>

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
  bool refused = false;
  for (int t = 0; t < 4; t++)
    if (groundtileat(map, tilex[t], tiley[t]) < 0) refused = true;
  if (!refused && m.walktype != WALK_SLIDE)
    for (int t = 0; t < 4; t++)
      if (groundheightat(map, tilex[t], tiley[t]) > m.height) refused = true;
  return refused;
}

// A corner of the box left..right x top..bottom lies in o's box of the start of the step.
static bool cornerin(const fieldobject& o, int left, int top, int right, int bottom) {
  return inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, left, top) ||
         inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, left, bottom) ||
         inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, right, top) ||
         inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, right, bottom);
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
  const int count = npcslotcount(numnpc);

  for (int i = 0; i < count; i++) {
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
