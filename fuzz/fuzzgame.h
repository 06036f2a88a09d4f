// fuzzgame.h -- what the fuzz targets of maps, scripts and play share: the game library without
// a display, the fonts that size the text boxes, a scratch folder of their own, and the game's
// state made afresh for every input
#pragma once

#include <allegro.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "map/map.h"
#include "media/media.h"
#include "platform/alfont.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

// An input cut at its first parts - 1 NUL bytes; the last part holds the rest, NULs and all.
class fuzzinput {
public:
  std::string part[3];
  fuzzinput(const uint8_t* data, size_t size, int parts) {
    int k = 0;
    for (size_t i = 0; i < size; i++) {
      if (data[i] == 0 && k < parts - 1) k++;
      else part[k] += char(data[i]);
    }
  }
};

// The map and script files are written under an absolute folder of the target's own, so the
// target runs from any folder and under -fork; the folder goes at exit. A "changemap" of a
// fuzzed script still reads "maps/" under the folder the target runs in, as the game does.
class fuzzgame {
public:
  std::string folder;
  std::unique_ptr<mapclass> map;
  std::unique_ptr<textboxclass> boxes;
  std::unique_ptr<imageclass> images;
  soundclass* sounds; // no samples: both slots stay empty

  static fuzzgame& get() {
    static fuzzgame g;
    return g;
  }

  // Everything an input may have changed is made again: the game's globals (as every test's
  // reset), the map object, the text boxes and the image records; the wander of map objects
  // starts from one seed, so that an input always plays the same.
  void begin(const std::string& maptext, const std::string& scripttext) {
    resetgameglobals();
    soundon = false;
    srand(1);
    writeto(folder + "/m.map", maptext);
    writeto(folder + "/m.scr", scripttext);
    map = std::make_unique<mapclass>();
    boxes = std::make_unique<textboxclass>();
    images = std::make_unique<imageclass>();
  }

private:
  fuzzgame() {
    alfont_init();
    startheadless();
    gamefont = alfont_load_font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    boldfont = alfont_load_font("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (gamefont) alfont_set_font_size(gamefont, 20);
    if (boldfont) alfont_set_font_size(boldfont, 20);
    // In plain storage: the exit routine runs after this object is gone.
    static char made[] = "/tmp/fuzzgame-XXXXXX";
    if (!mkdtemp(made)) abort();
    folder = made;
    sounds = static_cast<soundclass*>(calloc(1, sizeof(soundclass)));
    atexit([] {
      char path[sizeof(made) + 8];
      for (const char* file : {"/m.map", "/m.scr"}) {
        snprintf(path, sizeof(path), "%s%s", made, file);
        unlink(path);
      }
      rmdir(made);
    });
  }
  static void writeto(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
};
