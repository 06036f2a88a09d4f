// test_filechecks.cpp -- the checks of the binary data files: PCX pictures, WAV samples and
// datafiles, good ones passing and each kind of damage named
#include <gtest/gtest.h>

#include <allegro.h>
#include <aldumb.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/media.h"
#include "shell/shell.h"
#include "tests/support.h"

namespace {

// The elements are unsigned so that data() goes straight to checkpcx and checkwav, and a byte
// above 127 keeps its value when it is compared or shifted.
typedef std::vector<unsigned char> bytes;

// A file that cannot be opened gives an empty vector, the same as an empty file. Tests that depend
// on the content therefore assert a minimum size before they use it.
bytes readbytes(const std::string& path) {
  bytes b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return b;
  // An int, not a char: fgetc returns 0 to 255 or EOF, and in a char the byte 0xFF could pass for
  // EOF and end the read early.
  int c;
  while ((c = std::fgetc(f)) != EOF) b.push_back((unsigned char)c);
  std::fclose(f);
  return b;
}

// The string is built from a range, so zero bytes inside the data are kept and do not end it.
void writebytes(const std::string& path, const bytes& b) {
  writefile(path, std::string(b.begin(), b.end()));
}

// Stores the low byte first, as the numbers of a PCX header are: 39999 is 0x9C3F, so b[at] becomes
// 0x3F and b[at + 1] 0x9C. Both places must already exist, since the vector is not grown, and
// higher bits of v are dropped.
void setword(bytes& b, size_t at, int v) {
  b[at] = (unsigned char)(v & 255);
  b[at + 1] = (unsigned char)((v >> 8) & 255);
}

// A picture saved by the library itself: depth 8 gives one plane and a palette, 16 three
// planes. Its pixels vary along each row, so that its runs are short.
bytes savedpcx(int w, int h, int depth) {
  // Allegro has to be running before a bitmap can be created, so callers of this helper need not
  // start it themselves.
  startheadless();
  BITMAP* b = create_bitmap_ex(depth, w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) putpixel(b, x, y, depth == 8 ? (x / 3 + y) & 255 : makecol16(x * 5, y * 3, x ^ y));
  PALETTE pal;
  // A grey ramp. Allegro's palette components run from 0 to 63, hence the division: entry 255
  // becomes 63.
  for (int i = 0; i < 256; i++) pal[i].r = pal[i].g = pal[i].b = i / 4;
  // Successive calls share this one path, so a picture lasts on disk only until the next call. The
  // returned bytes are the copy to work with.
  std::string path = scratchdir() + "/p.pcx";
  EXPECT_EQ(save_pcx(path.c_str(), b, pal), 0);
  destroy_bitmap(b);
  return readbytes(path);
}

std::string checked(const bytes& b) { return checkpcx(b.data(), b.size()); }

TEST(PcxCheck, PicturesTheLibrarySavedPassAndLoad) {
  // Both forms go through the checker and then through load_pcx, so a picture that the checker
  // lets pass but the library cannot load fails here too.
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
  // The expected texts follow from this picture: 60 x 20 pixels, 3 planes of 8 bits, 60 bytes a
  // line. A field that a case leaves alone keeps these values, which is why "4 bits" is reported
  // as 4 bits in 3 planes.
  bytes good = savedpcx(60, 20, 16);
  // A PCX header is 128 bytes long, so this copy is a picture with no data at all behind its
  // claims.
  bytes header(good.begin(), good.begin() + 128);
  // Edits of the header: a byte (offsets 0, 2, 3, 65) or a 16-bit word.
  struct Edit { int at, value; };
  // The edits change the copy that headeronly picks. Corners in a PCX header are inclusive, so a
  // size is max - min + 1: xmax 39999 with xmin 0 gives 40000, and xmin 100 with xmax 59 gives
  // -40. The case 4000 pixels wide raises the line length at offset 66 as well, because otherwise
  // its lines would also be too short for its pixels.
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
    // A fresh copy for each case, so that edits do not add up from one case to the next.
    bytes b = c.headeronly ? header : good;
    for (const Edit& e : c.edits) {
      // These four fields are single bytes with another field right behind them. Written as a
      // word, the value 4 at offset 65 would also clear offset 66, the low byte of the line
      // length.
      if (e.at == 0 || e.at == 2 || e.at == 3 || e.at == 65) b[e.at] = (unsigned char)e.value;
      else setword(b, e.at, e.value);
    }
    EXPECT_EQ(checked(b), c.problem) << c.what;
  }
  // With no first byte to recognise, empty input is not a PCX at all. The 100 bytes below start
  // like one, so there the length is what is reported.
  EXPECT_EQ(checked(bytes()), "is not a PCX picture");
  EXPECT_EQ(checked(bytes(header.begin(), header.begin() + 100)), "is cut short: 100 bytes, less than a PCX header");
}

// The run-length data must decode to every row: cut anywhere before its end, a picture is
// refused, also when the cut falls between a run's count and its byte.
TEST(PcxCheck, APictureCutShortIsRefused) {
  for (int depth : {8, 16}) {
    bytes b = savedpcx(40, 30, depth);
    // The palette block is a marker byte and 256 colours of 3 bytes, 1 + 768 = 769. The check of
    // the rows alone, just below, shows that a picture passes without it.
    size_t end = b.size() - (depth == 8 ? 769 : 0); // the 256-colour palette follows the rows
    EXPECT_EQ(checked(bytes(b.begin(), b.begin() + end)), "") << depth;
    // Keeps the header and the first half of the coded rows. The row number in the message depends
    // on how the runs fall, so only the start of the text is compared.
    bytes half(b.begin(), b.begin() + 128 + (end - 128) / 2);
    EXPECT_EQ(checked(half).rfind("is cut short: its picture data ends in row ", 0), 0u) << checked(half);
    int refused = 0;
    // Starts at 128, since shorter input is refused for its header, and stops one byte before the
    // end of the rows. That makes end - 128 cuts, so the count below matches only if all of them
    // were refused.
    for (size_t n = 128; n < end; n++) refused += checked(bytes(b.begin(), b.begin() + n)) != "";
    EXPECT_EQ(refused, int(end - 128)) << depth;
  }
  // One row of four pixels as a single run: count byte 0xC4, then the byte.
  bytes run = savedpcx(4, 1, 8);
  // Drops the saved rows and keeps the header of a 4 x 1 picture. Planes and line length are then
  // set outright, so the single run below has to fill exactly one row of four bytes.
  run.resize(128);
  run[65] = 1;
  setword(run, 66, 4);
  // The two top bits mark a run and the low six hold its length: 0xC4 & 0x3F is 4. Without the
  // byte to repeat, row 0 is still unfinished; the 7 added below completes it.
  run.push_back(0xC4);
  EXPECT_EQ(checked(run), "is cut short: its picture data ends in row 0 of 1");
  run.push_back(7);
  EXPECT_EQ(checked(run), "");
}

// A WAV file as the game's own samples are written: RIFF, a 16-byte format chunk, the data.
struct wavfile {
  // The defaults describe a playable sample, and a test changes the one field it is about. 50
  // frames of one 16-bit channel are 100 bytes of sound, which with 44 bytes in front make a file
  // of 144 bytes.
  int format = 1, channels = 1, bits = 16;
  unsigned rate = 22050, fmtlength = 16;
  long datalength = -1; // -1: the length of the frames that follow
  int frames = 50;
  bool fmtfirst = true;
  // The two lambdas append to d, low byte first. Each chunk is therefore built in d and then
  // swapped out into fmt or dat, which leaves d empty for the next. The first swap exchanges two
  // empty strings; the one after the padding is what stores the format chunk.
  bytes make() const {
    std::string d;
    auto u32 = [&d](unsigned v) { for (int i = 0; i < 4; i++) d += char((v >> (8 * i)) & 255); };
    auto u16 = [&d](unsigned v) { d += char(v & 255); d += char((v >> 8) & 255); };
    // Whole bytes only: 12 bits in one channel count as 1 byte, and no channels give 0, so such a
    // file carries no sound bytes either.
    int framebytes = channels * bits / 8;
    std::string fmt, dat;
    std::swap(d, fmt);
    // The order of these calls fixes the offsets the tests cut and edit at. With the 12 bytes of
    // RIFF, length and WAVE in front, the format chunk starts at 12, its fields at 20, the data
    // chunk at 36 and the sound at 44.
    d += "fmt "; u32(fmtlength); u16(format); u16(channels); u32(rate); u32(rate * framebytes);
    u16(framebytes); u16(bits);
    // A length above 16 is filled up with zeros. A shorter one changes the claim alone: with
    // fmtlength 12 the 16 bytes of fields are still written.
    d += std::string(fmtlength > 16 ? fmtlength - 16 : 0, '\0');
    std::swap(d, fmt);
    std::swap(d, dat);
    int n = frames * framebytes;
    // A given datalength replaces the claimed length but not the bytes written, so a claim of
    // 1000000 still has 100 bytes behind it.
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
        // Allegro counts a sample's length in frames, not bytes, so 50 holds for the 50 bytes of
        // 8-bit mono as well as for the 200 of 16-bit stereo.
        EXPECT_EQ(s->len, 50u);
        destroy_sample(s);
      }
  // A longer format chunk is walked over.
  wavfile longer;
  // Two zero bytes follow the 16 that are read, and the data chunk starts at 38. It is found only
  // if the walk goes by the chunk's own length.
  longer.fmtlength = 18;
  EXPECT_EQ(wavproblem(longer), "");
}

TEST(WavCheck, UnplayableHeadersAreRefused) {
  struct Case { const char* what; wavfile w; std::string problem; };
  // Applies one change to a default wavfile, so each case differs from a playable sample in a
  // single field and that field must cause the refusal.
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
  // The loader reads on after the sound: a second chunk of it, or a broken format, fails there.
  bytes b2 = wavfile().make();
  // Offset 36 is 12 bytes of file header plus 24 of format chunk, so this is the whole data chunk,
  // 108 bytes. The RIFF length at offset 4 is not raised for what is appended, yet the chunk must
  // still be found.
  bytes again(b2.begin() + 36, b2.end());
  b2.insert(b2.end(), again.begin(), again.end());
  EXPECT_EQ(checkwav(b2.data(), b2.size()), "has more than one chunk of sound data");
  // Takes the second data chunk off again, so that the broken format below is the one thing wrong.
  b2.resize(b2.size() - again.size());
  bytes format(b2.begin() + 12, b2.begin() + 36);
  // Inside the chunk, name and length take 8 bytes and the format number 2, so offset 10 is the
  // low byte of the channel count.
  format[10] = 3;
  b2.insert(b2.end(), format.begin(), format.end());
  EXPECT_EQ(checkwav(b2.data(), b2.size()), "has 3 channels: only 1 or 2 are played");
  // Leaves 6 of the 24 appended bytes: the chunk's name and half of its length.
  b2.resize(b2.size() - format.size() + 6);
  EXPECT_EQ(checkwav(b2.data(), b2.size()), "its last chunk is cut short");
  // Back to the file header and format chunk alone. Four bytes of an unknown name with no length
  // after them are not reported as a cut chunk, unlike the bare "data" left by the cut at 40
  // below; what is reported is the missing sound.
  b2.resize(36);
  for (char c : std::string("abcd")) b2.push_back((unsigned char)c);
  EXPECT_EQ(checkwav(b2.data(), b2.size()), "has no sound data");
  // 16-bit sound of 101 bytes: the loader reads 50 frames and takes the odd byte for the start
  // of the next chunk, here a second chunk of sound.
  wavfile odd;
  // Only 100 bytes of sound are written, so the 'd' appended below is number 101. A walk that
  // skipped the claimed 101 bytes would land on "ata" and miss the second chunk.
  odd.datalength = 101;
  bytes b3 = odd.make();
  for (char c : std::string("data\x10\0\0\0", 8)) b3.push_back((unsigned char)c); // 'd' is the odd byte
  EXPECT_EQ(checkwav(b3.data(), b3.size()), "has more than one chunk of sound data");
  // A chunk of a negative length is no length at all to the loader.
  bytes b4 = wavfile().make();
  // The literal is in two parts because the 'd' and 'a' of "data" are hex digits and would be read
  // as part of the last \xff. The four 0xFF bytes are -1 as a signed length; the next chunk is
  // looked for right after them. The count 16 keeps the zero bytes, which would otherwise end the
  // string.
  for (char c : std::string("LIST\xff\xff\xff\xff" "data\x10\0\0\0", 16)) b4.push_back((unsigned char)c);
  EXPECT_EQ(checkwav(b4.data(), b4.size()), "has more than one chunk of sound data");
  // Cut anywhere, a sample is refused.
  bytes b = wavfile().make();
  for (size_t n = 0; n < b.size(); n++) EXPECT_NE(checkwav(b.data(), n), "") << n;
  // The cuts follow the layout: 11 is short of the 12-byte file header, 15 leaves part of a chunk
  // name, 19 a name and part of its length, 30 falls inside the format fields, 36 right after
  // them, 40 after the name "data" and 44 before the first byte of sound.
  EXPECT_EQ(checkwav(b.data(), 11), "is not a WAV sample");
  EXPECT_EQ(checkwav(b.data(), 15), "has no format chunk");
  EXPECT_EQ(checkwav(b.data(), 19), "its last chunk is cut short");
  EXPECT_EQ(checkwav(b.data(), 30), "its format chunk runs past the end of the file");
  EXPECT_EQ(checkwav(b.data(), 36), "has no sound data");
  EXPECT_EQ(checkwav(b.data(), 40), "its last chunk is cut short");
  EXPECT_EQ(checkwav(b.data(), 44), "its sound data of 100 bytes runs past the end of the file (0 left)");
}

// Datafiles built byte by byte: big-endian numbers, objects with properties, the root.
std::string be32(long v) {
  // High byte first. A negative v comes out in two's complement, so be32(-3) is FF FF FF FD, which
  // packedobject relies on for its negative size.
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 255);
  return s;
}
std::string be16(int v) { return std::string(1, char((v >> 8) & 255)) + char(v & 255); }
// The type has to be exactly four characters, as in object() below, since its length is not stored
// and anything else would shift what follows.
std::string property(const std::string& type, const std::string& text) {
  return "prop" + type + be32((long)text.size()) + text;
}
// The size stands twice, as stored and as unpacked, and equal values mean the content is not
// packed. Without properties the header is 12 bytes: type, stored size at offset 4, unpacked size
// at offset 8.
std::string object(const std::string& type, const std::string& content, const std::string& props = "") {
  return props + type + be32((long)content.size()) + be32((long)content.size()) + content;
}
// Also the content of a nested "FILE" object, which has a count and objects but no file mark of
// its own.
std::string objects(const std::vector<std::string>& list) {
  std::string s = be32((long)list.size());
  for (const std::string& o : list) s += o;
  return s;
}
std::string datafile(const std::vector<std::string>& list) { return "slh.ALL." + objects(list); }
// The packed form at its plainest: every item a literal, a flag byte of eight set bits first.
std::string packliterally(const std::string& s) {
  std::string out;
  // The last group may be shorter than eight, and its flag byte stays 0xFF. Nine bytes become 11:
  // a flag and eight, then a flag and one.
  for (size_t i = 0; i < s.size(); i += 8) out += char(0xFF) + s.substr(i, 8);
  return out;
}
// The first size is that of the packed bytes, and the second is the unpacked size made negative,
// which is what marks the object as packed.
std::string packedobject(const std::string& type, const std::string& content) {
  std::string packed = packliterally(content);
  return type + be32((long)packed.size()) + be32(-(long)content.size()) + packed;
}
// A font of one range of 8 x 8 characters: mono flag 1 (1-bit) or 0 (8-bit).
std::string fontrange(int mono, long first, long last, int w = 8, int h = 8) {
  // Any flag but 1 writes one byte a pixel, so an 8 x 8 character takes 8 bytes with flag 1 and 64
  // with 0 or 8. If first is above last, the loop adds no characters and just the claim of the
  // range remains.
  std::string s = std::string(1, char(mono)) + be32(first) + be32(last);
  for (long c = first; c <= last; c++)
    s += be16(w) + be16(h) + std::string(mono == 1 ? (w + 7) / 8 * h : w * h, char(0x5A));
  return s;
}
std::string font(const std::vector<std::string>& ranges) {
  // The first word is the form of the font, 0 here, and the second the number of ranges. The "old
  // form" case puts 3 in the first.
  std::string s = be16(0) + be16((int)ranges.size());
  for (const std::string& r : ranges) s += r;
  return s;
}
// The amount of pixel data, in bytes, is given apart from the size, so that the two can disagree:
// 20 x 10 at 16 bits needs 400, and 399 is one short.
std::string bitmap(int bits, int w, int h, size_t pixels) {
  return be16(bits) + be16(w) + be16(h) + std::string(pixels, char(7));
}
// A 16-bit run-length sprite of one row: size, then the little-endian codes given.
std::string rlesprite(int w, long size, const std::vector<int>& codes) {
  // The size is in bytes, two for each code. In {-1, 3, 1, 2, 3, 0xF81F} the codes skip one pixel,
  // draw a run of three and end the row: 1 + 3 fills a width of 4, and six codes make 12 bytes.
  std::string s = be16(16) + be16(w) + be16(1) + be32(size);
  for (int c : codes) s += char(c & 255), s += char((c >> 8) & 255);
  return s;
}
// depth counts the "FILE" objects around the innermost "DATA"; the outer datafile is not among
// them. So 16 is the deepest nesting that passes and 17 the first that is refused.
std::string nested(int depth) {
  std::string s = object("DATA", "x");
  for (int d = 0; d < depth; d++) s = object("FILE", objects({s}));
  return s;
}

std::string datproblem(const std::string& d) { return checkdatafile((const unsigned char*)d.data(), d.size()); }

// Asks the library itself, through a real file, and releases what it loaded. It is for files
// expected to be good.
bool loads(const std::string& d) {
  std::string path = scratchdir() + "/f.dat";
  writefile(path, d);
  DATAFILE* loaded = load_datafile(path.c_str());
  if (loaded) unload_datafile(loaded);
  return loaded != nullptr;
}

// Datafiles the library's own tool wrote (fonts, a bitmap, a sample, raw data), stored as they
// are, packed object by object and packed whole, pass and load; so do hand-built ones.
TEST(DatafileCheck, GoodDatafilesPassAndLoad) {
  startheadless();
  std::string dir = scratchdir();
  // One shell runs the whole chain and changes into the folder again before each call of the tool,
  // so the folder must be an absolute path.
  std::string d = "cd " + dir + " && ";
  std::string bios(2048, '\0');
  for (size_t i = 0; i < bios.size(); i++) bios[i] = char(i * 37 % 251);
  writefile(dir + "/bios.fnt", bios);
  bytes picture = savedpcx(30, 20, 16);
  writebytes(dir + "/pic.pcx", picture);
  writebytes(dir + "/clip.wav", wavfile().make());
  for (int c : {0, 1, 2}) {
    std::string out = "a" + std::to_string(c) + ".dat";
    // Seven calls add one object each to the same datafile. The && chain stops at the first
    // failure, and the assertion below then prints the whole command.
    std::string cmd = d + "dat -a -c" + std::to_string(c) + " " + out + " -t FONT bios.fnt >/dev/null && " + d +
                      "dat -a -c" + std::to_string(c) + " " + out + " -t BMP -bpp 16 pic.pcx >/dev/null && " + d +
                      "dat -a -c" + std::to_string(c) + " " + out + " -t BMP -bpp 32 pic.pcx >/dev/null && " + d +
                      "dat -a -c" + std::to_string(c) + " " + out + " -t RLE -bpp 16 pic.pcx >/dev/null && " + d +
                      "dat -a -c" + std::to_string(c) + " " + out + " -t RLE -bpp 32 pic.pcx >/dev/null && " + d +
                      "dat -a -c" + std::to_string(c) + " " + out + " -t SAMP clip.wav >/dev/null && " + d +
                      "dat -a -c" + std::to_string(c) + " " + out + " -t DATA clip.wav >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    bytes b = readbytes(dir + "/" + out);
    ASSERT_GT(b.size(), 100u);
    EXPECT_EQ(checkdatafile(b.data(), b.size()), "") << out;
    EXPECT_TRUE(loads(std::string(b.begin(), b.end()))) << out;
  }
  // Edge cases that must pass: no objects at all, ranges of flag 0 and 8 in one font, both being
  // 8-bit, and the deepest nesting. In the last file the flag byte is 0, so the two bytes after it
  // are a copy, not literals, and that copy yields the three bytes that be32(-3) promises.
  const std::string built[] = {
      datafile({}),
      datafile({object("FONT", font({fontrange(1, 32, 126)}), property("NAME", "small"))}),
      datafile({object("FONT", font({fontrange(0, 32, 40), fontrange(8, 41, 50)}))}),
      datafile({object("BMP ", bitmap(16, 20, 10, 400))}),
      datafile({object("RLE ", rlesprite(4, 12, {-1, 3, 1, 2, 3, 0xF81F}))}),
      datafile({nested(16)}),
      datafile({packedobject("FONT", font({fontrange(1, 65, 90)}))}),
      "slh!" + packliterally("ALL." + objects({object("BMP ", bitmap(8, 4, 4, 16))})),
      datafile({"DATA" + be32(3) + be32(-3) + std::string("\0\0\0", 3)}), // a copy from the zeroed ring
  };
  for (const std::string& f : built) {
    EXPECT_EQ(datproblem(f), "") << f.size();
    EXPECT_TRUE(loads(f)) << f.size();
  }
}

// What crashed or held up the loader, and the rest of what does not fit, is refused.
TEST(DatafileCheck, DamagedDatafilesAreRefused) {
  std::string good = object("DATA", "hello");
  std::string huge = good;
  // Offset 4 is the stored size, and the unpacked size stays 5. The expected text is about running
  // past the data, not about the two sizes differing.
  huge.replace(4, 4, be32(0x7FFFFFF0)); // the stored size of the object
  std::string packedfont = packedobject("FONT", font({fontrange(1, 65, 90)}));
  // Unpacked, this is 42 bytes: "ALL.", the count and two objects of 17. The last group is a flag
  // byte and two literals, so cutting three bytes off leaves "hel" of the second object's five.
  std::string whole = "slh!" + packliterally("ALL." + objects({good, good}));
  // The sizes are picked to miss by little. A 16-bit stereo sample of 100 frames needs 400 bytes
  // and has 399. The packed object of 10 bytes is complete after 9, a flag and eight literals. Two
  // claimed objects need at least 2 x 12 bytes of header, and 17 are there.
  struct Case { const char* what; std::string file, problem; };
  const Case cases[] = {
      {"huge property", "slh.ALL." + be32(1) + "propNAME" + be32(0x7FFFFFF0) + "x" + good,
       "has a property of 2147483632 bytes, past the end of its data"},
      {"range backwards", datafile({object("FONT", font({fontrange(1, 90, 65)}))}), "a font has a range from 90 to 65"},
      {"range huge", datafile({object("FONT", be16(0) + be16(1) + std::string(1, '\1') + be32(0) + be32(0x7FFFFFFF))}),
       "a font has a range from 0 to 2147483647"},
      {"range negative", datafile({object("FONT", font({std::string(1, '\1') + be32(-5) + be32(3)}))}),
       "a font has a range from -5 to 3"},
      {"range kind 2", datafile({object("FONT", font({fontrange(2, 65, 66)}))}), "a font has a range of an unknown kind (2)"},
      {"mixed ranges", datafile({object("FONT", font({fontrange(1, 65, 66), fontrange(0, 67, 68)}))}),
       "a font mixes 1-bit and 8-bit ranges"},
      {"no ranges", datafile({object("FONT", font({}))}), "a font has no characters"},
      {"glyph 0 wide", datafile({object("FONT", font({fontrange(1, 65, 66, 0, 8)}))}),
       "a font has a character of 0 x 8 pixels: only 1 to 512 each way"},
      {"glyph 30000 high", datafile({object("FONT", font({fontrange(0, 65, 65, 1, 30000)}))}),
       "a font has a character of 1 x 30000 pixels: only 1 to 512 each way"},
      {"glyphs cut", datafile({object("FONT", font({fontrange(1, 65, 90)}).substr(0, 100))}), "a font is cut short"},
      {"old form", datafile({object("FONT", be16(3))}), "a font is of an unknown form (3)"},
      {"2000 nested", datafile({nested(2000)}), "nests datafiles more than 16 deep"},
      {"17 nested", datafile({nested(17)}), "nests datafiles more than 16 deep"},
      {"30000 x 30000", datafile({object("BMP ", bitmap(16, 30000, 30000, 100))}),
       "a picture of 30000 x 30000 pixels: only 1 to 4096 each way"},
      {"bitmap short", datafile({object("BMP ", bitmap(16, 20, 10, 399))}), "a picture of 20 x 10 pixels is cut short"},
      {"runs past the row", datafile({object("RLE ", rlesprite(4, 12, {-1, 4, 1, 2, 3, 4, 0xF81F}))}),
       "a run-length picture of 4 x 1 pixels has runs that do not fit it"},
      {"runs past the size", datafile({object("RLE ", rlesprite(4, 8, {-1, 3, 1, 2, 3, 0xF81F}))}),
       "a run-length picture of 4 x 1 pixels has runs that do not fit it"},
      {"runs cut short", datafile({object("RLE ", rlesprite(4, 12, {-1, 3, 1, 2}))}), "a picture of 4 x 1 pixels is cut short"},
      {"bitmap depth", datafile({object("BMP ", bitmap(12, 2, 2, 16))}), "a picture has a colour depth of 12"},
      {"sample past", datafile({object("SAMP", be16(-16) + be16(22050) + be32(100) + std::string(399, 'x'))}),
       "a sample is cut short"},
      {"sample rate", datafile({object("SAMP", be16(8) + be16(0) + be32(1) + "x")}),
       "a sample has a rate of 0 Hz: only 1000 or more are played"},
      {"midi track", datafile({object("MIDI", be16(96) + be32(0x10000))}), "a MIDI tune is cut short"},
      {"palette", datafile({object("PAL ", std::string(1000, 'p'))}), "a palette is cut short"},
      {"object past the end", "slh.ALL." + be32(1) + huge, "has an object \"DATA\" of 2147483632 bytes, past the end of its data"},
      {"sizes differ", "slh.ALL." + be32(1) + "DATA" + be32(5) + be32(4) + "hello", "has an object \"DATA\" of 5 bytes that claims 4"},
      {"count huge", "slh.ALL." + be32(0x7FFFFFFF) + good, "claims 2147483647 objects, more than its data can hold"},
      {"end marker", "slh.ALL." + be32(1) + object("\xFF\xFF\xFF\xFF", ""), "has an object of the end marker's kind (-1)"},
      {"count negative", "slh.ALL." + be32(-1), "claims -1 objects, more than its data can hold"},
      {"missing object", "slh.ALL." + be32(2) + good, "claims 2 objects, more than its data can hold"},
      {"packed cut", datafile({packedfont.substr(0, 12) + packedfont.substr(12, 50)}), "has an object \"FONT\" of " +
       std::to_string(packedfont.size() - 12) + " bytes, past the end of its data"},
      {"packed short", datafile({"FONT" + be32(9) + be32(-100) + packliterally("12345678")}),
       "has a packed object \"FONT\" that is cut short"},
      {"packed longer", datafile({"DATA" + be32(10) + be32(-8) + packliterally("12345678") + "z"}),
       "has a packed object \"DATA\" of 10 bytes that unpacks from 9"},
      {"copy from unwritten", datafile({"DATA" + be32(3) + be32(-3) + std::string("\0\xFA\xF0", 3)}),
       "has a packed object \"DATA\" that copies from outside what it unpacked"},
      {"packed huge", datafile({"DATA" + be32(9) + be32(-0x7FFFFFFF) + packliterally("12345678")}), "unpacks to more than 64 MB"},
      {"whole packed cut", whole.substr(0, whole.size() - 3), "has an object \"DATA\" of 5 bytes, past the end of its data"},
      {"too many properties", "slh.ALL." + be32(1) + [] { std::string p; for (int i = 0; i < 257; i++) p += property("NAME", "n"); return p; }() + good,
       "has an object with more than 256 properties"},
      {"not a datafile", "ALL." + objects({good}), "is not a datafile"},
      {"empty", "", "is not a datafile"},
      {"old form", "slh.all." + objects({good}), "is not a datafile of a form the game reads"},
  };
  // The damaged files go to the checker alone and not to loads(), because some of them would crash
  // or stall the loader.
  for (const Case& c : cases) EXPECT_EQ(datproblem(c.file), c.problem) << c.what;
  // Cut anywhere, a datafile is refused.
  std::string f = datafile({object("FONT", font({fontrange(1, 65, 70)}), property("NAME", "f")), nested(3), packedfont});
  // The uncut file has to pass first, or the refusals below would prove nothing about the cuts. It
  // mixes a font with a property, nested datafiles and a packed object, so the cuts fall inside
  // each of these.
  EXPECT_EQ(datproblem(f), "");
  for (size_t n = 0; n < f.size(); n++) EXPECT_NE(datproblem(f.substr(0, n)), "") << n;
}

// A module that is there but cannot be read gives a line and no music; a missing one is silent.
TEST(MusicModule, AnUnreadableModuleIsNamed) {
  startheadless();
  // DUMB opens files by name through functions that must be registered first; without this the
  // good module could not be opened either.
  dumb_register_stdfiles();
  std::string dir = scratchdir();
  const std::string good = binarydir() + "/data/music/streets.it";
  bytes module = readbytes(good);
  // Guards against a missing module, which readbytes gives as empty bytes: the edits below write
  // at offsets up to 0x27.
  ASSERT_GT(module.size(), 1000u);
  bytes counts = module;
  // In an Impulse Tracker header these four words count the orders, instruments, samples and
  // patterns, so the module claims 65535 of each.
  for (size_t at : {0x20, 0x22, 0x24, 0x26}) setword(counts, at, 0xFFFF);
  struct Case { const char* what; bytes b; };
  const Case cases[] = {{"empty", bytes()},
                        {"random", bytes(module.size(), 0x5A)},
                        {"cut short", bytes(module.begin(), module.begin() + module.size() / 2)},
                        {"counts 0xFFFF", counts}};
  for (const Case& c : cases) {
    std::string path = dir + "/m.it";
    writebytes(path, c.b);
    // Each capture must be ended by GetCapturedStderr before the next one starts. The captured
    // text is compared whole, so a second line or a stray message from the library would fail the
    // case too.
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadmusic(path.c_str()), nullptr) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              path + ": cannot be read as an Impulse Tracker module: the game plays on without music\n")
        << c.what;
  }
  // One capture spans the missing file and the good one, as neither may print anything.
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadmusic((dir + "/none.it").c_str()), nullptr);
  DUH* music = loadmusic(good.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(music, nullptr);
  // The loaded tune belongs to the caller, who releases it with DUMB's own function.
  unload_duh(music);
}

} // namespace
