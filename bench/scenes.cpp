// scenes.cpp -- the fixed scenes of the frame-digest test and the benchmarks, drawn through the
// real frame on the generated data tree
#include "bench/scenes.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "script/script.h"
#include "shell/shell.h"

bool startscenegame(scenegame& g, const std::string& datadir) {
  if (!system_driver) install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  // Without a graphics mode Allegro packs blue first; the real screen is 5-6-5.
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
  alfont_init();
  alfont_text_mode(-1);
  if (chdir(datadir.c_str()) != 0) {
    fprintf(stderr, "%s: no data tree there (build the project first)\n", datadir.c_str());
    return false;
  }
  exitstatus = 0;
  g.graphics = std::make_unique<graphicsclass>();
  g.images = std::make_unique<imageclass>();
  g.boxes = std::make_unique<textboxclass>();
  g.sounds = std::make_unique<soundclass>();
  g.map = std::make_unique<mapclass>();
  return exitstatus == 0;
}

void clearscene(scenegame& g) {
  raining = fadeon = false;
  rainframe = fadelevel = 0;
  defnpc = -1;
  textheight = 0.0;
  hero = 0;
  partysize = 1;
  g.images = std::make_unique<imageclass>();
  g.boxes = std::make_unique<textboxclass>();
  g.map->numnpc = 0;
  g.map->campan = false;
}

// ---------------------------------------------------------------------------
// Maps
// ---------------------------------------------------------------------------
// A small fixed hash, so the maps look irregular yet are the same in every run.
static unsigned mix(unsigned x, unsigned y, unsigned salt) {
  unsigned h = x * 73856093u ^ y * 19349663u ^ salt * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

static const int groundtiles[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17};
static const int toptiles[] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};
static const int sprites[] = {0, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 132, 144, 156};

// A 100 x 100 map of varied ground; heights by blocks of cells from lo to hi; a top tile on
// the cells where topevery divides the hash (0: none).
static void fillmap(mapclass& m, int lo, int hi, int topevery) {
  m.mapwidth = m.mapheight = 100;
  for (int x = 0; x < 100; x++)
    for (int y = 0; y < 100; y++) {
      unsigned h = mix(x, y, 1);
      m.setnormal(x, y, groundtiles[h % 14]);
      m.settop(x, y, topevery && (x * 3 + y * 5) % topevery == 0 ? toptiles[h % 12] : -1);
      int span = hi - lo + 1;
      m.setheight(x, y, lo + int(mix(x / 3, y / 2, 2) % span));
    }
  m.numnpc = 0;
}

static void placecamera(mapclass& m, int cx, int cy, double offx, double offy) {
  m.camx = cx;
  m.camy = cy;
  m.camxoff = offx;
  m.camyoff = offy;
  m.campan = false;
}

// n objects spread over the visible cells, every sprite base, direction and frame, standing
// on their cells' ground; every fifth one in the air (jumping or falling).
static void placeobjects(mapclass& m, int n) {
  int cx = int(m.camx), cy = int(m.camy);
  m.numnpc = n;
  for (int i = 0; i < n; i++) {
    fieldobject& o = m.npc[i];
    int x = cx + 1 + (i * 7) % 19, y = cy + 1 + (i * 5 + i / 19) % 14;
    o.init(x, y, sprites[i % 14], 0, 0, "NULL");
    o.dir = i % 4;
    o.frame = (i / 4) % 3;
    o.xoff = -((i * 13) % 40);
    o.yoff = -((i * 29) % 40);
    o.tempheight = m.atheight(x, y);
    o.height = o.tempheight + (i % 5 == 0 ? 0.35 * (1 + i % 3) : 0.0);
    o.bodyheight = 3.625;
  }
}

// ---------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------
static const char* boxtext[] = {
    "The rain has not stopped for three days, Pim.",
    "The well is full and the river is rising fast.",
    "Nobody in the village remembers a wetter year.",
    "If the bell is rung at dusk, the clouds may part.",
    "Ask the guard at the gate whether he saw it.",
    "The farmer lost two sheep in the flood, they say.",
    "Bring the crate to the stone and look under it.",
    "My grandmother told stories of the old bridge.",
};

// Lines of a box: a title, then n - 1 lines of about 45 characters.
static void addlines(textboxclass& boxes, const char* title, int n) {
  boxes.addline(title);
  for (int i = 1; i < n; i++) boxes.addline(boxtext[i % 8]);
}

static void opendialogue(textboxclass& boxes, int x, int y, int n) {
  addlines(boxes, "Elder", n);
  boxes.create(false, x, y, n, 1, 0, 1, 1, 0);
}

static void openhelp(textboxclass& boxes, int x, int y, int n) {
  addlines(boxes, "Welcome to the village", n);
  boxes.create(false, x, y, n, 0, 0, 2, 2, 2);
}

static void settle(textboxclass& boxes) {
  for (int k = 0; k < 20; k++) ProcessTextboxes(boxes);
}

// ---------------------------------------------------------------------------
// The scenes
// ---------------------------------------------------------------------------
void worstscene(scenegame& g) {
  clearscene(g);
  fillmap(*g.map, 0, 3, 7);
  placecamera(*g.map, 40, 42, -17.0, -26.0);
  placeobjects(*g.map, 103);
  raining = true;
  rainframe = 5;
  const int at[5][2] = {{600, 0}, {40, 60}, {280, 90}, {520, 320}, {120, 380}};
  for (int k = 0; k < 5; k++) g.images->create(at[k][0], at[k][1], 0);
  opendialogue(*g.boxes, 300, 70, 20);
  openhelp(*g.boxes, 20, 420, 10);
  settle(*g.boxes);
  defnpc = -1;
  textheight = 16.0;
  fadeon = true;
  fadelevel = 96;
}

void flatscene(scenegame& g) {
  clearscene(g);
  fillmap(*g.map, 0, 0, 0);
  placecamera(*g.map, 30, 50, -12.0, -31.0);
}

void dialoguescene(scenegame& g) {
  clearscene(g);
  fillmap(*g.map, 0, 0, 0);
  opendialogue(*g.boxes, 200, 100, 20);
  settle(*g.boxes);
}

void drawscene(scenegame& g) { drawframe(*g.graphics, *g.map, *g.images, *g.boxes); }

// The village at start-up: the map's init script, the hero placed, the intro script started.
static void startvillage(scenegame& g) {
  clearscene(g);
  killgame = playerlock = false;
  srand(1);
  for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
  startgame(*g.map, *g.boxes, *g.images, *g.sounds, "maps/map00");
}

static void villagesteps(scenegame& g, int n, bool confirm) {
  for (int k = 0; k < n; k++) {
    key[KEY_RCONTROL] = confirm && k == 0;
    process_logic(*g.map, *g.boxes, *g.images, *g.sounds);
  }
  key[KEY_RCONTROL] = 0;
}

// Boxes over a flat map: each step of the opening and the closing is a frame of its own.
static void addboxframes(std::vector<framescene>& s, const std::string& name, bool help) {
  s.push_back({name + "-created", [help](scenegame& g) {
                 flatscene(g);
                 if (help) openhelp(*g.boxes, 30, 150, 4);
                 else opendialogue(*g.boxes, 260, 180, 3);
               }});
  for (int k = 1; k <= 7; k++)
    s.push_back({name + "-open" + std::to_string(k), [](scenegame& g) { ProcessTextboxes(*g.boxes); }});
  s.push_back({name + "-closing", [](scenegame& g) { g.boxes->destroy(-1); }});
  for (int k = 1; k <= 7; k++)
    s.push_back({name + "-close" + std::to_string(k), [](scenegame& g) { ProcessTextboxes(*g.boxes); }});
}

std::vector<framescene> framescenes() {
  std::vector<framescene> s;
  s.push_back({"worst", worstscene});
  s.push_back({"flat", flatscene});
  s.push_back({"dialogue20", dialoguescene});
  s.push_back({"village-start", [](scenegame& g) { startvillage(g); }});
  s.push_back({"village-step1", [](scenegame& g) { villagesteps(g, 1, false); }});
  s.push_back({"village-step3", [](scenegame& g) { villagesteps(g, 2, false); }});
  s.push_back({"village-step12", [](scenegame& g) { villagesteps(g, 9, false); }});
  s.push_back({"village-confirm", [](scenegame& g) { villagesteps(g, 1, true); }});
  s.push_back({"village-step16", [](scenegame& g) { villagesteps(g, 3, false); }});
  s.push_back({"village-step40", [](scenegame& g) { villagesteps(g, 24, false); }});
  addboxframes(s, "dialogue", false);
  addboxframes(s, "help", true);
  // A dialogue box raised with its speaker, and a help box that is not.
  s.push_back({"raised-boxes", [](scenegame& g) {
                 flatscene(g);
                 opendialogue(*g.boxes, 100, 300, 5);
                 openhelp(*g.boxes, 400, 60, 3);
                 settle(*g.boxes);
                 textheight = 37.5;
               }});
  for (int f = 0; f < 8; f++)
    s.push_back({"rain" + std::to_string(f), [f](scenegame& g) {
                   if (f == 0) {
                     clearscene(g);
                     fillmap(*g.map, 0, 1, 9);
                     placecamera(*g.map, 10, 20, 0.0, 0.0);
                     placeobjects(*g.map, 20);
                     raining = true;
                   }
                   rainframe = f;
                 }});
  const int levels[] = {-4, 0, 1, 6, 7, 20, 64, 128, 196, 254, 255, 300};
  for (int level : levels)
    s.push_back({"fade" + std::to_string(level), [level](scenegame&) {
                   raining = false;
                   fadeon = true;
                   fadelevel = level;
                 }});
  // Ground from two below to three above, the camera between tiles, objects in the air.
  s.push_back({"raised-sunken", [](scenegame& g) {
                 clearscene(g);
                 fillmap(*g.map, -2, 3, 5);
                 placecamera(*g.map, 60, 15, -21.0, -7.0);
                 placeobjects(*g.map, 60);
               }});
  s.push_back({"raised-sunken-edge", [](scenegame& g) {
                 placecamera(*g.map, 88, 90, -39.0, -1.0); // the map's corner, cells off the map
                 placeobjects(*g.map, 30);
               }});
  // Ground from six below to four above: deep steps down behind raised rows.
  s.push_back({"deep-sunken", [](scenegame& g) {
                 clearscene(g);
                 fillmap(*g.map, -6, 4, 6);
                 placecamera(*g.map, 30, 40, -9.0, -33.0);
                 placeobjects(*g.map, 80);
               }});
  s.push_back({"raised-sunken-origin", [](scenegame& g) {
                 placecamera(*g.map, -3, -2, -5.0, -38.0);
                 placeobjects(*g.map, 30);
               }});
  return s;
}

std::string bufferdigest(BITMAP* b) {
  uint64_t h = 1469598103934665603ULL;
  for (int y = 0; y < b->h; y++) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(b->line[y]);
    for (int x = 0; x < b->w; x++) {
      h = (h ^ (row[x] & 0xFF)) * 1099511628211ULL;
      h = (h ^ (row[x] >> 8)) * 1099511628211ULL;
    }
  }
  char out[17];
  snprintf(out, sizeof out, "%016llx", (unsigned long long)h);
  return out;
}
