// animate.cpp -- one logic step of the text boxes: growing, shrinking, sliding, leaving the stack
#include "textbox/textbox.h"

// A step of 0 (a box of no lines has a height step of 0, a help box with ty 476..479 a
// slide step of 0) would never reach its target: such an axis counts as arrived in its
// first run. A step below 0 points away from the target and is treated the same, so that
// no box is left moving for ever (a help box resting below y = 480 arrives in its first
// run either way).

// Grow or slide in; at rest once the box is at its target.
static void stepopening(tb& b) {
  switch (b.openstyle) {
  case OPEN_GROW: // each axis snaps on its own
    b.w += b.dx;
    b.h += b.dy;
    if (b.w >= b.tw || b.dx <= 0.0) b.w = b.tw;
    if (b.h >= b.th || b.dy <= 0.0) b.h = b.th;
    if (b.w == b.tw && b.h == b.th) b.state = STATE_ATREST;
    break;
  case OPEN_SLIDEUP:
    b.y -= b.dy;
    if (b.y <= b.ty || b.dy <= 0.0) {
      b.y = b.ty;
      b.state = STATE_ATREST;
    }
    break;
  default:
    b.state = STATE_ATREST;
    break;
  }
}

// Shrink or slide out; true when the closing has ended and the box leaves the stack.
static bool stepclosing(tb& b) {
  switch (b.closestyle) {
  case CLOSE_SHRINK:
    b.w -= b.dx;
    b.h -= b.dy;
    if (b.w <= 6.0 || b.dx <= 0.0) b.w = 6.0;
    if (b.h <= 6.0 || b.dy <= 0.0) b.h = 6.0;
    if (b.w == 6.0 && b.h == 6.0) {
      b.state = STATE_ATREST;
      b.visible = false;
      return true;
    }
    return false;
  case CLOSE_SLIDEOUT:
    b.y -= b.dy; // not snapped: the box ends somewhere above the screen, still visible
    if (b.y <= -b.th || b.dy <= 0.0) {
      b.state = STATE_ATREST;
      return true;
    }
    return false;
  default:
    b.state = STATE_ATREST;
    return true;
  }
}

// Takes box i off the stack; the newer boxes above it move down one slot in their order,
// so a box opened while an older one was still closing stays on screen. The finished
// record goes to the slot the stack gave up, where it keeps its last values.
static void removebox(textboxclass& boxes, int i) {
  int top = boxslotcount(boxes.numtextboxes) - 1;
  tb finished = boxes.textbox[i];
  for (int k = i; k < top; k++) boxes.textbox[k] = boxes.textbox[k + 1];
  boxes.textbox[top] = finished;
  boxes.numtextboxes = top;
}

// Called once per logic step, after the script statements: every box on the stack moves on.
void ProcessTextboxes(textboxclass& boxes) {
  int i = 0;
  // The count is read before every box: a closing that ends lowers it.
  while (i < boxslotcount(boxes.numtextboxes)) {
    tb& b = boxes.textbox[i];
    if (b.state == STATE_GROWING || b.state == STATE_SLIDINGIN) stepopening(b);
    if ((b.state == STATE_SHRINKING || b.state == STATE_SLIDINGOUT) && stepclosing(b)) {
      removebox(boxes, i);
      continue; // slot i now holds the next box, not yet moved this step
    }
    i++;
  }
}
