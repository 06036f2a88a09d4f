// fblend.cpp -- the blend kit: fades and translucent rectangles on 16-bit 5-6-5 rows in 32 weight steps
#include "platform/fblend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <vector>

// A factor of 0..255 becomes a weight of 0..32: floor((fact + 7) / 8), clamped.
static int weightof(int fact) {
  if (fact <= 0) return 0;
  if (fact >= 249) return 32;
  return (fact + 7) / 8;
}

// Per channel p * e / 32 floored plus a constant, the constant being the other colour's
// share already floored. Each sum stays inside its channel, so no carry crosses channels, and
// the constants of the three channels are added as one packed pixel.
//
// Every product is taken in 16-bit lanes as the high half of a 16 x 16-bit multiply by
// E = e << 11 (e of 1..31; 0 and 32 need no multiply). Red and blue go together: the pixel
// cut to 0xF81F times E, high half, is r*e << 6 plus floor(b*e / 32), the two apart by a bit,
// and cut to 0xF81F again it is floor(r*e / 32) << 11 | floor(b*e / 32). Green alone: 0x7E0
// times E, high half, is g*e, and cut to 0x7E0 it is floor(g*e / 32) << 5.
struct blendweights {
  uint16_t e;   // weight of the pixel's own channels, 0..32
  uint16_t add; // the other colour's floored share of each channel, packed as a pixel
};

static blendweights weightsfor(int e, int color, int colorweight) {
  blendweights w;
  w.e = uint16_t(e);
  int r = ((color >> 11) & 31) * colorweight / 32;
  int g = ((color >> 5) & 63) * colorweight / 32;
  int b = (color & 31) * colorweight / 32;
  w.add = uint16_t((r << 11) | (g << 5) | b);
  return w;
}

static inline uint16_t blendpixel(uint16_t p, uint32_t E, uint16_t add) {
  uint16_t rb = uint16_t(((p & 0xF81Fu) * E) >> 16) & 0xF81F;
  uint16_t g = uint16_t(((p & 0x7E0u) * E) >> 16) & 0x7E0;
  return uint16_t((rb | g) + add);
}

// Rows of n pixels; src and dst are the same row (in place) or do not overlap. The same
// formula 16 pixels at a time with AVX2, 8 at a time with the SSE2 every x86-64 has, and
// one by one for the rest of a row.
// blendpixel on 16 pixels p: the red-blue and the green parts weighed by e, then a added.
__attribute__((target("avx2"))) static inline __m256i blend16(__m256i p, __m256i e, __m256i a) {
  const __m256i mrb = _mm256_set1_epi16(short(0xF81F)), mg = _mm256_set1_epi16(0x7E0);
  __m256i rb = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(p, mrb), e), mrb);
  __m256i g = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(p, mg), e), mg);
  return _mm256_add_epi16(_mm256_or_si256(rb, g), a);
}

// The same on 8 pixels.
static inline __m128i blend8(__m128i p, __m128i e, __m128i a) {
  const __m128i mrb = _mm_set1_epi16(short(0xF81F)), mg = _mm_set1_epi16(0x7E0);
  __m128i rb = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(p, mrb), e), mrb);
  __m128i g = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(p, mg), e), mg);
  return _mm_add_epi16(_mm_or_si128(rb, g), a);
}

__attribute__((target("avx2"))) static void blendrowavx2(uint16_t* dst, const uint16_t* src, int n, uint16_t E,
                                                         uint16_t add) {
  const __m256i e = _mm256_set1_epi16(short(E)), a = _mm256_set1_epi16(short(add));
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend16(p, e, a));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 16), blend16(q, e, a));
  }
  for (; i + 16 <= n; i += 16) {
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend16(p, e, a));
  }
  for (; i < n; i++) dst[i] = blendpixel(src[i], E, add);
}

static void blendrowplain(uint16_t* dst, const uint16_t* src, int n, uint16_t E, uint16_t add) {
  const __m128i e = _mm_set1_epi16(short(E)), a = _mm_set1_epi16(short(add));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blend8(p, e, a));
  }
  for (; i < n; i++) dst[i] = blendpixel(src[i], E, add);
}

bool fblend_has_avx2() {
  __builtin_cpu_init(); // also when called before main, from a static initialiser
  return __builtin_cpu_supports("avx2");
}

bool fblendavx2 = fblend_has_avx2();

static void blendrow(uint16_t* dst, const uint16_t* src, int n, blendweights w) {
  if (w.e == 32) { // the pixel's own weight whole, the other colour's share 0
    if (dst != src) memcpy(dst, src, size_t(n) * sizeof(uint16_t));
  } else if (w.e == 0) { // the other colour alone
    std::fill(dst, dst + n, w.add);
  } else if (fblendavx2) {
    blendrowavx2(dst, src, n, uint16_t(w.e << 11), w.add);
  } else {
    blendrowplain(dst, src, n, uint16_t(w.e << 11), w.add);
  }
}

void fblend_clip_box(BITMAP* bmp, int& cl, int& ct, int& cr, int& cb) {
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
  fblend_clip_box(dst, cl, ct, cr, cb);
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
  bool memory = is_memory_bitmap(dst); // rows at hand, no bank to switch
  acquire_bitmap(dst);
  for (int j = j0; j < j1; j++) {
    uint16_t* d = reinterpret_cast<uint16_t*>(memory ? uintptr_t(dst->line[y + j]) : bmp_write_line(dst, y + j)) + x + i0;
    if (!scratch.empty())
      blendrow(d, &scratch[size_t(j - j0) * n], n, w);
    else if (src == dst)
      blendrow(d, d, n, w);
    else
      blendrow(d, reinterpret_cast<const uint16_t*>(src->line[j]) + i0, n, w);
  }
  if (!memory) bmp_unwrite_line(dst);
  release_bitmap(dst);
}

void fblend_rect_trans(BITMAP* dst, int x, int y, int w, int h, int color, int fact) {
  if (!dst || w <= 0 || h <= 0 || bitmap_color_depth(dst) != 16) return;
  int e = weightof(fact);
  blendweights bw = weightsfor(32 - e, color, e);
  int cl, ct, cr, cb;
  fblend_clip_box(dst, cl, ct, cr, cb);
  int x0 = std::max(x, cl), y0 = std::max(y, ct);
  int x1 = int(std::min(0LL + x + w, 0LL + cr)), y1 = int(std::min(0LL + y + h, 0LL + cb)); // no overflow
  if (x1 <= x0 || y1 <= y0) return;
  bool memory = is_memory_bitmap(dst); // rows at hand, no bank to switch
  acquire_bitmap(dst);
  for (int j = y0; j < y1; j++) {
    uint16_t* row = reinterpret_cast<uint16_t*>(memory ? uintptr_t(dst->line[j]) : bmp_write_line(dst, j)) + x0;
    blendrow(row, row, x1 - x0, bw);
  }
  if (!memory) bmp_unwrite_line(dst);
  release_bitmap(dst);
}
