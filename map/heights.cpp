// heights.cpp -- ground under each object, standing on other objects, gravity and the jump
//
// Rules of elevation (height units; one unit is drawn 20 pixels high):
// - tempheight is the highest ground under the committed footprint (one, two or four cells; off
//   the map 0), raised to the top (height + bodyheight) of a lower object the box overlaps.
//   It is rebuilt from the ground for every object each step before any object is handled.
// - Stacking uses the boxes of the start of the step and no height window; only the boxes
//   filed near the object's corners are tried (tilebuckets, collision.cpp). Of an overlapping
//   pair the higher is the one with the greater height, the object in hand when they are equal;
//   objects are handled in index order, so at equal heights the lower index ends on top.
// - An object not jumping and above its ground falls 0.5 a step (frame 2); one below its ground
//   is put on it at once, also while jumping.
// - A jump (power 6, timer 2) rises sqrt(power)/4 with the decreased power every second step:
//   about 2.096 over 10 steps, then falls; 13 steps of jumping in all.
#include <algorithm>
#include <cmath>

#include "map/map.h"
#include "shell/shell.h"

// The cells before the object's own are given in wide numbers (see groundheightat).
void mapclass::gettempheight(int n) {
  if (!isnpcslot(n)) return;
  fieldobject& o = npc[n];
  // A footprint wholly on the map (the usual case) has its cells read directly.
  const long long cx = o.xoff < 0 ? o.x - 1LL : o.x, cy = o.yoff < 0 ? o.y - 1LL : o.y;
  const bool inside = cx >= 0 && cy >= 0 && onmap(o.x, o.y);
  auto at = [&](long long x, long long y) {
    return inside ? static_cast<int>(height[x][y]) : groundheightat(*this, x, y);
  };
  int ground = at(o.x, o.y);
  if (o.xoff < 0) ground = std::max(ground, at(cx, o.y));
  if (o.yoff < 0) ground = std::max(ground, at(o.x, cy));
  if (o.xoff < 0 && o.yoff < 0) ground = std::max(ground, at(cx, cy));
  o.tempheight = ground;
}

void mapclass::heightpass(int n, bool ontoparty) {
  if (!isnpcslot(n)) return;
  fieldobject& o = npc[n];

  // The corners as the game takes them: with the boxes of calculatecornercoor they are the
  // four corners of the box (wrapping like the boxes at the ends of the int range).
  const int px[4] = {o.cornerx1, static_cast<int>(o.cornerx1 + 39LL),
                     static_cast<int>(o.cornerx2 - 39LL), o.cornerx2};
  const int py[4] = {o.cornery1, o.cornery1, o.cornery2, o.cornery2};

  // Neighbours: the objects whose committed tile lies in the 3 x 3 tiles around n's, of those
  // whose boxes lie near n's corners (no other box can overlap), in index order.
  int near[MAXNPC];
  const int numnear = boxesnear(px, py, near);
  numnearnpc = 0;
  for (int k = 0; k < numnear; k++) {
    const fieldobject& p = npc[near[k]];
    if (near[k] != n && p.x >= o.x - 1LL && p.x < o.x + 2LL && p.y >= o.y - 1LL && p.y < o.y + 2LL)
      nearnpc[numnearnpc++] = near[k];
  }

  for (int k = 0; k < numnearnpc; k++) {
    const int j = nearnpc[k];
    fieldobject& p = npc[j];
    bool overlap = false;
    for (int c = 0; c < 4 && !overlap; c++)
      overlap = inbox(p.cornerx1, p.cornery1, p.cornerx2, p.cornery2, px[c], py[c]);
    if (!overlap) continue;
    // Equal heights count the object in hand as the higher one.
    const bool nhigher = o.height >= p.height;
    if (!ontoparty && (nhigher ? j : n) < partysize) continue;
    fieldobject& higher = nhigher ? o : p;
    fieldobject& lower = nhigher ? p : o;
    higher.tempheight = std::max(higher.tempheight, lower.height + lower.bodyheight);
  }

  if (!o.jumping && o.height > o.tempheight) {
    o.height -= 0.5;
    o.frame = 2;
  }
  if (o.tempheight > o.height) o.height = o.tempheight;
}

void process_jumping(mapclass& map) {
  const int count = npcslotcount(map.numnpc);
  for (int i = 0; i < count; i++) map.gettempheight(i);
  for (int i = 0; i < count; i++) {
    fieldobject& o = map.npc[i];
    if (o.jumping) {
      if (o.jumppower > 0) {
        o.jumptimer--;
        if (o.jumptimer == 0) {
          o.jumppower--;
          o.height += std::sqrt((double)o.jumppower) / 4;
        }
        if (o.jumptimer <= 0) o.jumptimer = 2;
      } else {
        o.jumping = false;
      }
      o.frame = 2;
    }
    map.heightpass(i);
  }
}
