// logicratios.cpp -- the logic rows of the benchmark: one logic step with a full map of
// wandering objects, loading a full map, the interpreter's statement rate and the header search
//
// Usage: logicratios [row ...]   (rows: logicstep loadmap headersearch interpreter; default all)
// Prints one line per row: ratio NAME VALUE (target OP GOAL), then "detail" lines with the
// plain times. Needs no display and no data tree. Every figure is the best of many short
// batches taken in three rounds of this one run, so that the load of a busy machine counts as
// little as it can. A tick is one logic step at 35 steps a second.
#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "textbox/textbox.h"

namespace {

const double tick = 1.0 / 35.0; // seconds

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds per call of f, the best of `batches` batches of `calls` calls each.
double bestpercall(int batches, int calls, const std::function<void()>& f) {
  double best = 1e30;
  for (int b = 0; b < batches; b++) {
    double start = now();
    for (int i = 0; i < calls; i++) f();
    best = std::min(best, (now() - start) / calls);
  }
  return best;
}

void ratio(const char* name, double value, const char* op, double goal) {
  std::printf("ratio %s %.4g (target %s %g)\n", name, value, op, goal);
  std::fflush(stdout);
}

// The text boxes, image records and samples the statements reach; the samples stay empty
// (playing one is then nothing), so no sound files are read.
struct world {
  textboxclass boxes;
  imageclass images;
  soundclass* sounds = static_cast<soundclass*>(std::calloc(1, sizeof(soundclass)));
  std::unique_ptr<mapclass> map = std::make_unique<mapclass>();
};

void setstatements(mapclass& map, const std::vector<std::string>& s) {
  for (std::string& t : map.statement) t.clear();
  for (std::size_t i = 0; i < s.size(); i++) map.statement[i] = s[i];
  map.numstatements = int(s.size());
  map.indexheaders(); // as a load does
}

// An open flat 100 x 100 map; the hero stands still, `count` - 1 objects wander from
// different random cells; a script runs that waits a step, sets a flag and loops.
void wanderingmap(world& w, int count) {
  mapclass& m = *w.map;
  m.mapwidth = m.mapheight = 100;
  for (int x = 0; x < 100; x++)
    for (int y = 0; y < 100; y++) {
      m.normal[x][y] = 1;
      m.top[x][y] = -1;
      m.height[x][y] = 0;
    }
  m.autoscript = "NULL";
  srand(12);
  std::vector<bool> taken(10000, false);
  m.numnpc = count;
  for (int i = 0; i < count; i++) {
    int cell;
    do cell = rand() % 10000;
    while (taken[cell]);
    taken[cell] = true;
    m.clearnpc(i);
    fieldobject& o = m.npc[i];
    o.name = "obj" + std::to_string(i);
    o.x = cell % 100;
    o.y = cell / 100;
    o.sprite = 24;
    o.walktype = i == 0 ? 0 : 1;
    o.bodyheight = 3.625;
  }
  partysize = 1;
  hero = 0;
  setstatements(m, {"npc run{", "do 2000000000;", "wait 1;", "set 1 on;", "loop;"});
  killscript();
  scriptname = "run";
  m.startposition();
}

double logicstep(int count) {
  world w;
  wanderingmap(w, count);
  auto step = [&] { process_logic(*w.map, w.boxes, w.images, *w.sounds); };
  for (int i = 0; i < 500; i++) step();
  return bestpercall(300, 100, step);
}

// A 100 x 100 map file with 102 objects (103 with the hero) and a 2000-statement script:
// the init script sets every object up, then every object has a talk script with a text
// block, comments between them.
void writebenchmap(const std::string& base) {
  std::string map = "102\n";
  for (int k = 0; k < 102; k++)
    map += std::to_string(3 + k % 90) + " " + std::to_string(4 + k / 90 * 7) + " person" +
           std::to_string(k) + "\n";
  map += "100 100\n100 100\n";
  for (int y = 0; y < 100; y++) {
    for (int x = 0; x < 100; x++) {
      int ground = (x == 0 || y == 0 || x == 99 || y == 99) ? -140 : 20 + (x * 7 + y * 3) % 40;
      int top = (x + 2 * y) % 7 == 0 ? 161 : -1;
      map += std::to_string(ground) + " " + std::to_string(top) + " 0 " +
             std::to_string((x / 20 + y / 25) % 3) + "  ";
    }
    map += "\n";
  }
  std::vector<std::string> s = {"# the map's set-up ;", "npc init{"};
  for (int k = 0; k < 102; k++)
    s.push_back("npcinit " + std::to_string(k) + " " + std::to_string(24 + 12 * (k % 8)) + " " +
                std::to_string(k % 3 == 0 ? 1 : 0) + " " + std::to_string(k % 5 == 0 ? 2 : 0) +
                " 0;");
  s.push_back("set 10 on;");
  s.push_back("autoscript NULL;");
  for (int k = 0; s.size() < 2200; k++) {
    s.push_back("# what person " + std::to_string(k % 102) + " says ;");
    s.push_back("npc person" + std::to_string(k % 102) + "{");
    s.push_back("lockhero;");
    s.push_back("facehero;");
    s.push_back("if 10 0 other;");
    s.push_back("text Person;");
    s.push_back("It has been raining for days now, and the roads are all mud;");
    s.push_back("Go and see the old man by the well if you want to know more.;");
    s.push_back("};");
    s.push_back("unlockhero;");
    s.push_back("start other{");
    s.push_back("wait 10;");
    s.push_back("end other}");
  }
  std::string scr;
  int statements = 0;
  for (const std::string& t : s) {
    if (t[0] != '#' && statements == 2000) break;
    if (t[0] != '#') statements++;
    scr += t + "\n";
  }
  std::ofstream(base + ".map") << map;
  std::ofstream(base + ".scr") << scr;
}

std::string scratchfolder() {
  char pattern[] = "/tmp/logicratios.XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

// The best time of each row: the rows are measured in rounds, so that a moment of heavy load
// on the machine spoils one round only.
struct figures {
  double step103 = 1e30, step10 = 1e30; // seconds per logic step
  double load = 1e30;                   // seconds per loadmap
  double header[4] = {1e30, 1e30, 1e30, 1e30}; // seconds per header search, by name
  double statement = 1e30;              // seconds per statement
};
const char* const headernames[4] = {"init", "person0", "person101", "nobody"};

void measurelogicstep(figures& f) {
  f.step103 = std::min(f.step103, logicstep(103));
  f.step10 = std::min(f.step10, logicstep(10));
}

void measureloadmap(figures& f, world& w, const std::string& base) {
  f.load = std::min(f.load, bestpercall(60, 5, [&] { w.map->loadmap(base, w.boxes, w.images, *w.sounds); }));
}

// The header search of the loaded file: the init script, the first and the last talk
// script, a missing name.
void measureheadersearch(figures& f, world& w) {
  for (int k = 0; k < 4; k++)
    f.header[k] = std::min(f.header[k], bestpercall(60, 500, [&] {
                             killscript();
                             scriptname = headernames[k];
                             w.map->startposition();
                           }));
}

// A straight script of set, if, do and loop, with the driver's bookkeeping after each
// statement.
void measureinterpreter(figures& f, world& w) {
  setstatements(*w.map, {"npc run{", "do 2000000000;", "set 5 on;", "if 5 off skip;", "set 6 7;",
                         "if 6 3 skip;", "set 7 off;", "loop;"});
  killscript();
  scriptname = "run";
  w.map->startposition();
  if (scriptname != "run") std::fprintf(stderr, "logicratios: the interpreter's script did not start\n");
  f.statement = std::min(f.statement, bestpercall(60, 50000, [&] {
                           w.map->process(w.boxes, w.images, *w.sounds);
                           process_scripts(*w.map);
                         }));
}

} // namespace

int main(int argc, char** argv) {
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  auto wanted = [&](const char* row) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; i++)
      if (std::strcmp(argv[i], row) == 0) return true;
    return false;
  };

  std::string dir = scratchfolder(), base = dir + "/bench";
  writebenchmap(base);
  world w;
  w.map->autoscript = "NULL";
  partysize = 1;
  figures f;
  for (int round = 0; round < 3; round++) {
    if (wanted("logicstep")) measurelogicstep(f);
    w.map->loadmap(base, w.boxes, w.images, *w.sounds);
    if (w.map->numnpc != 103 || w.map->numstatements != 2000 || exitstatus != 0) {
      std::fprintf(stderr, "logicratios: the bench map did not load (%d objects, %d statements)\n",
                   w.map->numnpc, w.map->numstatements);
      return 1;
    }
    if (wanted("loadmap")) measureloadmap(f, w, base);
    if (wanted("headersearch")) measureheadersearch(f, w);
    if (wanted("interpreter")) measureinterpreter(f, w);
  }

  if (wanted("logicstep")) {
    std::printf("detail logicstep_103_objects_us %.2f\n", f.step103 * 1e6);
    std::printf("detail logicstep_10_objects_us %.2f\n", f.step10 * 1e6);
    ratio("logicstep_ticks", f.step103 / tick, "<=", 0.0005);
    ratio("logicstep_perobject_103_vs_10", (f.step103 / 103) / (f.step10 / 10), "<=", 1.5);
  }
  if (wanted("loadmap")) {
    std::printf("detail loadmap_us %.1f\n", f.load * 1e6);
    ratio("loadmap_ticks", f.load / tick, "<=", 0.02);
  }
  if (wanted("headersearch")) {
    for (int k = 0; k < 4; k++)
      std::printf("detail headersearch_%s_us %.3f\n", headernames[k], f.header[k] * 1e6);
    ratio("headersearch_worst_us", *std::max_element(f.header, f.header + 4) * 1e6, "<=", 1);
  }
  if (wanted("interpreter")) ratio("interpreter_Mstatements_per_s", 1e-6 / f.statement, ">=", 10);

  std::remove((base + ".map").c_str());
  std::remove((base + ".scr").c_str());
  rmdir(dir.c_str());
  return 0;
}
