// draw.cpp -- the drawing primitives into the back buffer, the copy to the screen, and the text colours
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <string>
#include <unordered_map>

#include "media/media.h"
#include "platform/fblend.h"
#include "shell/shell.h"

// Cell t of a sheet of n cells, or NULL when t is out of range or the cell was never loaded.
static BITMAP* cellof(BITMAP* const* cells, int n, int t) { return t >= 0 && t < n ? cells[t] : NULL; }

void graphicsclass::lockscreen() {
  if (buffer) acquire_bitmap(buffer);
}

void graphicsclass::unlockscreen() {
  if (buffer) release_bitmap(buffer);
}

void graphicsclass::cls() {
  if (buffer) clear_bitmap(buffer);
}

void graphicsclass::render() {
  if (buffer && screen) blit(buffer, screen, 0, 0, 0, 0, 800, 600);
}

bool graphicsclass::tileisopaque(int t) {
  BITMAP* cell = cellof(tile, 300, t);
  return cell && buffer && cell->w >= 40 && cell->h >= 40;
}

// A tile wholly inside the clip box of a 16-bit memory buffer is copied row by row straight
// from the cell; any other through the library's blit. The same pixels either way.
void graphicsclass::drawtile(int x, int y, int t) {
  BITMAP* cell = cellof(tile, 300, t);
  if (!cell || !buffer) return;
  int cl, ct, cr, cb;
  fblend_clip_box(buffer, cl, ct, cr, cb);
  if (x >= cl && y >= ct && x <= cr - 40 && y <= cb - 40 && cell->w == 40 && cell->h == 40 &&
      is_memory_bitmap(buffer) && is_memory_bitmap(cell) && bitmap_color_depth(buffer) == 16 &&
      bitmap_color_depth(cell) == 16) {
    for (int r = 0; r < 40; r++)
      memcpy(reinterpret_cast<uint16_t*>(buffer->line[y + r]) + x, cell->line[r], 40 * sizeof(uint16_t));
    return;
  }
  blit(cell, buffer, 0, 0, x, y, 40, 40);
}



// n pixels from s to d; most runs of a cell are a few pixels long, too short for a call.
static inline void copypixels(uint16_t* d, const uint16_t* s, int n) {
  if (n > 16) {
    memcpy(d, s, size_t(n) * sizeof(uint16_t));
    return;
  }
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t four;
    memcpy(&four, s + i, sizeof four);
    memcpy(d + i, &four, sizeof four);
  }
  if (i + 2 <= n) {
    uint32_t two;
    memcpy(&two, s + i, sizeof two);
    memcpy(d + i, &two, sizeof two);
    i += 2;
  }
  if (i < n) d[i] = s[i];
}

// A compiled cell's runs at (x, y), clipped to the clip box; the rows of a 16-bit memory
// bitmap are at hand.
static void drawcompiled(BITMAP* dst, const compiledcell& c, int x, int y) {
  int cl, ct, cr, cb;
  fblend_clip_box(dst, cl, ct, cr, cb);
  if (0LL + x >= cr || 0LL + x + c.w <= cl || 0LL + y >= cb || 0LL + y + c.h <= ct) return;
  const uint16_t* from = c.pixels.data();
  bool inside = x >= cl && y >= ct && 0LL + x + c.w <= cr && 0LL + y + c.h <= cb;
  for (const maskrun& run : c.runs) {
    const uint16_t* s = from;
    from += run.n;
    int row = y + run.y;
    int x0 = x + run.x, x1 = x0 + run.n;
    if (!inside) {
      if (row < ct || row >= cb) continue;
      if (x0 < cl) {
        s += cl - x0;
        x0 = cl;
      }
      if (x1 > cr) x1 = cr;
      if (x0 >= x1) continue;
    }
    copypixels(reinterpret_cast<uint16_t*>(dst->line[row]) + x0, s, x1 - x0);
  }
}

// A masked cell from its compiled form where it has one (the same pixels as draw_sprite).
static void drawmasked(BITMAP* buffer, BITMAP* cell, const compiledcell* compiled, int x, int y) {
  if (!cell || !buffer) return;
  if (compiled && is_memory_bitmap(buffer) && bitmap_color_depth(buffer) == 16) drawcompiled(buffer, *compiled, x, y);
  else draw_sprite(buffer, cell, x, y);
}

void graphicsclass::drawtranstile(int x, int y, int t) {
  drawmasked(buffer, cellof(tile, 300, t), t >= 0 && t < 300 ? tilecompiled[t] : NULL, x, y);
}

void graphicsclass::drawnpc(int x, int y, int t) {
  drawmasked(buffer, cellof(people, 216, t), t >= 0 && t < 216 ? peoplecompiled[t] : NULL, x, y);
}

// Cut-in picture i at (x, y), masked (images.cpp).
void graphicsclass::drawcut(int i, int x, int y) {
  if (i >= 0 && i < 20) drawmasked(buffer, cut[i], cutcompiled[i], x, y);
}

// The ground shade with the burn blender at (0, 0, 0, 128): each pixel under it halved.
static void halvespans(BITMAP* buffer, const maskrun* runs, int n, int x, int y) {
  int cl, ct, cr, cb;
  fblend_clip_box(buffer, cl, ct, cr, cb);
  for (int k = 0; k < n; k++) {
    long long row = 0LL + y + runs[k].y;
    if (row < ct || row >= cb) continue;
    long long x0 = 0LL + x + runs[k].x, x1 = x0 + runs[k].n;
    if (x0 < cl) x0 = cl;
    if (x1 > cr) x1 = cr;
    uint16_t* p = reinterpret_cast<uint16_t*>(buffer->line[row]);
    for (long long i = x0; i < x1; i++) p[i] = uint16_t((p[i] >> 1) & 0x7BEF);
  }
}

// Draws with whatever blender the library has: the map drawing picks the burn blender.
// Until anyone has picked one the library has none, and drawing would crash.
// The ground shade under the map's burn blender goes by its compiled spans.
void graphicsclass::drawlight(int x, int y, int t) {
  BITMAP* cell = t > 0 ? cellof(light, 300, t) : NULL;
  if (!cell || !buffer || !_blender_func16) return;
  if (t == 1 && numshaderuns >= 0 && _blender_func16 == _blender_burn16 && _blender_alpha == 128 &&
      _blender_col_16 == 0 && is_memory_bitmap(buffer) && bitmap_color_depth(buffer) == 16)
    halvespans(buffer, shaderun, numshaderuns, x, y);
  else
    draw_trans_sprite(buffer, cell, x, y);
}

// n pixels of colour c from p on, 8 at a time.
static void fillpixels(uint16_t* p, long long n, uint16_t c) {
  const __m128i eight = _mm_set1_epi16(short(c));
  long long i = 0;
  for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), eight);
  for (; i < n; i++) p[i] = c;
}

// rectfill in the solid drawing mode, the rows of a 16-bit memory bitmap filled straight: both
// corners included, in either order, clipped.
static void fillrect(BITMAP* b, int x1, int y1, int x2, int y2, int color) {
  if (!is_memory_bitmap(b) || bitmap_color_depth(b) != 16 || _drawing_mode != DRAW_MODE_SOLID) {
    rectfill(b, x1, y1, x2, y2, color);
    return;
  }
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  int cl, ct, cr, cb;
  fblend_clip_box(b, cl, ct, cr, cb);
  long long l = std::max(0LL + x1, 0LL + cl), r = std::min(x2 + 1LL, 0LL + cr);
  long long t = std::max(0LL + y1, 0LL + ct), e = std::min(y2 + 1LL, 0LL + cb);
  for (long long row = t; row < e && l < r; row++) {
    fillpixels(reinterpret_cast<uint16_t*>(b->line[row]) + l, r - l, uint16_t(color));
  }
}

void graphicsclass::box(int x, int y, int w, int h) {
  if (!buffer) return;
  int x2 = x + w, y2 = y + h;
  int light = makecol(128, 128, 128), dark = makecol(64, 64, 64);
  fillrect(buffer, x, y, x2, y2, makecol(96, 96, 96));
  // Each ring's left line comes after its bottom line and its right line after its top
  // line: a ring's lower-left corner pixel is light, its upper-right one dark.
  for (int i = 1; i <= 2; i++) {
    hline(buffer, x + i, y + i, x2 - i, light);
    hline(buffer, x + i, y2 - i, x2 - i, dark);
    vline(buffer, x + i, y + i, y2 - i, light);
    vline(buffer, x2 - i, y + i, y2 - i, dark);
  }
  rect(buffer, x, y, x2, y2, makecol(32, 32, 32));
}

// Every copy of a line as print draws it, straight into bmp.
static void printcopies(BITMAP* bmp, int x, int y, const char* s, int color, bool bold) {
  int black = makecol(0, 0, 0);
  if (bold) {
    alfont_textout(bmp, boldfont, s, x, y + 1, black);
    alfont_textout(bmp, boldfont, s, x, y - 1, black);
    alfont_textout(bmp, boldfont, s, x + 1, y, black);
    alfont_textout(bmp, boldfont, s, x - 1, y, black);
    alfont_textout(bmp, boldfont, s, x, y, color);
  } else {
    alfont_textout(bmp, gamefont, s, x + 1, y + 1, black);
    alfont_textout(bmp, gamefont, s, x, y, color);
  }
}

// A line as print draws it, kept from its first drawing: its copies drawn once over the
// mask colour and cut to the pixels they set, to go at (x + dx, y + dy). A text box draws the
// same lines in every frame it is shown.
struct printedline {
  BITMAP* picture; // NULL: the line sets no pixel, or is drawn straight
  int dx, dy;
  bool straight;   // a line of thousands of pixels is not kept, but drawn straight each time
};

bool printcache = true;
static std::unordered_map<std::string, printedline> printedlines;
enum { MAXPRINTEDLINES = 1024, PRINTMARGIN = 40 };

void forgetprintedlines() {
  for (auto& kept : printedlines)
    if (kept.second.picture) destroy_bitmap(kept.second.picture);
  printedlines.clear();
}

static printedline printline(const char* s, int color, bool bold) {
  printedline line = {NULL, 0, 0, true};
  int width = alfont_text_length(bold ? boldfont : gamefont, s);
  int h = alfont_text_height(bold ? boldfont : gamefont);
  if (width > 8000) return line;
  line.straight = false;
  BITMAP* scratch = create_bitmap_ex(16, width + 2 * PRINTMARGIN, h + 2 * PRINTMARGIN);
  if (!scratch) return line;
  int mask = bitmap_mask_color(scratch);
  clear_to_color(scratch, mask);
  printcopies(scratch, PRINTMARGIN, PRINTMARGIN, s, color, bold);
  int x0 = scratch->w, y0 = scratch->h, x1 = -1, y1 = -1;
  for (int y = 0; y < scratch->h; y++) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(scratch->line[y]);
    for (int x = 0; x < scratch->w; x++)
      if (row[x] != mask) {
        x0 = std::min(x0, x); x1 = std::max(x1, x);
        y0 = std::min(y0, y); y1 = std::max(y1, y);
      }
  }
  if (x1 >= 0) {
    line.picture = create_bitmap_ex(16, x1 - x0 + 1, y1 - y0 + 1);
    if (line.picture) blit(scratch, line.picture, x0, y0, 0, 0, x1 - x0 + 1, y1 - y0 + 1);
    line.dx = x0 - PRINTMARGIN;
    line.dy = y0 - PRINTMARGIN;
  }
  destroy_bitmap(scratch);
  return line;
}

// n pixels of s that are not the mask colour copied to d: 16 at a time with AVX2 where the
// processor has it, else 8 at a time, the rest one by one.
static inline void maskedpixels(uint16_t* d, const uint16_t* s, int from, int n, uint16_t mask) {
  for (int i = from; i < n; i++)
    if (s[i] != mask) d[i] = s[i];
}

__attribute__((target("avx2"))) static void maskedrowavx2(uint16_t* d, const uint16_t* s, int n, uint16_t mask) {
  const __m256i m = _mm256_set1_epi16(short(mask));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    // b where the picture is transparent, else a
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(a, b, _mm256_cmpeq_epi16(a, m)));
  }
  maskedpixels(d, s, i, n, mask);
}

static void maskedrowplain(uint16_t* d, const uint16_t* s, int n, uint16_t mask) {
  const __m128i m = _mm_set1_epi16(short(mask));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i keep = _mm_cmpeq_epi16(a, m); // 1s where the picture is transparent
    const __m128i b = _mm_and_si128(keep, _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(b, _mm_andnot_si128(keep, a)));
  }
  maskedpixels(d, s, i, n, mask);
}

// Copies the pixels of src that are not the mask colour to dst at (x, y), clipped: the same
// pixels as draw_sprite. The rows go as the blend kit's do, with AVX2 when it uses it.
static void blitmasked(BITMAP* dst, BITMAP* src, int x, int y) {
  int cl, ct, cr, cb;
  fblend_clip_box(dst, cl, ct, cr, cb);
  long long sx0 = std::max(0LL, 0LL + cl - x), sy0 = std::max(0LL, 0LL + ct - y);
  long long sx1 = std::min(0LL + src->w, 0LL + cr - x), sy1 = std::min(0LL + src->h, 0LL + cb - y);
  if (sx1 <= sx0 || sy1 <= sy0) return;
  const uint16_t mask = uint16_t(bitmap_mask_color(src));
  int n = int(sx1 - sx0);
  for (long long sy = sy0; sy < sy1; sy++) {
    const uint16_t* s = reinterpret_cast<const uint16_t*>(src->line[sy]) + sx0;
    uint16_t* d = reinterpret_cast<uint16_t*>(dst->line[y + sy]) + x + sx0;
    if (fblendavx2) maskedrowavx2(d, s, n, mask);
    else maskedrowplain(d, s, n, mask);
  }
}

void graphicsclass::print(int x, int y, std::string text, int code, bool bold) {
  if (!buffer || text.empty()) return;
  const char* s = text.c_str();
  int color = fontcolor(code);
  ALFONT_FONT* font = bold ? boldfont : gamefont;
  int textmode = alfont_text_mode(-1);
  alfont_text_mode(textmode);
  // Kept lines need a 16-bit memory back buffer, no text background, and a colour that is
  // not the mask colour.
  if (!printcache || !font || textmode != -1 || !is_memory_bitmap(buffer) || bitmap_color_depth(buffer) != 16 ||
      color == bitmap_mask_color(buffer)) {
    printcopies(buffer, x, y, s, color, bold);
    return;
  }
  std::string key = std::to_string(uintptr_t(font)) + "," + std::to_string(alfont_text_height(font)) + "," +
                    std::to_string(color) + (bold ? "b" : "p") + text;
  auto found = printedlines.find(key);
  if (found == printedlines.end()) {
    if (printedlines.size() >= MAXPRINTEDLINES) forgetprintedlines();
    found = printedlines.emplace(key, printline(s, color, bold)).first;
  }
  const printedline& line = found->second;
  if (line.straight) printcopies(buffer, x, y, s, color, bold);
  else if (line.picture) blitmasked(buffer, line.picture, x + line.dx, y + line.dy);
}

int textlength(const std::string& text, bool bold) {
  ALFONT_FONT* font = bold ? boldfont : gamefont;
  if (!font) return 0;
  const int width = alfont_text_length(font, text.c_str());
  return bold ? width + 2 : width;
}

void graphicsclass::fade(int level) {
  // Level 0 or less is the factor 255, the picture unchanged; 255 - level would overflow.
  if (buffer) fblend_fade_to_color(buffer, buffer, 0, 0, makecol(0, 0, 0), level < 0 ? 255 : 255 - level);
}

// The rain frame over the 40 rows of one band of the screen, all 20 cells of the band at once:
// row by row, each run of the frame's row put down 20 times, 40 pixels apart.
static void rainband(BITMAP* buffer, const compiledcell& c, int band) {
  size_t k = 0;
  const uint16_t* from = c.pixels.data();
  for (int r = 0; r < 40; r++) {
    uint16_t* row = reinterpret_cast<uint16_t*>(buffer->line[band * 40 + r]);
    for (; k < c.runs.size() && c.runs[k].y == r; k++) {
      const maskrun& run = c.runs[k];
      for (int col = 0; col < 20; col++) copypixels(row + col * 40 + run.x, from, run.n);
      from += run.n;
    }
  }
}

// The 300 rain cells cover the buffer exactly; with the whole buffer open to drawing each band
// is rained on and tinted while it is in the cache, else every cell is drawn masked first and
// the whole buffer tinted after. The same pixels either way.
void graphicsclass::rain() {
  if (!buffer) return;
  BITMAP* frame = cellof(rainsprite, 8, rainframe);
  const compiledcell* c = frame ? raincompiled[rainframe] : NULL;
  int cl, ct, cr, cb;
  fblend_clip_box(buffer, cl, ct, cr, cb);
  const int tint = makecol(0, 0, 64);
  if (c && c->w == 40 && c->h == 40 && is_memory_bitmap(buffer) && bitmap_color_depth(buffer) == 16 &&
      buffer->w == 800 && buffer->h == 600 && cl == 0 && ct == 0 && cr == 800 && cb == 600) {
    for (int band = 0; band < 15; band++) {
      rainband(buffer, *c, band);
      BITMAP* part = create_sub_bitmap(buffer, 0, band * 40, 800, 40);
      if (part) {
        fblend_fade_to_color(part, part, 0, 0, tint, 196);
        destroy_bitmap(part);
      } else {
        fblend_rect_trans(buffer, 0, band * 40, 800, 40, tint, 56); // the same weights, 7 to 25
      }
    }
    return;
  }
  if (frame)
    for (int row = 0; row < 15; row++)
      for (int col = 0; col < 20; col++) drawmasked(buffer, frame, c, col * 40, row * 40);
  fblend_fade_to_color(buffer, buffer, 0, 0, tint, 196);
}

long long topixels(double v, long long limit) {
  if (v != v) return 0;
  if (v >= limit) return limit;
  if (v <= -limit) return -limit;
  return static_cast<long long>(v);
}

int fontcolor(int code) {
  switch (code) {
  case COLOR_YELLOW: return makecol(248, 252, 0);
  case COLOR_RED: return makecol(248, 80, 84);
  case COLOR_LIGHTBLUE: return makecol(124, 248, 255);
  case COLOR_GREEN: return makecol(120, 252, 120);
  default: return makecol(255, 255, 255); // COLOR_WHITE and every other code
  }
}
