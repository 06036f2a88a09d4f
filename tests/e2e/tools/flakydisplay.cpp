// flakydisplay.cpp -- preloaded into the game (LD_PRELOAD), makes its first connection to the
// X display fail as a busy server's does ("Connection reset by peer"); later ones go through
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cerrno>

extern "C" Display* XOpenDisplay(const char* name) {
  static int calls = 0;
  if (calls++ == 0) {
    errno = ECONNRESET;
    return NULL;
  }
  typedef Display* (*opener)(const char*);
  static opener real = reinterpret_cast<opener>(dlsym(RTLD_NEXT, "XOpenDisplay"));
  return real(name);
}
