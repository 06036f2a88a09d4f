// fuzz_datafilecheck.cpp -- a libFuzzer target for the datafile check: any bytes, and the library's
// loader on every datafile the check passes
//
// The input is the file. Not part of the CMake build; from the project folder, as one command line:
//   clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//     -I/usr/include/freetype2 fuzz/fuzz_datafilecheck.cpp media/datafilecheck.cpp $(pkg-config --libs allegro)
//     -o /tmp/fuzz_datafilecheck
// then, seeded with the game's own datafile (the target itself needs no folder of its own):
//   /tmp/fuzz_datafilecheck -max_total_time=60 -seed_inputs=build/data/graphics/font.dat
#include "fuzz/checkedload.h"

static bool load(const char* path) {
  DATAFILE* d = load_datafile(path);
  if (d) unload_datafile(d);
  return d != NULL;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return checkthenload(data, size, checkdatafile, ".dat", load);
}
