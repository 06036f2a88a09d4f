// test_media.cpp -- the graphics object (loading, cutting, failures), the drawing primitives,
// the cut-in image records and the sound samples
#include <gtest/gtest.h>

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <climits>
#include <limits>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "media/media.h"
#include "shell/shell.h"
#include "tests/support.h"

namespace {

// Checks the media classes by comparing pixels with values worked out independently. Sheets whose
// pixels encode their own coordinates are written to a scratch folder and loaded by graphicsclass,
// so a cell cut from the wrong place shows up as wrong colours. Drawing calls then work on the 800
// x 600 back buffer, which the tests compare with a formula, a snapshot or the library's own
// drawing. Fonts, exitstatus, rainframe, soundon and the blender are globals, so tests that change
// them put them back or reset them. Allegro has to be started before bitmaps are made, which the
// fixture does once for its tests.
const int MASK = 0xF81F;

// Pixel (x, y) of fixture sheet s: its coordinates hashed, with a sprinkle of mask pixels.
int coordpixel(int s, int x, int y) {
  if ((x * 3 + y) % 7 == 0) return MASK;
  // The factors make neighbouring pixels and different sheets differ: pixel (1, 0) is 131 on sheet
  // 0 and 7919 + 131 = 8050 on sheet 1.
  int v = (s * 7919 + x * 131 + y * 1031) & 0xFFFF;
  // A hash that happens to equal MASK becomes 1, so mask pixels occur just where the rule above
  // puts them.
  return v == MASK ? 1 : v;
}

// Cut-in picture k: (30 + 10k) x (20 + 5k), one flat colour, mask where (x + y) % 4 == 0.
int cutw(int k) { return 30 + 10 * k; }
int cuth(int k) { return 20 + 5 * k; }
int cutpixel(int k, int x, int y) { return (x + y) % 4 == 0 ? MASK : cellpixel(6, k); }

// Reads the row memory directly, without clipping or conversion, so the bitmap must be a 16-bit
// memory bitmap.
int px(BITMAP* b, int x, int y) { return reinterpret_cast<uint16_t*>(b->line[y])[x]; }
void setpx(BITMAP* b, int x, int y, int v) { reinterpret_cast<uint16_t*>(b->line[y])[x] = uint16_t(v); }
// Takes channels already in 5, 6 and 5 bits, unlike makecol, which takes 0 to 255. rgb(31, 63, 31)
// is 0xFFFF; larger arguments would spill into the next channel.
int rgb(int r, int g, int b) { return (r << 11) | (g << 5) | b; }

// The tests later compare loaded cells with pixel() for equality, so the way through the file must
// preserve all 16 bits of a pixel.
bool savepicture(const std::string& path, int w, int h, int (*pixel)(int, int, int), int id) {
  BITMAP* b = create_bitmap_ex(16, w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) setpx(b, x, y, pixel(id, x, y));
  PALETTE pal;
  get_palette(pal);
  // save_pcx returns 0 on success; the result is kept so that the bitmap is freed in either case.
  bool ok = save_pcx(path.c_str(), b, pal) == 0;
  destroy_bitmap(b);
  return ok;
}

// id is the sheet number given to coordpixel, which makes the contents of the sheets differ even
// at equal coordinates.
struct sheetfile { const char* name; int id, w, h; };
// The sizes are whole grids: 20 x 15 tiles and lights of 40 x 40, 12 x 18 people of 40 x 80, 10 x
// 10 small cells of 64 x 64, 8 rain frames of 40 x 40 and 4 cursors of 15 x 15.
const sheetfile sheets[] = {{"tilemap", 0, 800, 600}, {"lights", 1, 800, 600}, {"people", 2, 480, 1440},
                            {"small", 3, 640, 640},   {"rain", 4, 320, 40},    {"cursors", 5, 60, 15}};

// A media tree with coordinate sheets and cut-in pictures of their own sizes.
std::string coordtree(int extraw = 0, int extrah = 0) {
  std::string dir = scratchdir();
  EXPECT_TRUE(makemediatree(dir));
  // The coordinate sheets are saved under the names the loader opens, beside the other files from
  // makemediatree. The extra size goes to the tile sheet alone, the one with id 0.
  for (const sheetfile& s : sheets)
    EXPECT_TRUE(savepicture(dir + "/graphics/" + s.name + ".pcx", s.w + (s.id == 0 ? extraw : 0),
                            s.h + (s.id == 0 ? extrah : 0), coordpixel, s.id));
  for (int k = 0; k < 5; k++)
    EXPECT_TRUE(savepicture(dir + "/graphics/cut" + std::to_string(k) + ".pcx", cutw(k), cuth(k), cutpixel, k));
  return dir;
}

// Runs the constructors in dir, the test's working folder meanwhile.
struct indir {
  // The loaders open relative paths such as graphics/people.pcx, and the working folder belongs to
  // the whole process, so the previous one is remembered and restored.
  std::string old;
  explicit indir(const std::string& dir) : old(std::filesystem::current_path().string()) {
    std::filesystem::current_path(dir);
  }
  ~indir() { std::filesystem::current_path(old); }
};

class Media : public ::testing::Test {
protected:
  static std::string tree;
  static void SetUpTestSuite() {
    // coordtree creates bitmaps, so Allegro has to be started first. The tree is built once and
    // shared; tests that damage files make a tree of their own.
    startheadless();
    alfont_init();
    tree = coordtree();
  }
  std::unique_ptr<graphicsclass> g;
  // A failed load leaves exitstatus at 1, which would otherwise carry over into the next test.
  void SetUp() override { exitstatus = 0; }
  void TearDown() override { exitstatus = 0; }
  // The default argument is evaluated at the call, after SetUpTestSuite has filled tree. The
  // folder change ends with this call, so drawing later does not depend on it.
  void load(const std::string& dir = tree) {
    indir here(dir);
    g = std::make_unique<graphicsclass>();
  }
  // The back buffer filled with a pattern no primitive draws by itself.
  void pattern() {
    // The mask 0x7BEF clears the top bit of each channel, so the pattern stays in the darker half
    // and never equals MASK.
    for (int y = 0; y < 600; y++)
      for (int x = 0; x < 800; x++) setpx(g->buffer, x, y, (x * 7 + y * 13) & 0x7BEF);
  }
  int changed(BITMAP* before) {
    int n = 0;
    for (int y = 0; y < 600; y++)
      for (int x = 0; x < 800; x++) n += px(g->buffer, x, y) != px(before, x, y);
    return n;
  }
  // The caller owns the copy and has to destroy it.
  BITMAP* snapshot() {
    BITMAP* b = create_bitmap_ex(16, 800, 600);
    blit(g->buffer, b, 0, 0, 0, 0, 800, 600);
    return b;
  }
};
std::string Media::tree;

// Every pixel of a cell against the sheet's rectangle at (sx, sy).
void expectcell(BITMAP* cell, int sheet, int sx, int sy, int w, int h, const std::string& what) {
  // A failed ASSERT leaves just this helper, before px could read through a null cell or past a
  // smaller one; the caller goes on with its next cell.
  ASSERT_NE(cell, nullptr) << what;
  ASSERT_EQ(cell->w, w) << what;
  ASSERT_EQ(cell->h, h) << what;
  // Wrong pixels are counted and reported once, as a check per pixel could print thousands of
  // failures for one bad cell.
  int bad = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) bad += px(cell, x, y) != coordpixel(sheet, sx + x, sy + y);
  EXPECT_EQ(bad, 0) << what << " is not the sheet's rectangle at " << sx << "," << sy;
}

void expectcells(graphicsclass& g) {
  struct Case { BITMAP* cell; int sheet, sx, sy, w, h; const char* what; };
  // A cell's index is row * columns + column. With 12 people in a row, 215 = 17 * 12 + 11 lies at
  // x = 11 * 40 = 440 and y = 17 * 80 = 1360.
  const Case cases[] = {
      {g.tile[0], 0, 0, 0, 40, 40, "tile 0"},          {g.tile[20], 0, 0, 40, 40, 40, "tile 20"},
      {g.tile[299], 0, 760, 560, 40, 40, "tile 299"},  {g.light[1], 1, 40, 0, 40, 40, "light 1"},
      {g.people[13], 2, 40, 80, 40, 80, "people 13"},  {g.people[24], 2, 0, 160, 40, 80, "people 24"},
      {g.people[215], 2, 440, 1360, 40, 80, "people 215"}, {g.small[99], 3, 576, 576, 64, 64, "small 99"},
      {g.rainsprite[7], 4, 280, 0, 40, 40, "rain 7"},  {g.cursor[3], 5, 45, 0, 15, 15, "cursor 3"},
  };
  for (const Case& c : cases) expectcell(c.cell, c.sheet, c.sx, c.sy, c.w, c.h, c.what);
  for (int t = 0; t < 300; t++) expectcell(g.tile[t], 0, t % 20 * 40, t / 20 * 40, 40, 40, "tile " + std::to_string(t));
}

TEST_F(Media, SheetsAreCutCellByCellInIndexOrder) {
  testing::internal::CaptureStderr();
  load();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(exitstatus, 0);
  expectcells(*g);
  for (BITMAP* b : g->light) EXPECT_NE(b, nullptr);
  for (BITMAP* b : g->people) EXPECT_NE(b, nullptr);
  for (BITMAP* b : g->small) EXPECT_NE(b, nullptr);
  for (BITMAP* b : g->rainsprite) EXPECT_NE(b, nullptr);
  for (BITMAP* b : g->cursor) EXPECT_NE(b, nullptr);
  for (int k = 0; k < 20; k++) {
    // The tree has five cut-in pictures. The remaining slots must stay null, and the empty stderr
    // above shows that this is not reported as an error.
    if (k >= 5) {
      EXPECT_EQ(g->cut[k], nullptr) << k;
      continue;
    }
    ASSERT_NE(g->cut[k], nullptr);
    ASSERT_EQ(g->cut[k]->w, cutw(k));
    ASSERT_EQ(g->cut[k]->h, cuth(k));
    int bad = 0;
    for (int y = 0; y < cuth(k); y++)
      for (int x = 0; x < cutw(k); x++) bad += px(g->cut[k], x, y) != cutpixel(k, x, y);
    EXPECT_EQ(bad, 0) << "cut " << k;
  }
  ASSERT_NE(g->buffer, nullptr);
  EXPECT_EQ(g->buffer->w, 800);
  EXPECT_EQ(g->buffer->h, 600);
  EXPECT_EQ(bitmap_color_depth(g->buffer), 16);
  EXPECT_NE(g->fontdat, nullptr);
  ASSERT_NE(gamefont, nullptr);
  ASSERT_NE(boldfont, nullptr);
  EXPECT_EQ(alfont_text_height(gamefont), 19); // no DejaVu size has a line of 20: 16 px, 19
  EXPECT_EQ(alfont_text_height(boldfont), 19);
  EXPECT_EQ(alfont_text_length(gamefont, "Hello, world"), 90);
  // Destroying the object must also clear the two global font pointers, or they would point to
  // freed fonts.
  g.reset();
  EXPECT_EQ(gamefont, nullptr);
  EXPECT_EQ(boldfont, nullptr);
}

TEST_F(Media, AnOversizedTileSheetGivesTheSameCells) {
  // The sheet becomes 853 x 627, wide enough for 21 columns. The grid must still use 20: counting
  // columns from the width would put tile 20 at (800, 0) instead of (0, 40).
  load(coordtree(53, 27));
  EXPECT_EQ(exitstatus, 0);
  expectcells(*g);
}

TEST_F(Media, AFailedFileIsNamedAndStopsTheLoading) {
  enum How { REMOVE, GARBAGE, SMALLER };
  struct Case { const char* file; How how; const char* message; };
  const Case cases[] = {
      {"graphics/people.pcx", REMOVE, "graphics/people.pcx: cannot be opened\n"},
      {"graphics/tilemap.pcx", GARBAGE, "graphics/tilemap.pcx: is not a PCX picture\n"},
      {"graphics/rain.pcx", SMALLER, "graphics/rain.pcx: 300 x 40 is smaller than its grid of 320 x 40\n"},
      {"graphics/small.pcx", SMALLER, "graphics/small.pcx: 640 x 620 is smaller than its grid of 640 x 640\n"},
      {"graphics/cut2.pcx", REMOVE, "graphics/cut2.pcx: cannot be opened\n"},
      {"graphics/font.dat", REMOVE, "graphics/font.dat: cannot be opened\n"},
      {"graphics/verdana.ttf", REMOVE, "graphics/verdana.ttf: missing or not a TrueType font\n"},
      {"graphics/verdanab.ttf", GARBAGE, "graphics/verdanab.ttf: missing or not a TrueType font\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new tree for each case keeps the damage of one case out of the next, so exactly one
    // message is expected.
    std::string dir = scratchdir();
    ASSERT_TRUE(makemediatree(dir));
    std::string path = dir + "/" + c.file;
    if (c.how == REMOVE) std::filesystem::remove(path);
    if (c.how == GARBAGE) writefile(path, "not a picture, not a font");
    if (c.how == SMALLER) {
      // Both pictures are 20 pixels short in one direction, rain in width and small in height, so
      // the two dimensions are checked separately.
      bool rain = std::string(c.file) == "graphics/rain.pcx";
      ASSERT_TRUE(savepicture(path, rain ? 300 : 640, rain ? 40 : 620, coordpixel, 0));
    }
    exitstatus = 0;
    testing::internal::CaptureStderr();
    load(dir);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(exitstatus, 1);
    // Nothing after the failed file is loaded; what came before is.
    std::string f = c.file;
    // The checks below pin the loading order: tilemap before people, small, rain, cursors, the
    // cut-ins, the back buffer, font.dat, verdana and last verdanab. pastsheets marks a failure
    // that comes after the sheets, so their cells must exist.
    bool pastsheets = f.find("cut") != std::string::npos || f.find(".dat") != std::string::npos ||
                      f.find(".ttf") != std::string::npos;
    EXPECT_EQ(g->tile[299] != nullptr, f != "graphics/tilemap.pcx");
    EXPECT_EQ(g->people[215] != nullptr, f == "graphics/rain.pcx" || f == "graphics/small.pcx" || pastsheets);
    EXPECT_EQ(g->small[0] != nullptr, f == "graphics/rain.pcx" || pastsheets);
    EXPECT_EQ(g->cursor[3] != nullptr, pastsheets);
    EXPECT_EQ(g->cut[1] != nullptr, pastsheets);
    EXPECT_EQ(g->cut[2] != nullptr, pastsheets && f != "graphics/cut2.pcx");
    EXPECT_EQ(g->buffer != nullptr, pastsheets && f != "graphics/cut2.pcx");
    EXPECT_EQ(g->fontdat != nullptr, f.find(".ttf") != std::string::npos);
    EXPECT_EQ(gamefont != nullptr, f == "graphics/verdanab.ttf");
    // The bold font is loaded last, so it is missing whichever file failed.
    EXPECT_EQ(boldfont, nullptr);
    // A width of 300 would hold seven whole frames, yet none may be cut: the size is checked
    // before the first cell.
    if (f == "graphics/rain.pcx") {
      EXPECT_EQ(g->rainsprite[0], nullptr);
    }
    // The object goes before the next load. Assigning over it would build the new one first, and
    // the old destructor would then clear the global fonts.
    g.reset();
    EXPECT_EQ(gamefont, nullptr);
  }
}

TEST_F(Media, BoxIsDrawnPixelByPixel) {
  load();
  clear_to_color(g->buffer, rgb(0, 63, 0));
  // A size of 6 covers 10 to 16 inclusive, so the box is 7 x 7 pixels. The loops take two more on
  // either side to catch drawing outside it.
  g->box(10, 10, 6, 6);
  const int outline = makecol(32, 32, 32), light = makecol(128, 128, 128), dark = makecol(64, 64, 64),
            fill = makecol(96, 96, 96);
  // Inset i = 1, 2: left column light over the bottom row, right column dark over the top row.
  for (int y = 8; y <= 18; y++)
    for (int x = 8; x <= 18; x++) {
      int want = rgb(0, 63, 0);
      if (x >= 10 && x <= 16 && y >= 10 && y <= 16) {
        // d is the distance to the nearest edge: 0 is the outline, 1 and 2 are the bevel, and here
        // only the centre (13, 13) reaches 3 and gets the fill.
        int d = std::min(std::min(x - 10, 16 - x), std::min(y - 10, 16 - y));
        if (d == 0) want = outline;
        else if (d >= 3) want = fill;
        else if (x == 10 + d) want = light;
        else if (x == 16 - d) want = dark;
        else want = y == 10 + d ? light : dark;
      }
      EXPECT_EQ(px(g->buffer, x, y), want) << x << "," << y;
    }
  // These four corners are where bevel lines cross. (11, 15) lies on both the left column and the
  // bottom row at inset 1, and the left column wins.
  EXPECT_EQ(px(g->buffer, 11, 15), light);
  EXPECT_EQ(px(g->buffer, 15, 11), dark);
  EXPECT_EQ(px(g->buffer, 12, 14), light);
  EXPECT_EQ(px(g->buffer, 14, 12), dark);
}

// The shape of a text alone: where alfont_textout puts its pixels at (0, 0) of a 200 x 60 bitmap.
struct inkmask {
  BITMAP* b;
  inkmask(ALFONT_FONT* f, const char* s) : b(create_bitmap_ex(16, 200, 60)) {
    clear_to_color(b, 0);
    // Colour 1 on a cleared bitmap serves as a yes or no mark; the text has to fit in 200 x 60 to
    // be recorded whole.
    alfont_textout(b, f, s, 0, 0, 1);
  }
  ~inkmask() { destroy_bitmap(b); }
  // Coordinates outside the bitmap count as no ink, so neighbours of edge pixels can be asked for
  // without a special case.
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < 200 && y < 60 && px(b, x, y); }
};

TEST_F(Media, PrintDrawsTheOutlinedAndTheShadowedText) {
  load();
  const int bg = rgb(10, 20, 10), black = 0, blue = fontcolor(3);
  for (bool bold : {true, false}) {
    SCOPED_TRACE(bold ? "bold" : "plain");
    clear_to_color(g->buffer, bg);
    g->print(100, 200, "Hi, Pim!", 3, bold);
    inkmask m(bold ? boldfont : gamefont, "Hi, Pim!");
    int bad = 0, inked = 0;
    for (int y = 190; y < 270; y++)
      for (int x = 90; x < 300; x++) {
        int mx = x - 100, my = y - 200;
        int want = bg;
        // Ink is tested first because the coloured text lies over the black. Bold has black on the
        // four direct neighbours of the ink; plain has one black copy shifted right and down by
        // one, so its ink is looked up at (mx - 1, my - 1).
        if (m.at(mx, my)) want = blue, inked++;
        else if (bold && (m.at(mx, my - 1) || m.at(mx, my + 1) || m.at(mx - 1, my) || m.at(mx + 1, my))) want = black;
        else if (!bold && m.at(mx - 1, my - 1)) want = black;
        bad += px(g->buffer, x, y) != want;
      }
    // Without a minimum of ink, a print that drew nothing would match an empty mask and pass.
    EXPECT_GT(inked, 50);
    EXPECT_EQ(bad, 0);
  }
  clear_to_color(g->buffer, bg);
  BITMAP* before = snapshot();
  g->print(100, 200, "", 3, true);
  g->print(100, 200, "", 0, false);
  EXPECT_EQ(changed(before), 0);
  destroy_bitmap(before);
}

TEST_F(Media, FontColorsByCode) {
  struct Case { int code, r, g, b; };
  // Codes other than 1 to 4 fall back to the white of code 0, negative and large ones included.
  const Case cases[] = {{0, 255, 255, 255}, {1, 248, 252, 0}, {2, 248, 80, 84}, {3, 124, 248, 255},
                        {4, 120, 252, 120}, {5, 255, 255, 255}, {-1, 255, 255, 255}, {1000, 255, 255, 255}};
  for (const Case& c : cases) EXPECT_EQ(fontcolor(c.code), makecol(c.r, c.g, c.b)) << c.code;
}

// The one truncation of real geometry to pixels: toward zero, held at the caller's limit.
TEST(Pixels, TruncationTowardZeroHeldAtTheLimit) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Converting NaN, an infinity or 1e300 straight to an integer is undefined in C++, so the limit
  // has to apply before the conversion. NaN has no side to be held at and gives 0.
  struct { double v; long long want; } cases[] = {
    {-12.6, -12}, {12.9, 12}, {-0.5, 0}, {0.0, 0}, {999.0, 999}, {1000.0, 1000}, {1000.5, 1000},
    {-1000.5, -1000}, {1e300, 1000}, {-1e300, -1000}, {inf, 1000}, {-inf, -1000}, {nan, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(topixels(c.v, 1000), c.want) << c.v;
  EXPECT_EQ(topixels(-3e9, 1000000000000LL), -3000000000LL); // wide results stay wide
}

TEST_F(Media, FadeLevels) {
  load();
  const int white = rgb(31, 63, 31);
  struct Case { int level, want; };
  // Levels are held to 0 to 255. The expected values give black a weight of (level + 1) / 8 out of
  // 32, rounded down: level 6 gives 0 and changes nothing, 7 gives 1 and turns 31 into 31 * 31 /
  // 32 = 30, and 254 gives 31, which leaves just 63 / 32 = 1 in green.
  const Case cases[] = {{0, white}, {-3, white}, {6, white}, {7, rgb(30, 61, 30)}, {20, rgb(29, 59, 29)},
                        {254, rgb(0, 1, 0)}, {255, 0}, {400, 0}, {INT_MIN, white}, {INT_MAX, 0}};
  for (const Case& c : cases) {
    clear_to_color(g->buffer, white);
    g->fade(c.level);
    EXPECT_EQ(px(g->buffer, 0, 0), c.want) << c.level;
    EXPECT_EQ(px(g->buffer, 799, 599), c.want) << c.level;
    EXPECT_EQ(px(g->buffer, 413, 287), c.want) << c.level;
  }
  pattern();
  BITMAP* before = snapshot();
  g->fade(0);
  EXPECT_EQ(changed(before), 0);
  g->fade(255);
  int black = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) black += px(g->buffer, x, y) == 0;
  EXPECT_EQ(black, 800 * 600);
  destroy_bitmap(before);
}

TEST_F(Media, RainCoversTheBufferWithOneFrameThenTints) {
  load();
  auto tint = [](int p) { // the tint (0, 0, 8) at weight 25 of 32
    // Channels are rounded down after scaling. The tint's share is 8 * 7 / 32 = 1, so blue gains 1
    // even where the picture is black.
    return rgb(((p >> 11) & 31) * 25 / 32, ((p >> 5) & 63) * 25 / 32, (p & 31) * 25 / 32 + 8 * 7 / 32);
  };
  // A frame other than 0 shows that the offset into the sheet is used. It is a global and goes
  // back to 0 at the end.
  rainframe = 5;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) setpx(g->buffer, x, y, x < 400 ? rgb(31, 63, 31) : 0);
  g->rain();
  int bad = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) {
      // The 40 x 40 frame repeats across the buffer. Pixel (440, 2) reads sheet pixel (200, 2), a
      // mask pixel because 200 * 3 + 2 = 602 is divisible by 7.
      int sprite = coordpixel(4, 5 * 40 + x % 40, y % 40);
      int under = sprite == MASK ? (x < 400 ? rgb(31, 63, 31) : 0) : sprite;
      bad += px(g->buffer, x, y) != tint(under);
    }
  EXPECT_EQ(bad, 0);
  // (0, 2) and (440, 2) are mask pixels of frame 5: the picture under them shows, tinted.
  EXPECT_EQ(px(g->buffer, 0, 2), rgb(24, 49, 25));
  EXPECT_EQ(px(g->buffer, 440, 2), rgb(0, 0, 1));
  rainframe = 0;
}

TEST_F(Media, OpaqueMaskedAndTranslucentCells) {
  load();
  pattern();
  BITMAP* before = snapshot();
  // Tile 21 is row 1, column 1 of its sheet, at (40, 40). drawtile copies mask pixels as they are,
  // while drawtranstile and drawnpc leave the background there.
  g->drawtile(100, 100, 21);
  g->drawtranstile(200, 100, 21);
  g->drawnpc(300, 100, 13);
  int bad = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 40; x++) {
      int cell = coordpixel(0, 40 + x, 40 + y);
      bad += px(g->buffer, 100 + x, 100 + y) != cell;
      bad += px(g->buffer, 200 + x, 100 + y) != (cell == MASK ? px(before, 200 + x, 100 + y) : cell);
    }
  for (int y = 0; y < 80; y++)
    for (int x = 0; x < 40; x++) {
      int cell = coordpixel(2, 40 + x, 80 + y);
      bad += px(g->buffer, 300 + x, 100 + y) != (cell == MASK ? px(before, 300 + x, 100 + y) : cell);
    }
  EXPECT_EQ(bad, 0);
  int outside = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) {
      // One band from x = 100 to 339 takes in the three cells and the gaps between them; the lower
      // 40 rows belong to the npc alone.
      bool incell = y >= 100 && x >= 100 && x < 340 && (y < 140 || (x >= 300 && y < 180));
      if (!incell) outside += px(g->buffer, x, y) != px(before, x, y);
    }
  EXPECT_EQ(outside, 0);
  destroy_bitmap(before);
}

TEST_F(Media, LightDrawsWithTheCurrentBlender) {
  load();
  for (int pass = 0; pass < 2; pass++) {
    // Two different blenders show that drawlight uses the one its caller set and does not choose
    // its own.
    if (pass == 0) set_burn_blender(0, 0, 0, 128);
    else set_trans_blender(0, 0, 0, 64);
    pattern();
    BITMAP* want = snapshot();
    // The expected picture is drawn by the library from the same background with the same blender,
    // so no blending formula is repeated here.
    draw_trans_sprite(want, g->light[1], 333, 222);
    g->drawlight(333, 222, 1);
    int bad = 0;
    for (int y = 0; y < 600; y++)
      for (int x = 0; x < 800; x++) bad += px(g->buffer, x, y) != px(want, x, y);
    EXPECT_EQ(bad, 0) << "pass " << pass;
    destroy_bitmap(want);
  }
}

// Before any blender is chosen the library has none: the shade is left out, not a crash.
TEST_F(Media, LightWithoutABlenderDrawsNothing) {
  load();
  BLENDER_FUNC chosen = _blender_func16;
  // Earlier drawing in this process may have set a blender, so the starting state is made by hand.
  // The old pointer is put back below for later tests.
  _blender_func16 = nullptr;
  pattern();
  BITMAP* before = snapshot();
  g->drawlight(333, 222, 1);
  EXPECT_EQ(changed(before), 0);
  _blender_func16 = chosen;
  destroy_bitmap(before);
}

TEST_F(Media, CellsOutOfRangeDrawNothing) {
  load();
  // With a blender set, the lights below draw nothing because of their index and not for want of a
  // blender.
  set_burn_blender(0, 0, 0, 128);
  pattern();
  BITMAP* before = snapshot();
  // Index 0 means no light, although light[0] does hold a bitmap.
  g->drawlight(10, 10, 0);
  g->drawlight(10, 10, -1);
  g->drawlight(10, 10, 300);
  g->drawtile(10, 10, -1);
  g->drawtile(10, 10, 300);
  g->drawtranstile(10, 10, -1);
  g->drawtranstile(10, 10, 300);
  g->drawnpc(10, 10, -1);
  g->drawnpc(10, 10, 216);
  // Frames run from 0 to 7, so 8 is the first one out of range.
  rainframe = 8;
  g->rain(); // no sprite, only the tint
  rainframe = 0;
  // before was taken ahead of the out-of-range calls, so an exact tint of it on the whole buffer
  // also proves that none of them drew.
  int tinted = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) {
      int p = px(before, x, y);
      tinted += px(g->buffer, x, y) == rgb(((p >> 11) & 31) * 25 / 32, ((p >> 5) & 63) * 25 / 32, (p & 31) * 25 / 32 + 1);
    }
  EXPECT_EQ(tinted, 800 * 600);
  // A cell never loaded draws nothing either.
  BITMAP* kept = g->tile[5];
  g->tile[5] = nullptr;
  pattern();
  blit(g->buffer, before, 0, 0, 0, 0, 800, 600);
  g->drawtile(0, 0, 5);
  g->drawtranstile(0, 0, 5);
  EXPECT_EQ(changed(before), 0);
  g->tile[5] = kept;
  destroy_bitmap(before);
}

TEST_F(Media, ClsRenderAndLocking) {
  load();
  pattern();
  g->lockscreen();
  g->cls();
  g->render(); // no screen here: nothing to copy to
  g->unlockscreen();
  int black = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) black += px(g->buffer, x, y) == 0;
  EXPECT_EQ(black, 800 * 600);
}

TEST_F(Media, ImageRecordsFillInOrderUpToTen) {
  auto images = std::make_unique<imageclass>();
  EXPECT_EQ(images->numimages, 0);
  for (const imclass& r : images->image) EXPECT_EQ(r.x + r.y, 0);
  images->create(100, 50, 0);
  images->create(0, 0, 7);
  EXPECT_EQ(images->numimages, 2);
  EXPECT_EQ(images->image[0].x, 100);
  EXPECT_EQ(images->image[0].y, 50);
  EXPECT_EQ(images->image[1].x, 0);
  EXPECT_EQ(images->image[1].y, 0);
  // With two records present, these ten calls would make twelve. Those for k = 10 and 11 are
  // dropped, and the tenth record keeps (9, -9).
  for (int k = 2; k < 12; k++) images->create(k, -k, k);
  EXPECT_EQ(images->numimages, 10) << "a record past the tenth is not added";
  EXPECT_EQ(images->image[9].x, 9);
  EXPECT_EQ(images->image[9].y, -9);
}

TEST_F(Media, PicturesDrawAtTheirRecordsLaterInFront) {
  load();
  auto images = std::make_unique<imageclass>();
  images->create(100, 50, 0);
  // The picture follows the record's index, not the third argument: record 1 shows cut[1] here
  // although 7 was given, and cut[7] is empty.
  images->create(100, 50, 7);
  for (int k = 2; k < 10; k++) images->create(300 + 80 * (k - 2), 400, k);
  const int bg = rgb(3, 3, 3);
  clear_to_color(g->buffer, bg);
  for (int i = 0; i < images->numimages; i++) g->dimage(i, *images);
  int bad = 0;
  for (int y = 40; y < 110; y++)
    for (int x = 90; x < 180; x++) {
      int rx = x - 100, ry = y - 50, want = bg;
      // The later picture is tested first because it lies in front. Both share a corner, but
      // picture 1 is 40 x 25 and sticks out beyond the 30 x 20 of picture 0.
      if (rx >= 0 && ry >= 0 && rx < cutw(1) && ry < cuth(1) && cutpixel(1, rx, ry) != MASK) want = cutpixel(1, rx, ry);
      else if (rx >= 0 && ry >= 0 && rx < cutw(0) && ry < cuth(0) && cutpixel(0, rx, ry) != MASK) want = cutpixel(0, rx, ry);
      bad += px(g->buffer, x, y) != want;
    }
  EXPECT_EQ(bad, 0);
  // The sample is pixel (1, 0) of a picture, because (0, 0) is a mask pixel and would show the
  // background.
  for (int k = 2; k < 10; k++)
    EXPECT_EQ(px(g->buffer, 301 + 80 * (k - 2), 400), k < 5 ? cellpixel(6, k) : bg) << "picture " << k;
  // Records 5..9 have no picture; indices outside the records draw nothing.
  clear_to_color(g->buffer, bg);
  BITMAP* before = snapshot();
  for (int i : {5, 6, 9, 10, 19, 20, -1}) g->dimage(i, *images);
  EXPECT_EQ(changed(before), 0);
  destroy_bitmap(before);
}

TEST_F(Media, SamplesLoadAndMissingOnesAreNamed) {
  {
    // The inner block destroys the first sound object and restores the working folder before the
    // damaged tree is entered.
    indir here(tree);
    testing::internal::CaptureStderr();
    auto sounds = std::make_unique<soundclass>();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(exitstatus, 0);
    ASSERT_NE(sounds->sample[0], nullptr);
    ASSERT_NE(sounds->sample[1], nullptr);
    EXPECT_EQ(sounds->sample[0]->len, 2000u);
    EXPECT_EQ(sounds->sample[1]->len, 500u);
    // Slots other than 0 and 1, and a game without sound, play nothing and do not fail.
    for (int slot : {-1, 2, 100}) {
      sounds->play(slot, true);
      sounds->stop(slot);
    }
    // soundon is global, so it is switched on again before the rest of the test.
    soundon = false;
    sounds->play(0, true);
    sounds->stop(0);
    soundon = true;
  }
  std::string dir = scratchdir();
  ASSERT_TRUE(makemediatree(dir));
  std::filesystem::remove(dir + "/sound/rain.wav");
  writefile(dir + "/sound/open.wav", "RIFF but nothing more");
  indir here(dir);
  testing::internal::CaptureStderr();
  auto sounds = std::make_unique<soundclass>();
  // Unlike the graphics, a failed sample does not stop the loading: both files are tried and
  // named, in slot order, and both slots stay null.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "sound/rain.wav: cannot be opened\nsound/open.wav: is not a WAV sample\n");
  EXPECT_EQ(exitstatus, 1);
  EXPECT_EQ(sounds->sample[0], nullptr);
  EXPECT_EQ(sounds->sample[1], nullptr);
  // Playing or stopping a slot whose sample failed to load must do nothing.
  sounds->play(0, true);
  sounds->play(1, false);
  sounds->stop(0);
}

} // namespace
