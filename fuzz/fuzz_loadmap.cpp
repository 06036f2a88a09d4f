// fuzz_loadmap.cpp -- a libFuzzer target for the map and script file reader and the init run
//
// The input's bytes up to the first NUL are the map file, the rest the script file. Built with
// every other target of this folder by ./test.sh when clang is there (build-fuzz/, CMake option
// FUZZ), which also runs each for a minute; by hand, from any folder:
//   CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON && cmake --build build-fuzz -j3
//   build-fuzz/fuzz_loadmap -max_total_time=600 -timeout=10 -seed_inputs=fuzz/seeds/fuzz_loadmap/small CORPUS
// (-fork=N runs N at once; CORPUS is any folder, made first, that keeps what the runs find).
#include <allegro.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzzgame.h"
#include "map/map.h"
#include "shell/shell.h"
#include "textbox/textbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzgame& g = fuzzgame::get();
  fuzzinput in(data, size, 2);
  g.begin(in.part[0], in.part[1]);
  g.map->loadmap(g.folder + "/m", *g.boxes, *g.images, *g.sounds);
  return 0;
}
