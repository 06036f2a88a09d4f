// makedata.cpp -- writes the generated half of the game's data tree: art, fonts, samples, music
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/art.h"

// sound.cpp
bool writesamples(const std::string& dir);
// module.cpp
bool writemodule(const std::string& path);

namespace fs = std::filesystem;

// The game loads graphics/font.dat and uses none of its objects: an empty datafile serves.
static bool writefontdat(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out.write("slh.ALL.\0\0\0\0", 12);
  out.close();
  if (!out) std::fprintf(stderr, "makedata: cannot write %s\n", path.c_str());
  return bool(out);
}

static bool copyfont(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) std::fprintf(stderr, "makedata: cannot copy %s to %s: %s\n", from.c_str(), to.c_str(),
                       ec.message().c_str());
  return !ec;
}

// A build folder is the only place for generated files: a folder whose parent holds the
// project's CMakeLists.txt and tools/ is the source tree's data/, which stays hand-written.
static bool insourcetree(const fs::path& dir) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(fs::absolute(dir), ec).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path(); // a trailing separator
  fs::path parent = folder.parent_path();
  return fs::exists(parent / "CMakeLists.txt") && fs::exists(parent / "tools" / "makedata.cpp");
}

static bool makefolders(const std::string& dir) {
  std::error_code ec;
  for (const char* sub : {"graphics", "sound", "music"}) {
    fs::create_directories(fs::path(dir) / sub, ec);
    if (ec) {
      std::fprintf(stderr, "makedata: cannot make %s/%s: %s\n", dir.c_str(), sub, ec.message().c_str());
      return false;
    }
  }
  return true;
}

// Memory bitmaps only, in the 5-6-5 layout the game has on its screen, so that save_pcx
// writes magenta as exactly (255, 0, 255).
static bool startallegro() {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "makedata: cannot start Allegro\n");
    return false;
  }
  set_color_depth(16);
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
  return true;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--catalogue") {
    std::fputs(cataloguetext().c_str(), stdout); // the text of tools/catalogue.md
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: makedata DATAFOLDER, or makedata --catalogue\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (insourcetree(dir)) {
    std::fprintf(stderr, "makedata: %s is a folder of the source tree; give a build folder\n", dir.c_str());
    return 1;
  }
  if (!makefolders(dir) || !startallegro()) return 1;
  const std::string fonts = "/usr/share/fonts/truetype/dejavu/";
  bool ok = writesheets(dir);
  ok = writecutins(dir) && ok;
  ok = writefontdat(dir + "/graphics/font.dat") && ok;
  ok = copyfont(fonts + "DejaVuSans.ttf", dir + "/graphics/verdana.ttf") && ok;
  ok = copyfont(fonts + "DejaVuSans-Bold.ttf", dir + "/graphics/verdanab.ttf") && ok;
  ok = writesamples(dir) && ok;
  ok = writemodule(dir + "/music/streets.it") && ok;
  return ok ? 0 : 1;
}
