// draw.cpp -- drawing one text box into the back buffer: its panel, title and lines
#include "media/media.h"
#include "platform/fblend.h"
#include "script/script.h"
#include "textbox/textbox.h"

// Box geometry in whole pixels is held within this, so the panel's and the lines' sums stay
// in the int range.
static const long long boxlimit = 100000000;

// Called every frame for slots 0..numtextboxes-1 in order, so newer boxes lie over older ones.
void graphicsclass::dtextbox(int i, textboxclass& boxes) {
  if (!isboxslot(i) || !buffer) return;
  const tb& b = boxes.textbox[i];
  if (!b.visible) return;
  int X = topixels(b.x, boxlimit), Y = topixels(b.y, boxlimit);
  int W = topixels(b.w, boxlimit), H = topixels(b.h, boxlimit);
  // A dialogue box is raised by its speaker's elevation, a help box never, panel and lines
  // alike: by the style alone, so that no box moves while it is shown (the end of a script
  // sets the anchor back to the speaker while its last box is still closing).
  int R = b.boxstyle == BOX_PANEL ? topixels(textheight, boxlimit) : 0;

  if (b.boxstyle == BOX_PANEL) box(X, Y - R, W, H);
  else if (b.boxstyle == BOX_TRANSLUCENT) fblend_rect_trans(buffer, X, Y - R, W, H, makecol(0, 0, 128), 128);

  if (b.state == STATE_GROWING || b.state == STATE_SHRINKING) return; // the panel alone

  // The ring holds MAXLINES lines, so no box shows more.
  long long count = (long long)b.lastline - b.firstline + 1;
  if (count > MAXLINES) count = MAXLINES;
  // A closing box draws the lines it kept: the ring may hold the next box's lines by now.
  const bool kept = (b.state == STATE_SHRINKING || b.state == STATE_SLIDINGOUT) &&
                    (long long)b.keptlines.size() == count;
  for (int k = 0; k < count; k++) {
    const std::string& text = kept ? b.keptlines[k] : boxes.line[ringindex((long long)b.firstline + k)];
    if (k == 0) print(X + 5, Y + 16 * k - R, text, b.titlecolor, b.titlecolor != b.textcolor);
    else print(X + 5, Y + 16 * k - R, text, b.textcolor, false);
  }
}
