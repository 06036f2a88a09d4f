// music.cpp -- loading the background music module
#include <aldumb.h>
#include <cstdio>

#include "shell/shell.h"

// A missing module leaves the game without music, silently; one that is there but cannot be
// read does too, with a line saying so.
DUH* loadmusic(const char* file) {
  DUH* music = dumb_load_it(file);
  FILE* f = music ? NULL : std::fopen(file, "rb");
  if (f) {
    std::fclose(f);
    fprintf(stderr, "%s: cannot be read as an Impulse Tracker module: the game plays on without music\n", file);
  }
  return music;
}
