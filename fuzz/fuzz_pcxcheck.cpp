// fuzz_pcxcheck.cpp -- a libFuzzer target for the PCX check: any bytes, and the library's
// loader on every picture the check passes
//
// The input is the file. Built with every other target of this folder by ./test.sh when clang is
// there (build-fuzz/, CMake option FUZZ), which also runs each for a minute; by hand:
//   CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON && cmake --build build-fuzz -j3
//   build-fuzz/fuzz_pcxcheck -max_total_time=60 -seed_inputs=build/data/graphics/cursors.pcx,build/data/graphics/cut0.pcx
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
