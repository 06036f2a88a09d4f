// media.h -- graphics and media: the sprite sheets and back buffer, drawing primitives,
// cut-in image records and sound samples
#pragma once

#include <allegro.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/alfont.h"

class imageclass;
class textboxclass;

// ---------------------------------------------------------------------------
// Graphics resources (graphics.cpp) and drawing primitives (draw.cpp)
// ---------------------------------------------------------------------------
extern ALFONT_FONT* gamefont; // regular text at size 20; the font of every text-width measurement
extern ALFONT_FONT* boldfont; // bold text at size 20
extern PALETTE dummypal;      // palette out-buffer of every load; nothing reads it

// One run of opaque pixels in a row of a compiled cell: row y, columns x .. x + n - 1.
struct maskrun {
  short y, x, n;
};

// A cell compiled for masked drawing: its runs of opaque pixels row by row, and their pixels
// one run after another. Drawn, it sets what draw_sprite of the cell sets.
struct compiledcell {
  int w, h;
  std::vector<maskrun> runs;
  std::vector<uint16_t> pixels;
};

class graphicsclass {
public:
  DATAFILE* fontdat;        // "graphics/font.dat"; none of its objects is used
  BITMAP* tile[300];        // 40 x 40 cells of the tile sheet
  BITMAP* light[300];       // 40 x 40 cells of the light sheet; cell 1 is the ground shade
  BITMAP* people[216];      // 40 x 80 person frames
  BITMAP* rainsprite[8];    // 40 x 40 frames of the rain overlay
  BITMAP* cursor[4];        // 15 x 15 cells of the cursor sheet
  BITMAP* cut[20];          // cut-in pictures: slots 0..4 from cut0..cut4.pcx, 5..19 none
  BITMAP* small[100];       // 64 x 64 cells of the small-sprite sheet
  BITMAP* buffer;           // the 800 x 600 back buffer

  // The cells drawn masked, compiled once at load into run-length form (cells.cpp); NULL
  // where a cell has none, which is then drawn from its bitmap.
  compiledcell* tilecompiled[300];   // tile cells, drawn masked as top tiles
  compiledcell* peoplecompiled[216]; // person frames
  compiledcell* raincompiled[8];     // rain frames
  compiledcell* cutcompiled[20];     // cut-in pictures
  maskrun shaderun[800];      // the opaque runs of light cell 1, the ground shade, row by row
  int numshaderuns;           // runs in shaderun; -1 when the shade is drawn from its bitmap

  // Loads and cuts everything from the working directory, each picture and the datafile
  // checked before the library reads it. A missing, damaged or undecodable file, or a sheet
  // smaller than its grid, is reported on stderr and sets exitstatus to 1.
  graphicsclass();
  ~graphicsclass();         // releases every bitmap, the datafile and both fonts
  // Compiles the masked cells and the shade from the cell bitmaps; called by the constructor,
  // and again by whoever changes a cell's pixels afterwards. freecompiled drops them all.
  void compilecells();
  void freecompiled();

  void lockscreen();
  void unlockscreen();
  void cls();
  void render();
  void drawtile(int x, int y, int t);      // tile cell t, opaque; t outside 0..299 draws nothing
  bool tileisopaque(int t);                // drawtile of t sets every pixel of its 40 x 40 square
  void drawtranstile(int x, int y, int t); // tile cell t, masked
  void drawnpc(int x, int y, int t);       // people cell t, masked; t outside 0..215 draws nothing
  void drawlight(int x, int y, int t);     // light cell t with the current blender; t <= 0 nothing
  void box(int x, int y, int w, int h);    // bevelled grey panel covering w + 1 by h + 1 pixels
  // Text in fontcolor(code) over a black shadow one pixel down-right, or bold inside a
  // black outline one pixel wide; y is the top of the line. Empty text draws nothing.
  void print(int x, int y, std::string text, int code, bool bold);
  void fade(int level);                    // 0 unchanged .. 255 black
  void rain();                             // rain frame over the whole buffer, then the blue tint
  void dimage(int i, imageclass& images);  // cut-in picture i at image record i (images.cpp)
  void drawcut(int i, int x, int y);       // cut-in picture i, masked, at (x, y)
  void dtextbox(int i, textboxclass& boxes); // text box i (textbox/draw.cpp)
};

// Truncation toward zero to whole pixels (-12.6 gives -12) of geometry kept in reals: the
// camera, elevations, text boxes. Held within -limit..limit (not a number gives 0), so that
// whatever value a script can make, the caller's sums with the result stay in range.
long long topixels(double v, long long limit);

// print keeps each line it draws as a picture and draws it from there (true, the default);
// false draws every copy of every line glyph by glyph. Both give the same pixels.
// forgetprintedlines drops the kept lines (the graphics object does when it goes, with its fonts).
extern bool printcache;
void forgetprintedlines();

int fontcolor(int code); // 0 white, 1 yellow, 2 red, 3 light blue, 4 green, other white
enum { COLOR_WHITE, COLOR_YELLOW, COLOR_RED, COLOR_LIGHTBLUE, COLOR_GREEN };
// Width in pixels of a line as print draws it: plain in gamefont (its shadow not counted), or
// bold in boldfont with the outline's pixel on either side. 0 before the fonts are loaded.
int textlength(const std::string& text, bool bold);

// ---------------------------------------------------------------------------
// Cut-in image records (images.cpp)
// ---------------------------------------------------------------------------
class imclass {
public:
  int x; // screen x of the picture's top-left corner
  int y; // screen y of the picture's top-left corner
  imclass();
};

class imageclass {
public:
  imclass image[10]; // record i shows cut-in picture i; only 0..4 have one
  int numimages;     // records in use, and the next one to fill
  imageclass();
  void create(int x, int y, int param); // fills the next record; past the tenth nothing
};

// ---------------------------------------------------------------------------
// Sound samples (sound.cpp)
// ---------------------------------------------------------------------------
class soundclass {
public:
  SAMPLE* sample[2]; // 0 "sound/rain.wav", the rain loop; 1 "sound/open.wav", a one-shot effect
  bool looping[2];   // the slot's loop was started by play and has not been stopped since
  // Loads both samples, each checked first; a missing, damaged or undecodable file is
  // reported and sets exitstatus to 1.
  soundclass();
  ~soundclass();
  void play(int slot, bool loop); // full volume, centred, own rate; nothing without sound or for another slot
  void stop(int slot);
};

// ---------------------------------------------------------------------------
// Checks of the binary data files before the game library reads them (filecheck.cpp,
// pcxcheck.cpp, wavcheck.cpp, datafilecheck.cpp)
// ---------------------------------------------------------------------------
// The library's loaders trust every size a file gives, so each file the game hands them is
// read whole and checked first. A check takes the file's bytes and gives "" when the file
// holds what the loader will read, else the problem in a few words ("is cut short").
typedef std::string (*filecheck)(const unsigned char* data, size_t size);

// Reads path whole and runs check on it: "" when it passed, else the problem ("cannot be
// opened" for a missing file).
std::string checkfile(const std::string& path, filecheck check);

const int maxpicturesize = 4096; // widest and highest picture a file may hold, in pixels

std::string checkpcx(const unsigned char* data, size_t size);      // a 256-colour or true-colour PCX
std::string checkwav(const unsigned char* data, size_t size);      // an 8- or 16-bit PCM WAV, mono or stereo
std::string checkdatafile(const unsigned char* data, size_t size); // a datafile, packed or not
