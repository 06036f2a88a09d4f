// sound.cpp -- the two sound samples: the rain loop and the one-shot effect
#include <cstdio>
#include <string>

#include "media/media.h"
#include "shell/shell.h"

// Each slot's file must pass checkwav before load_sample sees it. A failure in either step is
// reported on stderr and sets exitstatus, but leaves the slot NULL, which play and stop treat as
// silence.
soundclass::soundclass() {
  const char* files[2] = {"sound/rain.wav", "sound/open.wav"};
  for (int slot = 0; slot < 2; slot++) {
    looping[slot] = false;
    sample[slot] = NULL;
    std::string problem = checkfile(files[slot], checkwav);
    if (problem.empty()) {
      sample[slot] = load_sample(files[slot]);
      if (!sample[slot]) problem = "cannot be loaded by the game library";
    }
    if (!problem.empty()) {
      fprintf(stderr, "%s\n", printable(files[slot] + (": " + problem)).c_str());
      exitstatus = 1;
    }
  }
}

soundclass::~soundclass() {
  // By reference, so the NULL lands in the member array.
  for (SAMPLE*& s : sample) {
    if (s) destroy_sample(s);
    s = NULL;
  }
}

void soundclass::play(int slot, bool loop) {
  // The range test comes first because it guards the index into sample.
  if (slot < 0 || slot > 1 || !sample[slot] || !soundon) return;
  // Full volume, centred pan, and 1000 for the sample's recorded pitch.
  play_sample(sample[slot], 255, 128, 1000, loop ? 1 : 0);
  if (loop) looping[slot] = true;
}

void soundclass::stop(int slot) {
  if (slot < 0 || slot > 1 || !sample[slot] || !soundon) return;
  stop_sample(sample[slot]);
  looping[slot] = false;
}
