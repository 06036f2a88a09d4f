// bench_blend.cpp -- the blend kit over a full 800 x 600 back buffer: the fade, the rain tint, the panel
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cerrno>
#include <cstdlib>

#include "platform/fblend.h"

static BITMAP* screenbuffer() {
  static BITMAP* b = nullptr;
  if (b) return b;
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  b = create_bitmap(800, 600);
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) reinterpret_cast<unsigned short*>(b->line[y])[x] = (unsigned short)(x * 37 + y * 101);
  return b;
}

// The fade overlay at one level per run: the picture faded in place.
static void BM_FadeFullScreen(benchmark::State& state) {
  BITMAP* b = screenbuffer();
  int fact = int(state.range(0));
  for (auto _ : state) {
    fblend_fade_to_color(b, b, 0, 0, 0, fact);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_FadeFullScreen)->Arg(128)->Arg(196)->Arg(235);

// The rain tint (0, 0, 64) at factor 196, from a separate source bitmap.
static void BM_FadeFullScreenToOtherBitmap(benchmark::State& state) {
  BITMAP* b = screenbuffer();
  static BITMAP* dst = create_bitmap(800, 600);
  for (auto _ : state) {
    fblend_fade_to_color(b, dst, 0, 0, 0x0008, 196);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_FadeFullScreenToOtherBitmap);

// The translucent panel blend over the whole screen: (0, 0, 128) at factor 128.
static void BM_RectTransFullScreen(benchmark::State& state) {
  BITMAP* b = screenbuffer();
  for (auto _ : state) {
    fblend_rect_trans(b, 0, 0, 800, 600, 0x0010, 128);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_RectTransFullScreen);
