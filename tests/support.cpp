// support.cpp -- the game library without a display, scratch folders
#include "tests/support.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

static std::vector<std::string> scratchdirs;

static void removescratch() {
  for (const std::string& d : scratchdirs) {
    std::error_code ec;
    std::filesystem::remove_all(d, ec);
  }
}

void startheadless() {
  static bool started = false;
  if (started) return;
  started = true;
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
}

std::string scratchdir() {
  if (scratchdirs.empty()) atexit(removescratch);
  std::string tmpl = (std::filesystem::temp_directory_path() / "gametest-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  const char* made = mkdtemp(buf.data());
  std::string dir = made ? made : tmpl;
  scratchdirs.push_back(dir);
  return dir;
}

void writefile(const std::string& path, const std::string& text) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string sourcedir() { return SOURCE_DIR; }
std::string binarydir() { return BINARY_DIR; }

int cellpixel(int sheet, int cell) {
  return 1000 + sheet * 1000 + cell; // 1000..7999: far from the mask colour 0xF81F
}

static bool writesheet(const std::string& path, int sheet, int cellw, int cellh, int cols, int rows) {
  BITMAP* bmp = create_bitmap_ex(16, cellw * cols, cellh * rows);
  if (!bmp) return false;
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++)
      rectfill(bmp, c * cellw, r * cellh, c * cellw + cellw - 1, r * cellh + cellh - 1,
               cellpixel(sheet, r * cols + c));
  PALETTE pal;
  get_palette(pal);
  int bad = save_pcx(path.c_str(), bmp, pal);
  destroy_bitmap(bmp);
  return bad == 0;
}

static void writewav(const std::string& path, int samples) {
  std::string d;
  auto u32 = [&d](unsigned v) { for (int i = 0; i < 4; i++) d += char((v >> (8 * i)) & 255); };
  auto u16 = [&d](unsigned v) { d += char(v & 255); d += char((v >> 8) & 255); };
  d += "RIFF"; u32(36 + samples); d += "WAVE";
  d += "fmt "; u32(16); u16(1); u16(1); u32(22050); u32(22050); u16(1); u16(8);
  d += "data"; u32(samples);
  for (int i = 0; i < samples; i++) d += char(128 + ((i / 10) % 2 ? 40 : -40));
  writefile(path, d);
}

bool makemediatree(const std::string& dir) {
  std::filesystem::create_directories(dir + "/graphics");
  std::filesystem::create_directories(dir + "/sound");
  bool ok = writesheet(dir + "/graphics/tilemap.pcx", 0, 40, 40, 20, 15) &&
            writesheet(dir + "/graphics/lights.pcx", 1, 40, 40, 20, 15) &&
            writesheet(dir + "/graphics/people.pcx", 2, 40, 80, 12, 18) &&
            writesheet(dir + "/graphics/small.pcx", 3, 64, 64, 10, 10) &&
            writesheet(dir + "/graphics/rain.pcx", 4, 40, 40, 8, 1) &&
            writesheet(dir + "/graphics/cursors.pcx", 5, 15, 15, 4, 1);
  for (int k = 0; ok && k < 5; k++) {
    BITMAP* bmp = create_bitmap_ex(16, 60, 40);
    clear_to_color(bmp, cellpixel(6, k));
    PALETTE pal;
    get_palette(pal);
    ok = save_pcx((dir + "/graphics/cut" + std::to_string(k) + ".pcx").c_str(), bmp, pal) == 0;
    destroy_bitmap(bmp);
  }
  writefile(dir + "/graphics/font.dat", std::string("slh.ALL.\0\0\0\0", 12));
  std::error_code ec;
  const std::string fonts = "/usr/share/fonts/truetype/dejavu/";
  std::filesystem::copy_file(fonts + "DejaVuSans.ttf", dir + "/graphics/verdana.ttf",
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) ok = false;
  std::filesystem::copy_file(fonts + "DejaVuSans-Bold.ttf", dir + "/graphics/verdanab.ttf",
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) ok = false;
  writewav(dir + "/sound/rain.wav", 2000);
  writewav(dir + "/sound/open.wav", 500);
  return ok;
}
