// filecheck.cpp -- reading a binary data file whole so that its check can run before the game
// library loads it
#include <cstdio>
#include <vector>

#include "media/media.h"

// Larger than any file the game could need: a true-colour picture of the largest size, run-
// length coded at its worst, is about 100 MB.
static const long maxfilesize = 256L << 20;

std::string checkfile(const std::string& path, filecheck check) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "cannot be opened";
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if ((long)bytes.size() > maxfilesize) break;
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return "cannot be read";
  if ((long)bytes.size() > maxfilesize) return "is larger than any data file of the game (256 MB)";
  return check(bytes.data(), bytes.size());
}
