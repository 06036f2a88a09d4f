// test_textboxdraw.cpp -- drawing a text box: panels, title and lines, raise and truncation
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "map/map.h"
#include "media/media.h"
#include "platform/alfont.h"
#include "platform/fblend.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

namespace {

class TextboxDraw : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    startheadless();
    alfont_init();
    // Mode -1 leaves the pixels around the glyphs alone; a colour here would fill the text's
    // rectangle first and cover the panel under it.
    alfont_text_mode(-1);
    std::string dir = scratchdir();
    ASSERT_TRUE(makemediatree(dir));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    g = new graphicsclass();
    ASSERT_NE(g->buffer, nullptr);
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }
  void SetUp() override {
    boxes = std::make_unique<textboxclass>();
    // These are globals that outlive a test, and one test leaves textheight as NaN. A defnpc of -2
    // keeps the raise off; only -1 turns it on in the cases below.
    defnpc = -2;
    textheight = 0.0;
    ref = create_bitmap_ex(16, 800, 600);
  }
  void TearDown() override { destroy_bitmap(ref); }

  // A box at rest in slot 0, its lines in ring entries 0.. (empty texts draw nothing).
  tb& restbox(double x, double y, double w, double h, int boxstyle, int nlines) {
    tb& b = boxes->textbox[0];
    b.x = x; b.y = y; b.w = w; b.h = h;
    b.boxstyle = boxstyle;
    b.state = 0;
    b.firstline = 0;
    b.lastline = nlines - 1;
    boxes->numtextboxes = 1;
    return b;
  }
  // Keeps in ref what draw() leaves on a buffer cleared to background.
  void reference(const std::function<void()>& draw) {
    clear_to_color(g->buffer, background);
    draw();
    blit(g->buffer, ref, 0, 0, 0, 0, 800, 600);
  }
  // Pixels where box 0 drawn on a buffer cleared to background differs from ref.
  int differences() {
    clear_to_color(g->buffer, background);
    g->dtextbox(0, *boxes);
    int n = 0;
    for (int y = 0; y < 600; y++)
      for (int x = 0; x < 800; x++)
        if (getpixel(g->buffer, x, y) != getpixel(ref, x, y)) n++;
    return n;
  }
  // The top row of box `slot` as drawn alone on the background: its panel's left column.
  int paneltop(int slot) {
    clear_to_color(g->buffer, background);
    g->dtextbox(slot, *boxes);
    const int x = (int)boxes->textbox[slot].x + 1;
    for (int y = 0; y < 600; y++)
      if (getpixel(g->buffer, x, y) != background) return y;
    return -1;
  }
  int count(int colour) {
    int n = 0;
    for (int y = 0; y < 600; y++)
      for (int x = 0; x < 800; x++)
        if (getpixel(g->buffer, x, y) == colour) n++;
    return n;
  }

  static graphicsclass* g;
  std::unique_ptr<textboxclass> boxes;
  BITMAP* ref = nullptr;
  int background = 0;
};

graphicsclass* TextboxDraw::g = nullptr;

TEST_F(TextboxDraw, DialoguePanelIsTheBevelledBoxAtTruncatedGeometry) {
  restbox(100.7, 200.2, 110.9, 40.5, 0, 2);
  // Fractions are dropped, not rounded: 100.7 becomes 100 and 110.9 becomes 110, where rounding
  // would give 101 and 111.
  reference([] { g->box(100, 200, 110, 40); });
  EXPECT_EQ(differences(), 0);
  EXPECT_EQ(getpixel(g->buffer, 100, 200), makecol(32, 32, 32));
  // The bevelled box includes its far edge: 100 + 110 = 210 and 200 + 40 = 240 are still border,
  // and 211, 241 is the first pixel outside.
  EXPECT_EQ(getpixel(g->buffer, 210, 240), makecol(32, 32, 32));
  EXPECT_EQ(getpixel(g->buffer, 150, 220), makecol(96, 96, 96));
  EXPECT_EQ(getpixel(g->buffer, 211, 241), background);
}

TEST_F(TextboxDraw, HelpPanelIsHalfPictureHalfDarkBlue) {
  restbox(50, 60, 110, 40, 2, 2);
  // The colour changes from pixel to pixel, so a blend that reads from the wrong place shows up as
  // well as a wrong weight.
  auto picture = [](int x, int y) { return makecol((x * 7) & 255, (y * 5) & 255, (x + y) & 255); };
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) putpixel(g->buffer, x, y, picture(x, y));
  g->dtextbox(0, *boxes);
  int wrong = 0;
  // The scan reaches 5 pixels past the panel on each side to catch spill. The blended panel is
  // half-open, columns 50 to 159, unlike the bevelled one.
  for (int y = 55; y < 105; y++)
    for (int x = 45; x < 165; x++) {
      int p = picture(x, y), got = getpixel(g->buffer, x, y);
      int want = p;
      if (x >= 50 && x < 160 && y >= 60 && y < 100) {
        // (0, 0, 128) is blue 16 of 31 in 5-6-5; each gets half the weight.
        int r = (p >> 11) / 2, gr = ((p >> 5) & 63) / 2, b = (p & 31) / 2 + 8;
        // Each channel is halved with the remainder dropped: white, 31 63 31, becomes 15 31 23.
        want = (r << 11) | (gr << 5) | b;
      }
      if (got != want) wrong++;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(TextboxDraw, LinesOnlyWhileNotGrowingOrShrinking) {
  const struct { int state; bool lines; } cases[] = {
      {0, true}, {1, false}, {2, false}, {3, true}, {4, true}};
  boxes->line[0] = "Hello";
  for (const auto& c : cases) {
    tb& b = restbox(100, 100, 110, 24, 0, 1);
    b.state = c.state;
    // The reference holds the panel alone, so any pixel that differs must come from the line of
    // text.
    reference([] { g->box(100, 100, 110, 24); });
    EXPECT_EQ(differences() > 0, c.lines) << "state " << c.state;
  }
}

TEST_F(TextboxDraw, TitleIsBoldExactlyWhenItsColourDiffers) {
  // The pair 2, 2 must stay plain: bold follows from the two colours being unequal, not from a
  // title colour other than 0.
  const struct { int titlecolor, textcolor; bool bold; } cases[] = {
      {1, 0, true}, {0, 0, false}, {2, 2, false}, {3, 0, true}};
  boxes->line[0] = "Title";
  boxes->line[1] = "Body";
  for (const auto& c : cases) {
    tb& b = restbox(100, 100, 110, 40, 0, 2);
    b.titlecolor = c.titlecolor;
    b.textcolor = c.textcolor;
    reference([&c] {
      g->box(100, 100, 110, 40);
      g->print(105, 100, "Title", c.titlecolor, c.bold);
      g->print(105, 116, "Body", c.textcolor, false);
    });
    EXPECT_EQ(differences(), 0) << c.titlecolor << " " << c.textcolor;
  }
  // The script's title: yellow on the first line, white after it.
  tb& b = restbox(100, 100, 110, 40, 0, 2);
  b.titlecolor = 1;
  b.textcolor = 0;
  g->dtextbox(0, *boxes);
  // The comparisons above use print on both sides and would miss a wrong colour in print itself,
  // so the title's colour is looked for in the buffer.
  EXPECT_GT(count(fontcolor(1)), 0);
}

TEST_F(TextboxDraw, RingEntriesAcrossTheWrapInOrder16Apart) {
  const char* texts[] = {"e497", "e498", "e499", "e0", "e1"};
  // Entries wrap at 500: k = 2 fills 499 and k = 3 fills 0. The texts in 496 and 2 are neighbours
  // that would show if the range ran one too far at either end.
  for (int k = 0; k < 5; k++) boxes->line[(497 + k) % 500] = texts[k];
  boxes->line[496] = "before";
  boxes->line[2] = "after";
  tb& b = restbox(200, 150, 120, 88, 2, 0);
  b.firstline = 497;
  // The line numbers run on past the ring's end: 501 stands for entry 1, and 497 to 501 is five
  // lines.
  b.lastline = 501;
  reference([&texts] {
    fblend_rect_trans(g->buffer, 200, 150, 120, 88, makecol(0, 0, 128), 128);
    for (int k = 0; k < 5; k++) g->print(205, 150 + 16 * k, texts[k], 0, false);
  });
  EXPECT_EQ(differences(), 0);
}

TEST_F(TextboxDraw, NegativeYIsTruncatedTowardZero) {
  background = makecol(255, 255, 255);
  restbox(10.9, -12.6, 110, 40, 2, 0); // drawn at (10, -12): rows up to 27, columns 10..119
  clear_to_color(g->buffer, background);
  g->dtextbox(0, *boxes);
  // Rounding down would put the top at -13 and end the 40 rows at 26, so paint in row 27 shows
  // truncation toward zero.
  EXPECT_NE(getpixel(g->buffer, 10, 27), background);
  EXPECT_NE(getpixel(g->buffer, 119, 0), background);
  EXPECT_EQ(getpixel(g->buffer, 10, 28), background);
  EXPECT_EQ(getpixel(g->buffer, 9, 10), background);
  EXPECT_EQ(getpixel(g->buffer, 120, 10), background);
}

TEST_F(TextboxDraw, AnInvisibleBoxOrABadSlotDrawsNothing) {
  boxes->line[0] = "Hidden";
  reference([] {});
  for (int style : {0, 2}) {
    tb& b = restbox(100, 100, 110, 24, style, 1);
    b.visible = false;
    EXPECT_EQ(differences(), 0) << "box style " << style;
  }
  restbox(100, 100, 110, 24, 0, 1);
  for (int slot : {-1, 100}) {
    clear_to_color(g->buffer, background);
    g->dtextbox(slot, *boxes);
    EXPECT_EQ(count(background), 800 * 600);
  }
}

// The raise goes by the box's style alone, whatever the anchor (defnpc) is meanwhile.
TEST_F(TextboxDraw, DialogueBoxesAreRaisedWithTheSpeakerHelpBoxesNever) {
  const struct { int boxstyle, defnpc; double textheight; int raise; } cases[] = {
      {0, -1, 32.0, 32}, {0, -1, 32.9, 32}, {0, -1, -12.6, -12}, {0, -2, 32.0, 32},
      {0, 3, 32.0, 32},  {2, -1, 32.0, 0},  {2, -2, 32.0, 0},    {1, -1, 32.0, 0}};
  boxes->line[0] = "Raised";
  boxes->line[1] = "too";
  for (const auto& c : cases) {
    restbox(100, 300, 110, 40, c.boxstyle, 2);
    defnpc = c.defnpc;
    textheight = c.textheight;
    int top = 300 - c.raise;
    reference([&c, top] {
      if (c.boxstyle == 0) g->box(100, top, 110, 40);
      else if (c.boxstyle == 2) fblend_rect_trans(g->buffer, 100, top, 110, 40, makecol(0, 0, 128), 128);
      g->print(105, top, "Raised", 0, false);
      g->print(105, top + 16, "too", 0, false);
    });
    EXPECT_EQ(differences(), 0) << "style " << c.boxstyle << " defnpc " << c.defnpc
                                << " textheight " << c.textheight;
  }
}

// Hand-set records far off the screen, or with a raise that is not a number, draw safely.
TEST_F(TextboxDraw, ExtremeGeometryIsHeldInRange) {
  boxes->line[0] = "far";
  // All four lie outside the range of a 32-bit int, where a plain conversion from double is
  // undefined in C++.
  const double far[] = {1e300, -1e300, 3e9, -3e9};
  for (double v : far) {
    restbox(v, v, v, v, 0, 1);
    clear_to_color(g->buffer, background);
    // No pixel is checked for these; the case passes when the call returns.
    g->dtextbox(0, *boxes);
  }
  restbox(100, 100, 110, 24, 2, 1);
  // Turns the raise on so that the NaN is really used; the expected picture is the box with no
  // raise at all.
  defnpc = -1;
  textheight = std::numeric_limits<double>::quiet_NaN();
  reference([] {
    fblend_rect_trans(g->buffer, 100, 100, 110, 24, makecol(0, 0, 128), 128);
    g->print(105, 100, "far", 0, false);
  });
  EXPECT_EQ(differences(), 0);
}

// The box a script waits on stays drawn when the box below it finishes closing.
TEST_F(TextboxDraw, TheNewerBoxIsDrawnAfterTheOlderLeavesBelowIt) {
  defnpcx = 20;
  defnpcy = 20;
  boxes->addline("old");
  boxes->create(true, 0, 0, 1, 0, 0, 1, 1, 0);
  for (int k = 0; k < 4; k++) ProcessTextboxes(*boxes);
  // The old box starts closing before the new one is created, so for a while both exist and the
  // new one sits in the slot above.
  boxes->destroy(-1);
  defnpcx = 300;
  defnpcy = 200;
  boxes->addline("new");
  boxes->create(true, 0, 0, 1, 0, 0, 1, 1, 0);
  for (int k = 0; k < 6; k++) ProcessTextboxes(*boxes);
  ASSERT_EQ(boxes->numtextboxes, 1);
  // With the old box gone, the waiting one has moved down to slot 0, and a loop up to numtextboxes
  // still reaches it.
  const tb& b = boxes->textbox[0];
  ASSERT_EQ(b.state, 0);
  clear_to_color(g->buffer, background);
  for (int i = 0; i < boxes->numtextboxes; i++) g->dtextbox(i, *boxes);
  EXPECT_EQ(getpixel(g->buffer, 300, 200), makecol(32, 32, 32));
  EXPECT_EQ(getpixel(g->buffer, 20, 20), background);
}

// A bold title that is its box's widest line stays inside the panel, outline included.
TEST_F(TextboxDraw, ABoldTitleIsMeasuredAsItIsDrawn) {
  background = makecol(0, 160, 0);
  defnpcx = 100;
  defnpcy = 100;
  boxes->addline("Mittens the cat");
  boxes->addline("Mew.");
  boxes->create(true, 0, 0, 2, 1, 0, 1, 1, 0);
  for (int k = 0; k < 5; k++) ProcessTextboxes(*boxes);
  const tb& b = boxes->textbox[0];
  ASSERT_EQ(b.state, 0);
  EXPECT_EQ(b.tw, alfont_text_length(boldfont, "Mittens the cat") + 2 + 10);
  clear_to_color(g->buffer, background);
  g->dtextbox(0, *boxes);
  int outside = 0, title = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) {
      int p = getpixel(g->buffer, x, y);
      if (p == fontcolor(1)) title++;
      if (p != background && (x < 100 || x > 100 + b.tw || y < 100 || y > 100 + b.th)) outside++;
    }
  EXPECT_GT(title, 0);
  EXPECT_EQ(outside, 0);
}

// The game's own intro: two help boxes ("Welcome", then "Controls") placed with
// "textplacement -2" while the hero stands at elevation 5, the second closed by the confirm
// that ends the script. Played through the logic step; each box is drawn alone.
class Intro : public TextboxDraw {
protected:
  void SetUp() override {
    TextboxDraw::SetUp();
    start();
  }
  // A fresh game at the start of its intro.
  void start() {
    boxes = std::make_unique<textboxclass>();
    resetgameglobals();
    soundon = false;
    releasekeys();
    background = makecol(255, 255, 255);
    images = std::make_unique<imageclass>();
    sounds = std::make_unique<soundclass>();
    map = std::make_unique<mapclass>();
    startgame(*map, *boxes, *images, *sounds, sourcedir() + "/data/maps/map00");
    ASSERT_EQ(scriptname, "intro");
  }
  void TearDown() override {
    releasekeys();
    resetgameglobals();
    TextboxDraw::TearDown();
  }
  void step() { process_logic(*map, *boxes, *images, *sounds); }
  void confirm() { // the key's step; released in the next
    key[KEY_RCONTROL] = 1;
    step();
    key[KEY_RCONTROL] = 0;
  }
  void untilatrest(int slot) {
    for (int k = 0; k < 20 && boxes->textbox[slot].state != 0; k++) step();
    ASSERT_EQ(boxes->textbox[slot].state, 0);
  }
  // The intro with its dialogue boxes: the same script without its "textstyle helpbox".
  void asdialogue() {
    std::replace(map->statement, map->statement + map->numstatements, std::string("textstyle helpbox;"),
                 std::string("textstyle none;"));
  }
  std::unique_ptr<imageclass> images;
  std::unique_ptr<soundclass> sounds;
  std::unique_ptr<mapclass> map;
};

// A help box is never raised, a dialogue box always by its speaker's elevation (5 units, 80
// pixels): neither moves when the script ends and the anchor goes back to the speaker.
TEST_F(Intro, TheLastBoxKeepsItsPlaceWhenTheScriptEnds) {
  for (bool dialogue : {false, true}) {
    start();
    if (dialogue) asdialogue();
    step();
    untilatrest(0);
    confirm(); // "Welcome" closes, "Controls" opens
    step();
    ASSERT_EQ(boxes->numtextboxes, 2);
    untilatrest(1);
    for (int k = 0; k < 8; k++) step(); // the first box has gone
    ASSERT_EQ(boxes->numtextboxes, 1);
    const int raise = dialogue ? 80 : 0;
    EXPECT_EQ(paneltop(0), (int)boxes->textbox[0].y - raise) << "at rest, dialogue " << dialogue;
    confirm(); // the script runs to its end in this step
    EXPECT_EQ(scriptname, "NULL");
    EXPECT_EQ(boxes->textbox[0].state, dialogue ? 2 : 4);
    EXPECT_EQ(paneltop(0), (int)boxes->textbox[0].y - raise) << "closing, dialogue " << dialogue;
  }
}

// "Welcome" slides out while "Controls" slides in, and the next block's lines have taken the
// ring entries it gave back: it still shows its own lines to the end of its closing.
TEST_F(Intro, AClosingHelpBoxDrawsItsOwnLines) {
  step();
  untilatrest(0);
  const tb welcome = boxes->textbox[0];
  std::vector<std::string> lines;
  for (int L = welcome.firstline; L <= welcome.lastline; L++) lines.push_back(boxes->line[L % 500]);
  ASSERT_EQ(lines[0], "Welcome to the village");
  confirm();
  ASSERT_EQ(boxes->numtextboxes, 2);
  EXPECT_EQ(boxes->line[welcome.firstline], "Controls");
  for (int k = 0; k < 6 && boxes->numtextboxes == 2; k++) {
    SCOPED_TRACE("closing step " + std::to_string(k + 1));
    ASSERT_EQ(boxes->textbox[0].state, 4);
    // The same box at rest over a ring that holds its lines.
    textboxclass own;
    own.textbox[0] = boxes->textbox[0];
    own.textbox[0].state = 0;
    for (size_t i = 0; i < lines.size(); i++) own.line[(welcome.firstline + i) % 500] = lines[i];
    own.numtextboxes = 1;
    reference([&own] { g->dtextbox(0, own); });
    EXPECT_EQ(differences(), 0);
    step();
  }
}

} // namespace
