// textbox.cpp -- the text-box stack and the line ring: adding lines, opening and closing boxes
#include "textbox/textbox.h"

#include "media/media.h"
#include "platform/alfont.h"
#include "script/script.h"

tb::tb()
    : x(0.0), y(0.0), w(0.0), h(0.0), tx(0), ty(0), tw(0), th(0), firstline(0), lastline(0),
      titlecolor(0), textcolor(0), visible(true), openstyle(0), closestyle(0), state(0),
      dx(0.0), dy(0.0), boxstyle(0) {}

textboxclass::textboxclass() : numtextboxes(0), nextline(0) {}

// The records and the ring's strings go with the object; nothing else is held.
textboxclass::~textboxclass() {}

void textboxclass::addline(std::string s) {
  nextline = ringindex(nextline);
  line[nextline] = s;
  nextline = ringindex(nextline + 1);
}

// Sets the box up for its opening motion. Steps are integer quotients kept as doubles.
static void startopening(tb& b) {
  switch (b.openstyle) {
  case OPEN_GROW: // grow out of a 6 x 6 square at the target's corner
    b.state = STATE_GROWING;
    b.x = b.tx; b.y = b.ty; b.w = 6.0; b.h = 6.0;
    b.dx = (b.tw - 6) / 3;
    b.dy = (b.th - 6) / 3;
    break;
  case OPEN_SLIDEUP: // slide up from y = 480, inside the screen
    b.state = STATE_SLIDINGIN;
    b.x = b.tx; b.y = 480.0; b.w = b.tw; b.h = b.th;
    b.dx = 0.0;
    b.dy = (480 - (long long)b.ty) / 5; // wide enough for any target
    break;
  default: // no motion known: the box stands at its target
    b.state = STATE_ATREST;
    b.x = b.tx; b.y = b.ty; b.w = b.tw; b.h = b.th;
    b.dx = 0.0; b.dy = 0.0;
    break;
  }
}

// Puts a box showing the last nlines lines of the ring on top of the stack.
void textboxclass::create(bool usedefault, int x, int y, int nlines, int titlecolor, int textcolor,
                          int openstyle, int closestyle, int boxstyle) {
  if (nlines < 0) nlines = 0;
  if (nlines > MAXLINES) nlines = MAXLINES; // the ring holds no more: the last MAXLINES are shown
  numtextboxes = boxslot(numtextboxes);
  tb& b = textbox[numtextboxes];

  longestline = 0;
  b.firstline = ringindex(ringindex(nextline) - nlines);
  b.lastline = b.firstline + nlines - 1;
  b.titlecolor = titlecolor;
  b.textcolor = textcolor;
  // Each line measured as it is drawn: a title of its own colour is drawn bold.
  for (int i = b.firstline; i <= b.lastline; i++) {
    const bool bold = i == b.firstline && titlecolor != textcolor;
    int width = textlength(line[ringindex(i)], bold);
    if (width > longestline) longestline = width;
  }
  b.tw = longestline + 10;
  b.th = 16 * nlines + 8;
  b.openstyle = openstyle;
  b.closestyle = closestyle;
  b.boxstyle = boxstyle;
  b.visible = true;
  b.keptlines.clear();
  b.tx = usedefault ? defnpcx : x;
  b.ty = usedefault ? defnpcy : y;
  startopening(b);

  // No free-slot check: the hundredth box wraps the count to 0.
  numtextboxes = boxslot(numtextboxes + 1LL);
}

// The lines box b shows now, kept for its closing: the ring entries may be written again
// before it has gone (a help box shows its lines while it slides out).
static void keeplines(const textboxclass& boxes, tb& b) {
  b.keptlines.clear();
  long long count = (long long)b.lastline - b.firstline + 1;
  if (count > MAXLINES) count = MAXLINES;
  for (long long k = 0; k < count; k++) b.keptlines.push_back(boxes.line[ringindex(b.firstline + k)]);
}

// Starts the closing of box i; -1 is the newest box, whose lines also go back to the ring.
void textboxclass::destroy(int i) {
  const bool giveback = i == -1;
  if (giveback) i = boxslot(numtextboxes - 1LL); // the last slot when the stack is empty
  if (!isboxslot(i)) return;
  tb& b = textbox[i];
  // A box closing already keeps the lines of its first closing.
  if (b.state != STATE_SHRINKING && b.state != STATE_SLIDINGOUT) keeplines(*this, b);
  if (giveback) nextline = ringindex(b.firstline);
  // The closing starts from wherever the box is, also in the middle of its opening.
  if (b.closestyle == CLOSE_SLIDEOUT) {
    b.state = STATE_SLIDINGOUT;
    b.dx = 0.0;
    b.dy = (b.th + (long long)b.ty) / 5;
  } else {
    b.state = STATE_SHRINKING; // an unknown style leaves the stack in the next animation step
    b.dx = (b.tw - 6) / 3;
    b.dy = (b.th - 6) / 3;
  }
}
