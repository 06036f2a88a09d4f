// test_blend.cpp -- the blend kit against a plain per-pixel reference, and its placement and clipping
#include <gtest/gtest.h>

#include <allegro.h>
#include <climits>
#include <cstring>
#include <cmath>
#include <vector>

#include "platform/fblend.h"
#include "tests/support.h"

namespace {

int weight(int fact) {
  int e = int(std::floor((fact + 7.0) / 8.0));
  return e < 0 ? 0 : e > 32 ? 32 : e;
}

// floor(a * wa / 32) + floor(b * (32 - wa) / 32) per 5-6-5 channel
int mix(int a, int b, int wa) {
  int ch[3][2] = {{(a >> 11) & 31, (b >> 11) & 31}, {(a >> 5) & 63, (b >> 5) & 63}, {a & 31, b & 31}};
  int out[3];
  // Each product is floored on its own, so blending a colour with itself can darken it: 31 at
  // weight 16 gives 15 + 15 = 30.
  for (int k = 0; k < 3; k++) out[k] = ch[k][0] * wa / 32 + ch[k][1] * (32 - wa) / 32;
  return (out[0] << 11) | (out[1] << 5) | out[2];
}

// The factor weighs the picture here but the colour in refrect: at 255 a fade leaves the picture
// unchanged, while a rectangle is solid colour.
int reffade(int p, int color, int fact) { return mix(p, color, weight(fact)); }
int refrect(int p, int color, int fact) { return mix(color, p, weight(fact)); }

// 257 x 256: pixel (i, j) holds the value (j * 257 + i) mod 65536, so every 16-bit value at
// least once, and every row ends in a part shorter than the kit's blocks of 16 pixels.
BITMAP* allvalues() {
  BITMAP* b = create_bitmap_ex(16, 257, 256);
  for (int j = 0; j < 256; j++)
    for (int i = 0; i < 257; i++) reinterpret_cast<uint16_t*>(b->line[j])[i] = uint16_t(j * 257 + i);
  return b;
}

int px(BITMAP* b, int x, int y) { return reinterpret_cast<uint16_t*>(b->line[y])[x]; }

int rgb(int r, int g, int b) { return (r << 11) | (g << 5) | b; }

const int colors[] = {0x0000, 0xFFFF, 0x0008, 0x0010, 0x5AC3, 0xF81F, 0x07E0, 0xA51D};

// Every factor from below 0 to above 255, so every weight and every step between two.
std::vector<int> everyfactor() {
  std::vector<int> f;
  for (int fact = -9; fact <= 300; fact++) f.push_back(fact);
  f.push_back(INT_MIN);
  f.push_back(INT_MAX);
  return f;
}

// The kit's rows with AVX2 where the processor has it, and always with the plain instructions.
std::vector<bool> lanechoices() {
  std::vector<bool> c = {false};
  if (fblend_has_avx2()) c.push_back(true);
  return c;
}

class Blend : public ::testing::Test {
protected:
  void SetUp() override { startheadless(); }
  void TearDown() override { fblendavx2 = fblend_has_avx2(); }
};

// The reference result over allvalues() for each weight 0..32: ref(value, weight).
template <typename F> std::vector<BITMAP*> expectedbyweight(F ref) {
  std::vector<BITMAP*> e;
  for (int w = 0; w <= 32; w++) {
    BITMAP* b = create_bitmap_ex(16, 257, 256);
    for (int j = 0; j < 256; j++)
      for (int i = 0; i < 257; i++) reinterpret_cast<uint16_t*>(b->line[j])[i] = uint16_t(ref((j * 257 + i) & 0xFFFF, w));
    e.push_back(b);
  }
  return e;
}

void destroyall(std::vector<BITMAP*>& bs) {
  for (BITMAP* b : bs) destroy_bitmap(b);
  bs.clear();
}

// The first pixel value of allvalues() whose result in got differs from want; -1 none.
int firstdifference(BITMAP* got, BITMAP* want) {
  for (int j = 0; j < 256; j++)
    if (memcmp(got->line[j], want->line[j], 257 * 2) != 0)
      for (int i = 0; i < 257; i++)
        if (px(got, i, j) != px(want, i, j)) return (j * 257 + i) & 0xFFFF;
  return -1;
}

TEST_F(Blend, FadeMatchesReferenceForEveryPixelValueAndFactor) {
  BITMAP* inplace = create_bitmap_ex(16, 257, 256);
  BITMAP* src = allvalues();
  BITMAP* dst = create_bitmap_ex(16, 257, 256);
  for (int color : colors) {
    std::vector<BITMAP*> want = expectedbyweight([color](int v, int w) { return mix(v, color, w); });
    for (bool avx2 : lanechoices())
      for (int fact : everyfactor()) {
        fblendavx2 = avx2;
        blit(src, inplace, 0, 0, 0, 0, 257, 256);
        fblend_fade_to_color(inplace, inplace, 0, 0, color, fact);
        fblend_fade_to_color(src, dst, 0, 0, color, fact);
        BITMAP* w = want[weight(fact)];
        ASSERT_EQ(firstdifference(inplace, w), -1) << (avx2 ? "avx2" : "plain") << " in place, colour " << color << " factor " << fact;
        ASSERT_EQ(firstdifference(dst, w), -1) << (avx2 ? "avx2" : "plain") << " colour " << color << " factor " << fact;
      }
    destroyall(want);
  }
  EXPECT_EQ(px(src, 17, 33), (33 * 257 + 17) & 0xFFFF) << "the source is left alone";
  destroy_bitmap(inplace);
  destroy_bitmap(src);
  destroy_bitmap(dst);
}

TEST_F(Blend, RectMatchesReferenceForEveryPixelValueAndFactor) {
  BITMAP* src = allvalues();
  BITMAP* b = create_bitmap_ex(16, 257, 256);
  for (int color : colors) {
    std::vector<BITMAP*> want = expectedbyweight([color](int v, int w) { return mix(color, v, w); });
    for (bool avx2 : lanechoices())
      for (int fact : everyfactor()) {
        fblendavx2 = avx2;
        blit(src, b, 0, 0, 0, 0, 257, 256);
        fblend_rect_trans(b, 0, 0, 257, 256, color, fact);
        ASSERT_EQ(firstdifference(b, want[weight(fact)]), -1) << (avx2 ? "avx2" : "plain") << " colour " << color << " factor " << fact;
      }
    destroyall(want);
  }
  destroy_bitmap(src);
  destroy_bitmap(b);
}

TEST_F(Blend, WorkedValuesOfTheGame) {
  const int white = rgb(31, 63, 31), black = 0;
  struct Case { int pixel, color, fact, want; const char* what; };
  // The expected values are literals, independent of mix. fade(20) is factor 235, weight 30: 31 *
  // 30 / 32 = 29 and 63 * 30 / 32 = 59. The rain tint has weight 25, so white's blue is 24 plus 8
  // * 7 / 32 = 1, together 25.
  const Case cases[] = {
      {white, black, 255 - 20, rgb(29, 59, 29), "fade(20)"},
      {white, black, 255 - 254, rgb(0, 1, 0), "fade(254)"},
      {white, black, 255 - 7, rgb(30, 61, 30), "fade(7): weight 31"},
      {white, black, 255 - 6, white, "fade(6): unchanged"},
      {white, black, 255 - 255, black, "fade(255)"},
      {white, rgb(0, 0, 8), 196, rgb(24, 49, 25), "rain tint, white"},
      {black, rgb(0, 0, 8), 196, rgb(0, 0, 1), "rain tint, black"},
  };
  for (const Case& c : cases) {
    BITMAP* b = create_bitmap_ex(16, 3, 2);
    clear_to_color(b, c.pixel);
    fblend_fade_to_color(b, b, 0, 0, c.color, c.fact);
    EXPECT_EQ(px(b, 2, 1), c.want) << c.what;
    destroy_bitmap(b);
  }
  // The help-box panel: half picture, half (0, 0, 128)
  BITMAP* b = create_bitmap_ex(16, 3, 2);
  clear_to_color(b, white);
  fblend_rect_trans(b, 0, 0, 3, 2, rgb(0, 0, 16), 128);
  // Weight 16 on both sides: 31 gives 15, 63 gives 31, and blue is 15 + 8 = 23.
  EXPECT_EQ(px(b, 1, 1), rgb(15, 31, 23));
  destroy_bitmap(b);
}

TEST_F(Blend, RectIsClippedToTheClipRectangle) {
  BITMAP* b = create_bitmap_ex(16, 20, 10);
  clear_to_color(b, 0xFFFF);
  // The corners are inclusive: columns 2..15 and rows 1..7 may be written.
  set_clip_rect(b, 2, 1, 15, 7);
  fblend_rect_trans(b, -5, -5, 12, 20, 0, 128); // covers x -5..6, clipped to 2..6, y 1..7
  fblend_rect_trans(b, 18, 0, 5, 5, 0, 128);    // wholly outside the clip rectangle
  fblend_rect_trans(b, 3, 3, 0, 5, 0, 128);     // empty
  fblend_rect_trans(b, 3, 3, 5, -1, 0, 128);    // empty
  // Far positions and sizes whose sums leave the int range: nothing, and no stray write.
  fblend_rect_trans(b, INT_MAX - 2, INT_MAX - 2, 10, 10, 0, 128);
  // This one ends at column and row -2, so it misses the clip rectangle.
  fblend_rect_trans(b, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 128);
  int half = refrect(0xFFFF, 0, 128);
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 20; x++) {
      bool inside = x >= 2 && x <= 6 && y >= 1 && y <= 7;
      EXPECT_EQ(px(b, x, y), inside ? half : 0xFFFF) << x << "," << y;
    }
  destroy_bitmap(b);
}

TEST_F(Blend, FadePlacesTheSourceAtXYAndClips) {
  BITMAP* src = create_bitmap_ex(16, 4, 3);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 4; x++) reinterpret_cast<uint16_t*>(src->line[y])[x] = uint16_t(0x1000 + y * 16 + x);
  BITMAP* dst = create_bitmap_ex(16, 6, 5);
  clear_to_color(dst, 0x0123);
  set_clip_rect(dst, 0, 0, 5, 3); // rows 4 and below are outside
  fblend_fade_to_color(src, dst, 3, 2, 0xFFFF, 128);
  for (int y = 0; y < 5; y++)
    for (int x = 0; x < 6; x++) {
      // Unclipped, the source would cover columns 3..6 and rows 2..4; the bitmap ends at column 5
      // and the clip rectangle at row 3.
      bool covered = x >= 3 && y >= 2 && y <= 3;
      int want = covered ? reffade(0x1000 + (y - 2) * 16 + (x - 3), 0xFFFF, 128) : 0x0123;
      EXPECT_EQ(px(dst, x, y), want) << x << "," << y;
    }
  // Landing wholly outside, also where a position plus a size leaves the int range: nothing.
  for (int xy : {-10, INT_MIN, INT_MIN + 2, INT_MAX - 2, INT_MAX}) {
    fblend_fade_to_color(src, dst, xy, 0, 0, 0);
    fblend_fade_to_color(src, dst, 0, xy, 0, 0);
  }
  // Column 0 lies left of the first fade, so it must still hold the background; a fade landing
  // there with factor 0 and colour 0 would have made it black.
  for (int y = 0; y < 5; y++) EXPECT_EQ(px(dst, 0, y), 0x0123) << y;
  destroy_bitmap(src);
  destroy_bitmap(dst);
}

TEST_F(Blend, FadeOntoItselfAtAnOffsetReadsTheOriginalPixels) {
  BITMAP* b = create_bitmap_ex(16, 8, 8);
  BITMAP* copy = create_bitmap_ex(16, 8, 8);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) reinterpret_cast<uint16_t*>(b->line[y])[x] = uint16_t(y * 977 + x * 131);
  blit(b, copy, 0, 0, 0, 0, 8, 8);
  // Source and destination overlap: row 4 is made from row 2, which is itself written. A plain
  // top-down pass would read faded pixels there, so the expected values come from the copy taken
  // before.
  fblend_fade_to_color(b, b, 1, 2, 0, 200);
  for (int y = 2; y < 8; y++)
    for (int x = 1; x < 8; x++) EXPECT_EQ(px(b, x, y), reffade(px(copy, x - 1, y - 2), 0, 200)) << x << "," << y;
  destroy_bitmap(b);
  destroy_bitmap(copy);
}

} // namespace
