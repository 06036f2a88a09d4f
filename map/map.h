// map.h -- map and field objects: the map object, field objects, loading, drawing,
// camera, collision, heights and movement
#pragma once

#include <string>

class graphicsclass;
class textboxclass;
class imageclass;
class soundclass;

// ---------------------------------------------------------------------------
// Limits of the map object's tables; the data files must keep within them
// ---------------------------------------------------------------------------
const int MAXNPC = 103;         // slots of npc: the party and the map's objects
const int MAXMAPSIZE = 100;     // width and height of the cell layers, tiles
const int MAXSTATEMENTS = 2000; // script statements of one map
const int MAXFLAGS = 1000;      // script flags

// An index that names a slot of npc (script text, hero, scriptholder, contactnpc ...).
inline bool isnpcslot(long long i) { return i >= 0 && i < MAXNPC; }
// The slots to visit for a count of n (numnpc, partysize): n held to 0..MAXNPC.
inline int npcslotcount(int n) { return n < 0 ? 0 : n > MAXNPC ? MAXNPC : n; }

// ---------------------------------------------------------------------------
// Field objects (fieldobject.cpp)
// ---------------------------------------------------------------------------
// Direction codes (dir): 0 down, 1 up, 2 left, 3 right.
enum { DIR_DOWN, DIR_UP, DIR_LEFT, DIR_RIGHT };
inline bool isdirection(int d) { return d >= DIR_DOWN && d <= DIR_RIGHT; }
// Walk codes (walktype): 0 still, 1 wander, 4 slide, 5 walk in place, other still.
enum { WALK_STILL = 0, WALK_WANDER = 1, WALK_SLIDE = 4, WALK_INPLACE = 5 };
// Trigger codes (triggertype): 0 talk, 1 step-on, 2 bump, 3 none (passes tiles, never met).
enum { TRIGGER_TALK, TRIGGER_STEPON, TRIGGER_BUMP, TRIGGER_NONE };
// Collision codes (collisiontype): 0 solid, 1 walk-through, 2 pushable.
enum { COLLISION_SOLID, COLLISION_WALKTHROUGH, COLLISION_PUSHABLE };
// Contact codes (contact): 0 nothing met, 1 refused by the map, 2 blocked by or pushed
// an object, 3 touching an object it may overlap.
enum { CONTACT_NONE, CONTACT_MAP, CONTACT_BLOCKED, CONTACT_TOUCH };

class fieldobject {
public:
  std::string name;  // script label; "NULL" none
  int x, y;          // committed tile column and row
  int xoff, yoff;    // committed pixel offsets, -39..0
  int testx, testy, testxoff, testyoff;         // tentative position written by move
  int cornerx1, cornery1, cornerx2, cornery2;   // collision box of the step's start, map pixels
  int movecount;     // wander: steps left before the next turn; slide: 1 sliding, 0 at rest
  int dir;           // facing direction code
  int frame;         // walk frame 0..2
  int animcount;     // walk cycle counter 0..11
  int jumptimer;     // logic steps to the next rise of a jump
  int triggertype;   // trigger code
  int sprite;        // first people cell of the object's frames; below 0 not drawn
  int contact;       // contact code of the last collision test
  int contactnpc;    // object met, with contact 2 or 3
  int walktype;      // walk code
  int collisiontype; // collision code
  int jumppower;     // rise steps left in a jump
  double height;     // elevation, height units
  double tempheight; // elevation of the ground under the object, height units
  double bodyheight; // what an object standing on it is raised by, height units
  bool animated;     // animated, or refused a move, in the current logic step
  bool jumping;      // rising in a jump

  fieldobject();
  ~fieldobject();
  void init(int x, int y, int sprite, int walktype, int triggertype, std::string name);
  void move(int dir, int dist, bool commit); // tentative move; with commit taken at once
};

// ---------------------------------------------------------------------------
// Collision boxes by tile (collision.cpp)
// ---------------------------------------------------------------------------
// The boxes of the step's start, each filed under the tile holding its top-left corner, so
// that the collision and stacking tests look only at the boxes near the points they test.
// Filed by calculatecornercoor; clearnpc and copynpc, which move boxes between slots, mark
// the filing out of date, and the next test files them again.
const int BUCKETLINES = MAXMAPSIZE + 2; // tiles -1 .. MAXMAPSIZE on each axis
class tilebuckets {
public:
  int count;             // objects filed: npcslotcount(numnpc) at the last filing
  bool stale;            // boxes have moved between slots since the last filing
  signed char first[BUCKETLINES][BUCKETLINES]; // by [tile x + 1][tile y + 1]: lowest object
                                               // filed there; -1 none
  signed char next[MAXNPC]; // the next higher object filed in the same tile; -1 none
  int slot[MAXNPC];      // tile of each object filed, x * BUCKETLINES + y of first; -1 none
  int numoutside;        // objects with a box larger than a tile or off the grid
  short outside[MAXNPC]; // those objects, in index order; an empty box is filed nowhere
  tilebuckets();
};

// ---------------------------------------------------------------------------
// The script headers by name (script/lookup.cpp)
// ---------------------------------------------------------------------------
// Made by indexheaders from the statements as they stand (loadmap does so after reading
// them); the searches then give from it exactly what reading the statements would give.
// Until it is made, and after anything but loadmap writes the statements, they are read.
const int HEADERSLOTS = 4096; // hash slots: a power of two, twice the statements
class headerindex {
public:
  bool made;                         // the index holds the statements as they stand
  short byname[HEADERSLOTS];         // by the hash of a name: the first statement heading a
                                     // script of that name, then the next name of the hash; -1 none
  short nextheadword[MAXSTATEMENTS + 2]; // by statement k up to numstatements + 1: the first
                                     // from k on whose word 0 is "npc" or "script"; numstatements none
  headerindex();
};

// ---------------------------------------------------------------------------
// The map object (mapclass.cpp); the other members live in the files named beside them
// ---------------------------------------------------------------------------
class mapclass {
public:
  fieldobject npc[MAXNPC]; // the party first, then the map's objects; slots from numnpc on unused
  int numnearnpc;         // entries in nearnpc
  int nearnpc[MAXNPC];    // neighbour list of heightpass: objects of the 3 x 3 tiles around the
                          // object in hand whose boxes lie near its corners, in index order
  tilebuckets buckets;    // the collision boxes by tile
  bool campan;            // a camera glide is in progress
  int campansteps;        // logic steps left in the glide
  int mapwidth;           // width of the current map in tiles, 1..100
  int mapheight;          // height of the current map in tiles, 1..100
  double camx, camy;      // camera tile column and row (whole numbers)
  double camxoff, camyoff; // camera pixel offsets, -39..0 at rest, fractional in a glide
  int numnpc;             // slots of npc in use
  bool texttitle;         // the open text block got its first line from its "text" statement
  int numstatements;      // statements of the current map's script file
  std::string autoscript; // script started after each later map change; "NULL" none
  bool startautoscript;   // request to start autoscript after the current statement
  int flag[MAXFLAGS];     // script flags
  std::string statement[MAXSTATEMENTS]; // the script; slots from numstatements on empty
  headerindex headers;    // the script headers of statement, by name
  // Cell layers by [x][y]:
  short normal[MAXMAPSIZE][MAXMAPSIZE]; // ground tile; negative blocks, drawn as its absolute value
  short top[MAXMAPSIZE][MAXMAPSIZE];    // top tile; negative none
  short third[MAXMAPSIZE][MAXMAPSIZE];  // third value of the map file's cells; never read
  short height[MAXMAPSIZE][MAXMAPSIZE]; // ground height, height units

  mapclass();
  ~mapclass();

  // Cell accessors; off the map: ground -1, top -1, height 0; writers ignore such cells.
  // The bound is the current map size; the storage test only guards a size never loaded.
  bool onmap(int x, int y) const {
    return x >= 0 && y >= 0 && x < mapwidth && y < mapheight && x < MAXMAPSIZE && y < MAXMAPSIZE;
  }
  int atpos(int x, int y) const { return onmap(x, y) ? normal[x][y] : -1; }
  int attop(int x, int y) const { return onmap(x, y) ? top[x][y] : -1; }
  int atheight(int x, int y) const { return onmap(x, y) ? height[x][y] : 0; }
  void setnormal(int x, int y, int v);
  void settop(int x, int y, int v);
  void setheight(int x, int y, int v);

  // fieldobject.cpp
  void calculatecornercoor(); // every object's collision box; every animated flag cleared
  void clearnpc(int i);
  void copynpc(int dst, int src);

  // loadmap.cpp: name without extension; ".map" and ".scr" are appended. A bad map file
  // is reported on stderr, leaves the map unchanged and ends the game (exitstatus 1).
  void loadmap(std::string name, textboxclass& boxes, imageclass& images, soundclass& sounds);

  // drawmap.cpp
  void drawmap(graphicsclass& graphics);
  // drawmap's tiles alone set every pixel of the back buffer (the frame need not clear it)
  bool coversscreen(graphicsclass& graphics);

  // camera.cpp
  void centercam(int n);

  // collision.cpp: PASS_FREE (taken with commit), PASS_REFUSED by the map, k the object met
  int passability(int n, bool commit);
  void fileboxes(); // files every box in buckets
  // The objects whose box may hold one of the four points: every object whose box holds
  // one, maybe some others, in index order. Returns their number.
  int boxesnear(const int px[4], const int py[4], int found[MAXNPC]);

  // heights.cpp
  void gettempheight(int n);
  // ontoparty false: no object is raised onto a party object (the load's pass, made while the
  // party still has its boxes of the old map)
  void heightpass(int n, bool ontoparty = true);

  // movement.cpp
  void npcanimation(int n);

  // script/lookup.cpp
  void indexheaders(); // makes headers from the statements as they stand
  void startposition();
  void startsub(std::string name);

  // script/statements.cpp: executes statement[scriptpos]
  void process(textboxclass& boxes, imageclass& images, soundclass& sounds);
};

// ---------------------------------------------------------------------------
// Camera (camera.cpp)
// ---------------------------------------------------------------------------
extern double tempx, tempy; // the latest glide step, pixels; 0 at start (again in resetgameglobals)
void process_camera(mapclass& map);

// ---------------------------------------------------------------------------
// Collision (collision.cpp)
// ---------------------------------------------------------------------------
enum { PASS_FREE = -2, PASS_REFUSED = -1 }; // results of passability besides an object index
bool inbox(int x1, int y1, int x2, int y2, int px, int py); // x1 <= px < x2 and y1 <= py < y2
double diff(double a, double b);                           // |a - b|
// atpos and atheight of a cell given in wide numbers: a cell past the int range is off the map.
int groundtileat(mapclass& map, long long x, long long y);
int groundheightat(mapclass& map, long long x, long long y);

// ---------------------------------------------------------------------------
// Heights, gravity and jumping (heights.cpp)
// ---------------------------------------------------------------------------
void process_jumping(mapclass& map);

// ---------------------------------------------------------------------------
// Object movement (movement.cpp)
// ---------------------------------------------------------------------------
void process_movement(mapclass& map);
