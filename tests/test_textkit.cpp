// test_textkit.cpp -- the text kit: loading, the line-height size rule, widths, monochrome drawing, the glyph cache
#include <gtest/gtest.h>

#include <allegro.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/alfont.h"
#include "tests/support.h"

extern int alfontglyphrenders; // times the rasteriser has run (alfont.cpp)

namespace {

const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string sansbold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

int px(BITMAP* b, int x, int y) { return reinterpret_cast<uint16_t*>(b->line[y])[x]; }

class TextKit : public ::testing::Test {
protected:
  ALFONT_FONT* font = nullptr;
  BITMAP* bmp = nullptr;
  void SetUp() override {
    startheadless();
    ASSERT_EQ(alfont_init(), 0);
    alfont_text_mode(-1);
    font = alfont_load_font(sans.c_str());
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(alfont_set_font_size(font, 20), 0);
    bmp = create_bitmap_ex(16, 200, 60);
    clear_to_color(bmp, 0x1234);
  }
  void TearDown() override {
    alfont_destroy_font(font);
    if (bmp) destroy_bitmap(bmp);
  }
  // Box of the pixels that differ from the background; false when none does.
  bool inkbox(int& x0, int& y0, int& x1, int& y1, int background = 0x1234) {
    x0 = y0 = 1 << 20;
    x1 = y1 = -1;
    for (int y = 0; y < bmp->h; y++)
      for (int x = 0; x < bmp->w; x++)
        if (px(bmp, x, y) != background) {
          x0 = std::min(x0, x); y0 = std::min(y0, y);
          x1 = std::max(x1, x); y1 = std::max(y1, y);
        }
    return x1 >= 0;
  }
};

TEST_F(TextKit, MissingOrBrokenFontFilesGiveNull) {
  std::string dir = scratchdir();
  writefile(dir + "/notafont.ttf", "this is not a TrueType font");
  EXPECT_EQ(alfont_load_font((dir + "/missing.ttf").c_str()), nullptr);
  EXPECT_EQ(alfont_load_font((dir + "/notafont.ttf").c_str()), nullptr);
  EXPECT_EQ(alfont_load_font(nullptr), nullptr);
}

TEST_F(TextKit, NullHandlesDoNothing) {
  EXPECT_NE(alfont_set_font_size(nullptr, 20), 0);
  EXPECT_EQ(alfont_text_length(nullptr, "abc"), 0);
  EXPECT_EQ(alfont_text_height(nullptr), 0);
  EXPECT_EQ(alfont_get_font_ascent(nullptr), 0);
  alfont_textout(bmp, nullptr, "abc", 10, 10, 0xFFFF);
  alfont_textout(nullptr, font, "abc", 10, 10, 0xFFFF);
  alfont_textout(bmp, font, nullptr, 10, 10, 0xFFFF);
  alfont_destroy_font(nullptr);
  int x0, y0, x1, y1;
  EXPECT_FALSE(inkbox(x0, y0, x1, y1));
  EXPECT_EQ(alfont_text_length(font, nullptr), 0);
}

// DejaVu Sans lines (ascent + descent) by pixel size: 12 px 15, 13 and 14 px 17, 15 px 18,
// 16 px 19, 17 px 21, 18 px 22; measured with FreeType on this machine.
TEST_F(TextKit, SizeIsTheLineHeightOrTheLargestBelowIt) {
  struct Case { int h, line; };
  const Case cases[] = {{15, 15}, {16, 15}, {17, 17}, {18, 18}, {19, 19}, {20, 19}, {21, 21}, {22, 22}};
  for (const std::string& file : {sans, sansbold}) {
    ALFONT_FONT* f = alfont_load_font(file.c_str());
    ASSERT_NE(f, nullptr);
    for (const Case& c : cases) {
      ASSERT_EQ(alfont_set_font_size(f, c.h), 0) << c.h;
      EXPECT_EQ(alfont_text_height(f), c.line) << file << " size " << c.h;
    }
    // No pixel size has a line of 1 or less: refused, the size stays as it was.
    EXPECT_NE(alfont_set_font_size(f, 1), 0);
    EXPECT_NE(alfont_set_font_size(f, 0), 0);
    EXPECT_EQ(alfont_text_height(f), 22);
    alfont_destroy_font(f);
  }
  EXPECT_EQ(alfont_get_font_ascent(font), 15); // 16 px: 15 above the baseline, 4 below
  // 13 and 14 px both have the line 17: the larger is taken, where "M" advances 12, not 11.
  ASSERT_EQ(alfont_set_font_size(font, 17), 0);
  EXPECT_EQ(alfont_text_length(font, "M"), 12);
}

// A face whose line is a quarter of its em: DejaVu Sans with the hhea ascender 400 and
// descender -100 of its 2048 units. Its line reaches 20 pixels only at 77 to 81 px.
TEST_F(TextKit, ASizeFarAboveTheLineHeightIsStillFound) {
  std::ifstream in(sans, std::ios::binary);
  std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](size_t o) { return (unsigned char)d[o] << 8 | (unsigned char)d[o + 1]; };
  size_t hhea = 0;
  for (int i = 0; i < u16(4); i++)
    if (d.compare(12 + 16 * i, 4, "hhea") == 0) hhea = size_t(u16(12 + 16 * i + 8)) << 16 | u16(12 + 16 * i + 10);
  ASSERT_NE(hhea, 0u);
  const char patch[4] = {char(400 >> 8), char(400 & 255), char(-100 >> 8), char(-100 & 255)};
  d.replace(hhea + 4, 4, patch, 4);
  std::string file = scratchdir() + "/shortline.ttf";
  writefile(file, d);
  ALFONT_FONT* f = alfont_load_font(file.c_str());
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(alfont_set_font_size(f, 20), 0);
  EXPECT_EQ(alfont_text_height(f), 20);
  EXPECT_EQ(alfont_get_font_ascent(f), 16);
  alfont_destroy_font(f);
}

TEST_F(TextKit, WidthIsTheSumOfTheAdvances) {
  EXPECT_EQ(alfont_text_length(font, "Hello, world"), 90);
  ALFONT_FONT* bold = alfont_load_font(sansbold.c_str());
  ASSERT_EQ(alfont_set_font_size(bold, 20), 0);
  EXPECT_EQ(alfont_text_length(bold, "Hello, world"), 103);
  alfont_destroy_font(bold);
  // No kerning: a pair that kerns in the font still measures as its two glyphs.
  for (const char* pair : {"AV", "To", "Ly", "W."}) {
    std::string a(1, pair[0]), b(1, pair[1]);
    EXPECT_EQ(alfont_text_length(font, pair), alfont_text_length(font, a.c_str()) + alfont_text_length(font, b.c_str()))
        << pair;
  }
  EXPECT_EQ(alfont_text_length(font, ""), 0);
}

TEST_F(TextKit, Utf8WhereValidElseLatin1) {
  auto w = [&](const char* s) { return alfont_text_length(font, s); };
  EXPECT_EQ(w("\xC3\xA9"), w("\xE9"));                         // é as UTF-8 and as a Latin-1 byte
  EXPECT_NE(w("\xE2\x82\xAC"), w("\xE2") + w("\x82") + w("\xAC")); // € is one glyph
  EXPECT_EQ(w("\xC3" "A"), w("\xC3\x83") + w("A"));              // broken sequence: Ã then A
  EXPECT_EQ(w("\xC0\x80"), w("\xC3\x80") + w("\xC2\x80"));       // overlong form: two Latin-1 bytes
  EXPECT_EQ(w("\xED\xA0\x80"), w("\xC3\xAD") + w("\xC2\xA0") + w("\xC2\x80")); // surrogate
  EXPECT_EQ(w("ab\xE2\x82"), w("ab") + w("\xC3\xA2") + w("\xC2\x82"));         // cut off by the end
}

TEST_F(TextKit, GlyphsAreSolidAndSitOnTheBaseline) {
  alfont_textout(bmp, font, "HHH", 10, 20, 0xFFFF);
  std::set<int> colours;
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++) colours.insert(px(bmp, x, y));
  EXPECT_EQ(colours, (std::set<int>{0x1234, 0xFFFF})) << "one solid colour, no anti-aliasing";
  int x0, y0, x1, y1;
  ASSERT_TRUE(inkbox(x0, y0, x1, y1));
  EXPECT_EQ(y1, 20 + 15 - 1) << "H stands on the baseline, one ascent below the top";
  EXPECT_GE(y0, 20);
  EXPECT_GE(x0, 10);
  EXPECT_LT(x1, 10 + alfont_text_length(font, "HHH"));
}

TEST_F(TextKit, DrawingIsClippedToTheClipRectangle) {
  set_clip_rect(bmp, 20, 25, 60, 30);
  alfont_textout(bmp, font, "WWWWWWWWWW", 5, 20, 0xFFFF);
  int x0, y0, x1, y1;
  ASSERT_TRUE(inkbox(x0, y0, x1, y1));
  EXPECT_GE(x0, 20); EXPECT_LE(x1, 60);
  EXPECT_GE(y0, 25); EXPECT_LE(y1, 30);
  set_clip_rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1);
  // Off every edge: only what is inside the bitmap is drawn, and nothing else is touched.
  alfont_textout(bmp, font, "Wg", -8, -10, 0xFFFF);
  alfont_textout(bmp, font, "Wg", 190, 50, 0xFFFF);
  alfont_textout(bmp, font, "Wg", -500, -500, 0xFFFF);
  alfont_textout(bmp, font, "Wg", 5000, 5000, 0xFFFF);
}

TEST_F(TextKit, TextModeFillsTheTextBoxFirst) {
  EXPECT_EQ(alfont_text_mode(0x0000), -1);
  alfont_textout(bmp, font, "Hi", 10, 5, 0xFFFF);
  EXPECT_EQ(alfont_text_mode(-1), 0x0000);
  int w = alfont_text_length(font, "Hi");
  int x0, y0, x1, y1;
  ASSERT_TRUE(inkbox(x0, y0, x1, y1));
  EXPECT_EQ(x0, 10); EXPECT_EQ(x1, 10 + w - 1);
  EXPECT_EQ(y0, 5); EXPECT_EQ(y1, 5 + 19 - 1);
  EXPECT_EQ(px(bmp, 10, 5), 0x0000);
}

TEST_F(TextKit, DrawnTextComesFromTheGlyphCache) {
  alfont_textout(bmp, font, "Cache me, 123", 4, 4, 0xFFFF);
  BITMAP* first = create_bitmap_ex(16, bmp->w, bmp->h);
  blit(bmp, first, 0, 0, 0, 0, bmp->w, bmp->h);
  int renders = alfontglyphrenders;
  clear_to_color(bmp, 0x1234);
  alfont_textout(bmp, font, "Cache me, 123", 4, 4, 0xFFFF);
  EXPECT_EQ(alfont_text_length(font, "me Cache"), alfont_text_length(font, "Cache me"));
  EXPECT_EQ(alfontglyphrenders, renders) << "the second drawing ran the rasteriser";
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++) ASSERT_EQ(px(bmp, x, y), px(first, x, y)) << x << "," << y;
  // Another size renders its own glyphs once; going back finds the first ones cached.
  ASSERT_EQ(alfont_set_font_size(font, 30), 0);
  alfont_textout(bmp, font, "Cache", 4, 4, 0xFFFF);
  EXPECT_GT(alfontglyphrenders, renders);
  renders = alfontglyphrenders;
  ASSERT_EQ(alfont_set_font_size(font, 20), 0);
  alfont_textout(bmp, font, "Cache", 4, 4, 0xFFFF);
  EXPECT_EQ(alfontglyphrenders, renders);
  destroy_bitmap(first);
}

} // namespace

namespace {

// Lines drawn from the kept runs against the same lines drawn glyph by glyph, in every depth
// the kit draws, clipped by the bitmap's edges and by a clip rectangle of its own, in two
// colours (a kept line takes the colour of each drawing).
TEST_F(TextKit, KeptLinesDrawWhatTheGlyphsDraw) {
  const char* lines[] = {"Hello, world", "fi ffl -- {x}; 100%", "Caf\xc3\xa9 \xe2\x82\xac", "bad \xff bytes \xc3",
                         "   ", "W", "\xe4\xb8\xad"};
  const int at[][2] = {{3, 5}, {-20, 20}, {150, 30}, {40, -9}, {40, 50}, {-300, 0}};
  for (int depth : {8, 16, 32})
    for (bool clipped : {false, true}) {
      BITMAP* kept = create_bitmap_ex(depth, 200, 60);
      BITMAP* glyphs = create_bitmap_ex(depth, 200, 60);
      clear_to_color(kept, 7);
      clear_to_color(glyphs, 7);
      if (clipped) {
        set_clip_rect(kept, 20, 10, 150, 40);
        set_clip_rect(glyphs, 20, 10, 150, 40);
      }
      for (const char* s : lines)
        for (auto& p : at)
          for (int color : {1, 200}) {
            alfontlinecache = true;
            alfont_textout(kept, font, s, p[0] + color % 3, p[1], color);
            alfontlinecache = false;
            alfont_textout(glyphs, font, s, p[0] + color % 3, p[1], color);
          }
      alfontlinecache = true;
      int bad = 0;
      for (int y = 0; y < 60; y++)
        for (int x = 0; x < 200; x++) bad += getpixel(kept, x, y) != getpixel(glyphs, x, y);
      EXPECT_EQ(bad, 0) << "depth " << depth << (clipped ? " clipped" : "");
      destroy_bitmap(kept);
      destroy_bitmap(glyphs);
    }
}

// A size change starts the kept lines again: the line is drawn at its new size.
TEST_F(TextKit, KeptLinesFollowTheFontSize) {
  alfont_textout(bmp, font, "Hello", 0, 0, 0xFFFF);
  ASSERT_EQ(alfont_set_font_size(font, 30), 0);
  BITMAP* glyphs = create_bitmap_ex(16, 200, 60);
  clear_to_color(bmp, 0x1234);
  clear_to_color(glyphs, 0x1234);
  alfont_textout(bmp, font, "Hello", 0, 0, 0xFFFF);
  alfontlinecache = false;
  alfont_textout(glyphs, font, "Hello", 0, 0, 0xFFFF);
  alfontlinecache = true;
  int bad = 0;
  for (int y = 0; y < 60; y++)
    for (int x = 0; x < 200; x++) bad += px(bmp, x, y) != px(glyphs, x, y);
  EXPECT_EQ(bad, 0);
  destroy_bitmap(glyphs);
}

} // namespace
