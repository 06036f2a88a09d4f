// heights.cpp -- ground under each object, standing on other objects, gravity and the jump
//
// Rules of elevation (height units; one unit is drawn 20 pixels high):
// - tempheight is the highest ground under the committed footprint (one, two or four cells; off
//   the map 0), raised to the top (height + bodyheight) of a lower object the box overlaps.
//   It is rebuilt from the ground for every object each step before any object is handled.
// - Stacking uses the boxes of the start of the step and no height window. Of an overlapping
//   pair the higher is the one with the greater height, the object in hand when they are equal;
//   objects are handled in index order, so at equal heights the lower index ends on top.
// - An object not jumping and above its ground falls 0.5 a step (frame 2); one below its ground
//   is put on it at once, also while jumping.
// - A jump (power 6, timer 2) rises sqrt(power)/4 with the decreased power every second step:
//   about 2.096 over 10 steps, then falls; 13 steps of jumping in all.
#include <algorithm>
#include <cmath>

#include "map/map.h"

static int objectsinuse(const mapclass& map) {
  return map.numnpc < 0 ? 0 : (map.numnpc > 103 ? 103 : map.numnpc);
}

void mapclass::gettempheight(int n) {
  if (n < 0 || n > 102) return;
  fieldobject& o = npc[n];
  double ground = atheight(o.x, o.y);
  if (o.xoff < 0) ground = std::max(ground, (double)atheight(o.x - 1, o.y));
  if (o.yoff < 0) ground = std::max(ground, (double)atheight(o.x, o.y - 1));
  if (o.xoff < 0 && o.yoff < 0) ground = std::max(ground, (double)atheight(o.x - 1, o.y - 1));
  o.tempheight = ground;
}

void mapclass::heightpass(int n) {
  if (n < 0 || n > 102) return;
  fieldobject& o = npc[n];
  int count = objectsinuse(*this);

  numnearnpc = 0;
  for (int i = 0; i < count; i++)
    if (npc[i].x >= o.x - 1 && npc[i].x < o.x + 2 && npc[i].y >= o.y - 1 && npc[i].y < o.y + 2)
      nearnpc[numnearnpc++] = i;

  for (int k = 0; k < numnearnpc; k++) {
    int j = nearnpc[k];
    if (j == n) continue;
    fieldobject& p = npc[j];
    // The corners as the game has always taken them; with the boxes of calculatecornercoor
    // they are the four corners of the box.
    bool overlap = inbox(p.cornerx1, p.cornery1, p.cornerx2, p.cornery2, o.cornerx1, o.cornery1) ||
                   inbox(p.cornerx1, p.cornery1, p.cornerx2, p.cornery2, o.cornerx1 + 39, o.cornery1) ||
                   inbox(p.cornerx1, p.cornery1, p.cornerx2, p.cornery2, o.cornerx2 - 39, o.cornery2) ||
                   inbox(p.cornerx1, p.cornery1, p.cornerx2, p.cornery2, o.cornerx2, o.cornery2);
    if (!overlap) continue;
    // Equal heights count the object in hand as the higher one.
    fieldobject& higher = (o.height >= p.height) ? o : p;
    fieldobject& lower = (o.height >= p.height) ? p : o;
    higher.tempheight = std::max(higher.tempheight, lower.height + lower.bodyheight);
  }

  if (!o.jumping && o.height > o.tempheight) {
    o.height -= 0.5;
    o.frame = 2;
  }
  if (o.tempheight > o.height) o.height = o.tempheight;
}

void process_jumping(mapclass& map) {
  int count = objectsinuse(map);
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
