// drawratios.cpp -- the drawing rows of the benchmark: blends, whole frames, a dialogue box and
// the CPU of the refreshtype 0 wait, each as a ratio taken side by side in this one process
//
// Usage: drawratios [datadir]   (default: the data tree of this build, build/data)
// Prints one line per row: ratio NAME VALUE (target OP GOAL), then "detail" lines that split the
// worst frame into its parts. Needs no display.
#include <allegro.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "bench/scenes.h"
#include "platform/fblend.h"
#include "script/script.h"
#include "shell/shell.h"

namespace {

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double threadcpu() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Seconds per run of f, over reps runs.
double timeof(const std::function<void()>& f, int reps) {
  double t0 = now();
  for (int i = 0; i < reps; i++) f();
  return (now() - t0) / reps;
}

// Runs a and b in turns, each for reps runs per round, and gives the median over the rounds of
// time(a) / time(b): both see the same load of the machine at nearly the same moment.
double sidebyside(const std::function<void()>& a, const std::function<void()>& b, int reps, int rounds = 21) {
  a();
  b();
  std::vector<double> r;
  for (int k = 0; k < rounds; k++) {
    double ta = timeof(a, reps), tb = timeof(b, reps);
    r.push_back(ta / tb);
  }
  std::sort(r.begin(), r.end());
  return r[r.size() / 2];
}

void report(const char* name, double value, const char* op, double goal) {
  printf("ratio %s %.3f (target %s %g)\n", name, value, op, goal);
  fflush(stdout);
}

void detail(const char* name, double value) {
  printf("detail %s %.3f (x memcpy)\n", name, value);
  fflush(stdout);
}

// The back buffer copied as the memcpy the figures are measured against.
struct memcpyref {
  std::vector<char> to = std::vector<char>(800 * 600 * 2);
  BITMAP* from;
  explicit memcpyref(BITMAP* b) : from(b) {}
  void operator()() {
    memcpy(to.data(), from->line[0], to.size());
    asm volatile("" ::: "memory");
  }
};

// Allegro's own rest() sleeps in its timer driver, which needs a display to be installed.
// Without one, this stand-in does what the X system's driver does: it sleeps.
void sleepingrest(unsigned int ms, void (*callback)(void)) {
  if (callback) {
    double until = now() + ms / 1000.0;
    while (now() < until) callback();
    return;
  }
  timespec t = {time_t(ms / 1000), long(ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

// The main loop at the default settings (refreshtype 0, 35 steps a second) in the village,
// with a retrace wait that returns at once: the share of one core the loop's thread takes.
double waitcpu(scenegame& g) {
  static TIMER_DRIVER standin;
  standin.id = AL_ID('B', 'E', 'N', 'C');
  standin.name = standin.desc = standin.ascii_name = "sleeping rest";
  standin.rest = sleepingrest;
  TIMER_DRIVER* saved = timer_driver;
  timer_driver = &standin;
  refreshtype = 0;
  framerate = 35;
  speed_counter = 0;
  std::atomic<bool> stop(false);
  std::thread ticks([&] {
    auto next = std::chrono::steady_clock::now();
    while (!stop) {
      next += std::chrono::microseconds(1000000 / 35);
      std::this_thread::sleep_until(next);
      increment_speed_counter();
    }
  });
  int stepcount = 0;
  double w0 = now(), c0 = threadcpu();
  while (now() - w0 < 2.0) {
    drawscene(g);
    runlogicsteps(stepcount, [&] { process_logic(*g.map, *g.boxes, *g.images, *g.sounds); });
  }
  double share = (threadcpu() - c0) / (now() - w0);
  stop = true;
  ticks.join();
  timer_driver = saved;
  return share;
}

} // namespace

int main(int argc, char** argv) {
  std::string datadir = argc > 1 ? argv[1] : std::string(BINARY_DIR) + "/data";
  scenegame g;
  if (!startscenegame(g, datadir)) return 1;
  BITMAP* buffer = g.graphics->buffer;
  screen = create_bitmap(800, 600); // the copy to the screen goes to memory here
  memcpyref copy(buffer);
  printf("detail memcpy_of_the_back_buffer_us %.1f\n", 1e6 * timeof(copy, 200));

  // Blends over the worst frame's picture.
  worstscene(g);
  drawscene(g);
  report("fade_vs_memcpy", sidebyside([&] { fblend_fade_to_color(buffer, buffer, 0, 0, 0, 128); }, copy, 20),
         "<=", 2);
  BITMAP* black = create_bitmap(800, 600);
  clear_to_color(black, makecol(0, 0, 0));
  report("allegro_trans_vs_fade",
         sidebyside([&] { set_trans_blender(0, 0, 0, 128); draw_trans_sprite(buffer, black, 0, 0); },
                    [&] { fblend_fade_to_color(buffer, buffer, 0, 0, 0, 128); }, 5),
         ">=", 25);

  worstscene(g);
  report("worst_frame_vs_memcpy", sidebyside([&] { drawscene(g); }, copy, 5), "<=", 25);
  {
    // Where the worst frame's time goes, each part against the memcpy.
    graphicsclass& gr = *g.graphics;
    detail("worst_cls", sidebyside([&] { gr.cls(); }, copy, 10));
    detail("worst_drawmap", sidebyside([&] { g.map->drawmap(gr); }, copy, 5));
    detail("worst_rain", sidebyside([&] { gr.rain(); }, copy, 5));
    detail("worst_images", sidebyside([&] { for (int j = 0; j < 5; j++) gr.dimage(j, *g.images); }, copy, 10));
    detail("worst_boxes", sidebyside([&] { for (int j = 0; j < 2; j++) gr.dtextbox(j, *g.boxes); }, copy, 10));
    detail("worst_fade", sidebyside([&] { gr.fade(fadelevel); }, copy, 10));
    detail("worst_render", sidebyside([&] { gr.render(); }, copy, 10));
  }

  flatscene(g);
  report("flat_frame_vs_memcpy", sidebyside([&] { drawscene(g); }, copy, 10), "<=", 5);

  dialoguescene(g);
  report("dialogue20_vs_memcpy", sidebyside([&] { g.graphics->dtextbox(0, *g.boxes); }, copy, 20), "<=", 2);

  clearscene(g);
  killgame = playerlock = false;
  killscript();
  startgame(*g.map, *g.boxes, *g.images, *g.sounds, "maps/map00");
  report("wait_cpu_share_refreshtype0", waitcpu(g), "<=", 0.10);
  return 0;
}
