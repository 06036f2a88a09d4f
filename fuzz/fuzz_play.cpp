// fuzz_play.cpp -- a libFuzzer target for play: a fuzzed map and script started as the game
// starts (the init run, the hero placed, "intro"), then a few hundred logic steps with fuzzed
// keys, so that every statement runs in play and not only in the load
//
// The input: the map file, a NUL, the script file, a NUL, then one byte a logic step, from the
// first again when they run out, its bits the eight buttons held in that step (bit 0 left,
// 1 right, 2 down, 3 up, 4 menu, 5 confirm, 6 cancel, 7 square). Built as fuzz_loadmap.cpp
// says; run, from the project folder:
//   build-fuzz/fuzz_play -max_total_time=600 -timeout=10 -seed_inputs=fuzz/seeds/fuzz_play/small CORPUS
#include <cstdint>
#include <string>

#include "fuzz/fuzzgame.h"

static const int steps = 300;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzgame& g = fuzzgame::get();
  fuzzinput in(data, size, 3);
  g.begin(in.part[0], in.part[1]);
  startgame(*g.map, *g.boxes, *g.images, *g.sounds, g.folder + "/m");
  const std::string& keys = in.part[2];
  const int* bindings[8] = {&leftkey, &rightkey, &downkey, &upkey, &menukey, &confirmkey, &cancelkey, &squarekey};
  for (int step = 0; step < steps && !killgame && exitstatus == 0; step++) {
    const unsigned char held = keys.empty() ? 0 : keys[step % keys.size()];
    for (int b = 0; b < 8; b++) key[*bindings[b]] = (held >> b) & 1;
    process_logic(*g.map, *g.boxes, *g.images, *g.sounds);
  }
  releasekeys();
  return 0;
}
