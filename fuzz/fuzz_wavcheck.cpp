// fuzz_wavcheck.cpp -- a libFuzzer target for the WAV check: any bytes, and the library's
// loader on every sample the check passes
//
// The input is the file. Not part of the CMake build; from the project folder, as one command line:
//   clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//     -I/usr/include/freetype2 fuzz/fuzz_wavcheck.cpp media/wavcheck.cpp $(pkg-config --libs allegro)
//     -o /tmp/fuzz_wavcheck
// then, seeded with the game's own samples (the target itself needs no folder of its own):
//   /tmp/fuzz_wavcheck -max_total_time=60 -seed_inputs=build/data/sound/open.wav
#include "fuzz/checkedload.h"

static bool load(const char* path) {
  SAMPLE* s = load_sample(path);
  if (s) destroy_sample(s);
  return s != NULL;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return checkthenload(data, size, checkwav, ".wav", load);
}
