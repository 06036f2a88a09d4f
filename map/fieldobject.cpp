// fieldobject.cpp -- field objects: construction, set-up, the tentative move, and the
// map object's collision boxes, clearing and copying of object slots
#include "map/map.h"

fieldobject::fieldobject()
    : x(0), y(0), xoff(0), yoff(0), testx(0), testy(0), testxoff(0), testyoff(0), cornerx1(0),
      cornery1(0), cornerx2(0), cornery2(0), movecount(0), dir(0), frame(0), animcount(0),
      jumptimer(0), triggertype(0), sprite(0), contact(0), contactnpc(0), walktype(0),
      collisiontype(0), jumppower(0), height(0.0), tempheight(0.0), bodyheight(0.0),
      animated(false), jumping(false) {}

fieldobject::~fieldobject() {}

// Used once, for the hero at start-up. The tentative position, the collision box, the jump
// timer and power, the contact object, the collision code, bodyheight and animated are kept.
void fieldobject::init(int nx, int ny, int nsprite, int nwalktype, int ntriggertype,
                       std::string nname) {
  name = nname;
  x = nx;
  y = ny;
  xoff = yoff = 0;
  movecount = frame = animcount = 0;
  dir = DIR_DOWN;
  contact = CONTACT_NONE;
  triggertype = ntriggertype;
  sprite = nsprite;
  walktype = nwalktype;
  height = 5.0; // the hero drops to the ground in its first logic steps
  tempheight = 0.0;
  jumping = false;
}

// Carries whole tiles out of a pixel offset until it lies in -39..0, as many at once as the
// step-by-step carry would take. Wide arithmetic, so that any distance a script gives leaves
// defined values.
static void carry(long long& off, long long& tile) {
  long long tiles = 0;
  if (off > 0) tiles = (off + 39) / 40;
  else if (off <= -40) tiles = -(-off / 40);
  off -= tiles * 40;
  tile += tiles;
}

void fieldobject::move(int ndir, int dist, bool commit) {
  long long tx = x, ty = y, txoff = xoff, tyoff = yoff;
  switch (ndir) {
    case DIR_DOWN: tyoff += dist; break;
    case DIR_UP: tyoff -= dist; break;
    case DIR_LEFT: txoff -= dist; break;
    case DIR_RIGHT: txoff += dist; break;
    default: break; // shifts nothing, keeps dir
  }
  if (isdirection(ndir)) dir = ndir;
  carry(tyoff, ty); // the row first
  carry(txoff, tx);
  testx = static_cast<int>(tx);
  testy = static_cast<int>(ty);
  testxoff = static_cast<int>(txoff);
  testyoff = static_cast<int>(tyoff);
  if (commit) {
    x = testx;
    y = testy;
    xoff = testxoff;
    yoff = testyoff;
  }
}

// Start of every logic step: the boxes stay where the objects stood now for the whole step.
void mapclass::calculatecornercoor() {
  const int count = npcslotcount(numnpc);
  for (int i = 0; i < count; i++) {
    fieldobject& o = npc[i];
    o.animated = false;
    o.cornerx1 = static_cast<int>(o.x * 40LL + o.xoff);
    o.cornery1 = static_cast<int>(o.y * 40LL + o.yoff);
    o.cornerx2 = static_cast<int>(o.cornerx1 + 39LL);
    o.cornery2 = static_cast<int>(o.cornery1 + 39LL);
  }
  fileboxes();
}

void mapclass::clearnpc(int i) {
  if (!isnpcslot(i)) return;
  npc[i] = fieldobject();
  npc[i].name = "NULL";
  buckets.stale = true;
}

void mapclass::copynpc(int dst, int src) {
  if (!isnpcslot(dst) || !isnpcslot(src)) return;
  npc[dst] = npc[src];
  buckets.stale = true;
}
