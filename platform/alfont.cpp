// alfont.cpp -- the text kit: TrueType faces through FreeType, monochrome glyphs cached per size,
// drawn straight into the bitmap's rows
#include "platform/alfont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// One rasterised glyph: a byte per pixel (0 or 1), with its placement against the pen.
struct alfontglyph {
  int advance; // whole pixels the pen moves on
  int left;    // pixels from the pen to the bitmap's left column
  int top;     // pixels from the baseline up to the bitmap's top row
  int width, rows;
  std::vector<uint8_t> bits; // rows x width, row-major
};

// One horizontal run of set pixels of a drawn line: row dy below the top of the line,
// columns dx .. dx + n - 1 from the pen's start.
struct alfontrun {
  int dy, dx, n;
};

// A whole line as its glyphs draw it, the pixels of overlapping glyphs merged into runs.
struct alfontline {
  std::vector<alfontrun> runs; // row by row, left to right
};

struct ALFONT_FONT {
  FT_Face face;
  int pixelsize; // FreeType pixel size of the current line height; 0 before any size is set
  int ascent;    // whole pixels above the baseline at pixelsize
  int descent;   // whole pixels below it
  // Glyphs by (pixel size << 32 | code point); kept across size changes.
  std::unordered_map<uint64_t, alfontglyph> glyphs;
  // Lines already drawn at the current pixel size (linesize), by their text: a text box draws
  // the same lines in every frame it is shown.
  std::unordered_map<std::string, alfontline> lines;
  int linesize;
};

// Lines one font keeps; past this the cache starts again empty.
enum { MAXCACHEDLINES = 4096 };

bool alfontlinecache = true;

static FT_Library ftlibrary = nullptr;
static int textmode = -1; // background colour of drawn text; -1 none

// The tests read it to see that drawn text comes from the glyph cache.
int alfontglyphrenders = 0;

int alfont_init() {
  if (ftlibrary) return 0;
  return FT_Init_FreeType(&ftlibrary) == 0 ? 0 : -1;
}

void alfont_exit() {
  if (!ftlibrary) return;
  FT_Done_FreeType(ftlibrary);
  ftlibrary = nullptr;
}

ALFONT_FONT* alfont_load_font(const char* filepath) {
  if (!filepath || alfont_init() != 0) return nullptr;
  FT_Face face;
  if (FT_New_Face(ftlibrary, filepath, 0, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  ALFONT_FONT* f = new ALFONT_FONT;
  f->face = face;
  f->pixelsize = 0;
  f->linesize = 0;
  f->ascent = 0;
  f->descent = 0;
  return f;
}

void alfont_destroy_font(ALFONT_FONT* f) {
  if (!f) return;
  // A font outliving alfont_exit has lost its face with the library already.
  if (ftlibrary) FT_Done_Face(f->face);
  delete f;
}

// Whole-pixel ascent and descent at a pixel size (FreeType rounds them outward).
static bool measuresize(FT_Face face, int px, int& ascent, int& descent) {
  if (FT_Set_Pixel_Sizes(face, 0, px) != 0) return false;
  ascent = int(face->size->metrics.ascender >> 6);
  descent = int(-face->size->metrics.descender >> 6);
  return true;
}

int alfont_set_font_size(ALFONT_FONT* f, int h) {
  if (!f || h <= 0) return -1;
  // The largest pixel size whose line is exactly h, else the largest below h. A line never
  // shrinks as the pixel size grows, so the scan ends at the first line taller than h; the
  // cap stops it on a font whose line stays 0.
  int exact = 0, below = 0;
  for (int px = 1; px <= 1000; px++) {
    int a, d;
    if (!measuresize(f->face, px, a, d)) continue;
    if (a + d > h) break;
    if (a + d == h) exact = px;
    else below = px;
  }
  int px = exact ? exact : below;
  if (!px) {
    if (f->pixelsize) measuresize(f->face, f->pixelsize, f->ascent, f->descent);
    return -1;
  }
  measuresize(f->face, px, f->ascent, f->descent);
  f->pixelsize = px;
  return 0;
}

int alfont_text_mode(int mode) {
  int old = textmode;
  textmode = mode;
  return old;
}

// Next code point of s at i: UTF-8 where the bytes form a valid sequence (shortest form,
// no surrogates, at most U+10FFFF), else the single byte as Latin-1.
static uint32_t nextcodepoint(const unsigned char* s, size_t& i) {
  uint32_t c = s[i];
  int more = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : 0;
  if (more) {
    uint32_t cp = c & (0x3F >> more);
    int k = 1;
    for (; k <= more; k++) {
      if ((s[i + k] & 0xC0) != 0x80) break; // also stops at the terminating zero
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    bool valid = k > more && !(more == 2 && cp < 0x800) && !(more == 3 && cp < 0x10000) &&
                 !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
    if (valid) {
      i += more + 1;
      return cp;
    }
  }
  i++;
  return c;
}

// The glyph of code point cp at the font's current size, rasterised on first use only.
static const alfontglyph& glyphof(ALFONT_FONT* f, uint32_t cp) {
  uint64_t key = (uint64_t(f->pixelsize) << 32) | cp;
  auto found = f->glyphs.find(key);
  if (found != f->glyphs.end()) return found->second;
  alfontglyph& g = f->glyphs[key];
  g.advance = g.left = g.top = g.width = g.rows = 0;
  alfontglyphrenders++;
  FT_UInt index = FT_Get_Char_Index(f->face, cp);
  if (FT_Load_Glyph(f->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return g;
  FT_GlyphSlot slot = f->face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
      FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
  g.advance = int(slot->advance.x >> 6);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  const FT_Bitmap& b = slot->bitmap;
  // Embedded bitmaps may come in packed grey levels or colour, whose rows are not a bit or a
  // byte per pixel: such a glyph keeps its advance and draws no pixels.
  if (b.pixel_mode != FT_PIXEL_MODE_MONO && b.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
  g.width = int(b.width);
  g.rows = int(b.rows);
  g.bits.assign(size_t(g.width) * g.rows, 0);
  for (int r = 0; r < g.rows; r++) {
    const unsigned char* src = b.buffer + r * b.pitch;
    for (int c = 0; c < g.width; c++) {
      bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (src[c >> 3] >> (7 - (c & 7))) & 1 : src[c] >= 128;
      g.bits[size_t(r) * g.width + c] = on;
    }
  }
  return g;
}

int alfont_text_length(ALFONT_FONT* f, const char* s) {
  if (!f || !s || !f->pixelsize) return 0;
  const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
  int width = 0;
  for (size_t i = 0; u[i];) width += glyphof(f, nextcodepoint(u, i)).advance;
  return width;
}

int alfont_text_height(ALFONT_FONT* f) { return f ? f->ascent + f->descent : 0; }

int alfont_get_font_ascent(ALFONT_FONT* f) { return f ? f->ascent : 0; }

// Sets the glyph's pixels that fall inside the clip box [cl, cr) x [ct, cb), row by row.
template <typename pixel>
static void blitglyph(BITMAP* bmp, const alfontglyph& g, int gx, int gy, int cl, int ct, int cr,
                      int cb, pixel color) {
  int c0 = cl > gx ? cl - gx : 0;
  int c1 = gx + g.width > cr ? cr - gx : g.width;
  int r0 = ct > gy ? ct - gy : 0;
  int r1 = gy + g.rows > cb ? cb - gy : g.rows;
  for (int r = r0; r < r1; r++) {
    pixel* row = reinterpret_cast<pixel*>(bmp_write_line(bmp, gy + r));
    const uint8_t* bits = &g.bits[size_t(r) * g.width];
    for (int c = c0; c < c1; c++)
      if (bits[c]) row[gx + c] = color;
  }
  if (r1 > r0) bmp_unwrite_line(bmp);
}

// The runs of line s as the glyphs place it: pen at 0, the top of the line at row 0.
static void buildline(ALFONT_FONT* f, const unsigned char* u, alfontline& line) {
  struct placed {
    const alfontglyph* g;
    int gx, gy;
  };
  std::vector<placed> glyphs;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0, pen = 0;
  for (size_t i = 0; u[i];) {
    const alfontglyph& g = glyphof(f, nextcodepoint(u, i));
    if (g.width > 0 && g.rows > 0) {
      placed p = {&g, pen + g.left, f->ascent - g.top};
      if (glyphs.empty()) {
        x0 = p.gx; x1 = p.gx + g.width; y0 = p.gy; y1 = p.gy + g.rows;
      } else {
        x0 = std::min(x0, p.gx); x1 = std::max(x1, p.gx + g.width);
        y0 = std::min(y0, p.gy); y1 = std::max(y1, p.gy + g.rows);
      }
      glyphs.push_back(p);
    }
    pen += g.advance;
  }
  line.runs.clear();
  if (glyphs.empty()) return;
  int w = x1 - x0, h = y1 - y0;
  std::vector<uint8_t> grid(size_t(w) * h, 0);
  for (const placed& p : glyphs)
    for (int r = 0; r < p.g->rows; r++)
      for (int c = 0; c < p.g->width; c++)
        if (p.g->bits[size_t(r) * p.g->width + c]) grid[size_t(p.gy - y0 + r) * w + (p.gx - x0 + c)] = 1;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w;) {
      if (!grid[size_t(r) * w + c]) {
        c++;
        continue;
      }
      int start = c;
      while (c < w && grid[size_t(r) * w + c]) c++;
      line.runs.push_back({y0 + r, x0 + start, c - start});
    }
}

static const alfontline& lineof(ALFONT_FONT* f, const char* s) {
  if (f->linesize != f->pixelsize || f->lines.size() >= MAXCACHEDLINES) {
    f->lines.clear();
    f->linesize = f->pixelsize;
  }
  auto found = f->lines.find(s);
  if (found != f->lines.end()) return found->second;
  alfontline& line = f->lines[s];
  buildline(f, reinterpret_cast<const unsigned char*>(s), line);
  return line;
}

// Sets the line's pixels that fall inside the clip box [cl, cr) x [ct, cb).
template <typename pixel>
static void blitline(BITMAP* bmp, const alfontline& line, int x, int y, int cl, int ct, int cr, int cb,
                     pixel color) {
  bool memory = is_memory_bitmap(bmp); // rows at hand, no bank to switch
  for (const alfontrun& run : line.runs) {
    long long row = 0LL + y + run.dy;
    if (row < ct || row >= cb) continue;
    long long c0 = std::max(0LL + x + run.dx, 0LL + cl), c1 = std::min(0LL + x + run.dx + run.n, 0LL + cr);
    if (c0 >= c1) continue;
    pixel* p = reinterpret_cast<pixel*>(memory ? uintptr_t(bmp->line[row]) : bmp_write_line(bmp, int(row)));
    for (long long i = c0; i < c1; i++) p[i] = color;
  }
  if (!memory) bmp_unwrite_line(bmp);
}

void alfont_textout(BITMAP* bmp, ALFONT_FONT* f, const char* s, int x, int y, int color) {
  if (!bmp || !f || !s || !*s || !f->pixelsize) return;
  if (textmode >= 0) {
    int w = alfont_text_length(f, s);
    if (w > 0) rectfill(bmp, x, y, x + w - 1, y + alfont_text_height(f) - 1, textmode);
  }
  int cl = 0, ct = 0, cr = bmp->w, cb = bmp->h;
  if (bmp->clip) {
    cl = bmp->cl;
    ct = bmp->ct;
    cr = bmp->cr;
    cb = bmp->cb;
  }
  int depth = bitmap_color_depth(bmp);
  if (depth == 24) return; // the game draws into 16-bit bitmaps only; 24-bit rows are not handled
  if (alfontlinecache) {
    const alfontline& line = lineof(f, s);
    acquire_bitmap(bmp);
    if (depth == 8) blitline<uint8_t>(bmp, line, x, y, cl, ct, cr, cb, uint8_t(color));
    else if (depth == 32) blitline<uint32_t>(bmp, line, x, y, cl, ct, cr, cb, uint32_t(color));
    else blitline<uint16_t>(bmp, line, x, y, cl, ct, cr, cb, uint16_t(color));
    release_bitmap(bmp);
    return;
  }
  const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
  int baseline = y + f->ascent;
  int pen = x;
  acquire_bitmap(bmp);
  for (size_t i = 0; u[i];) {
    const alfontglyph& g = glyphof(f, nextcodepoint(u, i));
    int gx = pen + g.left, gy = baseline - g.top;
    if (g.width > 0 && gx < cr && gx + g.width > cl && gy < cb && gy + g.rows > ct) {
      if (depth == 8)
        blitglyph<uint8_t>(bmp, g, gx, gy, cl, ct, cr, cb, uint8_t(color));
      else if (depth == 32)
        blitglyph<uint32_t>(bmp, g, gx, gy, cl, ct, cr, cb, uint32_t(color));
      else
        blitglyph<uint16_t>(bmp, g, gx, gy, cl, ct, cr, cb, uint16_t(color));
    }
    pen += g.advance;
  }
  release_bitmap(bmp);
}
