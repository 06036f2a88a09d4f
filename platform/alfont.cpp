// alfont.cpp -- the text kit: TrueType faces through FreeType, monochrome glyphs cached per size,
// drawn straight into the bitmap's rows
#include "platform/alfont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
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

struct ALFONT_FONT {
  FT_Face face;
  int pixelsize; // FreeType pixel size of the current line height; 0 before any size is set
  int ascent;    // whole pixels above the baseline at pixelsize
  int descent;   // whole pixels below it
  // Glyphs by (pixel size << 32 | code point); kept across size changes.
  std::unordered_map<uint64_t, alfontglyph> glyphs;
};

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
