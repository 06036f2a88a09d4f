// fuzz_loadmap.cpp -- a libFuzzer target for the map and script file reader and the init run
//
// The input's bytes up to the first NUL are the map file, the rest the script file. Not part
// of the CMake build; from the project folder, as one command line:
//   clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -I. -I/usr/include/freetype2
//     fuzz/fuzz_loadmap.cpp $(ls platform/*.cpp shell/*.cpp media/*.cpp map/*.cpp
//     textbox/*.cpp script/*.cpp | grep -v shell/main.cpp) $(pkg-config --libs allegro)
//     -lfreetype -laldmb -ldumb -o /tmp/fuzz_loadmap
// then:
//   /tmp/fuzz_loadmap -max_total_time=60 -timeout=10
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "map/map.h"
#include "media/media.h"
#include "platform/alfont.h"
#include "script/script.h"
#include "shell/shell.h"
#include "textbox/textbox.h"

static std::string folder;
static textboxclass* boxes;
static imageclass* images;
static soundclass* sounds;

static void setup() {
  alfont_init();
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  const char* fonts[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  gamefont = alfont_load_font(fonts[0]);
  boldfont = alfont_load_font(fonts[1]);
  if (gamefont) alfont_set_font_size(gamefont, 20);
  if (boldfont) alfont_set_font_size(boldfont, 20);
  char tmpl[] = "/tmp/fuzzmap-XXXXXX";
  folder = mkdtemp(tmpl) ? tmpl : "/tmp";
  if (chdir(folder.c_str()) != 0) abort();
  soundon = false;
  boxes = new textboxclass;
  images = new imageclass;
  sounds = new soundclass; // no samples here: both slots stay empty
}

static void writeto(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (setup(), true);
  (void)ready;
  size_t cut = 0;
  while (cut < size && data[cut] != 0) cut++;
  writeto(folder + "/m.map", data, cut);
  writeto(folder + "/m.scr", data + (cut < size ? cut + 1 : size), cut < size ? size - cut - 1 : 0);
  static auto map = std::make_unique<mapclass>();
  hero = 0;
  partysize = 1;
  killgame = false;
  map->loadmap(folder + "/m", *boxes, *images, *sounds);
  delete boxes; // the text boxes an init run opened are never confirmed: start afresh
  boxes = new textboxclass;
  return 0;
}
