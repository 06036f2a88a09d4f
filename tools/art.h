// art.h -- the placeholder art: the painting kit, the catalogue of every numbered cell of
// the generated sheets and pictures, and the sheet drawers; read by makedata, the data-tree
// test and the catalogue page tools/catalogue.md
#pragma once

#include <allegro.h>
#include <string>

// ---------------------------------------------------------------------------
// Painting kit (art.cpp)
// ---------------------------------------------------------------------------
struct colour {
  int r, g, b;
};
int mask();                       // magenta, transparent in every sheet and picture
int rgb(int r, int g, int b);     // clamped to 0..255, never the mask colour by accident
int rgb(colour c, int d = 0);     // c brightened by d on every channel
unsigned hashxy(int x, int y, int seed); // a fixed scatter: the same art on every run
// A flat colour with a faint grain, so ground does not look like a plain swatch.
void grain(BITMAP* b, colour c, int spread, int seed);
// Short vertical strokes scattered over a 40 x 40 cell (grass blades).
void strokes(BITMAP* b, int count, int len, colour c, int seed);
// Small squares scattered over a 40 x 40 cell (pebbles, grains of sand).
void dots(BITMAP* b, int count, int size, colour c, int seed);

// ---------------------------------------------------------------------------
// The catalogue. Cells are numbered row by row: index = row x columns + column.
// ---------------------------------------------------------------------------
// Tiles (arttiles.cpp): graphics/tilemap.pcx, 20 x 15 cells of 40 x 40.
enum tilekind {
  TILE_GROUND,  // walkable ground (row 0)
  TILE_BLOCKS,  // ground meant to be written negative: it blocks (row 0)
  TILE_WALL,    // wall or fixture on its own ground, meant to be written negative (row 1)
  TILE_PASSAGE, // fixture that is walked through (row 1)
  TILE_ROOF,    // top tile covering its whole cell (rows 2 and 3)
  TILE_OVER,    // top tile the objects show around (rows 2 and 3)
  TILE_SIDE,    // the side face under raised ground, the game's fixed tile 127
};
inline bool istoptile(tilekind k) { return k == TILE_ROOF || k == TILE_OVER; }
struct tileart {
  int cell;
  const char* name;    // the name the catalogue page gives the number
  tilekind kind;
  const char* picture; // what it shows
  const char* use;     // what the maps use it for; "" nothing in particular
  void (*paint)(BITMAP* cell, int param);
  int param;           // what paint draws this tile with (a phase, a side, open or shut)
};
extern const tileart tilecatalogue[];
extern const int tilecataloguesize;

// Lights (arttiles.cpp): graphics/lights.pcx, 20 x 15 cells of 40 x 40; cell 1 alone is drawn.
const int lightshade = 1; // the ground shade under every object

// People (artpeople.cpp): graphics/people.pcx, 12 x 18 cells of 40 x 80. A sprite base k
// uses cells k..k+11: three frames (stand, walk, walk) for each of down, up, left, right.
enum dress { plain, robe, gown, armour, strawhat, apron, scarf };
struct person {
  colour skin, hair, shirt, legs, shoes;
  dress kind;
  bool small;
};
struct peopleart {
  int base;
  const char* name;
  const char* figure;
  // Draws one frame; things that look the same in every frame ignore dir and frame.
  void (*paint)(BITMAP* f, const person& look, int dir, int frame);
  person look; // what drawperson draws; unused by the others
};
extern const peopleart peoplecatalogue[];
extern const int peoplecataloguesize;

// Cut-in pictures (artpictures.cpp): graphics/cut0.pcx .. cut4.pcx, 200 x 150 each.
struct pictureart {
  const char* content;
  void (*paint)(BITMAP* b);
};
extern const pictureart picturecatalogue[];
extern const int picturecataloguesize;

// The sheets, each drawn whole by its drawer (NULL when no bitmap can be made).
struct sheetart {
  const char* file; // under graphics/
  int cellw, cellh, cols, rows;
  BITMAP* (*draw)();
};
extern const sheetart sheetcatalogue[];
extern const int sheetcataloguesize;
BITMAP* drawtilesheet();   // arttiles.cpp
BITMAP* drawlightsheet();  // arttiles.cpp
BITMAP* drawpeoplesheet(); // artpeople.cpp
BITMAP* drawsmallsheet();  // artpictures.cpp
BITMAP* drawrainsheet();   // artpictures.cpp
BITMAP* drawcursorsheet(); // artpictures.cpp

// ---------------------------------------------------------------------------
// Writing (art.cpp) and the catalogue page (catalogue.cpp)
// ---------------------------------------------------------------------------
bool writesheets(const std::string& dir); // every sheet into dir/graphics
bool writecutins(const std::string& dir); // every cut-in picture into dir/graphics
// The text of tools/catalogue.md, made from the catalogue ("makedata --catalogue").
std::string cataloguetext();
