// textblock.cpp -- text blocks: "text", the line statement and the closing "}", and where the box goes
#include <climits>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "textbox/textbox.h"

// A text block is "text" (with an optional inline first line, which becomes the box's
// yellow title), any number of line statements, and a statement whose word 0 is "}".
// Its lines go to the line ring as they come; the box is placed and created when the
// block closes, and the script then waits for the confirm key.

// Words first..count-1 with one blank between neighbours. Empty words are kept, so two
// separators in a row leave an extra blank in the line.
static std::string joinwords(const wordlist& w, int first) {
  std::string line;
  const int count = w.count < MAXWORDS ? w.count : MAXWORDS;
  for (int i = first; i < count; i++) {
    if (i > first) line += ' ';
    line += w.word[i];
  }
  return line;
}

// The camera in whole pixels is held within this, so that no camera value a script can make
// overflows the wide placement below.
static const long long placementlimit = 1000000000000LL;

static int toint(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v; }

// Where the box of the closing block goes, into (defnpcx, defnpcy), for a box longestline
// pixels wide. Worked out in wide arithmetic; for every position on or near the screen it
// is the plain int result.
static void placenextbox(const mapclass& map) {
  const long long w = longestline;
  const bool hasspeaker = isnpcslot(speaker); // if not: the previous position, no side offset
  long long x = defnpcx, y = defnpcy; // any defnpc but -1 and -2 keeps the previous box's position

  if (defnpc == ANCHOR_SPEAKER) {
    // The corner of the speaker's person frame before its elevation raises it.
    if (hasspeaker) {
      const fieldobject& s = map.npc[speaker];
      const long long camx = topixels(map.camx, placementlimit);
      const long long camy = topixels(map.camy, placementlimit);
      const long long camxoff = topixels(map.camxoff, placementlimit);
      const long long camyoff = topixels(map.camyoff, placementlimit);
      x = ((long long)s.x - camx) * 40 + s.xoff - camxoff;
      y = ((long long)s.y - camy) * 40 + s.yoff - camyoff - 40;
    }
  } else if (defnpc == ANCHOR_CENTRE) {
    // Centres a box of 16 pixels per line plus 8 in the screen.
    x = 400 - w / 2;
    y = 296 - 8LL * scriptcount;
  }

  // Half-height at a pitch of 11, not the 16 the lines are drawn at: this is how the game
  // has always offset its boxes from the speaker.
  const long long h = (11LL * scriptcount + 8) / 2;
  const long long drawnheight = 16LL * scriptcount + 8;

  if (defpos == SIDE_BYDIRECTION && hasspeaker) {
    switch (map.npc[speaker].dir) {
      case DIR_DOWN: x += 40; y -= h; break;
      case DIR_UP: x += 40; y += 60; break;
      case DIR_LEFT: x += 40; y -= h; break;
      case DIR_RIGHT: x -= w; y -= h; break;
      default: break;
    }
  }

  // Bounds 799 and 599, the right clamp after the left one, the bottom one by the box's drawn
  // height: a box wider than 799 ends left of the screen, one taller than 599 above it.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x + w > 799) x = 799 - w;
  if (y + drawnheight > 599) y = 599 - drawnheight;
  defnpcx = toint(x);
  defnpcy = toint(y);
}

// "}" -- called only while a block is open.
void run_closetext(scriptcontext& c) {
  if (scriptmode != MODE_TEXTBLOCK) return;
  mapclass& map = c.map;
  longestline = toint((long long)longestline + 10); // the margin create adds: now the box's width
  placenextbox(map);

  // With defplacement true create takes (defnpcx, defnpcy); the x and y passed are unused.
  const int titlecolor = map.texttitle ? COLOR_YELLOW : COLOR_WHITE;
  if (defstyle == STYLE_HELP)
    c.boxes.create(defplacement, defnpc, defpos, scriptcount, titlecolor, COLOR_WHITE,
                   OPEN_SLIDEUP, CLOSE_SLIDEOUT, BOX_TRANSLUCENT);
  else
    c.boxes.create(defplacement, defnpc, defpos, scriptcount, titlecolor, COLOR_WHITE,
                   OPEN_GROW, CLOSE_SHRINK, BOX_PANEL);

  scriptmode = MODE_STATEMENTS;
  scripttime = WAIT_CONFIRM;
}

// "text" -- opens a block, also inside an open one: the lines collected so far stay in
// the ring but belong to no box.
void run_text(scriptcontext& c) {
  const std::string line = joinwords(c.words, 1);
  if (!line.empty()) {
    c.boxes.addline(line);
    c.map.texttitle = true;
    scriptcount = 1;
    longestline = textlength(line, true); // the inline line becomes the bold title
  } else {
    c.map.texttitle = false;
    scriptcount = 0;
    longestline = 0;
  }
  scriptmode = MODE_TEXTBLOCK;
}

// "speaker" N -- -1 is the holder. 16 pixels per height unit, not the map's 20.
void run_speaker(scriptcontext& c) {
  const int n = objectnumberword(c.words, 1);
  if (!isnpcslot(n)) return;
  speaker = n;
  textheight = c.map.npc[n].height * 16.0;
}

// "textplacement" N -- whatever N is, the side offset is off from now on.
void run_textplacement(scriptcontext& c) {
  defnpc = numberword(c.words, 1);
  defpos = SIDE_NONE;
}

// "textstyle" "helpbox" -- nothing sets it back but killscript.
void run_textstyle(scriptcontext& c) {
  if (c.words.word[1] == "helpbox") defstyle = STYLE_HELP;
}

// A statement whose word 0 is no keyword: a line of the open block, else nothing.
void run_line(scriptcontext& c) {
  if (scriptmode != MODE_TEXTBLOCK) return;
  const std::string line = joinwords(c.words, 0);
  c.boxes.addline(line);
  if (scriptcount < INT_MAX) scriptcount++;
  const int width = textlength(line, false);
  if (width > longestline) longestline = width;
}
