// fblend.cpp -- the blend kit: fades and translucent rectangles on 16-bit 5-6-5 rows in 32 weight steps
#include "platform/fblend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// A factor of 0..255 becomes a weight of 0..32: floor((fact + 7) / 8), clamped.
static int weightof(int fact) {
  if (fact <= 0) return 0;
  if (fact >= 249) return 32;
  return (fact + 7) / 8;
}

// Per channel p * e / 32 floored plus a constant, the constant being the other colour's
// share already floored. Each sum stays inside its channel, so no carry crosses channels.
// Plain arithmetic on uint16_t lanes, no table and no call, so the loops vectorise.
struct blendweights {
  uint16_t e;              // weight of the pixel's own channels, 0..32
  uint16_t addr, addg, addb; // the other colour's floored share per channel
};

static blendweights weightsfor(int e, int color, int colorweight) {
  blendweights w;
  w.e = uint16_t(e);
  w.addr = uint16_t(((color >> 11) & 31) * colorweight / 32);
  w.addg = uint16_t(((color >> 5) & 63) * colorweight / 32);
  w.addb = uint16_t((color & 31) * colorweight / 32);
  return w;
}

static inline uint16_t blendpixel(uint16_t p, blendweights w) {
  uint16_t r = uint16_t(((p >> 11) * w.e) >> 5);
  uint16_t g = uint16_t((((p >> 5) & 63) * w.e) >> 5);
  uint16_t b = uint16_t(((p & 31) * w.e) >> 5);
  return uint16_t(((r + w.addr) << 11) | ((g + w.addg) << 5) | (b + w.addb));
}

// Rows go in blocks of a fixed 16 pixels, then the rest one by one: a block loop needs no
// remainder handling, which is what the compiler's cheapest vectorising (-O2) asks for.
enum { BLOCK = 16 };

static void blendrowinplace(uint16_t* row, int n, blendweights w) {
  int i = 0;
  for (; i + BLOCK <= n; i += BLOCK)
    for (int k = 0; k < BLOCK; k++) row[i + k] = blendpixel(row[i + k], w);
  for (; i < n; i++) row[i] = blendpixel(row[i], w);
}

static void blendrow(uint16_t* __restrict dst, const uint16_t* __restrict src, int n, blendweights w) {
  int i = 0;
  for (; i + BLOCK <= n; i += BLOCK)
    for (int k = 0; k < BLOCK; k++) dst[i + k] = blendpixel(src[i + k], w);
  for (; i < n; i++) dst[i] = blendpixel(src[i], w);
}

// The clip box of a bitmap, [cl, cr) x [ct, cb).
static void clipbox(BITMAP* bmp, int& cl, int& ct, int& cr, int& cb) {
  cl = 0;
  ct = 0;
  cr = bmp->w;
  cb = bmp->h;
  if (bmp->clip) {
    cl = bmp->cl > 0 ? bmp->cl : 0;
    ct = bmp->ct > 0 ? bmp->ct : 0;
    cr = bmp->cr < bmp->w ? bmp->cr : bmp->w;
    cb = bmp->cb < bmp->h ? bmp->cb : bmp->h;
  }
}

// Both blends work on 16-bit bitmaps only and leave bitmaps of other depths alone.
void fblend_fade_to_color(BITMAP* src, BITMAP* dst, int x, int y, int color, int fact) {
  if (!src || !dst || bitmap_color_depth(src) != 16 || bitmap_color_depth(dst) != 16) return;
  int e = weightof(fact);
  blendweights w = weightsfor(e, color, 32 - e);
  int cl, ct, cr, cb;
  clipbox(dst, cl, ct, cr, cb);
  // src pixel (i, j) goes to dst (x + i, y + j); keep the part that lands inside the clip box
  // (worked out in 64 bits, so that no position overflows)
  long long li0 = std::max(0LL, 0LL + cl - x), lj0 = std::max(0LL, 0LL + ct - y);
  long long li1 = std::min(0LL + src->w, 0LL + cr - x), lj1 = std::min(0LL + src->h, 0LL + cb - y);
  if (li1 <= li0 || lj1 <= lj0) return;
  int i0 = int(li0), j0 = int(lj0), i1 = int(li1), j1 = int(lj1);
  int n = i1 - i0;
  bool samebitmap = is_same_bitmap(src, dst);
  std::vector<uint16_t> scratch;
  if (samebitmap && (x != 0 || y != 0 || src != dst)) scratch.resize(size_t(n) * (j1 - j0));
  if (!scratch.empty()) {
    // Overlapping places in one bitmap: read every source row before writing any.
    for (int j = j0; j < j1; j++)
      memcpy(&scratch[size_t(j - j0) * n], reinterpret_cast<uint16_t*>(src->line[j]) + i0, size_t(n) * sizeof(uint16_t));
  }
  acquire_bitmap(dst);
  for (int j = j0; j < j1; j++) {
    uint16_t* d = reinterpret_cast<uint16_t*>(bmp_write_line(dst, y + j)) + x + i0;
    if (!scratch.empty())
      blendrow(d, &scratch[size_t(j - j0) * n], n, w);
    else if (src == dst)
      blendrowinplace(d, n, w);
    else
      blendrow(d, reinterpret_cast<const uint16_t*>(src->line[j]) + i0, n, w);
  }
  bmp_unwrite_line(dst);
  release_bitmap(dst);
}

void fblend_rect_trans(BITMAP* dst, int x, int y, int w, int h, int color, int fact) {
  if (!dst || w <= 0 || h <= 0 || bitmap_color_depth(dst) != 16) return;
  int e = weightof(fact);
  blendweights bw = weightsfor(32 - e, color, e);
  int cl, ct, cr, cb;
  clipbox(dst, cl, ct, cr, cb);
  int x0 = std::max(x, cl), y0 = std::max(y, ct);
  int x1 = int(std::min(0LL + x + w, 0LL + cr)), y1 = int(std::min(0LL + y + h, 0LL + cb)); // no overflow
  if (x1 <= x0 || y1 <= y0) return;
  acquire_bitmap(dst);
  for (int j = y0; j < y1; j++)
    blendrowinplace(reinterpret_cast<uint16_t*>(bmp_write_line(dst, j)) + x0, x1 - x0, bw);
  bmp_unwrite_line(dst);
  release_bitmap(dst);
}
