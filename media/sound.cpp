// sound.cpp -- the two sound samples: the rain loop and the one-shot effect
#include <cstdio>

#include "media/media.h"
#include "shell/shell.h"

soundclass::soundclass() {
  const char* files[2] = {"sound/rain.wav", "sound/open.wav"};
  for (int slot = 0; slot < 2; slot++) {
    looping[slot] = false;
    sample[slot] = load_sample(files[slot]);
    if (!sample[slot]) {
      fprintf(stderr, "%s: missing or not a WAV sample\n", files[slot]);
      exitstatus = 1;
    }
  }
}

soundclass::~soundclass() {
  for (SAMPLE*& s : sample) {
    if (s) destroy_sample(s);
    s = NULL;
  }
}

void soundclass::play(int slot, bool loop) {
  if (slot < 0 || slot > 1 || !sample[slot] || !soundon) return;
  play_sample(sample[slot], 255, 128, 1000, loop ? 1 : 0);
  if (loop) looping[slot] = true;
}

void soundclass::stop(int slot) {
  if (slot < 0 || slot > 1 || !sample[slot] || !soundon) return;
  stop_sample(sample[slot]);
  looping[slot] = false;
}
