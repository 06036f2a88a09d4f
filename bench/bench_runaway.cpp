// bench_runaway.cpp -- the cost of one logic step's script work when a script never blocks:
// "custom" back and forth between two scripts, "custom" to itself, a "do" of 2^31, each also
// at the far end of a full statement table and with statements of many long words, and map
// changes whose autoscript changes map again at once
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "textbox/textbox.h"

namespace {

struct world {
  std::unique_ptr<mapclass> map;
  textboxclass* boxes;
  imageclass* images;
  soundclass* sounds;

  world() {
    static bool started = false;
    if (!started) {
      install_allegro(SYSTEM_NONE, &errno, atexit);
      set_color_depth(16);
      started = true;
    }
    soundon = false;
    map = std::make_unique<mapclass>();
    map->mapwidth = map->mapheight = 100;
    map->numnpc = 1;
    map->autoscript = "NULL";
    boxes = new textboxclass;
    images = new imageclass;
    // No samples: both slots empty, as the loader leaves them when the files are missing.
    sounds = static_cast<soundclass*>(calloc(1, sizeof(soundclass)));
  }
  ~world() {
    free(sounds);
    delete images;
    delete boxes;
  }

  // The script: `filler` comment-free plain statements first (a search walks past them),
  // then the statements given.
  void script(int filler, const std::string& fillertext, const std::vector<std::string>& tail) {
    map->numstatements = 0;
    for (std::string& s : map->statement) s.clear();
    for (int i = 0; i < filler; i++) map->statement[map->numstatements++] = fillertext;
    for (const std::string& s : tail) map->statement[map->numstatements++] = s;
  }
  void begin(const std::string& name) {
    killscript();
    scriptname = name;
    scriptholder = 0;
    map->startposition();
  }
};

// One logic step's script part; the script stays running, so every iteration is a full step.
void runaway(benchmark::State& state, int filler, const std::string& fillertext,
             const std::vector<std::string>& tail, const std::string& name) {
  world w;
  w.script(filler, fillertext, tail);
  w.begin(name);
  for (auto _ : state) {
    process_script(*w.map, *w.boxes, *w.images, *w.sounds);
    if (scriptname == "NULL") state.SkipWithError("the runaway script ended");
  }
}

const std::string longwords = [] {
  std::string s;
  for (int i = 0; i < 59; i++) s += std::string(200, 'w') + " ";
  return s + "end;";
}();

void BM_CustomPingPong(benchmark::State& s) { runaway(s, 0, "", {"npc a{", "custom b;", "npc b{", "custom a;"}, "a"); }
void BM_CustomPingPongFarDown(benchmark::State& s) {
  runaway(s, 1996, "say a line;", {"npc a{", "custom b;", "npc b{", "custom a;"}, "a");
}
void BM_CustomToItself(benchmark::State& s) { runaway(s, 0, "", {"npc t{", "custom t;"}, "t"); }
void BM_CustomToItselfFarDown(benchmark::State& s) { runaway(s, 1998, "say a line;", {"npc t{", "custom t;"}, "t"); }
void BM_CustomToItselfPastLongStatements(benchmark::State& s) {
  runaway(s, 1998, longwords, {"npc t{", "custom t;"}, "t");
}
void BM_DoTwoToTheThirtyFirst(benchmark::State& s) { runaway(s, 0, "", {"npc t{", "do 2147483647;", "loop;"}, "t"); }
void BM_DoOverLongStatements(benchmark::State& s) {
  runaway(s, 0, "", {"npc t{", "do 2147483647;", longwords, longwords, "loop;"}, "t");
}
BENCHMARK(BM_CustomPingPong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomPingPongFarDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomToItself)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomToItselfFarDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomToItselfPastLongStatements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoTwoToTheThirtyFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoOverLongStatements)->Unit(benchmark::kMillisecond);

// Map changes: a map of 100 x 100 cells whose "go" autoscript changes to the same map again.
void BM_MapChangePingPong(benchmark::State& state) {
  char folder[] = "/tmp/bench-runaway-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) {
    state.SkipWithError("no scratch folder");
    return;
  }
  world w;
  if (system("mkdir -p maps") != 0) return;
  FILE* f = fopen("maps/big.map", "w");
  fprintf(f, "0\n100 100\n100 100\n");
  for (int i = 0; i < 100 * 100; i++) fprintf(f, "1 -1 0 0%c", i % 100 == 99 ? '\n' : ' ');
  fclose(f);
  f = fopen("maps/big.scr", "w");
  for (int i = 0; i < 1990; i++) fprintf(f, "say a line;\n");
  fprintf(f, "npc init{\nset 1 1;\nnpc go{\nchangemap big 1 1 0;\n");
  fclose(f);
  w.script(0, "", {"npc t{", "autoscript go;", "changemap big 1 1 0;"});
  w.begin("t");
  for (auto _ : state) {
    process_script(*w.map, *w.boxes, *w.images, *w.sounds);
    if (scriptname == "NULL") state.SkipWithError("the runaway script ended");
  }
  if (system(("rm -rf " + std::string(folder)).c_str()) != 0) return;
}
BENCHMARK(BM_MapChangePingPong)->Unit(benchmark::kMillisecond);

} // namespace
