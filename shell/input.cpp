// input.cpp -- the eight buttons: their key bindings, the per-step sampling, and the taps
// that fall between two samplings
#include <allegro.h>

#include <atomic>

#include "shell/shell.h"

int leftkey = KEY_LEFT;
int rightkey = KEY_RIGHT;
int downkey = KEY_DOWN;
int upkey = KEY_UP;
int menukey = KEY_ENTER;
int confirmkey = KEY_RCONTROL;
int cancelkey = KEY_RSHIFT;
int squarekey = KEY_LCONTROL;

bool kpress[8];
bool khit[8];
bool esctapped;

// What the game library's input thread has seen of each key since the last sampling: a
// press, and a press that has ended again (a tap). The sampling takes and clears them.
enum { SEENPRESS = 1, SEENTAP = 2 };
static std::atomic<unsigned char> keyevents[KEY_MAX];

void latchkey(int scancode) {
  const int k = scancode & 0x7f;
  if (k >= KEY_MAX) return;
  std::atomic<unsigned char>& e = keyevents[k];
  if (!(scancode & 0x80)) {
    e.fetch_or(SEENPRESS);
    return;
  }
  unsigned char old = e.load();
  while ((old & SEENPRESS) && !e.compare_exchange_weak(old, old | SEENTAP)) {
  }
}

// True when a press of the key began and ended since the last sampling.
static bool tapped(int keycode) {
  if (keycode < 0 || keycode >= KEY_MAX) return false;
  return keyevents[keycode].exchange(0) & SEENTAP;
}

// A direction button is only held; an action button is also hit in the first step that
// sees its key down, or in the step after a tap too short for any sampling to see it down.
static void samplebutton(int button, int keycode) {
  if (button < BUTTON_MENU) {
    kpress[button] = key[keycode] != 0;
    return;
  }
  const bool tap = tapped(keycode);
  const bool down = key[keycode] != 0;
  khit[button] = (down && !kpress[button]) || tap;
  kpress[button] = down;
}

void processinput() {
  samplebutton(BUTTON_UP, upkey);
  samplebutton(BUTTON_DOWN, downkey);
  samplebutton(BUTTON_LEFT, leftkey);
  samplebutton(BUTTON_RIGHT, rightkey);
  samplebutton(BUTTON_CONFIRM, confirmkey);
  samplebutton(BUTTON_CANCEL, cancelkey);
  samplebutton(BUTTON_MENU, menukey);
  samplebutton(BUTTON_SQUARE, squarekey);
  esctapped = tapped(KEY_ESC);
}
