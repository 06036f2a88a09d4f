// wavcheck.cpp -- the check of a WAV sample: a RIFF file whose format the library's loader
// plays and whose sound data lies within the file
#include <string>

#include "media/media.h"

static unsigned long longat(const unsigned char* d, size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | ((unsigned long)d[at + 3] << 24);
}
static int wordat(const unsigned char* d, size_t at) { return d[at] | (d[at + 1] << 8); }

static std::string num(unsigned long n) { return std::to_string(n); }

// Rates the game plays a sample at; the mixer steps through a sample by its rate.
static const unsigned long minrate = 1000, maxrate = 192000;

// The chunks are walked as the loader walks them, to the end of the file: an 8-byte header
// (name, length), then the length's bytes, with no padding byte after an odd length. Every
// format chunk is acted on; the one "data" chunk is the sound.
std::string checkwav(const unsigned char* data, size_t size) {
  if (size < 12 || std::string((const char*)data, 4) != "RIFF" ||
      std::string((const char*)data + 8, 4) != "WAVE")
    return "is not a WAV sample";
  bool format = false, sound = false;
  int channels = 0, bits = 0;
  size_t at = 12;
  while (at + 4 <= size) {
    std::string name((const char*)data + at, 4);
    bool known = name == "fmt " || name == "data";
    if (at + 8 > size) {
      if (known) return "its last chunk is cut short";
      break;
    }
    unsigned long length = longat(data, at + 4);
    at += 8;
    unsigned long left = size - at;
    if (name == "fmt ") {
      if (length > left) return "its format chunk runs past the end of the file";
      if (length < 16) return "its format chunk has " + num(length) + " bytes, fewer than 16";
      if (wordat(data, at) != 1) return "is not plain PCM (format " + num(wordat(data, at)) + ")";
      channels = wordat(data, at + 2);
      unsigned long rate = longat(data, at + 4);
      bits = wordat(data, at + 14);
      if (channels != 1 && channels != 2) return "has " + num(channels) + " channels: only 1 or 2 are played";
      if (rate < minrate || rate > maxrate)
        return "has a rate of " + num(rate) + " Hz: only " + num(minrate) + " to " + num(maxrate) + " are played";
      if (bits != 8 && bits != 16) return "has " + num(bits) + " bits a sample: only 8 or 16 are played";
      format = true;
    } else if (name == "data") {
      if (!format) return "has its sound data before its format";
      if (sound) return "has more than one chunk of sound data";
      if (length > left)
        return "its sound data of " + num(length) + " bytes runs past the end of the file (" + num(left) + " left)";
      unsigned long framebytes = channels * bits / 8;
      if (length < framebytes) return "has no sound data";
      sound = true;
      // The loader reads whole frames and goes on from there: an odd byte left over is read
      // as the start of the next chunk.
      at += length / framebytes * framebytes;
      continue;
    }
    // The loader holds the length as a signed 32-bit number and skips nothing for a negative
    // one: the next chunk then starts right after this one's header.
    if (length >= 0x80000000ul) continue;
    if (length >= left) break; // the loader skips to the end of the file
    at += length;
  }
  if (!format) return "has no format chunk";
  return sound ? "" : "has no sound data";
}
