// objects.cpp -- the object and cell statements: locking, turning, moving and knocking back
// the holder, changing cells, setting up and removing objects, the puzzle test, the camera
#include <climits>

#include "map/map.h"
#include "script/script.h"
#include "shell/shell.h"

// The holder is npc[scriptholder], the object whose script runs. A raw index addresses
// npc[index]; an npc number ("npcinit") counts the map's objects after the party.
// Indices come from script text: one outside the array makes its statement do nothing.

// "locknpc" -- one saved walk code: a second lock before the unlock overwrites it.
void run_locknpc(scriptcontext& c) {
  fieldobject* h = holderobject(c.map);
  if (!h) return;
  scriptwalktype = h->walktype;
  h->walktype = WALK_STILL;
}

// "unlocknpc" -- the saved code goes to whoever is the holder now.
void run_unlocknpc(scriptcontext& c) {
  fieldobject* h = holderobject(c.map);
  if (!h) return;
  h->walktype = scriptwalktype;
}

// "dir" D T -- T is "-1" the holder, "-2" the hero, else a raw index.
void run_dir(scriptcontext& c) {
  int d = directionword(c.words, 1);
  if (d < 0) d = numberword(c.words, 1);
  if (!isdirection(d)) return;
  const int target = c.words.word[2] == "-2" ? hero : objectword(c.words, 2);
  if (!isnpcslot(target)) return;
  c.map.npc[target].dir = d;
}

// "facehero" -- the hero's direction is read once, so a holder that is the hero itself
// simply turns round.
void run_facehero(scriptcontext& c) {
  fieldobject* h = holderobject(c.map);
  if (!h || !isnpcslot(hero)) return;
  switch (c.map.npc[hero].dir) {
    case DIR_DOWN: h->dir = DIR_UP; break;
    case DIR_UP: h->dir = DIR_DOWN; break;
    case DIR_LEFT: h->dir = DIR_RIGHT; break;
    case DIR_RIGHT: h->dir = DIR_LEFT; break;
    default: break;
  }
}

// "movenpc" D N -- only the tentative move; process_scripts commits it after the statement.
void run_movenpc(scriptcontext& c) {
  fieldobject* h = holderobject(c.map);
  const int d = directionword(c.words, 1);
  if (!h || d < 0) return;
  h->move(d, numberword(c.words, 2), false);
  build6fix1 = true;
}

// The cell DX, DY away from the holder's tile; false when it lies past any int.
static bool holdercell(scriptcontext& c, int& x, int& y) {
  fieldobject* h = holderobject(c.map);
  if (!h) return false;
  const long long cx = (long long)h->x + numberword(c.words, 1);
  const long long cy = (long long)h->y + numberword(c.words, 2);
  if (cx < INT_MIN || cx > INT_MAX || cy < INT_MIN || cy > INT_MAX) return false;
  x = (int)cx;
  y = (int)cy;
  return true;
}

// "changetile" DX DY V -- the setters ignore cells off the map.
void run_changetile(scriptcontext& c) {
  int x, y;
  if (holdercell(c, x, y)) c.map.setnormal(x, y, numberword(c.words, 3));
}

// "changetop" DX DY V
void run_changetop(scriptcontext& c) {
  int x, y;
  if (holdercell(c, x, y)) c.map.settop(x, y, numberword(c.words, 3));
}

// "changeheight" DX DY V
void run_changeheight(scriptcontext& c) {
  int x, y;
  if (holdercell(c, x, y)) c.map.setheight(x, y, numberword(c.words, 3));
}

// "npcinit" N S W T C -- a step-on object carries nothing: nobody stands on it.
void run_npcinit(scriptcontext& c) {
  const long long i = (long long)numberword(c.words, 1) + partysize;
  if (!isnpcslot(i)) return;
  fieldobject& o = c.map.npc[i];
  o.sprite = numberword(c.words, 2);
  o.walktype = numberword(c.words, 3);
  o.triggertype = numberword(c.words, 4);
  o.collisiontype = numberword(c.words, 5);
  if (o.triggertype == TRIGGER_STEPON) o.bodyheight = 0.0;
}

// "scriptholder" N -- a raw index; -1 is no shorthand here, so like any number outside the
// array it leaves the holder as it was.
void run_scriptholder(scriptcontext& c) {
  const int i = numberword(c.words, 1);
  if (isnpcslot(i)) scriptholder = i;
}

// "delete" N -- later objects move down one slot; the last slot in use keeps its old
// contents. hero, scriptholder, speaker and contactnpc keep their numbers on purpose.
void run_delete(scriptcontext& c) {
  const int i = objectword(c.words, 1);
  if (!isnpcslot(i)) return;
  const int inuse = npcslotcount(c.map.numnpc);
  for (int j = i; j < inuse - 1; j++) c.map.copynpc(j, j + 1);
  if (c.map.numnpc > 0) c.map.numnpc -= 1;
}

// "special" -- the puzzle: exactly four of the objects 1..6 on the four marked tiles.
void run_special(scriptcontext& c) {
  static const int tiles[4][2] = {{0, 3}, {3, 6}, {9, 6}, {12, 3}};
  int count = 0;
  for (int i = 1; i <= 6; i++) {
    const fieldobject& o = c.map.npc[i];
    for (const auto& t : tiles)
      if (o.x == t[0] && o.y == t[1]) count++;
  }
  if (count == 4) c.map.flag[5] = 1;
}

// "camera" N S -- hands control to object N (-1 the holder) and glides to it in S steps.
void run_camera(scriptcontext& c) {
  const int target = objectnumberword(c.words, 1);
  if (!isnpcslot(target)) return;
  hero = target;
  c.map.campan = true;
  const int steps = numberword(c.words, 2);
  c.map.campansteps = steps < 1 ? 1 : steps; // fewer steps would never end the glide
}

// "hit" -- knocked 48 pixels the way the hero faces, at once and without any collision
// test; the holder keeps facing the way it faced.
void run_hit(scriptcontext& c) {
  fieldobject* h = holderobject(c.map);
  if (!h || !isnpcslot(hero)) return;
  const int d = h->dir;
  h->move(c.map.npc[hero].dir, 48, true);
  h->dir = d;
}
