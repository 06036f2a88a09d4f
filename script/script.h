// script.h -- the script engine: the running script's state, words and lookup,
// the run driver and triggers, and the statement interpreter
#pragma once

#include <string>
#include <string_view>

class mapclass;
class fieldobject;
class textboxclass;
class imageclass;
class soundclass;

// ---------------------------------------------------------------------------
// The running script (state.cpp)
// ---------------------------------------------------------------------------
// Start values stand in state.cpp; the tests' resetgameglobals (tests/support.cpp) writes
// them again: a new global or start value goes there too.
// Reset by killscript:
extern std::string scriptname; // label of the running script; "NULL" none runs
extern int scriptpos;    // statement to execute next; also the cursor of the searches
extern int scriptend;    // one past the last statement of the script or sub-block
extern int scripttime;   // 0 run; N > 0 wait N steps; -1 wait for confirm; -2 fade-out; -3 fade-in;
                         // any other negative blocks for good
enum { WAIT_CONFIRM = -1, WAIT_FADEOUT = -2, WAIT_FADEIN = -3 }; // the waits of scripttime
extern int scriptholder; // index in npc of the object whose script runs (0 for none)
extern int defnpc;       // anchor of the next box: -1 at the speaker, -2 screen centre, other keeps
enum { ANCHOR_SPEAKER = -1, ANCHOR_CENTRE = -2 };
extern int defnpcx;      // screen x of the next text box, pixels
extern int defnpcy;      // screen y of the next text box, pixels
extern int defpos;       // side of the next box: -1 by the speaker's direction, -2 no offset
enum { SIDE_BYDIRECTION = -1, SIDE_NONE = -2 };
extern int defstyle;     // kind of the next box: 0 dialogue box, 1 help box
enum { STYLE_DIALOGUE, STYLE_HELP };
// Left alone by killscript:
extern int speaker;        // index in npc of the object the next text box is placed beside
extern double textheight;  // pixels boxes are raised by: the speaker's height times 16
extern int scriptmode;     // 1 while a text block collects lines, else 0
enum { MODE_STATEMENTS, MODE_TEXTBLOCK };
extern int scriptcount;    // lines in the open text block
extern int scriptwalktype; // walk code saved by "locknpc"
extern int scriptdo;       // index of the last "do" statement
extern int scriptdocount;  // repeats left for "loop"
extern bool build6fix1;    // a "movenpc" move waits to be committed after the statement
extern bool defplacement;  // true: create takes (defnpcx, defnpcy) as the target; never changed
extern int longestline;    // width in pixels of the widest line of the block being built
// Bounds of one logic step, so that a script that never blocks cannot hold the game:
extern int mapchangesthisstep; // "changemap" loads run in this logic step; reset by process_script
const int maxmapchangesperstep = 16; // map loads by "changemap" in one logic step, those of
                                     // init runs included; further ones wait or do nothing
// The script work of this logic step, in units of about a character cut into words (some 10 ns
// here): every statement run costs its length and statementcost, every switch to another
// script switchcost, every statement a search looks at the characters it reads and
// searchcost, every map load loadbytecost for each byte of its two files. Reset by
// process_script.
extern long scriptworkthisstep;
const long statementcost = 40;
const long switchcost = 100;
const long searchcost = 2;
const long loadbytecost = 4;
// Once a step's work reaches this, its script goes on in the next step: about 3 ms of work on
// the machine the game is made on (bench_runaway). One statement always runs.
const long maxscriptworkperstep = 250000;
// An init run must end inside its load: cut, with a message, after this many statements or
// ten steps' work.
const int maxstatementsperinit = 100000;
const long maxscriptworkperinit = 10 * maxscriptworkperstep;

void killscript(); // ends the running script and resets the state of the next one

// ---------------------------------------------------------------------------
// Run driver and triggers (driver.cpp)
// ---------------------------------------------------------------------------
// The script part of the logic step: with a script running, count down its wait, advance
// a fade and run statements until one blocks or the script ends; with none running,
// killscript and look for a bump or step-on.
void process_script(mapclass& map, textboxclass& boxes, imageclass& images, soundclass& sounds);
void process_scripts(mapclass& map);          // after every statement: autoscript, pending move, advance
void process_fading();                        // one step of a running fade-out or fade-in
void process_scriptcollisions(mapclass& map); // bump and step-on triggers of the hero's contact
// A trigger (talk, bump, step-on) starts object t's script: t becomes the holder and its name
// the running script, found from statement 0, with no wait and no text block open.
void startobjectscript(mapclass& map, int t);

// ---------------------------------------------------------------------------
// Script lookup (lookup.cpp)
// ---------------------------------------------------------------------------
// mapclass::startposition (a script's header and end) and mapclass::startsub (an "if"
// sub-block), declared with the map object in map/map.h.

// ---------------------------------------------------------------------------
// Words of a statement (words.cpp)
// ---------------------------------------------------------------------------
// Every statement is cut into words again each time it is executed or searched.
extern const char interpreterseparators[]; // blank { / ; ( )  -- "/" splits only here
extern const char lookupseparators[];      // blank { } ; ( )  -- "}" splits only here

const int MAXWORDS = 60; // words of one statement

// The words of one statement: always MAXWORDS, those at or past count empty. The words are
// views into the list's own copy of the statement, valid until the list is cut into again;
// a list is cut into again and again, and is not copied.
class wordlist {
public:
  std::string text; // the statement last cut
  std::string_view word[MAXWORDS];
  int count; // words cut: one per separator, at most MAXWORDS; characters after the last are dropped
  wordlist();
  wordlist(const wordlist&) = delete;
  wordlist& operator=(const wordlist&) = delete;
};

void splitwords(const std::string& statement, const char* separators, wordlist& words);
int sti(std::string_view word); // place values from the end of the word, no validation; "" gives 0

// How the statements read their words; words at or past count are empty, so they read as 0.
int numberword(const wordlist& w, int k);    // word k as a number (sti)
int onoffword(const wordlist& w, int k);     // "on" 1, "off" 0, any other word as a number
int directionword(const wordlist& w, int k); // "down" "up" "left" "right" as DIR_ codes; -1 other
// An object named by word k. Two rules, both the game's own: objectword takes the text "-1"
// for the holder ("dir", "delete"); objectnumberword any word that reads as the number -1
// ("-01" too: "speaker", "camera"). Any other word is a raw index into npc, checked by the
// statement with isnpcslot.
int objectword(const wordlist& w, int k);
int objectnumberword(const wordlist& w, int k);
// The holder, npc[scriptholder], the object whose script runs; NULL when scriptholder names
// no slot, and then a statement acting on the holder does nothing.
fieldobject* holderobject(mapclass& map);
// statement[k] of the map; the empty text for every k outside the table (0..MAXSTATEMENTS-1), so the
// slot after a full table reads as an empty statement.
const std::string& statementat(const mapclass& map, int k);

// ---------------------------------------------------------------------------
// Statement interpreter (statements.cpp: dispatch and the statements that steer the
// script; textblock.cpp: text blocks; objects.cpp: object and cell statements)
// ---------------------------------------------------------------------------
// What one executed statement can reach.
class scriptcontext {
public:
  mapclass& map;
  textboxclass& boxes;
  imageclass& images;
  soundclass& sounds;
  const wordlist& words; // the statement cut with the interpreter separators
};

typedef void (*statementhandler)(scriptcontext& c);

// statements.cpp: the row of the keyword table that runs for word 0 w, in dispatch order:
// the first whose keyword is w and whose condition holds; -1 none (a text line or nothing).
int dispatchrow(std::string_view w);

// textblock.cpp
void run_closetext(scriptcontext& c);      // "}"  (only with a block open; else nothing)
void run_text(scriptcontext& c);           // "text"
void run_speaker(scriptcontext& c);        // "speaker"
void run_textplacement(scriptcontext& c);  // "textplacement"
void run_textstyle(scriptcontext& c);      // "textstyle"
void run_line(scriptcontext& c);           // no keyword: a line of the open block, else nothing

// objects.cpp
void run_locknpc(scriptcontext& c);
void run_unlocknpc(scriptcontext& c);
void run_dir(scriptcontext& c);
void run_facehero(scriptcontext& c);
void run_movenpc(scriptcontext& c);
void run_changetile(scriptcontext& c);
void run_changetop(scriptcontext& c);
void run_changeheight(scriptcontext& c);
void run_npcinit(scriptcontext& c);
void run_scriptholder(scriptcontext& c);
void run_delete(scriptcontext& c);
void run_special(scriptcontext& c);
void run_camera(scriptcontext& c);
void run_hit(scriptcontext& c);
