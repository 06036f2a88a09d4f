// bench_text.cpp -- the text kit: drawing and measuring a line of text from the glyph cache
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cerrno>
#include <cstdlib>

#include "platform/alfont.h"

static const char* sampleline = "The rain has not stopped for three days, Pim.";

static ALFONT_FONT* benchfont(bool bold) {
  static ALFONT_FONT* fonts[2] = {nullptr, nullptr};
  if (!fonts[bold]) {
    alfont_init();
    fonts[bold] = alfont_load_font(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                        : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    alfont_set_font_size(fonts[bold], 20);
  }
  return fonts[bold];
}

static BITMAP* target() {
  static BITMAP* b = nullptr;
  if (!b) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(16);
    b = create_bitmap(800, 600);
    clear_bitmap(b);
    alfont_text_mode(-1);
  }
  return b;
}

// One line drawn once; a bold line of a text box is five of these, a plain one two.
static void BM_TextoutLine(benchmark::State& state) {
  BITMAP* b = target();
  ALFONT_FONT* f = benchfont(state.range(0) != 0);
  if (!f) {
    state.SkipWithError("DejaVu fonts not installed");
    return;
  }
  for (auto _ : state) {
    alfont_textout(b, f, sampleline, 20, 300, 0xFFFF);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextoutLine)->Arg(0)->Arg(1);

// A full screen of text: 30 lines of 19 pixels.
static void BM_TextoutScreenful(benchmark::State& state) {
  BITMAP* b = target();
  ALFONT_FONT* f = benchfont(false);
  if (!f) {
    state.SkipWithError("DejaVu fonts not installed");
    return;
  }
  for (auto _ : state) {
    for (int row = 0; row < 30; row++) alfont_textout(b, f, sampleline, 4, row * 19, 0xFFFF);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextoutScreenful);

static void BM_TextLength(benchmark::State& state) {
  ALFONT_FONT* f = benchfont(false);
  if (!f) {
    state.SkipWithError("DejaVu fonts not installed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(alfont_text_length(f, sampleline));
}
BENCHMARK(BM_TextLength);
