// bench_frame.cpp -- the cost of drawing whole frames: the map with its objects, rain, fade,
// and of one logic step with every object of a full map wandering
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "map/map.h"
#include "media/media.h"
#include "shell/shell.h"

namespace {

// Sheets of the right sizes made in memory: the frame cost does not depend on the art.
struct scene {
  graphicsclass* graphics;
  std::unique_ptr<mapclass> map;

  scene() {
    static bool started = false;
    if (!started) {
      install_allegro(SYSTEM_NONE, &errno, atexit);
      set_color_depth(16);
      _rgb_r_shift_16 = 11;
      _rgb_g_shift_16 = 5;
      _rgb_b_shift_16 = 0;
      started = true;
    }
    graphics = static_cast<graphicsclass*>(calloc(1, sizeof(graphicsclass)));
    for (int i = 0; i < 300; i++) {
      graphics->tile[i] = create_bitmap(40, 40);
      clear_to_color(graphics->tile[i], makecol(i % 256, 100, 50));
      graphics->light[i] = create_bitmap(40, 40);
      clear_to_color(graphics->light[i], makecol(255, 0, 255));
      rectfill(graphics->light[i], 5, 28, 34, 39, makecol(20, 20, 20));
    }
    for (int i = 0; i < 216; i++) {
      graphics->people[i] = create_bitmap(40, 80);
      clear_to_color(graphics->people[i], makecol(255, 0, 255));
      rectfill(graphics->people[i], 10, 30, 29, 79, makecol(200, 50, i % 256));
    }
    for (int i = 0; i < 8; i++) {
      graphics->rainsprite[i] = create_bitmap(40, 40);
      clear_to_color(graphics->rainsprite[i], makecol(255, 0, 255));
      vline(graphics->rainsprite[i], 5 * i, 0, 39, makecol(180, 180, 255));
    }
    graphics->buffer = create_bitmap(800, 600);
    graphics->compilecells(); // the masked cells in their run-length form, as the game has them

    map = std::make_unique<mapclass>();
    map->mapwidth = map->mapheight = 100;
    for (int x = 0; x < 100; x++)
      for (int y = 0; y < 100; y++) {
        map->setnormal(x, y, (x * 7 + y) % 20);
        map->settop(x, y, (x + y) % 9 == 0 ? 40 : -1);
        map->setheight(x, y, (x / 10 + y / 10) % 3);
      }
    map->numnpc = MAXNPC;
    for (int i = 0; i < MAXNPC; i++) {
      map->npc[i].init(40 + i % 12, 45 + i / 12, 24, 1, 0, "NULL");
      map->npc[i].height = map->npc[i].tempheight = 1.0;
      map->npc[i].bodyheight = 3.625;
    }
    map->centercam(0);
  }
};

void BM_DrawMap(benchmark::State& state) {
  scene s;
  for (auto _ : state) {
    clear_bitmap(s.graphics->buffer);
    s.map->drawmap(*s.graphics);
  }
}
BENCHMARK(BM_DrawMap)->Unit(benchmark::kMicrosecond);

void BM_DrawMapRainFade(benchmark::State& state) {
  scene s;
  for (auto _ : state) {
    clear_bitmap(s.graphics->buffer);
    s.map->drawmap(*s.graphics);
    s.graphics->rain();
    s.graphics->fade(120);
  }
}
BENCHMARK(BM_DrawMapRainFade)->Unit(benchmark::kMicrosecond);

void BM_ObjectsStep(benchmark::State& state) {
  scene s;
  // A fixed seed makes the rand sequence the same on each run.
  srand(1);
  for (auto _ : state) {
    // The boxes come first, since stacking and collision both test against where objects stood at
    // the start of the step. Positions carry over between iterations.
    s.map->calculatecornercoor();
    process_jumping(*s.map);
    process_movement(*s.map);
  }
}
BENCHMARK(BM_ObjectsStep)->Unit(benchmark::kMicrosecond);

} // namespace
