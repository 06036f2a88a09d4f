// movement.cpp -- the walk cycle of an object and the per-step movement of objects by walk code
#include <cstdlib>

#include "map/map.h"

// At most once per logic step, and not at all after a refused move in the step: both set animated.
void mapclass::npcanimation(int n) {
  if (!isnpcslot(n)) return;
  fieldobject& o = npc[n];
  if (o.animated) return;
  static const int cycle[12] = {0, 0, 0, 1, 1, 1, 0, 0, 0, 2, 2, 2};
  o.animcount = ((o.animcount + 1) % 12 + 12) % 12;
  o.frame = cycle[o.animcount];
  o.animated = true;
}

static void wander(mapclass& map, int i) {
  fieldobject& o = map.npc[i];
  if (o.movecount == 0) {
    // The turn step does not move; rand() has no other user in the game.
    o.dir = rand() % 4;
    o.movecount = 24;
    return;
  }
  o.movecount--;
  o.move(o.dir, 2, false);
  map.passability(i, true);
  map.npcanimation(i);
}

static void slide(mapclass& map, int i) {
  fieldobject& o = map.npc[i];
  if (o.movecount != 1) return;
  o.move(o.dir, 20, false);
  // The refused move is not taken: the block stops short of what refused it.
  if (map.passability(i, true) != PASS_FREE) o.movecount = 0;
  map.npcanimation(i);
}

static void walkinplace(mapclass& map, int i) {
  fieldobject& o = map.npc[i];
  o.move(o.dir, 0, false);
  map.passability(i, true);
  map.npcanimation(i);
}

// Called once per logic step, after jumping and gravity; the party is moved by its walk code too.
void process_movement(mapclass& map) {
  const int count = npcslotcount(map.numnpc);
  for (int i = 0; i < count; i++) {
    switch (map.npc[i].walktype) {
    case WALK_WANDER: wander(map, i); break;
    case WALK_SLIDE: slide(map, i); break;
    case WALK_INPLACE: walkinplace(map, i); break;
    default: break;
    }
  }
}
