// textbox.h -- text boxes: the box stack, the shared line ring, animation and drawing
#pragma once

#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Box stack and line ring (textbox.cpp)
// ---------------------------------------------------------------------------
const int MAXTEXTBOXES = 100; // slots of the box stack
const int MAXLINES = 500;     // entries of the line ring

// Ring positions are kept as plain counters (lastline may pass MAXLINES - 1); every ring
// access, the drawing's included, goes through ringindex, which never gives a negative index.
inline int ringindex(long long i) {
  return static_cast<int>((i % MAXLINES + MAXLINES) % MAXLINES);
}
// A slot of the stack, and the slots to visit for a count of n boxes (n held to 0..MAXTEXTBOXES).
inline bool isboxslot(int i) { return i >= 0 && i < MAXTEXTBOXES; }
inline int boxslotcount(int n) { return n < 0 ? 0 : n > MAXTEXTBOXES ? MAXTEXTBOXES : n; }
// Any count of boxes taken round the stack to a slot, as the stack's count wraps.
inline int boxslot(long long i) {
  return static_cast<int>((i % MAXTEXTBOXES + MAXTEXTBOXES) % MAXTEXTBOXES);
}

// Box styles: openstyle 1 grow, 2 slide up; closestyle 1 shrink, 2 slide up and out;
// boxstyle 0 bevelled grey panel, 2 blue translucent panel.
// A dialogue box is (1, 1, 0), a help box (2, 2, 2).
enum { OPEN_GROW = 1, OPEN_SLIDEUP = 2 };
enum { CLOSE_SHRINK = 1, CLOSE_SLIDEOUT = 2 };
enum { BOX_PANEL = 0, BOX_TRANSLUCENT = 2 };
// Box states: 0 at rest, 1 growing, 2 shrinking, 3 sliding in, 4 sliding out.
enum { STATE_ATREST, STATE_GROWING, STATE_SHRINKING, STATE_SLIDINGIN, STATE_SLIDINGOUT };

class tb {
public:
  double x, y;      // current top-left corner, screen pixels
  double w, h;      // current size, pixels
  int tx, ty;       // target top-left corner
  int tw, th;       // target size: widest line + 10, 16 per line + 8
  int firstline;    // ring index 0..MAXLINES-1 of the first line
  int lastline;     // firstline + lines - 1; not reduced modulo MAXLINES
  int titlecolor;   // fontcolor code of the first line
  int textcolor;    // fontcolor code of the other lines
  bool visible;     // false: not drawn at all
  int openstyle;    // 1 grow, 2 slide up
  int closestyle;   // 1 shrink, 2 slide up and out
  int state;        // 0 at rest, 1 growing, 2 shrinking, 3 sliding in, 4 sliding out
  double dx, dy;    // step per logic step (whole numbers)
  int boxstyle;     // 0 bevelled panel, 2 translucent blue panel
  std::vector<std::string> keptlines; // while closing: the lines it showed when its closing began
  tb();
};

class textboxclass {
public:
  tb textbox[MAXTEXTBOXES];    // the stack: slots 0..numtextboxes-1, newest on top
  std::string line[MAXLINES];  // the line ring shared by all boxes
  int numtextboxes;       // boxes on the stack; the slot the next create fills
  int nextline;           // the ring entry the next addline overwrites

  textboxclass();
  ~textboxclass();
  void addline(std::string s);
  void create(bool usedefault, int x, int y, int nlines, int titlecolor, int textcolor,
              int openstyle, int closestyle, int boxstyle);
  void destroy(int i); // -1: the newest box, and its lines go back to the ring
};

// ---------------------------------------------------------------------------
// Animation (animate.cpp); drawing is graphicsclass::dtextbox (draw.cpp)
// ---------------------------------------------------------------------------
void ProcessTextboxes(textboxclass& boxes);
