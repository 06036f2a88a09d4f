// fblend.h -- the blend kit: fast blends on 16-bit (5-6-5) bitmaps in 32 weight steps
#pragma once

#include <allegro.h>

// Every pixel of the whole of src is faded toward color and written to dst with src's
// top-left corner at (x, y), clipped to dst's clipping rectangle; src and dst may be the
// same bitmap. The picture keeps the weight e = floor((fact + 7) / 8) of 32 (fact 255 or
// more: unchanged, 0 or less: color); per channel floor(c * e / 32) + floor(color * (32 - e) / 32).
void fblend_fade_to_color(BITMAP* src, BITMAP* dst, int x, int y, int color, int fact);

// Blends a filled w x h rectangle of color into dst at (x, y): the colour gets the
// weight e = floor((fact + 7) / 8) of 32 and the picture under it 32 - e, per channel
// floor(color * e / 32) + floor(c * (32 - e) / 32). Clipped to dst's clipping rectangle.
void fblend_rect_trans(BITMAP* dst, int x, int y, int w, int h, int color, int fact);

// The part of bmp that drawing may touch, [cl, cr) x [ct, cb): its clipping rectangle when
// clipping is on, always within the bitmap. The blends clip to it, and so do the game's own
// drawing spans.
void fblend_clip_box(BITMAP* bmp, int& cl, int& ct, int& cr, int& cb);

// The rows are blended 16 pixels at a time, with AVX2 where the processor has it (chosen at
// start-up), else with the plain instructions every x86-64 has; both give the same bits.
// Tests set fblendavx2 to compare the two; true only where fblend_has_avx2().
extern bool fblendavx2;
bool fblend_has_avx2();
