// checkedload.h -- what the fuzz targets of the file checks share: the game library started
// without a display, and every input that passes its check handed to the library's loader
#pragma once

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/media.h"

// The file the loader reads: an absolute path of its own, so the target runs from any folder
// and under -fork, removed at exit. The suffix is the one the game's files have.
inline const std::string& loadpath(const char* suffix) {
  static std::string path;
  if (path.empty()) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(16);
    std::string tmpl = std::string("/tmp/fuzzcheck-XXXXXX") + suffix;
    int fd = mkstemps(&tmpl[0], (int)std::string(suffix).size());
    if (fd < 0) abort();
    close(fd);
    path = tmpl;
    atexit([] { unlink(path.c_str()); });
  }
  return path;
}

// Runs check on the input; when it passes, load (true: loaded and released) must take it.
inline int checkthenload(const uint8_t* data, size_t size, filecheck check, const char* suffix,
                         bool (*load)(const char* path)) {
  const std::string& path = loadpath(suffix);
  if (!check(data, size).empty()) return 0;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (!load(path.c_str())) abort(); // the check passed a file the loader refuses
  return 0;
}
