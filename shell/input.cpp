// input.cpp -- the eight buttons: their key bindings and the per-step sampling
#include <allegro.h>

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

// A direction button is only held; an action button is also hit in the first step that
// sees its key down.
static void samplebutton(int button, int keycode) {
  if (!key[keycode]) {
    khit[button] = false;
    kpress[button] = false;
  } else if (button < BUTTON_MENU) {
    kpress[button] = true;
  } else {
    khit[button] = !kpress[button];
    kpress[button] = true;
  }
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
}
