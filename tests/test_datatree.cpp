// test_datatree.cpp -- the generated data tree: every file the game reads, and the demo maps
#include <gtest/gtest.h>

#include <allegro.h>
#include <aldumb.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"
#include "tools/art.h"

#include <unistd.h>

namespace fs = std::filesystem;

// Built on the binary's own directory, so the tests find the tree whatever the working directory
// is.
static std::string tree() { return binarydir() + "/data"; }

class DataTree : public ::testing::Test {
protected:
  void SetUp() override {
    startheadless();
    ASSERT_TRUE(fs::exists(tree() + "/graphics/tilemap.pcx"))
        << "no generated tree in " << tree() << ": build the gamedata target first";
  }
};

// ---------------------------------------------------------------------------
// Pictures, checked against the art catalogue (tools/art.h) they are drawn from
// ---------------------------------------------------------------------------
static std::string readtext(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The catalogue page is written from the tables: a table changed without the page fails here.
TEST(ArtCatalogue, ThePageIsTheOneWrittenFromTheTables) {
  EXPECT_EQ(readtext(sourcedir() + "/tools/catalogue.md"), cataloguetext())
      << "write it again: build/makedata --catalogue > tools/catalogue.md";
}

// The numbers the game fixes: the side face, the ground shade and the hero's sprite base.
TEST(ArtCatalogue, HoldsTheCellsTheGameFixes) {
  const tileart* side = nullptr;
  for (int k = 0; k < tilecataloguesize; k++)
    if (tilecatalogue[k].kind == TILE_SIDE) side = &tilecatalogue[k];
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->cell, vergetile);
  EXPECT_EQ(lightshade, 1); // drawmap lays light cell 1 under every object
  bool hero = false;
  for (int k = 0; k < peoplecataloguesize; k++)
    hero = hero || (peoplecatalogue[k].base == 24 && std::string(peoplecatalogue[k].name) == "spritehero");
  EXPECT_TRUE(hero) << "startgame places the hero with sprite base 24";
  EXPECT_EQ(picturecataloguesize, 5) << "the game loads cut0.pcx .. cut4.pcx";
}

// Gives null when the picture can't be loaded, so callers assert on it before use. The caller owns
// the bitmap and must destroy it. The palette is only there because load_pcx wants one.
static BITMAP* loadpicture(const std::string& name) {
  PALETTE pal;
  return load_pcx((tree() + "/graphics/" + name).c_str(), pal);
}

// Pixels of one cell that are not the mask colour.
static int solidpixels(BITMAP* b, int x0, int y0, int w, int h) {
  // Compares with the 16-bit magenta, so the count means something only for a 16-bit bitmap.
  // getpixel gives -1 outside the bitmap, which counts as solid: a cell beyond the sheet's edge
  // looks fully drawn, not empty.
  int n = 0;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++) n += getpixel(b, x, y) != MASK_COLOR_16;
  return n;
}

// Compares two equally large cells of one sheet and stops at the first differing pixel. Two blank
// cells count as the same.
static bool samecells(BITMAP* b, int x0, int y0, int x1, int y1, int w, int h) {
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (getpixel(b, x0 + x, y0 + y) != getpixel(b, x1 + x, y1 + y)) return false;
  return true;
}

// Only the size of a bounds the loops, so both pictures must be equally large for the answer to
// hold; the cut-in test checks 200 by 150 before it calls this.
static bool samepicture(BITMAP* a, BITMAP* b) {
  for (int y = 0; y < a->h; y++)
    for (int x = 0; x < a->w; x++)
      if (getpixel(a, x, y) != getpixel(b, x, y)) return false;
  return true;
}

TEST_F(DataTree, SheetsAreExactlyTheSizeOfTheirGrids) {
  for (int k = 0; k < sheetcataloguesize; k++) {
    const sheetart& s = sheetcatalogue[k];
    BITMAP* b = loadpicture(s.file);
    ASSERT_NE(b, nullptr) << s.file;
    EXPECT_EQ(b->w, s.cellw * s.cols) << s.file;
    EXPECT_EQ(b->h, s.cellh * s.rows) << s.file;
    EXPECT_EQ(bitmap_color_depth(b), 16) << s.file;
    destroy_bitmap(b);
  }
}

// Ground must be opaque (a magenta pixel there would show as magenta), top tiles must
// let the objects show through, and the tiles the map drawing fixes must exist.
TEST_F(DataTree, TilesAreOpaqueWhereDrawnOpaqueAndMaskedWhereDrawnOver) {
  BITMAP* b = loadpicture("tilemap.pcx");
  ASSERT_NE(b, nullptr);
  for (int k = 0; k < tilecataloguesize; k++) {
    const tileart& t = tilecatalogue[k];
    const int solid = solidpixels(b, (t.cell % 20) * 40, (t.cell / 20) * 40, 40, 40);
    if (!istoptile(t.kind)) {
      EXPECT_EQ(solid, 1600) << t.name;
      continue;
    }
    EXPECT_GT(solid, 100) << t.name;
    if (t.kind == TILE_OVER) {
      EXPECT_LT(solid, 1600 - 100) << t.name; // the objects show around it
    }
  }
  destroy_bitmap(b);
}

TEST_F(DataTree, GroundShadeIsADarkEllipseOnMagenta) {
  BITMAP* b = loadpicture("lights.pcx");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(solidpixels(b, 0, 0, 40, 40), 0);           // cell 0 is never drawn
  EXPECT_EQ(getpixel(b, 40 + 20, 34), makecol(0, 0, 0)); // centre of the shade
  EXPECT_EQ(getpixel(b, 40 + 2, 2), MASK_COLOR_16);
  EXPECT_EQ(getpixel(b, 40 + 20, 20), MASK_COLOR_16);    // above the ellipse
  int solid = solidpixels(b, 40, 0, 40, 40);             // about pi * 15 * 6
  EXPECT_GT(solid, 230);
  EXPECT_LT(solid, 350);
  destroy_bitmap(b);
}

// Every catalogued person frame stands on its cell (the lower half is drawn), leaves
// room around it, and the hero's walk frames and directions differ.
TEST_F(DataTree, PersonFramesStandOnTheirCellAndAnimate) {
  BITMAP* b = loadpicture("people.pcx");
  ASSERT_NE(b, nullptr);
  auto at = [](int cell) { return std::pair<int, int>((cell % 12) * 40, (cell / 12) * 80); };
  std::vector<bool> catalogued(216, false);
  for (int k = 0; k < peoplecataloguesize; k++)
    for (int cell = peoplecatalogue[k].base; cell < peoplecatalogue[k].base + 12; cell++) catalogued[cell] = true;
  for (int cell = 0; cell < 216; cell++) {
    auto [x, y] = at(cell);
    if (!catalogued[cell]) {
      EXPECT_EQ(solidpixels(b, x, y, 40, 80), 0) << "unused cell " << cell;
      continue;
    }
    EXPECT_GT(solidpixels(b, x, y + 40, 40, 40), 40) << "cell " << cell;
    EXPECT_LT(solidpixels(b, x, y, 40, 80), 3200 - 400) << "cell " << cell;
  }
  const int hero = 24;
  for (int dir = 0; dir < 4; dir++) {
    auto [x0, y0] = at(hero + dir * 3);
    for (int f = 1; f <= 2; f++) {
      auto [x, y] = at(hero + dir * 3 + f);
      EXPECT_FALSE(samecells(b, x0, y0, x, y, 40, 80)) << "dir " << dir << " frame " << f;
    }
  }
  for (int d1 = 0; d1 < 4; d1++)
    for (int d2 = d1 + 1; d2 < 4; d2++) {
      auto [x1, y1] = at(hero + d1 * 3);
      auto [x2, y2] = at(hero + d2 * 3);
      EXPECT_FALSE(samecells(b, x1, y1, x2, y2, 40, 80)) << "directions " << d1 << " and " << d2;
    }
  destroy_bitmap(b);
}

TEST_F(DataTree, RainFramesAreDistinctStreaksOnMagenta) {
  BITMAP* b = loadpicture("rain.pcx");
  ASSERT_NE(b, nullptr);
  for (int k = 0; k < 8; k++) {
    int solid = solidpixels(b, k * 40, 0, 40, 40);
    EXPECT_GT(solid, 20) << "frame " << k;
    EXPECT_LT(solid, 400) << "frame " << k;
    for (int j = k + 1; j < 8; j++) EXPECT_FALSE(samecells(b, k * 40, 0, j * 40, 0, 40, 40)) << k << " " << j;
  }
  destroy_bitmap(b);
}

TEST_F(DataTree, CutInPicturesLoadAndDiffer) {
  BITMAP* cut[5];
  for (int k = 0; k < 5; k++) {
    cut[k] = loadpicture("cut" + std::to_string(k) + ".pcx");
    ASSERT_NE(cut[k], nullptr) << k;
    EXPECT_EQ(cut[k]->w, 200);
    EXPECT_EQ(cut[k]->h, 150);
    EXPECT_GT(solidpixels(cut[k], 0, 0, 200, 150), 1000) << k;
  }
  for (int i = 0; i < 5; i++)
    for (int j = i + 1; j < 5; j++) EXPECT_FALSE(samepicture(cut[i], cut[j])) << i << " " << j;
  for (BITMAP* c : cut) destroy_bitmap(c);
}

// ---------------------------------------------------------------------------
// Datafile, fonts, samples
// ---------------------------------------------------------------------------
TEST_F(DataTree, DatafileLoadsAndFontsAreTheDejaVuPair) {
  DATAFILE* d = load_datafile((tree() + "/graphics/font.dat").c_str());
  EXPECT_NE(d, nullptr);
  if (d) unload_datafile(d);
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
  EXPECT_EQ(fs::file_size(tree() + "/graphics/verdana.ttf"), fs::file_size(dejavu + "DejaVuSans.ttf"));
  EXPECT_EQ(fs::file_size(tree() + "/graphics/verdanab.ttf"), fs::file_size(dejavu + "DejaVuSans-Bold.ttf"));
}

// Loudness on a scale where silence is 0 and full swing about 1: the stored value 32768 is the
// zero line, so 49152 counts as 0.5. It reads 16-bit values only. An empty sample gives 0 / 0, a
// NaN, which fails the caller's greater-than check.
static double samplerms(SAMPLE* s) {
  const uint16_t* d = static_cast<const uint16_t*>(s->data); // Allegro keeps 16-bit data unsigned
  double sum = 0;
  for (unsigned long i = 0; i < s->len; i++) sum += std::pow((int(d[i]) - 32768) / 32768.0, 2);
  return std::sqrt(sum / double(s->len));
}

TEST_F(DataTree, SamplesLoadAsAudible16BitSounds) {
  struct { const char* file; double minseconds, maxseconds; } samples[] = {
    {"rain.wav", 1.5, 3.0}, {"open.wav", 0.1, 1.5}};
  for (auto& c : samples) {
    SAMPLE* s = load_sample((tree() + "/sound/" + c.file).c_str());
    ASSERT_NE(s, nullptr) << c.file;
    EXPECT_EQ(s->bits, 16) << c.file;
    double seconds = double(s->len) / s->freq;
    EXPECT_GE(seconds, c.minseconds) << c.file;
    EXPECT_LE(seconds, c.maxseconds) << c.file;
    EXPECT_GT(samplerms(s), 0.03) << c.file;
    destroy_sample(s);
  }
}

// The loop point of the rain must not click: the last frame leads into the first as
// smoothly as neighbouring frames inside the sound do.
TEST_F(DataTree, RainLoopsWithoutAJump) {
  SAMPLE* s = load_sample((tree() + "/sound/rain.wav").c_str());
  ASSERT_NE(s, nullptr);
  const uint16_t* d = static_cast<const uint16_t*>(s->data);
  double worst = 0;
  for (unsigned long i = 1; i < s->len; i++) worst = std::max(worst, std::fabs(double(d[i]) - d[i - 1]));
  EXPECT_LE(std::fabs(double(d[0]) - d[s->len - 1]), worst);
  destroy_sample(s);
}

// The chime dies away to silence instead of stopping in the middle of a wave, which would
// click: its last millisecond is silent and its last 10 ms already very soft.
TEST_F(DataTree, ChimeEndsOnAReleaseToSilence) {
  SAMPLE* s = load_sample((tree() + "/sound/open.wav").c_str());
  ASSERT_NE(s, nullptr);
  const uint16_t* d = static_cast<const uint16_t*>(s->data);
  auto level = [d](unsigned long i) { return std::abs(int(d[i]) - 32768); };
  int peak = 0, tail = 0, last = 0;
  for (unsigned long i = 0; i < s->len; i++) peak = std::max(peak, level(i));
  for (unsigned long i = s->len - s->freq / 100; i < s->len; i++) tail = std::max(tail, level(i));
  for (unsigned long i = s->len - s->freq / 1000; i < s->len; i++) last = std::max(last, level(i));
  EXPECT_LE(last, 8) << "the chime stops mid-wave"; // within 8 of 32768: below -72 dB
  EXPECT_LT(tail, peak / 100);
  destroy_sample(s);
}

// ---------------------------------------------------------------------------
// Music
// ---------------------------------------------------------------------------
static std::vector<short> render(DUH_SIGRENDERER* sr, double seconds, int rate) {
  // One short per frame is enough because the renderer is started with a single channel. The
  // renderer keeps its position, so each call goes on where the one before stopped.
  std::vector<short> out(size_t(seconds * rate));
  // DUMB counts 65536 time units to a second, so the step per frame is 65536 / rate, about 1.49 at
  // 44100.
  long got = duh_render(sr, 16, 0, 1.0f, 65536.0f / rate, long(out.size()), out.data());
  // Cuts the buffer to what was really rendered; a negative result becomes an empty vector, which
  // rms takes as silence.
  out.resize(size_t(std::max(0L, got)));
  return out;
}

static double rms(const std::vector<short>& v) {
  double sum = 0;
  for (short s : v) sum += double(s) * s;
  // Empty input gives 0 instead of a division by zero, so a renderer that delivers nothing fails
  // the loudness checks.
  return v.empty() ? 0 : std::sqrt(sum / double(v.size())) / 32768.0;
}

// The lag, in frames, that best matches the sound with itself within lags lo..hi.
static int period(const std::vector<short>& v, int lo, int hi) {
  // Tries each lag in turn and multiplies the sound with itself shifted by that lag; the sum is
  // largest where the waves line up. On a tie the shorter lag stays.
  int best = lo;
  double bestscore = -1e300;
  for (int lag = lo; lag <= hi; lag++) {
    double num = 0, e1 = 0, e2 = 0;
    for (size_t i = 0; i + size_t(lag) < v.size(); i++) {
      num += double(v[i]) * v[i + lag];
      e1 += double(v[i]) * v[i];
      e2 += double(v[i + lag]) * v[i + lag];
    }
    // Dividing by the energy of both stretches keeps scores comparable, since a longer lag
    // overlaps fewer frames. The added 1 avoids a division by zero on silence.
    double score = num / std::sqrt(e1 * e2 + 1);
    if (score > bestscore) { bestscore = score; best = lag; }
  }
  return best;
}

static int countloops(void* data) {
  ++*static_cast<int*>(data);
  return 0; // go on playing
}

// The song opens on a bare E-5 of the lead (329.63 Hz), plays at least 30 seconds before it
// loops back, never clips, and starts its second time round exactly as it started.
TEST_F(DataTree, ModuleLoadsAndPlaysItsTuneInALoop) {
  dumb_register_stdfiles();
  DUH* duh = dumb_load_it((tree() + "/music/streets.it").c_str());
  ASSERT_NE(duh, nullptr);
  const int rate = 44100, chunk = rate / 100;
  DUH_SIGRENDERER* sr = duh_start_sigrenderer(duh, 0, 1, 0);
  ASSERT_NE(sr, nullptr);
  int loops = 0;
  dumb_it_set_loop_callback(duh_get_it_sigrenderer(sr), countloops, &loops);

  std::vector<short> first = render(sr, 0.1, rate);
  ASSERT_EQ(first.size(), size_t(0.1 * rate));
  EXPECT_GT(rms(first), 0.02);
  std::vector<short> settled(first.begin() + 400, first.end());
  double hz = double(rate) / period(settled, rate / 600, rate / 200);
  EXPECT_NEAR(hz, 329.63, 329.63 * 0.02);

  // Render in steps of 10 ms up to the loop point, watching the level on the way.
  std::vector<short> song(first);
  while (loops == 0 && song.size() < size_t(120 * rate)) {
    std::vector<short> more = render(sr, double(chunk) / rate, rate);
    ASSERT_FALSE(more.empty()) << "the module stops instead of looping";
    song.insert(song.end(), more.begin(), more.end());
  }
  ASSERT_EQ(loops, 1) << "no loop within two minutes";
  double seconds = double(song.size()) / rate;
  EXPECT_GE(seconds, 30.0);
  EXPECT_LE(seconds, 60.0);
  short peak = 0;
  for (short v : song) peak = std::max<short>(peak, short(std::abs(v)));
  EXPECT_LT(peak, 32000) << "the mix clips";
  for (double at = 2.0; at + 2.0 < seconds; at += 2.0) {
    std::vector<short> part(song.begin() + long(at * rate), song.begin() + long((at + 2.0) * rate));
    EXPECT_GT(rms(part), 0.02) << "silence at " << at << " s";
  }

  // The second time round: the loop was met in the last 10 ms rendered, so the music that
  // follows is, at one of those lags, that of the start: the loop is heard as the song going
  // on, with nothing of its end ringing into its beginning.
  std::vector<short> again = render(sr, 3.0, rate);
  ASSERT_EQ(again.size(), size_t(3 * rate));
  double worst = 1.0;
  for (int lag = 0; lag <= chunk; lag++) {
    double diffsum = 0, sum = 0;
    for (int i = rate; i < 3 * rate - chunk; i++) {
      double a = again[size_t(i)], b = song[size_t(i + lag)];
      diffsum += (a - b) * (a - b);
      sum += b * b;
    }
    worst = std::min(worst, std::sqrt(diffsum / sum));
  }
  EXPECT_LT(worst, 0.05) << "the song's second time round differs from its first";
  RecordProperty("loopseconds", std::to_string(seconds));
  std::printf("music: %.2f s before it loops, peak %d, second round differs by %.4f\n", seconds, peak, worst);
  duh_end_sigrenderer(sr);
  unload_duh(duh);
}

// ---------------------------------------------------------------------------
// Maps, read here by a reader of our own: a map file is exactly its items
// ---------------------------------------------------------------------------
struct mapobject { int x, y; std::string name; };
// Cells are found by row, then column, then value: on a map 10 wide, cell 4, 5 is number 54, its
// ground is cells[216] and its height cells[219]. Neither accessor checks its range; x and y must
// lie on the map.
struct mapfile {
  std::vector<mapobject> objects;
  int width = 0, height = 0;
  std::vector<int> cells; // four per cell, row by row
  int ground(int x, int y) const { return cells[size_t((y * width + x) * 4)]; }
  int cellheight(int x, int y) const { return cells[size_t((y * width + x) * 4 + 3)]; }
};

// Accepts a word only if all of it is a number. "12a" is refused because stoi stops after two
// characters, and a word without digits or too big for an int is refused through the exception. On
// false, v may still have been changed.
static bool toint(const std::string& w, int& v) {
  size_t used = 0;
  try { v = std::stoi(w, &used); } catch (...) { return false; }
  return used == w.size();
}

// Reads the file; returns an empty string when it is well formed, else what is wrong.
static std::string readmap(const std::string& path, mapfile& m) {
  // A file that can't be opened yields no words, so it is reported as a bad object count.
  std::ifstream in(path);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  size_t at = 0;
  // Takes one word from the list and moves on, even if the word is no number; false at the end of
  // the list, so a short file can't be read past its end.
  auto next = [&](int& v) { return at < w.size() && toint(w[at++], v); };
  int n, w1, h1;
  // Allows at most 102 objects.
  if (!next(n) || n < 0 || n + 1 > 103) return "bad object count";
  for (int i = 0; i < n; i++) {
    mapobject o;
    // The size test comes last, after both coordinates are taken, so it guards the name word read
    // next.
    if (!next(o.x) || !next(o.y) || at >= w.size()) return "object " + std::to_string(i) + " is short";
    o.name = w[at++];
    m.objects.push_back(o);
  }
  // The two numbers ahead of the width and height must be present, but nothing here uses their
  // values.
  if (!next(w1) || !next(h1) || !next(m.width) || !next(m.height)) return "no size";
  if (m.width < 1 || m.width > 100 || m.height < 1 || m.height > 100) return "size out of range";
  for (int i = 0; i < m.width * m.height * 4; i++) {
    int v;
    if (!next(v)) return "cell values stop at item " + std::to_string(i);
    if (v < -32768 || v > 32767) return "cell value out of range";
    m.cells.push_back(v);
  }
  // Catches a surplus value, which would otherwise go unnoticed because the cell loop stops by
  // count.
  if (at != w.size()) return "items after the last cell";
  // Checked only now because the objects come before the map size in the file.
  for (const mapobject& o : m.objects)
    if (o.x < 0 || o.y < 0 || o.x >= m.width || o.y >= m.height) return "object " + o.name + " off the map";
  return "";
}

static std::vector<std::string> mapnames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(tree() + "/maps"))
    if (e.path().extension() == ".map") names.push_back(e.path().stem().string());
  // The order of directory_iterator is unspecified; sorting makes each run visit the maps in the
  // same order.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DataTree, EveryMapFileIsWellFormed) {
  std::vector<std::string> names = mapnames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    mapfile m;
    EXPECT_EQ(readmap(tree() + "/maps/" + name + ".map", m), "") << name;
  }
  mapfile start;
  ASSERT_EQ(readmap(tree() + "/maps/map00.map", start), "");
  EXPECT_GE(start.ground(4, 5), 0) << "the hero's start cell blocks";
  EXPECT_EQ(start.cellheight(4, 5), 0) << "the hero's start cell is raised";
}

// The reader itself, on small fixtures: a miscount must not pass.
TEST_F(DataTree, MapReaderRejectsMiscountedFiles) {
  const std::string dir = scratchdir();
  struct { const char* text; bool ok; } cases[] = {
    {"1 0 0 a 1 1 1 1 2 -1 0 0", true},
    {"1 0 0 a 1 1 1 1 2 -1 0", false},        // a value short
    {"1 0 0 a 1 1 1 1 2 -1 0 0 7", false},    // a value too many
    {"1 3 0 a 1 1 1 1 2 -1 0 0", false},      // object off the map
    {"0 1 1 1 1 40000 -1 0 0", false},        // not a 16-bit value
    {"0 1 1 101 1 2 -1 0 0", false},          // too wide
  };
  for (auto& c : cases) {
    writefile(dir + "/m.map", c.text);
    mapfile m;
    EXPECT_EQ(readmap(dir + "/m.map", m).empty(), c.ok) << c.text;
  }
}

// ---------------------------------------------------------------------------
// Scripts: statements joined as the loader joins them, words cut as the lookup cuts
// ---------------------------------------------------------------------------
static std::vector<std::string> readstatements(const std::string& path) {
  // Line breaks mean nothing: words are joined by single spaces until one ends in a brace or
  // semicolon. Only the last character of a word counts, and words after the last such ending are
  // dropped.
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string pending;
  for (std::string w; in >> w;) {
    pending += pending.empty() ? w : " " + w;
    char last = w.back();
    if (last == '{' || last == '}' || last == ';') {
      // A comment is a statement like any other and lasts until its own ending, so one without an
      // ending swallows the statement after it.
      if (pending[0] != '#') out.push_back(pending);
      pending.clear();
    }
  }
  return out;
}

// A word is stored only when a separator follows it, so text after the last separator is lost and
// two separators in a row give an empty word: "a b;" cut at spaces and semicolons gives a and b,
// but "a b" gives only a.
static std::vector<std::string> cut(const std::string& s, const std::string& separators) {
  std::vector<std::string> words;
  std::string w;
  for (char c : s) {
    if (separators.find(c) != std::string::npos) { words.push_back(w); w.clear(); }
    else w += c;
  }
  return words;
}
static std::vector<std::string> lookupwords(const std::string& s) { return cut(s, " {};()"); }
// Unlike the lookup, this cuts at a slash but not at a closing brace. For "};" the lookup gives an
// empty first word, while this gives "}".
static std::vector<std::string> commandwords(const std::string& s) { return cut(s, " {/;()"); }
// A missing word reads as empty, so the tests can compare any position without checking the count.
static std::string word(const std::vector<std::string>& w, size_t i) { return i < w.size() ? w[i] : ""; }

struct scriptfile {
  std::vector<std::string> statements;
  std::map<std::string, size_t> headers; // script name -> statement index of its header
  // The statements of a script's body, up to the next header.
  std::vector<std::string> body(const std::string& name) const {
    std::vector<std::string> b;
    // Throws when the script has no header, so callers check headers first. The closing brace of
    // the script is part of the result.
    for (size_t i = headers.at(name) + 1; i < statements.size(); i++) {
      std::string w0 = word(lookupwords(statements[i]), 0);
      if (w0 == "npc" || w0 == "script") break;
      b.push_back(statements[i]);
    }
    return b;
  }
};

static scriptfile readscript(const std::string& path) {
  scriptfile f;
  f.statements = readstatements(path);
  for (size_t i = 0; i < f.statements.size(); i++) {
    std::vector<std::string> w = lookupwords(f.statements[i]);
    // Both kinds of header share one set of names, and the first one of a name wins.
    if ((word(w, 0) == "npc" || word(w, 0) == "script") && !f.headers.count(word(w, 1))) f.headers[word(w, 1)] = i;
  }
  return f;
}

TEST_F(DataTree, ScriptReaderJoinsAndDropsAsTheLoaderDoes) {
  const std::string dir = scratchdir();
  writefile(dir + "/s.scr", "npc guard{\ntext Hello;\nfirst line\nsecond line;\n};\n}\n# a comment\n"
                            "npc skipped{\nnpc kept{\n# comment without end\nscript lost{ trailing words");
  scriptfile f = readscript(dir + "/s.scr");
  std::vector<std::string> expect = {"npc guard{", "text Hello;", "first line second line;", "};", "}",
                                     "npc kept{"};
  EXPECT_EQ(f.statements, expect);
  EXPECT_EQ(f.headers.count("guard"), 1u);
  EXPECT_EQ(f.headers.count("skipped"), 0u);
  EXPECT_EQ(f.headers.count("lost"), 0u);
  EXPECT_EQ(f.body("guard").size(), 4u);
}

// What a map's scripts must get right for the demo to be playable: the scripts the
// game starts exist, every named object has its script, every branch has its target,
// every map change lands on a free cell of an existing map, and the init runs through.
TEST_F(DataTree, EveryScriptFileFitsItsMap) {
  std::map<std::string, mapfile> maps;
  for (const std::string& name : mapnames()) ASSERT_EQ(readmap(tree() + "/maps/" + name + ".map", maps[name]), "");
  int images = 0;
  for (auto& [name, m] : maps) {
    scriptfile f = readscript(tree() + "/maps/" + name + ".scr");
    SCOPED_TRACE(name);
    ASSERT_TRUE(f.headers.count("init"));
    EXPECT_LE(f.statements.size(), 2000u);
    for (const mapobject& o : m.objects)
      if (o.name != "NULL") {
        EXPECT_TRUE(f.headers.count(o.name)) << "no script for object " << o.name;
      }
    for (size_t i = 0; i < f.statements.size(); i++) {
      const std::string& s = f.statements[i];
      std::vector<std::string> w = commandwords(s);
      EXPECT_LE(w.size(), 60u) << s;
      if (word(w, 0) == "if") {
        size_t start = i, end = 0;
        for (size_t j = i; j < f.statements.size() && !end; j++) {
          std::vector<std::string> lw = lookupwords(f.statements[j]);
          if (start == i && word(lw, 0) + word(lw, 1) == "start" + word(w, 3)) start = j;
          else if (start != i && word(lw, 0) + word(lw, 1) == "end" + word(w, 3)) end = j;
        }
        EXPECT_NE(start, i) << "no start for " << s;
        EXPECT_NE(end, 0u) << "no end for " << s;
      }
      if (word(w, 0) == "npcinit") {
        int n = -1;
        EXPECT_TRUE(toint(word(w, 1), n) && n >= 0 && n < int(m.objects.size())) << s;
      }
      if (word(w, 0) == "changemap") {
        ASSERT_TRUE(maps.count(word(w, 1))) << s;
        const mapfile& to = maps[word(w, 1)];
        int x = -1, y = -1;
        ASSERT_TRUE(toint(word(w, 2), x) && toint(word(w, 3), y)) << s;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < to.width && y < to.height) << s;
        EXPECT_GE(to.ground(x, y), 0) << s << " lands on a blocking cell";
        for (const mapobject& o : to.objects) EXPECT_FALSE(o.x == x && o.y == y) << s << " lands on " << o.name;
      }
      // "custom" starts its script here; an autoscript runs after changes to any map.
      if (word(w, 0) == "custom") {
        EXPECT_TRUE(f.headers.count(word(w, 1))) << s;
      }
      if (word(w, 0) == "autoscript" && word(w, 1) != "NULL") {
        for (auto& entry : maps) {
          EXPECT_TRUE(readscript(tree() + "/maps/" + entry.first + ".scr").headers.count(word(w, 1)))
              << s << ": no such script in " << entry.first;
        }
      }
      images += word(w, 0) == "image";
    }
    for (const std::string& s : f.body("init")) {
      std::string w0 = word(commandwords(s), 0);
      EXPECT_TRUE(w0 != "wait" && w0 != "fadeout" && w0 != "fadein" && w0 != "}" && w0 != "text")
          << "init waits: " << s;
    }
  }
  EXPECT_LE(images, 5) << "only five cut-in pictures exist";
  EXPECT_TRUE(readscript(tree() + "/maps/map00.scr").headers.count("intro"));
}

// Every map object gets its sprite and codes from an npcinit of its map's init.
TEST_F(DataTree, EveryObjectIsSetUpByItsInit) {
  for (const std::string& name : mapnames()) {
    mapfile m;
    ASSERT_EQ(readmap(tree() + "/maps/" + name + ".map", m), "");
    std::set<int> setup;
    for (const std::string& s : readscript(tree() + "/maps/" + name + ".scr").body("init")) {
      std::vector<std::string> w = commandwords(s);
      int n;
      if (word(w, 0) == "npcinit" && toint(word(w, 1), n)) setup.insert(n);
    }
    for (int i = 0; i < int(m.objects.size()); i++) EXPECT_TRUE(setup.count(i)) << name << ": " << m.objects[i].name;
  }
}

// The game's own loader runs the village's init: it opens no box and, once the plate
// has been found (flag 1), opens the gate again that a reload closed.
TEST_F(DataTree, VillageInitReopensTheGateOnceThePlateWasFound) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(tree().c_str()), 0);
  auto boxes = std::make_unique<textboxclass>();
  auto images = std::make_unique<imageclass>();
  auto sounds = std::make_unique<soundclass>();
  auto map = std::make_unique<mapclass>();
  map->autoscript = "NULL";
  partysize = 1;
  const int gatex = 24, gatey = 9;
  for (int opened = 0; opened <= 1; opened++) {
    map->flag[1] = opened;
    map->loadmap("maps/map00", *boxes, *images, *sounds);
    EXPECT_EQ(scriptname, "NULL");
    EXPECT_EQ(boxes->numtextboxes, 0);
    EXPECT_EQ(map->atpos(gatex, gatey), opened ? 32 : -31) << "flag 1 = " << opened;
    EXPECT_EQ(map->npc[13].sprite, -1) << "the door is seen";
    EXPECT_EQ(map->npc[13].triggertype, 1);
  }
  EXPECT_EQ(chdir(here), 0);
}
