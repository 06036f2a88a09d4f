// shell.h -- the game shell: start-up settings, the main loop, the logic step and keyboard input
#pragma once

#include <atomic>
#include <functional>
#include <string>

class mapclass;
class textboxclass;
class imageclass;
class soundclass;
class graphicsclass;

// ---------------------------------------------------------------------------
// Kept for the whole run (globals.cpp)
// ---------------------------------------------------------------------------
// Start values stand in globals.cpp and input.cpp; the tests' resetgameglobals
// (tests/support.cpp) writes them again: a new global or start value goes there too.
extern bool killgame;     // quit request: the main loop shuts down at the top of its next pass
extern int hero;          // index in npc of the object the player controls (0 at start)
extern int partysize;     // party objects at the front of npc, kept across map loads (1)
extern bool fadeon;       // the frame ends with the fade overlay
extern int fadelevel;     // fade strength: 0 picture unchanged .. 255 black
extern bool raining;      // the rain overlay is drawn and the rain animation steps
extern int rainframe;     // rain sprite of the overlay, 0..7
extern int vergetile;     // tile drawn as the side face under raised ground; 127, never changed
extern int refreshtype;   // pacing: 0 one logic step per frame then wait, 1 catch up with the ticks
enum { REFRESH_STEPPERFRAME, REFRESH_CATCHUP };
extern int framerate;     // timer ticks and logic steps per second (35)
extern std::atomic<int> speed_counter; // timer ticks not yet taken by the main loop
extern bool playerlock;   // the hero's jump and walking are locked by a script
extern bool soundon;      // a digital sound driver is installed; false: no sample, no music
extern int exitstatus;    // status the game exits with: 0, or 1 once a data file has failed

// ---------------------------------------------------------------------------
// Configuration (config.cpp)
// ---------------------------------------------------------------------------
// Reads refreshtype and framerate from the configuration file selected with
// set_config_file; a framerate below 1 becomes 35, a refreshtype other than 0 or 1 becomes 0.
void readconfig();

// ---------------------------------------------------------------------------
// Start-up (startup.cpp)
// ---------------------------------------------------------------------------
// With the map object just made: no autoscript, the first map loaded (its "init" run),
// partysize 1, the hero "Pim" placed at tile (4, 5) facing up, the script "intro" found.
void startgame(mapclass& map, textboxclass& boxes, imageclass& images, soundclass& sounds,
               std::string firstmap);

// ---------------------------------------------------------------------------
// Messages (report.cpp)
// ---------------------------------------------------------------------------
// text as it may be printed: control bytes, DEL and bytes above 127 as \xNN escapes (an
// escape byte shows as \x1b), a backslash as two. Every message that shows a file's bytes or
// a path made from them goes through it.
std::string printable(const std::string& text);

// ---------------------------------------------------------------------------
// Background music (music.cpp)
// ---------------------------------------------------------------------------
struct DUH;
// The module, or NULL: missing (no message) or unreadable (one line naming the file). The
// game runs on without music either way.
DUH* loadmusic(const char* file);

// ---------------------------------------------------------------------------
// From outside the game library (system.cpp)
// ---------------------------------------------------------------------------
// allegro_init, tried a second time when the X display failed to take the connection; false,
// with a message saying what failed, when it cannot start.
bool startlibrary();
// Holds back SIGTERM, SIGINT and SIGHUP (true) or lets them through again (false): held
// while the game library starts, so that none reaches the library's own handler.
void holdquitsignals(bool hold);
// SIGTERM, SIGINT, SIGHUP and, once the library has started, the window's close button
// only set killgame; the library keeps its handlers of the crash signals.
void catchquitrequests(bool librarystarted);
// The sound library's own messages are kept off stderr (the game says what matters).
void quietsoundlibrary();

// ---------------------------------------------------------------------------
// Main loop (pacing.cpp, frame.cpp)
// ---------------------------------------------------------------------------
void increment_speed_counter(); // the timer callback: adds 1 to speed_counter, nothing else
// One frame: clear, map, rain, cut-in images, text boxes, fade, retrace wait, copy to the screen.
void drawframe(graphicsclass& graphics, mapclass& map, imageclass& images, textboxclass& boxes);
// Runs the logic steps one pass of the main loop allows after its frame, by refreshtype;
// step is one logic step followed by the music refill. stepcount is the loop's step count.
void runlogicsteps(int& stepcount, const std::function<void()>& step);

// ---------------------------------------------------------------------------
// Logic step (logic.cpp)
// ---------------------------------------------------------------------------
void process_logic(mapclass& map, textboxclass& boxes, imageclass& images, soundclass& sounds);
void process_rain(); // rainframe 7, 6, ..., 0, 7, ... while raining
// raining = on, the rain loop started or stopped with it; nothing when raining is on already.
// The rain key and the statement "rain" both switch the rain through it.
void switchrain(bool on, soundclass& sounds);

// ---------------------------------------------------------------------------
// Keyboard (input.cpp)
// ---------------------------------------------------------------------------
// Button indices of kpress and khit.
enum { BUTTON_LEFT, BUTTON_RIGHT, BUTTON_DOWN, BUTTON_UP, BUTTON_MENU, BUTTON_CONFIRM, BUTTON_CANCEL, BUTTON_SQUARE };
extern int leftkey, rightkey, downkey, upkey;          // Allegro key codes of the four direction buttons
extern int menukey, confirmkey, cancelkey, squarekey;  // Enter, Right Control, Right Shift, Left Control
extern bool kpress[8]; // by button: its key was down at this step's sampling (held)
extern bool khit[8];   // by action button (4..7): down now and up at the previous sampling, or
                       // pressed and released again since then (hit)
extern bool esctapped; // Esc was pressed and released again since the previous sampling
void processinput();   // samples the eight buttons and Esc's tap; first call of every logic step
// The game library's low-level keyboard callback (its input thread): a key code, bit 7 set
// for a release. Records the taps that begin and end between two samplings.
void latchkey(int scancode);

// ---------------------------------------------------------------------------
// Walk-around controls (walkabout.cpp)
// ---------------------------------------------------------------------------
// Esc, talk or dismiss the waiting box, the rain toggle; then, unless playerlock, jump and walk.
void doinput_walkabout(mapclass& map, textboxclass& boxes, soundclass& sounds);
