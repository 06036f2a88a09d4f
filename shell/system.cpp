// system.cpp -- the game and the system around the game library: starting the library on
// the display, quit requests by signal or by the window's close button, and the sound
// library's own messages
#include <allegro.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/shell.h"

// A quit request from outside ends the game as Esc does: the main loop sees killgame at the
// top of its next pass and the game shuts down in its usual order, with status 0. The game
// library's own handler of these signals shut the library down inside the signal instead,
// which could abort the game or leave it asleep for good in that shut-down.
static void quitrequest(int) { killgame = true; }

// Called by the game library's input thread when the window's close button is pressed.
static void closebutton() { killgame = true; }

static const int quitsignals[] = {SIGTERM, SIGINT, SIGHUP};

// Under load the X server now and then drops a new connection (the connect gives "Resource
// temporarily unavailable" or "Connection reset by peer"), and the library then fails with
// no system driver and an empty allegro_error; a second try a moment later finds it.
bool startlibrary() {
  if (allegro_init() == 0) return true;
  const char* display = getenv("DISPLAY");
  if (!display || !*display) {
    fprintf(stderr, "game: the game library cannot start: there is no display (DISPLAY is not set)\n");
    return false;
  }
  usleep(200000);
  if (allegro_init() == 0) return true;
  // Twice: ask the display ourselves what is wrong.
  errno = 0;
  Display* x = XOpenDisplay(NULL);
  if (!x) {
    fprintf(stderr, "game: the game library cannot start: the X display \"%s\" cannot be reached (%s)\n",
            display, errno ? strerror(errno) : "refused");
    return false;
  }
  XCloseDisplay(x);
  fprintf(stderr, "game: the game library cannot start on the X display \"%s\", which answers: %s\n",
          display, allegro_error[0] ? allegro_error : "no reason given");
  return false;
}

void holdquitsignals(bool hold) {
  sigset_t set;
  sigemptyset(&set);
  for (int s : quitsignals) sigaddset(&set, s);
  sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, NULL);
}

void catchquitrequests(bool librarystarted) {
  struct sigaction a = {};
  a.sa_handler = quitrequest;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  for (int s : quitsignals) sigaction(s, &a, NULL);
  if (librarystarted) set_close_button_callback(closebutton);
}

// The sound library prints its complaints on stderr (eight lines when there is no sound card
// at all); the game says what matters in one line of its own. The library is reached at run
// time, as the game library's sound driver reaches it: without it there is nothing to quiet.
extern "C" {
typedef void (*soundlibraryerrorhandler)(const char* file, int line, const char* function, int err,
                                         const char* fmt, ...);
static void ignoresoundlibraryerror(const char*, int, const char*, int, const char*, ...) {}
}

void quietsoundlibrary() {
  void* library = dlopen("libasound.so.2", RTLD_NOW);
  if (!library) return;
  typedef int (*sethandler)(soundlibraryerrorhandler);
  sethandler set = reinterpret_cast<sethandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set) set(ignoresoundlibraryerror);
  // The library stays loaded: the handler must stay set while the sound driver runs.
}
