// fuzz_datafilecheck.cpp -- a libFuzzer target for the datafile check: any bytes, and the library's
// loader on every datafile the check passes
//
// The input is the file. Built with every other target of this folder by ./test.sh when clang is
// there (build-fuzz/, CMake option FUZZ), which also runs each for a minute; by hand:
//   CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON && cmake --build build-fuzz -j3
//   build-fuzz/fuzz_datafilecheck -max_total_time=60 -seed_inputs=build/data/graphics/font.dat
#include "fuzz/checkedload.h"

static bool load(const char* path) {
  DATAFILE* d = load_datafile(path);
  if (d) unload_datafile(d);
  return d != NULL;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return checkthenload(data, size, checkdatafile, ".dat", load);
}
