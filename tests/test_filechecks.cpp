// test_filechecks.cpp -- the checks of the binary data files: PCX pictures, WAV samples and
// datafiles, good ones passing and each kind of damage named
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <string>
#include <vector>

#include "media/media.h"
#include "tests/support.h"

namespace {

typedef std::vector<unsigned char> bytes;

bytes readbytes(const std::string& path) {
  bytes b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return b;
  int c;
  while ((c = std::fgetc(f)) != EOF) b.push_back((unsigned char)c);
  std::fclose(f);
  return b;
}

void writebytes(const std::string& path, const bytes& b) {
  writefile(path, std::string(b.begin(), b.end()));
}

void setword(bytes& b, size_t at, int v) {
  b[at] = (unsigned char)(v & 255);
  b[at + 1] = (unsigned char)((v >> 8) & 255);
}

// A picture saved by the library itself: depth 8 gives one plane and a palette, 16 three
// planes. Its pixels vary along each row, so that its runs are short.
bytes savedpcx(int w, int h, int depth) {
  startheadless();
  BITMAP* b = create_bitmap_ex(depth, w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) putpixel(b, x, y, depth == 8 ? (x / 3 + y) & 255 : makecol16(x * 5, y * 3, x ^ y));
  PALETTE pal;
  for (int i = 0; i < 256; i++) pal[i].r = pal[i].g = pal[i].b = i / 4;
  std::string path = scratchdir() + "/p.pcx";
  EXPECT_EQ(save_pcx(path.c_str(), b, pal), 0);
  destroy_bitmap(b);
  return readbytes(path);
}

std::string checked(const bytes& b) { return checkpcx(b.data(), b.size()); }

TEST(PcxCheck, PicturesTheLibrarySavedPassAndLoad) {
  for (int depth : {8, 16}) {
    for (int w : {1, 15, 40, 333}) {
      bytes b = savedpcx(w, 7, depth);
      EXPECT_EQ(checked(b), "") << depth << "-bit, " << w << " wide";
      std::string path = scratchdir() + "/p.pcx";
      writebytes(path, b);
      PALETTE pal;
      BITMAP* loaded = load_pcx(path.c_str(), pal);
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(loaded->w, w);
      destroy_bitmap(loaded);
    }
  }
}

// Header claims the loader would act on: a size that would overrun its memory, a size no file
// could hold, and forms it does not read.
TEST(PcxCheck, HeaderClaimsAreRefused) {
  bytes good = savedpcx(60, 20, 16);
  bytes header(good.begin(), good.begin() + 128);
  // Edits of the header: a byte (offsets 0, 2, 3, 65) or a 16-bit word.
  struct Edit { int at, value; };
  struct Case { const char* what; bool headeronly; std::vector<Edit> edits; std::string problem; };
  const std::string planes = " planes: only 8 bits in 1 plane (256 colours) or 3 (true colour) are read";
  const Case cases[] = {
      {"40000 x 40000", true, {{8, 39999}, {10, 39999}}, "40000 x 40000 pixels is larger than any picture of the game (4096 x 4096)"},
      {"65536 wide", false, {{8, 65535}}, "65536 x 20 pixels is larger than any picture of the game (4096 x 4096)"},
      {"65536 high", false, {{10, 65535}}, "60 x 65536 pixels is larger than any picture of the game (4096 x 4096)"},
      {"xmin past xmax", false, {{4, 100}}, "has no pixels (-40 x 20)"},
      {"4000 wide in 128 bytes", true, {{8, 3999}, {66, 4000}}, "4000 x 20 pixels cannot be held in its 128 bytes"},
      {"4 bits", false, {{3, 4}}, "has 4 bits a pixel in 3" + planes},
      {"4 planes", false, {{65, 4}}, "has 8 bits a pixel in 4" + planes},
      {"2 planes", false, {{65, 2}}, "has 8 bits a pixel in 2" + planes},
      {"uncoded", false, {{2, 0}}, "is not run-length coded (encoding 0)"},
      {"short lines", false, {{66, 59}}, "has 59 bytes a line, fewer than its 60 pixels"},
      {"not a PCX", false, {{0, 'P'}}, "is not a PCX picture"},
  };
  for (const Case& c : cases) {
    bytes b = c.headeronly ? header : good;
    for (const Edit& e : c.edits) {
      if (e.at == 0 || e.at == 2 || e.at == 3 || e.at == 65) b[e.at] = (unsigned char)e.value;
      else setword(b, e.at, e.value);
    }
    EXPECT_EQ(checked(b), c.problem) << c.what;
  }
  EXPECT_EQ(checked(bytes()), "is not a PCX picture");
  EXPECT_EQ(checked(bytes(header.begin(), header.begin() + 100)), "is cut short: 100 bytes, less than a PCX header");
}

// The run-length data must decode to every row: cut anywhere before its end, a picture is
// refused, also when the cut falls between a run's count and its byte.
TEST(PcxCheck, APictureCutShortIsRefused) {
  for (int depth : {8, 16}) {
    bytes b = savedpcx(40, 30, depth);
    size_t end = b.size() - (depth == 8 ? 769 : 0); // the 256-colour palette follows the rows
    EXPECT_EQ(checked(bytes(b.begin(), b.begin() + end)), "") << depth;
    bytes half(b.begin(), b.begin() + 128 + (end - 128) / 2);
    EXPECT_EQ(checked(half).rfind("is cut short: its picture data ends in row ", 0), 0u) << checked(half);
    int refused = 0;
    for (size_t n = 128; n < end; n++) refused += checked(bytes(b.begin(), b.begin() + n)) != "";
    EXPECT_EQ(refused, int(end - 128)) << depth;
  }
  // One row of four pixels as a single run: count byte 0xC4, then the byte.
  bytes run = savedpcx(4, 1, 8);
  run.resize(128);
  run[65] = 1;
  setword(run, 66, 4);
  run.push_back(0xC4);
  EXPECT_EQ(checked(run), "is cut short: its picture data ends in row 0 of 1");
  run.push_back(7);
  EXPECT_EQ(checked(run), "");
}

} // namespace
