// pcxcheck.cpp -- the check of a PCX picture: a header the library's loader takes, a size the
// game can have, and run-length data that decodes to every row
#include <string>

#include "media/media.h"

// A 16-bit field of the header, little-endian, at this offset of its 128 bytes.
static int wordat(const unsigned char* d, int at) { return d[at] | (d[at + 1] << 8); }

static std::string num(long n) { return std::to_string(n); }

// The loader reads 8 bits a pixel in 1 plane (256 colours) or 3 (red, green, blue), and
// decodes each row as bytes-a-line times planes bytes of runs: a byte with both top bits set
// repeats the next byte (its low 6 bits times), any other byte stands for itself. A run never
// carries over into the next row.
std::string checkpcx(const unsigned char* data, size_t size) {
  if (size == 0 || data[0] != 10) return "is not a PCX picture";
  if (size < 128) return "is cut short: " + num(size) + " bytes, less than a PCX header";
  if (data[2] != 1) return "is not run-length coded (encoding " + num(data[2]) + ")";
  int bits = data[3], planes = data[65];
  if (bits != 8 || (planes != 1 && planes != 3))
    return "has " + num(bits) + " bits a pixel in " + num(planes) +
           " planes: only 8 bits in 1 plane (256 colours) or 3 (true colour) are read";
  long width = long(wordat(data, 8)) - wordat(data, 4) + 1;
  long height = long(wordat(data, 10)) - wordat(data, 6) + 1;
  if (width < 1 || height < 1) return "has no pixels (" + num(width) + " x " + num(height) + ")";
  std::string dims = num(width) + " x " + num(height) + " pixels";
  if (width > maxpicturesize || height > maxpicturesize)
    return dims + " is larger than any picture of the game (" + num(maxpicturesize) + " x " +
           num(maxpicturesize) + ")";
  long bytesaline = wordat(data, 66);
  if (bytesaline < width)
    return "has " + num(bytesaline) + " bytes a line, fewer than its " + num(width) + " pixels";
  // A run covers at most 63 bytes, so a row takes at least rowbytes / 63 bytes of the file.
  long rowbytes = bytesaline * planes;
  if (long(size - 128) < height * ((rowbytes + 62) / 63))
    return dims + " cannot be held in its " + num(size) + " bytes";
  size_t at = 128;
  for (long y = 0; y < height; y++) {
    long x = 0;
    while (x < rowbytes) {
      if (at >= size) return "is cut short: its picture data ends in row " + num(y) + " of " + num(height);
      int c = data[at++];
      if ((c & 0xC0) == 0xC0) {
        if (at >= size) return "is cut short: its picture data ends in row " + num(y) + " of " + num(height);
        at++;
        x += c & 0x3F;
      } else {
        x++;
      }
    }
  }
  return "";
}
