// fuzz_pcxcheck.cpp -- a libFuzzer target for the PCX check: any bytes, and the library's
// loader on every picture the check passes
//
// The input is the file. Not part of the CMake build; from the project folder, as one command line:
//   clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//     -I/usr/include/freetype2 fuzz/fuzz_pcxcheck.cpp media/pcxcheck.cpp $(pkg-config --libs allegro)
//     -o /tmp/fuzz_pcxcheck
// then, seeded with the game's own pictures (the target itself needs no folder of its own):
//   /tmp/fuzz_pcxcheck -max_total_time=60 -seed_inputs=build/data/graphics/cursors.pcx,build/data/graphics/cut0.pcx
#include "fuzz/checkedload.h"

static bool load(const char* path) {
  PALETTE pal;
  BITMAP* b = load_pcx(path, pal);
  if (b) destroy_bitmap(b);
  return b != NULL;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return checkthenload(data, size, checkpcx, ".pcx", load);
}
