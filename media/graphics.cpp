// graphics.cpp -- loading and cutting the sprite sheets, the cut-in pictures, the back buffer and the fonts
#include <cstdio>
#include <string>

#include "media/media.h"
#include "shell/shell.h"

ALFONT_FONT* gamefont = NULL;
ALFONT_FONT* boldfont = NULL;
PALETTE dummypal;

// A sprite sheet: its file and its grid of equal cells.
struct sheetgrid {
  const char* file;
  int cellw, cellh;
  int cols, rows;
};

// Reports a file that failed: one line on stderr, and the game will exit with status 1.
// The caller stops loading.
static void loadfailed(const std::string& file, const std::string& problem) {
  fprintf(stderr, "%s\n", printable(file + ": " + problem).c_str());
  exitstatus = 1;
}

// A picture checked first, then loaded; NULL, reported, when either failed.
static BITMAP* loadpicture(const std::string& file) {
  std::string problem = checkfile(file, checkpcx);
  if (!problem.empty()) {
    loadfailed(file, problem);
    return NULL;
  }
  BITMAP* b = load_pcx(file.c_str(), dummypal);
  if (!b) loadfailed(file, "cannot be loaded by the game library");
  return b;
}

// Loads a sheet into scratch (the back buffer's pointer, free until the sheets are cut) and
// cuts it in index order; false when it failed. scratch is NULL again on return.
static bool cutsheet(BITMAP*& scratch, const sheetgrid& s, BITMAP** cells) {
  scratch = loadpicture(s.file);
  if (!scratch) return false;
  int gridw = s.cellw * s.cols, gridh = s.cellh * s.rows;
  if (scratch->w < gridw || scratch->h < gridh) {
    loadfailed(s.file, std::to_string(scratch->w) + " x " + std::to_string(scratch->h) +
                           " is smaller than its grid of " + std::to_string(gridw) + " x " +
                           std::to_string(gridh));
    destroy_bitmap(scratch);
    scratch = NULL;
    return false;
  }
  for (int row = 0; row < s.rows; row++)
    for (int col = 0; col < s.cols; col++) {
      BITMAP* cell = create_bitmap(s.cellw, s.cellh);
      cells[row * s.cols + col] = cell;
      if (!cell) {
        loadfailed(s.file, "no memory for its cells");
        destroy_bitmap(scratch);
        scratch = NULL;
        return false;
      }
      blit(scratch, cell, col * s.cellw, row * s.cellh, 0, 0, s.cellw, s.cellh);
    }
  // The whole sheet is never used again once cut.
  destroy_bitmap(scratch);
  scratch = NULL;
  return true;
}

static bool loadfont(ALFONT_FONT*& font, const char* file) {
  font = alfont_load_font(file);
  if (!font) loadfailed(file, "missing or not a TrueType font");
  return font != NULL;
}

static bool sizefont(ALFONT_FONT* font, const char* file) {
  if (alfont_set_font_size(font, 20) == 0) return true;
  loadfailed(file, "has no size with a line height of 20 pixels or less");
  return false;
}

graphicsclass::graphicsclass() {
  fontdat = NULL;
  for (BITMAP*& b : tile) b = NULL;
  for (BITMAP*& b : light) b = NULL;
  for (BITMAP*& b : people) b = NULL;
  for (BITMAP*& b : rainsprite) b = NULL;
  for (BITMAP*& b : cursor) b = NULL;
  for (BITMAP*& b : cut) b = NULL;
  for (BITMAP*& b : small) b = NULL;
  buffer = NULL;
  for (compiledcell*& c : tilecompiled) c = NULL;
  for (compiledcell*& c : peoplecompiled) c = NULL;
  for (compiledcell*& c : raincompiled) c = NULL;
  for (compiledcell*& c : cutcompiled) c = NULL;
  numshaderuns = -1;
  gamefont = NULL;
  boldfont = NULL;

  const sheetgrid tiles = {"graphics/tilemap.pcx", 40, 40, 20, 15};
  const sheetgrid lights = {"graphics/lights.pcx", 40, 40, 20, 15};
  const sheetgrid persons = {"graphics/people.pcx", 40, 80, 12, 18};
  const sheetgrid smalls = {"graphics/small.pcx", 64, 64, 10, 10};
  const sheetgrid rains = {"graphics/rain.pcx", 40, 40, 8, 1};
  const sheetgrid cursors = {"graphics/cursors.pcx", 15, 15, 4, 1};
  if (!cutsheet(buffer, tiles, tile) || !cutsheet(buffer, lights, light) ||
      !cutsheet(buffer, persons, people) || !cutsheet(buffer, smalls, small) ||
      !cutsheet(buffer, rains, rainsprite) || !cutsheet(buffer, cursors, cursor))
    return;

  for (int k = 0; k < 5; k++) {
    std::string file = "graphics/cut" + std::to_string(k) + ".pcx";
    cut[k] = loadpicture(file);
    if (!cut[k]) return;
  }

  buffer = create_bitmap(800, 600);
  if (!buffer) {
    loadfailed("back buffer", "no memory for 800 x 600 pixels");
    return;
  }

  std::string problem = checkfile("graphics/font.dat", checkdatafile);
  if (!problem.empty()) {
    loadfailed("graphics/font.dat", problem);
    return;
  }
  fontdat = load_datafile("graphics/font.dat");
  if (!fontdat) {
    loadfailed("graphics/font.dat", "cannot be loaded by the game library");
    return;
  }

  if (!loadfont(gamefont, "graphics/verdana.ttf") || !loadfont(boldfont, "graphics/verdanab.ttf"))
    return;
  if (!sizefont(gamefont, "graphics/verdana.ttf")) return;
  if (!sizefont(boldfont, "graphics/verdanab.ttf")) return;
  compilecells();
}

static void destroycells(BITMAP** cells, int n) {
  for (int i = 0; i < n; i++) {
    if (cells[i]) destroy_bitmap(cells[i]);
    cells[i] = NULL;
  }
}

graphicsclass::~graphicsclass() {
  freecompiled();
  forgetprintedlines();
  destroycells(tile, 300);
  destroycells(light, 300);
  destroycells(people, 216);
  destroycells(rainsprite, 8);
  destroycells(cursor, 4);
  destroycells(cut, 20);
  destroycells(small, 100);
  destroycells(&buffer, 1);
  if (fontdat) unload_datafile(fontdat);
  fontdat = NULL;
  alfont_destroy_font(gamefont);
  alfont_destroy_font(boldfont);
  gamefont = NULL;
  boldfont = NULL;
}
