// textblock.cpp -- text blocks: "text", the line statement and the closing "}", and where the box goes
#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "textbox/textbox.h"

// A text block is "text" (with an optional inline first line, which becomes the box's
// yellow title), any number of line statements, and a statement whose word 0 is "}".
// Its lines go to the line ring as they come; the box is placed and created when the
// block closes, and the script then waits for the confirm key.

static bool isobject(int i) { return i >= 0 && i < 103; }

// Words first..count-1 with one blank between neighbours. Empty words are kept, so two
// separators in a row leave an extra blank in the line.
static std::string joinwords(const wordlist& w, int first) {
  std::string line;
  const int count = w.count < 60 ? w.count : 60;
  for (int i = first; i < count; i++) {
    if (i > first) line += ' ';
    line += w.word[i];
  }
  return line;
}

static int textwidth(const std::string& s) {
  if (!gamefont) return 0;
  return alfont_text_length(gamefont, s.c_str());
}

// (tile - trunc(camtile)) * 40 + off - trunc(camoff), in wide arithmetic and held within
// the int range, so that no position a script can make overflows.
static int screenpixel(int tile, double camtile, int off, double camoff) {
  auto trunc = [](double v) -> long long { return v > 1e12 ? 1000000000000LL : v < -1e12 ? -1000000000000LL : (long long)v; };
  long long p = ((long long)tile - trunc(camtile)) * 40 + off - trunc(camoff);
  return p > 1000000000LL ? 1000000000 : p < -1000000000LL ? -1000000000 : (int)p;
}

// "}" -- called only while a block is open.
void run_closetext(scriptcontext& c) {
  if (scriptmode != 1) return;
  mapclass& map = c.map;
  longestline += 10; // the same margin create adds: W is the width of the box to come
  const int w = longestline;
  const bool hasspeaker = isobject(speaker);

  if (defnpc == -1) {
    // The corner of the speaker's person frame before its elevation raises it.
    if (hasspeaker) {
      const fieldobject& s = map.npc[speaker];
      defnpcx = screenpixel(s.x, map.camx, s.xoff, map.camxoff);
      defnpcy = screenpixel(s.y, map.camy, s.yoff, map.camyoff) - 40;
    }
  } else if (defnpc == -2) {
    // Centres a box of 16 pixels per line plus 8 in the screen.
    defnpcx = 400 - w / 2;
    defnpcy = 296 - 8 * scriptcount;
  }
  // Any other defnpc keeps the previous box's position.

  // Half-height at a pitch of 11, not the 16 the lines are drawn at: this is how the game
  // has always placed its boxes.
  const int h = (11 * scriptcount + 8) / 2;

  if (defpos == -1 && hasspeaker) {
    switch (map.npc[speaker].dir) {
      case 0: defnpcx += 40; defnpcy -= h; break;
      case 1: defnpcx += 40; defnpcy += 60; break;
      case 2: defnpcx += 40; defnpcy -= h; break;
      case 3: defnpcx -= w; defnpcy -= h; break;
      default: break;
    }
  }

  // Bounds 799 and 599, the right clamp after the left one, the bottom one by H alone:
  // a tall box may reach below the screen, a box wider than 799 ends left of it.
  if (defnpcx < 0) defnpcx = 0;
  if (defnpcy < 0) defnpcy = 0;
  if (defnpcx + w > 799) defnpcx = 799 - w;
  if (defnpcy + h > 599) defnpcy = 599 - h;

  const int titlecolor = map.texttitle ? 1 : 0;
  if (defstyle == 1)
    c.boxes.create(defplacement, 0, 0, scriptcount, titlecolor, 0, 2, 2, 2); // help box
  else
    c.boxes.create(defplacement, 0, 0, scriptcount, titlecolor, 0, 1, 1, 0); // dialogue box

  scriptmode = 0;
  scripttime = -1;
}

// "text" -- opens a block, also inside an open one: the lines collected so far stay in
// the ring but belong to no box.
void run_text(scriptcontext& c) {
  const std::string line = joinwords(c.words, 1);
  if (!line.empty()) {
    c.boxes.addline(line);
    c.map.texttitle = true;
    scriptcount = 1;
    longestline = textwidth(line);
  } else {
    c.map.texttitle = false;
    scriptcount = 0;
    longestline = 0;
  }
  scriptmode = 1;
}

// "speaker" N -- -1 is the holder. 16 pixels per height unit, not the map's 20.
void run_speaker(scriptcontext& c) {
  int n = sti(c.words.word[1]);
  if (n == -1) n = scriptholder;
  if (!isobject(n)) return;
  speaker = n;
  textheight = c.map.npc[n].height * 16.0;
}

// "textplacement" N -- whatever N is, the side offset is off from now on.
void run_textplacement(scriptcontext& c) {
  defnpc = sti(c.words.word[1]);
  defpos = -2;
}

// "textstyle" "helpbox" -- nothing sets it back but killscript.
void run_textstyle(scriptcontext& c) {
  if (c.words.word[1] == "helpbox") defstyle = 1;
}

// A statement whose word 0 is no keyword: a line of the open block, else nothing.
void run_line(scriptcontext& c) {
  if (scriptmode != 1) return;
  const std::string line = joinwords(c.words, 0);
  c.boxes.addline(line);
  scriptcount++;
  const int width = textwidth(line);
  if (width > longestline) longestline = width;
}
