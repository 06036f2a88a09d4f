// datafilecheck.cpp -- the check of a datafile: its objects, their properties and sizes, the
// nesting of datafiles in it, the sizes of its pictures, fonts and samples, packed or not
#include <cstdint>
#include <string>
#include <vector>

#include "media/media.h"

// The walk's limits: deeper nesting, more properties on one object or a larger unpacked
// content would only serve to hold the loader up.
static const int maxnesting = 16;
static const int maxproperties = 256;
static const size_t maxunpacked = 64u << 20;
static const int maxglyphsize = 512;

typedef std::vector<unsigned char> bytes;

static std::string num(long n) { return std::to_string(n); }

static std::string idname(unsigned long id) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char((id >> shift) & 255);
  return "\"" + s + "\"";
}

static unsigned long id(const char* s) {
  return ((unsigned long)(unsigned char)s[0] << 24) | ((unsigned char)s[1] << 16) |
         ((unsigned char)s[2] << 8) | (unsigned char)s[3];
}

// Big-endian numbers read from a stretch of bytes; past its end, reading fails and the walk
// stops there.
class datareader {
public:
  const unsigned char* data;
  size_t size, at;
  datareader(const unsigned char* d, size_t n) : data(d), size(n), at(0) {}
  size_t left() const { return size - at; }
  bool has(size_t n) const { return n <= left(); }
  unsigned long u32() {
    unsigned long v = ((unsigned long)data[at] << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
    at += 4;
    return v;
  }
  long s32() { return (long)(int32_t)u32(); }
  int s16() {
    int v = (int16_t)((data[at] << 8) | data[at + 1]);
    at += 2;
    return v;
  }
  int u8() { return data[at++]; }
};

// The packed form: LZSS over a ring of 4096 bytes, written from 4078 on. Each flag byte
// governs the next eight items, lowest bit first: a set bit is a literal byte, a clear one a
// 12-bit ring position and a length of 3 to 18 bytes copied from there. The library's reader
// zeroes the ring below 4078 only, so a copy from above it before it is written would read
// what its memory held: refused. Unpacks until `want` bytes are out or the input ends, and
// says how many input bytes it took: the library reads a packed object just that far.
static bool unpack(const unsigned char* in, size_t n, size_t want, bytes& out, size_t& used) {
  unsigned char ring[4096] = {0};
  const unsigned start = 4078;
  unsigned r = start;
  size_t at = 0;
  unsigned flags = 0;
  out.clear();
  while (out.size() < want) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      if (at >= n) break;
      flags = in[at++] | 0xFF00;
    }
    if (flags & 1) {
      if (at >= n) break;
      ring[r++ & 4095] = in[at];
      out.push_back(in[at++]);
    } else {
      if (at + 1 >= n) break;
      unsigned pos = in[at] | ((in[at + 1] & 0xF0) << 4), len = (in[at + 1] & 0x0F) + 3;
      at += 2;
      for (unsigned k = 0; k < len && out.size() < want; k++) {
        unsigned p = (pos + k) & 4095;
        if (p >= start && p - start >= out.size()) return false;
        unsigned char c = ring[p];
        ring[r++ & 4095] = c;
        out.push_back(c);
      }
    }
  }
  used = at;
  return true;
}

// What the walk has spent: nesting and unpacked bytes are bounded over the whole file.
class datawalk {
public:
  int depth = 0;        // datafiles entered, the root not counted
  size_t unpacked = 0;  // bytes unpacked so far
};

static std::string checkobjects(datareader& in, datawalk& walk);

// Bitmaps and the two kinds of compiled sprite: depth, width, height, then the pixels (8-, 15-
// and 16-bit ones in 1 or 2 bytes, 24- and 32-bit ones as 3 bytes of red, green, blue, -32 as 4).
static int filebytesapixel(int bits) {
  return bits == 8 ? 1 : bits == 15 || bits == 16 ? 2 : bits == 24 || bits == 32 ? 3 : bits == -32 ? 4 : 0;
}

static std::string checksize(int bits, int w, int h) {
  if (!filebytesapixel(bits)) return "a picture has a colour depth of " + num(bits);
  if (w < 1 || h < 1 || w > maxpicturesize || h > maxpicturesize)
    return "a picture of " + num(w) + " x " + num(h) + " pixels: only 1 to " + num(maxpicturesize) + " each way";
  return "";
}

// Depth, width and height of a picture whose head (those three and what follows them) is
// headsize bytes: what is wrong with them, or "".
static std::string readpicturehead(datareader& in, unsigned long headsize, int& bits, int& w, int& h) {
  if (!in.has(headsize)) return "a picture is cut short";
  bits = in.s16();
  w = in.s16();
  h = in.s16();
  return checksize(bits, w, h);
}

static std::string checkbitmap(datareader& in) {
  int bits, w, h;
  std::string problem = readpicturehead(in, 6, bits, w, h);
  if (!problem.empty()) return problem;
  if (!in.has((unsigned long)w * h * filebytesapixel(bits)))
    return "a picture of " + num(w) + " x " + num(h) + " pixels is cut short";
  return "";
}

// A run-length sprite: depth, width, height, the size of its runs in memory, then each row as
// codes (negative: that many pixels skipped; positive: that many pixels follow) up to an end-
// of-row code. The loader copies 8-bit runs as they are, but rewrites deeper ones code by code
// into a block of the given size without looking at its end: the codes must fill the rows
// exactly and fit that block. 15- and 16-bit codes and pixels are 16-bit little-endian, rows
// ending at the mask colour 0xF81F; 24- and 32-bit codes are 32-bit, rows ending at 0xFF00FF,
// pixels 3 bytes.
static std::string checkrlesprite(datareader& in) {
  int bits, w, h;
  std::string problem = readpicturehead(in, 10, bits, w, h);
  if (!problem.empty()) return problem;
  if (bits == -32) return "a run-length picture has a colour depth of -32";
  unsigned long size = in.u32();
  const std::string bad = "a run-length picture of " + num(w) + " x " + num(h) + " pixels has runs that do not fit it";
  if (size > (unsigned long)h * (2 * w + 1) * 4) return bad;
  if (bits == 8) return in.has(size) ? "" : "a picture of " + num(w) + " x " + num(h) + " pixels is cut short";
  bool wide = bits == 24 || bits == 32;
  unsigned long unit = wide ? 4 : 2, pixelbytes = wide ? 3 : 2, units = 0, room = size / unit;
  for (int y = 0; y < h; y++) {
    long row = 0;
    for (;;) {
      if (!in.has(unit)) return "a picture of " + num(w) + " x " + num(h) + " pixels is cut short";
      unsigned long code = wide ? (unsigned long)in.data[in.at] | (in.data[in.at + 1] << 8) |
                                      (in.data[in.at + 2] << 16) | ((unsigned long)in.data[in.at + 3] << 24)
                                : (unsigned long)(in.data[in.at] | (in.data[in.at + 1] << 8));
      in.at += unit;
      if (code == (wide ? 0xFF00FFul : 0xF81Ful)) break;
      long n = wide ? (long)(int32_t)code : (long)(int16_t)code;
      if (n < 0) {
        row -= n;
        units++;
      } else {
        if (!in.has(n * pixelbytes)) return "a picture of " + num(w) + " x " + num(h) + " pixels is cut short";
        in.at += n * pixelbytes;
        row += n;
        units += 1 + n;
      }
      if (row > w || units >= room) return bad;
    }
    if (row != w || ++units > room) return bad;
  }
  return "";
}

// Old fixed fonts of 95 characters (8 or 16 pixels high), old proportional ones (95 characters
// of their own size, 8-bit pixels), and fonts of ranges, each range all 1-bit (mono flag 1) or
// all 8-bit (0 or 8) characters, from its first character to its last.
static std::string checkglyph(datareader& in, bool mono) {
  if (!in.has(4)) return "a font is cut short";
  int w = in.s16(), h = in.s16();
  if (w < 1 || h < 1 || w > maxglyphsize || h > maxglyphsize)
    return "a font has a character of " + num(w) + " x " + num(h) + " pixels: only 1 to " + num(maxglyphsize) + " each way";
  size_t need = mono ? size_t((w + 7) / 8) * h : size_t(w) * h;
  if (!in.has(need)) return "a font is cut short";
  in.at += need;
  return "";
}

static std::string checkfont(datareader& in) {
  if (!in.has(2)) return "a font is cut short";
  int form = in.s16();
  if (form == 8 || form == 16) return in.has(95 * form) ? "" : "a font is cut short";
  if (form == -1) {
    for (int c = 0; c < 95; c++) {
      std::string problem = checkglyph(in, false);
      if (!problem.empty()) return problem;
    }
    return "";
  }
  if (form != 0) return "a font is of an unknown form (" + num(form) + ")";
  if (!in.has(2)) return "a font is cut short";
  int ranges = in.s16();
  if (ranges < 1) return "a font has no characters";
  int kind = -1;
  for (int r = 0; r < ranges; r++) {
    if (!in.has(9)) return "a font is cut short";
    int mono = in.u8();
    long first = in.s32(), last = in.s32();
    if (mono != 0 && mono != 1 && mono != 8) return "a font has a range of an unknown kind (" + num(mono) + ")";
    if (kind >= 0 && (mono == 1) != (kind == 1)) return "a font mixes 1-bit and 8-bit ranges";
    kind = mono == 1 ? 1 : 0;
    if (first < 0 || last < first || last > 0x10FFFF)
      return "a font has a range from " + num(first) + " to " + num(last);
    if ((unsigned long)(last - first + 1) > in.left() / 4) return "a font is cut short";
    for (long c = first; c <= last; c++) {
      std::string problem = checkglyph(in, mono == 1);
      if (!problem.empty()) return problem;
    }
  }
  return "";
}

// Bits (negative for stereo), rate, length in frames, then the frames.
static std::string checksample(datareader& in) {
  if (!in.has(8)) return "a sample is cut short";
  int bits = in.s16(), rate = in.s16() & 0xFFFF;
  long frames = in.s32();
  int channels = bits < 0 ? 2 : 1;
  if (bits < 0) bits = -bits;
  if (bits != 8 && bits != 16) return "a sample has " + num(bits) + " bits: only 8 or 16 are played";
  if (rate < 1000) return "a sample has a rate of " + num(rate) + " Hz: only 1000 or more are played";
  if (frames < 0 || (unsigned long)frames > in.left() / (channels * bits / 8)) return "a sample is cut short";
  return "";
}

// Beat divisions, then 32 tracks, each a length and its bytes.
static std::string checkmidi(datareader& in) {
  if (!in.has(2)) return "a MIDI tune is cut short";
  in.at += 2;
  for (int t = 0; t < 32; t++) {
    if (!in.has(4)) return "a MIDI tune is cut short";
    long length = in.s32();
    if (length < 0 || !in.has(length)) return "a MIDI tune is cut short";
    in.at += length;
  }
  return "";
}

static std::string checkcontent(unsigned long type, const unsigned char* d, size_t n, datawalk& walk) {
  datareader in(d, n);
  if (type == id("FILE")) {
    if (walk.depth >= maxnesting) return "nests datafiles more than " + num(maxnesting) + " deep";
    walk.depth++;
    std::string problem = checkobjects(in, walk);
    walk.depth--;
    return problem;
  }
  if (type == id("BMP ") || type == id("CMP ") || type == id("XCMP")) return checkbitmap(in);
  if (type == id("RLE ")) return checkrlesprite(in);
  if (type == id("FONT")) return checkfont(in);
  if (type == id("SAMP")) return checksample(in);
  if (type == id("MIDI")) return checkmidi(in);
  if (type == id("PAL ")) return in.has(1024) ? "" : "a palette is cut short";
  return ""; // any other kind is kept as its bytes
}

// An object: its properties, its kind, the size it takes in the file, the size of its
// content (negative: packed, unpacking to that many bytes), then its bytes. The library reads
// as far as the content size takes it, whatever the stored size says, so the two must agree.
static std::string checkobject(datareader& in, datawalk& walk) {
  int properties = 0;
  unsigned long type;
  for (;;) {
    if (!in.has(4)) return "is cut short";
    type = in.u32();
    if (type != id("prop")) break;
    if (++properties > maxproperties) return "has an object with more than " + num(maxproperties) + " properties";
    if (!in.has(8)) return "is cut short";
    in.at += 4;
    unsigned long length = in.u32();
    if (!in.has(length)) return "has a property of " + num(length) + " bytes, past the end of its data";
    in.at += length;
  }
  // The end marker as a kind would end the loaded list early and leave its object unreleased.
  if (type == 0xFFFFFFFFul) return "has an object of the end marker's kind (-1)";
  if (!in.has(8)) return "is cut short";
  unsigned long stored = in.u32();
  long content = in.s32();
  if (!in.has(stored)) return "has an object " + idname(type) + " of " + num(stored) + " bytes, past the end of its data";
  const unsigned char* d = in.data + in.at;
  in.at += stored;
  if (content >= 0) {
    if ((unsigned long)content != stored)
      return "has an object " + idname(type) + " of " + num(stored) + " bytes that claims " + num(content);
    return checkcontent(type, d, stored, walk);
  }
  size_t want = size_t(-(long long)content);
  if (want > maxunpacked - walk.unpacked) return "unpacks to more than 64 MB";
  walk.unpacked += want;
  bytes unpacked;
  size_t used = 0;
  if (!unpack(d, stored, want, unpacked, used))
    return "has a packed object " + idname(type) + " that copies from outside what it unpacked";
  if (unpacked.size() < want) return "has a packed object " + idname(type) + " that is cut short";
  if (used != stored)
    return "has a packed object " + idname(type) + " of " + num(stored) + " bytes that unpacks from " + num(used);
  return checkcontent(type, unpacked.data(), unpacked.size(), walk);
}

// A datafile's content: the number of objects, then the objects.
static std::string checkobjects(datareader& in, datawalk& walk) {
  if (!in.has(4)) return "is cut short";
  long count = in.s32();
  if (count < 0 || (unsigned long)count > in.left() / 12)
    return "claims " + num(count) + " objects, more than its data can hold";
  for (long k = 0; k < count; k++) {
    std::string problem = checkobject(in, walk);
    if (!problem.empty()) return problem;
  }
  return "";
}

// "slh." starts a file stored as it is, "slh!" one packed whole; "ALL." then starts the root
// datafile.
std::string checkdatafile(const unsigned char* data, size_t size) {
  if (size < 4 || (std::string((const char*)data, 4) != "slh." && std::string((const char*)data, 4) != "slh!"))
    return "is not a datafile";
  datawalk walk;
  bytes unpacked;
  const unsigned char* d = data + 4;
  size_t n = size - 4;
  if (data[3] == '!') {
    size_t used = 0;
    if (!unpack(d, n, maxunpacked + 1, unpacked, used)) return "copies from outside what it unpacked";
    if (unpacked.size() > maxunpacked) return "unpacks to more than 64 MB";
    walk.unpacked = unpacked.size();
    d = unpacked.data();
    n = unpacked.size();
  }
  if (n < 4 || std::string((const char*)d, 4) != "ALL.") return "is not a datafile of a form the game reads";
  datareader in(d + 4, n - 4);
  return checkobjects(in, walk);
}
