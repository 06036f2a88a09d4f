// test_filechecks.cpp -- the checks of the binary data files: PCX pictures, WAV samples and
// datafiles, good ones passing and each kind of damage named
#include <gtest/gtest.h>

#include <allegro.h>
#include <aldumb.h>
#include <cstdio>
#include <string>
#include <vector>

#include "media/media.h"
#include "shell/shell.h"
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

// A WAV file as the game's own samples are written: RIFF, a 16-byte format chunk, the data.
struct wavfile {
  int format = 1, channels = 1, bits = 16;
  unsigned rate = 22050, fmtlength = 16;
  long datalength = -1; // -1: the length of the frames that follow
  int frames = 50;
  bool fmtfirst = true;
  bytes make() const {
    std::string d;
    auto u32 = [&d](unsigned v) { for (int i = 0; i < 4; i++) d += char((v >> (8 * i)) & 255); };
    auto u16 = [&d](unsigned v) { d += char(v & 255); d += char((v >> 8) & 255); };
    int framebytes = channels * bits / 8;
    std::string fmt, dat;
    std::swap(d, fmt);
    d += "fmt "; u32(fmtlength); u16(format); u16(channels); u32(rate); u32(rate * framebytes);
    u16(framebytes); u16(bits);
    d += std::string(fmtlength > 16 ? fmtlength - 16 : 0, '\0');
    std::swap(d, fmt);
    std::swap(d, dat);
    int n = frames * framebytes;
    d += "data"; u32(datalength < 0 ? n : unsigned(datalength));
    for (int i = 0; i < n; i++) d += char(i * 7);
    std::swap(d, dat);
    std::string body = "WAVE" + (fmtfirst ? fmt + dat : dat + fmt);
    d = "RIFF"; u32(unsigned(body.size()));
    d += body;
    return bytes(d.begin(), d.end());
  }
};

std::string wavproblem(const wavfile& w) {
  bytes b = w.make();
  return checkwav(b.data(), b.size());
}

TEST(WavCheck, PlayableSamplesPassAndLoad) {
  startheadless();
  for (int channels : {1, 2})
    for (int bits : {8, 16})
      for (unsigned rate : {1000u, 44100u, 192000u}) {
        wavfile w;
        w.channels = channels, w.bits = bits, w.rate = rate;
        EXPECT_EQ(wavproblem(w), "") << channels << " channels, " << bits << " bits, " << rate << " Hz";
        std::string path = scratchdir() + "/s.wav";
        writebytes(path, w.make());
        SAMPLE* s = load_sample(path.c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->len, 50u);
        destroy_sample(s);
      }
  // A longer format chunk is walked over.
  wavfile longer;
  longer.fmtlength = 18;
  EXPECT_EQ(wavproblem(longer), "");
}

TEST(WavCheck, UnplayableHeadersAreRefused) {
  struct Case { const char* what; wavfile w; std::string problem; };
  auto with = [](auto set) { wavfile w; set(w); return w; };
  const Case cases[] = {
      {"no channels", with([](wavfile& w) { w.channels = 0; }), "has 0 channels: only 1 or 2 are played"},
      {"three channels", with([](wavfile& w) { w.channels = 3; }), "has 3 channels: only 1 or 2 are played"},
      {"rate 0", with([](wavfile& w) { w.rate = 0; }), "has a rate of 0 Hz: only 1000 to 192000 are played"},
      {"rate 0xFFFFFFFF", with([](wavfile& w) { w.rate = 0xFFFFFFFFu; }),
       "has a rate of 4294967295 Hz: only 1000 to 192000 are played"},
      {"12 bits", with([](wavfile& w) { w.bits = 12; }), "has 12 bits a sample: only 8 or 16 are played"},
      {"float", with([](wavfile& w) { w.format = 3; }), "is not plain PCM (format 3)"},
      {"data past the end", with([](wavfile& w) { w.datalength = 1000000; }),
       "its sound data of 1000000 bytes runs past the end of the file (100 left)"},
      {"no frames", with([](wavfile& w) { w.frames = 0; }), "has no sound data"},
      {"data first", with([](wavfile& w) { w.fmtfirst = false; }), "has its sound data before its format"},
      {"short format", with([](wavfile& w) { w.fmtlength = 12; }), "its format chunk has 12 bytes, fewer than 16"},
  };
  for (const Case& c : cases) EXPECT_EQ(wavproblem(c.w), c.problem) << c.what;
  // Cut anywhere, a sample is refused.
  bytes b = wavfile().make();
  for (size_t n = 0; n < b.size(); n++) EXPECT_NE(checkwav(b.data(), n), "") << n;
  EXPECT_EQ(checkwav(b.data(), 11), "is not a WAV sample");
  EXPECT_EQ(checkwav(b.data(), 19), "has no format chunk");
  EXPECT_EQ(checkwav(b.data(), 30), "its format chunk runs past the end of the file");
  EXPECT_EQ(checkwav(b.data(), 40), "has no sound data");
  EXPECT_EQ(checkwav(b.data(), 44), "its sound data of 100 bytes runs past the end of the file (0 left)");
}

// A module that is there but cannot be read gives a line and no music; a missing one is silent.
TEST(MusicModule, AnUnreadableModuleIsNamed) {
  startheadless();
  dumb_register_stdfiles();
  std::string dir = scratchdir();
  const std::string good = binarydir() + "/data/music/streets.it";
  bytes module = readbytes(good);
  ASSERT_GT(module.size(), 1000u);
  bytes counts = module;
  for (size_t at : {0x20, 0x22, 0x24, 0x26}) setword(counts, at, 0xFFFF);
  struct Case { const char* what; bytes b; };
  const Case cases[] = {{"empty", bytes()},
                        {"random", bytes(module.size(), 0x5A)},
                        {"cut short", bytes(module.begin(), module.begin() + module.size() / 2)},
                        {"counts 0xFFFF", counts}};
  for (const Case& c : cases) {
    std::string path = dir + "/m.it";
    writebytes(path, c.b);
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadmusic(path.c_str()), nullptr) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              path + ": cannot be read as an Impulse Tracker module: the game plays on without music\n")
        << c.what;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadmusic((dir + "/none.it").c_str()), nullptr);
  DUH* music = loadmusic(good.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(music, nullptr);
  unload_duh(music);
}

} // namespace
