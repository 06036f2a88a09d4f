// alfont.h -- the text kit: TrueType text on Allegro bitmaps, over FreeType
#pragma once

#include <allegro.h>

// One loaded TrueType face at one size, with its cache of rendered glyphs.
struct ALFONT_FONT;

int alfont_init();                                   // before the game library; 0 when ready
void alfont_exit();                                  // releases the font engine
ALFONT_FONT* alfont_load_font(const char* filepath); // NULL when the file cannot be opened as a font
void alfont_destroy_font(ALFONT_FONT* f);
// Size is the line height in pixels: the pixel size whose ascent plus descent is
// exactly h, else the largest one below h. Returns 0 when set.
int alfont_set_font_size(ALFONT_FONT* f, int h);
int alfont_text_mode(int mode);                      // background colour of text; -1 none. Returns the old one
// Draws s with the top of its line at y and the pen starting at x, in one solid colour.
void alfont_textout(BITMAP* bmp, ALFONT_FONT* f, const char* s, int x, int y, int color);
int alfont_text_length(ALFONT_FONT* f, const char* s); // sum of the advances, in pixels
int alfont_text_height(ALFONT_FONT* f);                // ascent plus descent at the current size
int alfont_get_font_ascent(ALFONT_FONT* f);            // pixels from the top of the line to the baseline

// Drawn lines are kept whole, as runs of pixels, and drawn again from there (true, the
// default); false draws every line glyph by glyph. Both give the same pixels.
extern bool alfontlinecache;
extern int alfontglyphrenders; // glyph cache misses, each a run of the rasteriser, over all fonts; tests read it
