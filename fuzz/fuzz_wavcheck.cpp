// fuzz_wavcheck.cpp -- a libFuzzer target for the WAV check: any bytes, and the library's
// loader on every sample the check passes
//
// The input is the file. Built with every other target of this folder by ./test.sh when clang is
// there (build-fuzz/, CMake option FUZZ), which also runs each for a minute; by hand:
//   CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON && cmake --build build-fuzz -j3
//   build-fuzz/fuzz_wavcheck -max_total_time=60 -seed_inputs=build/data/sound/open.wav
#include "fuzz/checkedload.h"

static bool load(const char* path) {
  SAMPLE* s = load_sample(path);
  if (s) destroy_sample(s);
  return s != NULL;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return checkthenload(data, size, checkwav, ".wav", load);
}
