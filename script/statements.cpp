// statements.cpp -- the statement interpreter: the keyword table in dispatch order and
// the statements that steer the script and the game
#include <cstring>
#include <memory>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"

// "set" N V: flags are never reset, not at the end of a script, not by a map load.
static void run_set(scriptcontext& c) {
  const int n = numberword(c.words, 1);
  if (n < 0 || n >= MAXFLAGS) return;
  c.map.flag[n] = onoffword(c.words, 2);
}

// Outlives the script and map loads: only "unlockhero" clears it.
static void run_lockhero(scriptcontext&) { playerlock = true; }

static void run_unlockhero(scriptcontext&) { playerlock = false; }

// Takes effect after every later "changemap"; "NULL" switches it off.
static void run_autoscript(scriptcontext& c) { c.map.autoscript = c.words.word[1]; }

// "if" N V SUB: a one-way jump into the sub-block; nothing after its "end" runs.
// A flag outside the array reads as 0.
static void run_if(scriptcontext& c) {
  const int n = numberword(c.words, 1);
  const int flag = (n >= 0 && n < MAXFLAGS) ? c.map.flag[n] : 0;
  if (flag == onoffword(c.words, 2)) c.map.startsub(std::string(c.words.word[3]));
}

// The stretch between "do" N and "loop" runs N + 1 times (once for N <= 0); one level only.
static void run_do(scriptcontext& c) {
  scriptdo = scriptpos;
  scriptdocount = numberword(c.words, 1);
}

// Jumps to the "do" itself; the advance after the statement lands behind it.
static void run_loop(scriptcontext& c) {
  if (scriptdocount <= 0 || scriptdo < 0 || scriptdo >= c.map.numstatements) return;
  scriptpos = scriptdo;
  scriptdocount--;
}

// Any value is taken as it stands: a negative one enters the blocking protocol, and one
// below -3 blocks the script for good.
static void run_wait(scriptcontext& c) { scripttime = numberword(c.words, 1); }

// The k-th image record since start-up shows cut-in picture k-1; records are never removed.
static void run_image(scriptcontext& c) {
  c.images.create(numberword(c.words, 1), numberword(c.words, 2), numberword(c.words, 3));
}

// The statements after it still run in this step until one blocks.
static void run_killgame(scriptcontext&) { killgame = true; }

// "on" when it is not raining starts the loop, "off" when it is stops it; anything else nothing.
static void run_rain(scriptcontext& c) {
  const std::string_view w = c.words.word[1];
  if (w == "on") switchrain(true, c.sounds);
  else if (w == "off") switchrain(false, c.sounds);
}

// "changemap" NAME X Y H. The load ends this script and runs the new map's init script;
// hero is read again afterwards, since that init script may hand control to another object.
// At most maxmapchangesperstep loads in one logic step: the statement loop stops there, and
// a further "changemap" inside an init run of that step (an init that changes map again,
// over and over) does nothing, so the load unwinds and the game goes on.
static void run_changemap(scriptcontext& c) {
  if (mapchangesthisstep >= maxmapchangesperstep) return;
  if (isnpcslot(hero)) {
    fieldobject& h = c.map.npc[hero];
    h.x = numberword(c.words, 2);
    h.y = numberword(c.words, 3);
    h.xoff = 0;
    h.yoff = 0;
  }
  mapchangesthisstep++;
  c.map.loadmap("maps/" + std::string(c.words.word[1]), c.boxes, c.images, c.sounds);
  if (isnpcslot(hero)) c.map.npc[hero].height = double(numberword(c.words, 4));
  if (c.map.autoscript != "NULL") c.map.startautoscript = true;
}

static void run_playsound(scriptcontext& c) { c.sounds.play(numberword(c.words, 1), false); }

static void run_fadeout(scriptcontext&) {
  fadeon = true;
  fadelevel = 0;
  scripttime = WAIT_FADEOUT;
}

// Black at once, whatever the level was.
static void run_fadein(scriptcontext&) {
  fadeon = true;
  fadelevel = 255;
  scripttime = WAIT_FADEIN;
}

static void run_break(scriptcontext&) { killscript(); }

// Switches to NAME after this statement (the running script included: it restarts), and
// NAME stays the autoscript of later map changes.
static void run_custom(scriptcontext& c) {
  c.map.autoscript = c.words.word[1];
  c.map.startautoscript = true;
}

static bool blockopen() { return scriptmode == MODE_TEXTBLOCK; }

struct keywordrow {
  const char* keyword;
  statementhandler handler;
  bool (*when)() = nullptr; // the row's own condition; none: the keyword alone selects it
};

// Dispatch order: the first row in table order whose keyword equals word 0 exactly (case-
// sensitive) and whose condition holds runs (found through keys, below). With no block open
// a "}" is no keyword and goes on down the list, matching nothing.
static const keywordrow keywords[] = {
  {"}", run_closetext, blockopen},      // close the open block, open its box, wait for confirm
  {"text", run_text},                   // words of the first line: open a text block
  {"locknpc", run_locknpc},             // save the holder's walk code and stop it
  {"unlocknpc", run_unlocknpc},         // give the holder the saved walk code
  {"speaker", run_speaker},             // object (-1 the holder) the next box speaks for
  {"dir", run_dir},                     // direction, target: turn the holder, the hero or an object
  {"set", run_set},                     // flag, "on" / "off" / value
  {"lockhero", run_lockhero},           // playerlock on
  {"facehero", run_facehero},           // the holder turns to face the hero
  {"unlockhero", run_unlockhero},       // playerlock off
  {"autoscript", run_autoscript},       // name: the script started after later map changes
  {"textplacement", run_textplacement}, // anchor of the next boxes
  {"textstyle", run_textstyle},         // "helpbox": the next boxes are help boxes
  {"if", run_if},                       // flag, value, sub-block: one-way jump when the flag holds it
  {"do", run_do},                       // count: start of a repeated stretch
  {"loop", run_loop},                   // back behind the "do" while repeats are left
  {"wait", run_wait},                   // count: scripttime as given
  {"image", run_image},                 // x, y, unused: the next cut-in image record
  {"movenpc", run_movenpc},             // direction word, pixels: tentative holder move, committed after
  {"changetile", run_changetile},       // dx, dy, value: ground tile near the holder
  {"changetop", run_changetop},         // dx, dy, value: top tile near the holder
  {"changeheight", run_changeheight},   // dx, dy, value: ground height near the holder
  {"npcinit", run_npcinit},             // npc number, sprite, walk, trigger, collision codes
  {"scriptholder", run_scriptholder},   // object: the new holder
  {"delete", run_delete},               // object or "-1": remove it, the later ones move down
  {"special", run_special},             // the fixed puzzle test of objects 1-6; may set flag 5
  {"camera", run_camera},               // object or -1, steps: hand over control, glide the camera
  {"killgame", run_killgame},           // quit at the top of the next pass
  {"rain", run_rain},                   // "on" / "off": the overlay and its looping sample
  {"changemap", run_changemap},         // name, x, y, elevation: the hero goes to another map
  {"playsound", run_playsound},         // sample: play it once
  {"hit", run_hit},                     // knock the holder 48 pixels the way the hero faces
  {"fadeout", run_fadeout},             // fade to black: scripttime WAIT_FADEOUT
  {"fadein", run_fadein},               // fade from black: scripttime WAIT_FADEIN
  {"break", run_break},                 // end the script
  {"custom", run_custom},               // name: switch to that script after this statement
};

// The key of dispatch: the rows by the length and the first letter of their keyword, each
// chain in table order, so that a word is compared only with the keywords it could be.
static const int numkeywords = sizeof keywords / sizeof keywords[0];
const int MAXKEYWORDLENGTH = 15;
static const struct keywordkeys {
  signed char first[MAXKEYWORDLENGTH + 1][128]; // by length and first letter: the first row; -1 none
  signed char next[numkeywords];                // the next row of the same key; -1 none
  unsigned char length[numkeywords];            // the length of each row's keyword
  keywordkeys() {
    std::memset(first, -1, sizeof first);
    for (int r = numkeywords - 1; r >= 0; r--) {
      const char* k = keywords[r].keyword;
      length[r] = static_cast<unsigned char>(std::strlen(k));
      signed char& head = first[length[r]][static_cast<unsigned char>(k[0])];
      next[r] = head;
      head = static_cast<signed char>(r);
    }
  }
} keys;

int dispatchrow(std::string_view w) {
  const unsigned char letter = w.empty() ? 0 : static_cast<unsigned char>(w[0]);
  if (w.size() > static_cast<std::size_t>(MAXKEYWORDLENGTH) || letter >= 128) return -1;
  for (int r = keys.first[w.size()][letter]; r >= 0; r = keys.next[r])
    if (std::memcmp(w.data(), keywords[r].keyword, keys.length[r]) == 0 &&
        (!keywords[r].when || keywords[r].when()))
      return r;
  return -1;
}

// The word lists of the statements being executed, one for each depth: a "changemap" runs
// the new map's init script within its own statement. Kept, so that cutting a statement
// writes over the words of an earlier one instead of making new ones.
static const int keptwordlists = 72; // more than the 64 nested map changes loadmap allows
static wordlist wordlists[keptwordlists];
static int executing = 0; // statements being executed, one inside the other

// Executes statement[scriptpos], cut afresh; the callers advance scriptpos afterwards.
void mapclass::process(textboxclass& boxes, imageclass& images, soundclass& sounds) {
  std::unique_ptr<wordlist> deeper;
  wordlist& words = executing < keptwordlists ? wordlists[executing] : *(deeper = std::make_unique<wordlist>());
  executing++;
  splitwords(statementat(*this, scriptpos), interpreterseparators, words);
  scriptcontext c{*this, boxes, images, sounds, words};
  const int r = dispatchrow(words.word[0]);
  if (r >= 0) keywords[r].handler(c);
  else run_line(c); // no keyword: a line of the open block, else nothing
  executing--;
}
