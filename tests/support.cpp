// support.cpp -- the game library without a display, scratch folders, the media tree and
// the small fixtures
#include "tests/support.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "map/map.h"
#include "script/script.h"
#include "shell/shell.h"

// Sets up the ground the tests stand on: Allegro with memory bitmaps, generated media, small maps
// and objects, and known values for the globals. entermediatree chains the first part: Allegro
// starts, a scratch folder is filled, and it becomes the working folder. The gameobjects fixture
// does that once and returns to the folder before each case, resetting keys and globals, since
// these belong to the whole process and would carry over between tests. Scratch folders are listed
// here until removescratch deletes them at exit.
static std::vector<std::string> scratchdirs;

static void removescratch() {
  for (const std::string& d : scratchdirs) {
    std::error_code ec;
    // With the error code given, a folder that cannot be removed does not throw during exit, and
    // the loop goes on to the next.
    std::filesystem::remove_all(d, ec);
  }
}

void startheadless() {
  static bool started = false;
  if (started) return;
  started = true;
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  // No graphics mode is set to fill these in, so the layout is given by hand: red in bits 11 to
  // 15, green in 5 to 10, blue in 0 to 4. Allegro's colour conversions, such as those in save_pcx,
  // read them.
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
}

std::string scratchdir() {
  // Registered once, with the first folder. Exit handlers run in reverse order, so the list, set
  // up earlier, still exists when removescratch walks it.
  if (scratchdirs.empty()) atexit(removescratch);
  std::string tmpl = (std::filesystem::temp_directory_path() / "gametest-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable, zero-terminated copy.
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
  // The largest sheet has 300 cells, so the ranges never overlap: sheet 0 ends at 1299 and sheet 1
  // starts at 2000. A pixel therefore tells both its sheet and its cell; 3013 is sheet 2, cell 13.
  return 1000 + sheet * 1000 + cell; // 1000..7999: far from the mask colour 0xF81F
}

// Cells are numbered along the rows: with 12 columns, row 1 column 1 is cell 13. rectfill includes
// both corners, hence the - 1 in each far edge.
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
  // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
  // header, then the samples. For 2000 samples that is 2036, in a file of 2044 bytes.
  d += "RIFF"; u32(36 + samples); d += "WAVE";
  d += "fmt "; u32(16); u16(1); u16(1); u32(22050); u32(22050); u16(1); u16(8);
  d += "data"; u32(samples);
  // A square wave around 128, the silent level of unsigned 8-bit sound: ten samples at 88, then
  // ten at 168.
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
  // The length is explicit because the text ends in four zero bytes, which conversion from a plain
  // C string would drop.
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

std::string entermediatree() {
  startheadless();
  std::string dir = scratchdir();
  if (!makemediatree(dir) || chdir(dir.c_str()) != 0) return "";
  return dir;
}

// Needs at least one row, and none shorter than row 0. Text is indexed row first, the map column
// first: rows[2][5] becomes cell [5][2].
std::unique_ptr<mapclass> drawnmap(const std::vector<std::string>& rows, int wall) {
  auto m = std::make_unique<mapclass>();
  m->mapheight = (int)rows.size();
  m->mapwidth = (int)rows[0].size();
  for (int y = 0; y < m->mapheight; y++)
    for (int x = 0; x < m->mapwidth; x++) {
      char c = rows[y][x];
      m->normal[x][y] = c == '#' ? wall : 1;
      m->height[x][y] = (c >= '0' && c <= '9') ? c - '0' : 0;
    }
  m->numnpc = 0;
  return m;
}

// Cells beyond w x h keep their old contents.
void makeopen(mapclass& m, int w, int h, int ground) {
  m.mapwidth = w;
  m.mapheight = h;
  for (int x = 0; x < w; x++)
    for (int y = 0; y < h; y++) {
      m.normal[x][y] = ground;
      m.height[x][y] = 0;
    }
  m.numnpc = 0;
}

std::unique_ptr<mapclass> openmap(int w, int h, int ground) {
  auto m = std::make_unique<mapclass>();
  makeopen(*m, w, h, ground);
  return m;
}

int addobject(mapclass& m, int px, int py) {
  int i = m.numnpc++;
  // The slot may still hold an object from before numnpc was lowered, so it is cleared before use.
  m.clearnpc(i);
  fieldobject& o = m.npc[i];
  o.name = "obj" + std::to_string(i);
  // Rounds up to the next cell and makes the offset zero or negative: px 85 gives cell 3 with
  // offset -35, px 80 gives cell 2 with offset 0. pixelx and pixely add the two back together.
  o.x = (px + 39) / 40;
  o.xoff = px - o.x * 40;
  o.y = (py + 39) / 40;
  o.yoff = py - o.y * 40;
  o.bodyheight = 3.625;
  return i;
}

int pixelx(const fieldobject& o) { return o.x * 40 + o.xoff; }
int pixely(const fieldobject& o) { return o.y * 40 + o.yoff; }

void releasekeys() {
  for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
}

void holdkeys(std::initializer_list<int> keys) {
  // The list is the complete set of held keys; those from an earlier call do not stay down.
  releasekeys();
  for (int k : keys) key[k] = 1;
}

// The values the globals' definitions give them, set here rather than by killscript, so that
// a fault in the game's own reset cannot hide in the tests' fixture.
void resetgameglobals() {
  // shell: kept for the whole run
  killgame = fadeon = raining = playerlock = false;
  hero = fadelevel = rainframe = refreshtype = exitstatus = 0;
  partysize = 1;
  vergetile = 127;
  framerate = 35;
  speed_counter = 0;
  soundon = true;

  // shell: the buttons, their keys and their sampling
  leftkey = KEY_LEFT;
  rightkey = KEY_RIGHT;
  downkey = KEY_DOWN;
  upkey = KEY_UP;
  menukey = KEY_ENTER;
  confirmkey = KEY_RCONTROL;
  cancelkey = KEY_RSHIFT;
  squarekey = KEY_LCONTROL;
  for (int b = 0; b < 8; b++) kpress[b] = khit[b] = false;
  esctapped = false;

  // map: the camera's glide step
  tempx = tempy = 0.0;

  // script: what killscript resets (the game never sees the empty name of before the first
  // killscript), then the rest
  scriptname = "NULL";
  scriptpos = scriptend = scripttime = scriptholder = 0;
  defnpc = defpos = -1;
  defnpcx = defnpcy = defstyle = 0;
  speaker = scriptmode = scriptcount = scriptwalktype = scriptdo = scriptdocount = 0;
  longestline = mapchangesthisstep = 0;
  scriptworkthisstep = 0;
  textheight = 0.0;
  build6fix1 = false;
  defplacement = true;
}

// Calls the handler directly, without the interpreter, so scriptname and scriptpos are whatever
// the test set.
void runhandler(void (*h)(scriptcontext&), const std::string& statement, mapclass& map,
                textboxclass& boxes, imageclass& images, soundclass& sounds) {
  wordlist w;
  splitwords(statement, interpreterseparators, w);
  scriptcontext c{map, boxes, images, sounds, w};
  h(c);
}

// With no objects, a 2 x 1 map and flatcells(1), the lines are "0", "2 1", "2 1" and "1 -1 0 0  1
// -1 0 0  ". A firstpair can make the two size lines disagree; the cells still follow w and h.
std::string mapfiletext(const std::vector<std::string>& objects, int w, int h,
                        const cellvalues& cell, const std::string& firstpair) {
  std::string s = std::to_string(objects.size()) + "\n";
  for (const std::string& o : objects) s += o + "\n";
  s += (firstpair.empty() ? std::to_string(w) + " " + std::to_string(h) : firstpair) + "\n";
  s += std::to_string(w) + " " + std::to_string(h) + "\n";
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) s += cell(x, y) + "  ";
    s += "\n";
  }
  return s;
}

cellvalues flatcells(int ground) {
  std::string text = std::to_string(ground) + " -1 0 0";
  // Captures the text by value, as the returned function outlives this call.
  return [text](int, int) { return text; };
}

graphicsclass* gameobjects::graphics = nullptr;
soundclass* gameobjects::sounds = nullptr;
static std::string gameobjectsdir; // the media tree of the five objects

void gameobjects::startsuite(bool withgraphics) {
  // Stays empty when the tree could not be made, so the next suite tries again.
  if (gameobjectsdir.empty()) gameobjectsdir = entermediatree();
  ASSERT_NE(gameobjectsdir, "");
  if (!sounds) sounds = new soundclass;
  if (withgraphics && !graphics) {
    // The font library must be up before the graphics object loads its fonts.
    alfont_init();
    graphics = new graphicsclass;
    ASSERT_NE(gamefont, nullptr);
  }
}

// The reset comes before lay(), so what a suite sets there survives. The map, boxes and images are
// not remade here: a test calling this for several cases gets them as the previous case left them,
// apart from what lay() changes.
void gameobjects::startcase() {
  ASSERT_EQ(chdir(gameobjectsdir.c_str()), 0);
  releasekeys();
  resetgameglobals();
  lay();
}

void gameobjects::TearDown() {
  releasekeys();
  resetgameglobals();
}
