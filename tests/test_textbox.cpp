// test_textbox.cpp -- the text-box stack and line ring, and the open and close motions
#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/media.h"
#include "platform/alfont.h"
#include "script/script.h"
#include "tests/support.h"
#include "textbox/textbox.h"

namespace {

int width(const std::string& s) { return alfont_text_length(gamefont, s.c_str()); }

// A text that measures exactly w pixels in gamefont, or "" when none of the tried ones does.
std::string textofwidth(int w) {
  const char glyphs[] = "imxaWl.";
  for (const char* a = glyphs; *a; a++)
    for (const char* b = glyphs; *b; b++)
      for (int n = 0; n <= 40; n++)
        for (int m = 0; m <= 40; m++) {
          std::string s = std::string(n, *a) + std::string(m, *b);
          if (!s.empty() && width(s) == w) return s;
        }
  return "";
}

class Textbox : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    startheadless();
    alfont_init();
    gamefont = alfont_load_font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_NE(gamefont, nullptr);
    alfont_set_font_size(gamefont, 20);
  }
  void SetUp() override {
    boxes = std::make_unique<textboxclass>();
    defnpcx = 30;
    defnpcy = 50;
    longestline = 5000; // what a closing text block leaves: create must start again from 0
  }
  // A box of the given lines, made the way a text block makes it, all of them plain (a block
  // without an inline first line).
  tb& make(const std::vector<std::string>& lines, int style) {
    for (const std::string& s : lines) boxes->addline(s);
    int slot = boxes->numtextboxes;
    boxes->create(true, 0, 0, (int)lines.size(), 0, 0, style, style, style == 1 ? 0 : 2);
    return boxes->textbox[slot];
  }
  std::unique_ptr<textboxclass> boxes;
};

TEST_F(Textbox, StartValues) {
  const tb& b = boxes->textbox[42];
  EXPECT_EQ(b.x, 0.0);
  EXPECT_EQ(b.w, 0.0);
  EXPECT_EQ(b.firstline, 0);
  EXPECT_EQ(b.lastline, 0);
  EXPECT_EQ(b.titlecolor, 0);
  EXPECT_TRUE(b.visible);
  EXPECT_EQ(b.state, 0);
  EXPECT_EQ(boxes->numtextboxes, 0);
  EXPECT_EQ(boxes->nextline, 0);
  EXPECT_EQ(boxes->line[499], "");
}

TEST_F(Textbox, AddlineWrapsTheRingAt499) {
  boxes->nextline = 498;
  boxes->addline("a");
  boxes->addline("b");
  boxes->addline("c");
  EXPECT_EQ(boxes->line[498], "a");
  EXPECT_EQ(boxes->line[499], "b");
  EXPECT_EQ(boxes->line[0], "c");
  EXPECT_EQ(boxes->nextline, 1);
}

TEST_F(Textbox, CreateTakesTheLastLinesAcrossTheWrap) {
  boxes->nextline = 497;
  // The widest line lies past the wrap, at entry 0: the measurement takes every index mod 500.
  tb& b = make({"a", "bb", "c", "wide wide wide", "d"}, 1);
  EXPECT_EQ(b.firstline, 497);
  EXPECT_EQ(b.lastline, 501);
  EXPECT_EQ(boxes->line[0], "wide wide wide");
  EXPECT_EQ(longestline, width("wide wide wide"));
  EXPECT_EQ(b.tw, longestline + 10);
  EXPECT_EQ(b.th, 16 * 5 + 8);
  EXPECT_EQ(boxes->numtextboxes, 1);
}

TEST_F(Textbox, DialogueBoxOfTwoLinesOfWidth100) {
  std::string hundred = textofwidth(100);
  ASSERT_FALSE(hundred.empty());
  // Plain lines are measured in the regular font.
  tb& b = make({hundred, "short"}, 1);
  EXPECT_EQ(longestline, 100); // without the margin
  EXPECT_EQ(b.tw, 110);
  EXPECT_EQ(b.th, 40);
  EXPECT_EQ(b.dx, 34.0);
  EXPECT_EQ(b.dy, 11.0);
  EXPECT_EQ(b.state, 1);
  EXPECT_EQ(b.tx, 30);
  EXPECT_EQ(b.ty, 50);
  EXPECT_EQ(b.x, 30.0);
  EXPECT_EQ(b.y, 50.0);
  EXPECT_EQ(b.w, 6.0);
  EXPECT_EQ(b.h, 6.0);
  EXPECT_EQ(b.titlecolor, 0);
  EXPECT_EQ(b.textcolor, 0);
  EXPECT_EQ(b.openstyle, 1);
  EXPECT_EQ(b.closestyle, 1);
  EXPECT_EQ(b.boxstyle, 0);
}

TEST_F(Textbox, HelpBoxStartsAt480) {
  defnpcy = 100;
  tb& b = make({"one", "two"}, 2);
  EXPECT_EQ(b.state, 3);
  EXPECT_EQ(b.x, 30.0);
  EXPECT_EQ(b.y, 480.0);
  EXPECT_EQ(b.w, b.tw);
  EXPECT_EQ(b.h, 40.0);
  EXPECT_EQ(b.dx, 0.0);
  EXPECT_EQ(b.dy, 76.0);
  boxes->destroy(-1);
  EXPECT_EQ(b.state, 4);
  EXPECT_EQ(b.dy, 28.0); // (40 + 100) / 5
}

TEST_F(Textbox, BoxOfNoLines) {
  boxes->nextline = 7;
  tb& b = make({}, 1);
  EXPECT_EQ(b.firstline, 7);
  EXPECT_EQ(b.lastline, 6);
  EXPECT_EQ(longestline, 0);
  EXPECT_EQ(b.tw, 10);
  EXPECT_EQ(b.th, 8);
  EXPECT_EQ(b.dx, 1.0);
  EXPECT_EQ(b.dy, 0.0);
}

TEST_F(Textbox, LineCountsOutsideTheRingAreClamped) {
  boxes->nextline = 3;
  boxes->create(true, 0, 0, 900, 0, 0, 1, 1, 0); // the last 500 lines: the whole ring
  EXPECT_EQ(boxes->textbox[0].firstline, 3);
  EXPECT_EQ(boxes->textbox[0].lastline, 502);
  EXPECT_EQ(boxes->textbox[0].th, 16 * 500 + 8);
  boxes->create(true, 0, 0, -4, 0, 0, 1, 1, 0);
  EXPECT_EQ(boxes->textbox[1].firstline, 3);
  EXPECT_EQ(boxes->textbox[1].lastline, 2);
  EXPECT_EQ(boxes->textbox[1].th, 8);
}

TEST_F(Textbox, CreateWithoutDefaultTakesTheGivenTarget) {
  boxes->create(false, 120, 140, 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(boxes->textbox[0].tx, 120);
  EXPECT_EQ(boxes->textbox[0].ty, 140);
  EXPECT_EQ(boxes->textbox[0].x, 120.0);
}

TEST_F(Textbox, UnknownOpenStyleStandsAtItsTarget) {
  boxes->create(true, 0, 0, 1, 0, 0, 4, 4, 1);
  const tb& b = boxes->textbox[0];
  EXPECT_EQ(b.state, 0);
  EXPECT_EQ(b.x, 30.0);
  EXPECT_EQ(b.y, 50.0);
  EXPECT_EQ(b.w, b.tw);
  EXPECT_EQ(b.h, 24.0);
  boxes->destroy(-1); // an unknown closing leaves the stack in the next step
  ProcessTextboxes(*boxes);
  EXPECT_EQ(boxes->numtextboxes, 0);
}

TEST_F(Textbox, TheHundredthBoxWrapsTheCountToZero) {
  for (int k = 0; k < 99; k++) boxes->create(true, 0, 0, 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(boxes->numtextboxes, 99);
  defnpcx = 77;
  boxes->create(true, 0, 0, 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(boxes->textbox[99].tx, 77);
  EXPECT_EQ(boxes->numtextboxes, 0);
  defnpcx = 88;
  boxes->create(true, 0, 0, 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(boxes->textbox[0].tx, 88);
  EXPECT_EQ(boxes->numtextboxes, 1);
}

TEST_F(Textbox, DestroyNewestOfThreeGivesItsLinesBack) {
  make({"a"}, 1);
  make({"b", "c"}, 1);
  make({"d", "e", "f"}, 1); // entries 3, 4, 5
  boxes->destroy(-1);
  EXPECT_EQ(boxes->textbox[2].state, 2);
  EXPECT_EQ(boxes->textbox[1].state, 1);
  EXPECT_EQ(boxes->textbox[0].state, 1);
  EXPECT_EQ(boxes->numtextboxes, 3); // it leaves when its closing ends
  EXPECT_EQ(boxes->nextline, 3);
  boxes->addline("g");
  EXPECT_EQ(boxes->line[3], "g");
}

TEST_F(Textbox, DestroyNewestOnAnEmptyStackAddressesSlot99) {
  boxes->nextline = 40;
  boxes->destroy(-1);
  EXPECT_EQ(boxes->nextline, 0); // slot 99 never used
  boxes->textbox[99].firstline = 123;
  boxes->destroy(-1);
  EXPECT_EQ(boxes->nextline, 123);
  EXPECT_EQ(boxes->numtextboxes, 0);
  ProcessTextboxes(*boxes); // slot 99 is not on the stack: nothing moves
  EXPECT_EQ(boxes->textbox[99].state, 2);
}

// destroy restarts the closing whatever the state: from where the box stands, with the
// steps of its targets, and it leaves visible alone.
TEST_F(Textbox, DestroyIgnoresTheState) {
  defnpcy = 100;
  tb& help = make({"one", "two"}, 2);
  ProcessTextboxes(*boxes);
  ProcessTextboxes(*boxes);
  boxes->destroy(-1); // still sliding in
  EXPECT_EQ(help.state, 4);
  EXPECT_EQ(help.y, 328.0);
  EXPECT_EQ(help.dy, 28.0);
  for (int k = 0; k < 20 && boxes->numtextboxes > 0; k++) ProcessTextboxes(*boxes);
  ASSERT_EQ(boxes->numtextboxes, 0);

  tb& dialogue = make({"x"}, 1);
  for (int k = 0; k < 20 && boxes->numtextboxes > 0; k++) {
    ProcessTextboxes(*boxes);
    if (k == 5) boxes->destroy(-1);
  }
  ASSERT_EQ(boxes->numtextboxes, 0);
  ASSERT_FALSE(dialogue.visible);
  boxes->destroy(0); // closed and off the stack: its closing starts again, still hidden
  EXPECT_EQ(dialogue.state, 2);
  EXPECT_FALSE(dialogue.visible);
  EXPECT_EQ(dialogue.w, 6.0);
}

TEST_F(Textbox, DestroyOfAGivenSlotKeepsTheLines) {
  make({"a"}, 1);
  make({"b"}, 2);
  boxes->destroy(0);
  EXPECT_EQ(boxes->textbox[0].state, 2);
  EXPECT_EQ(boxes->textbox[1].state, 3);
  EXPECT_EQ(boxes->nextline, 2);
  for (int i : {-2, 100, 1000}) boxes->destroy(i); // nothing at all
  EXPECT_EQ(boxes->textbox[1].state, 3);
  EXPECT_EQ(boxes->nextline, 2);
}

// Where a box stands after each step: size for the dialogue boxes, top edge for the help boxes.
struct step {
  double w, h, y;
};

struct motioncase {
  const char* name;
  int style;      // 1 dialogue box, 2 help box
  int lines;      // number of lines
  int linewidth;  // pixels of each line (0: empty lines)
  int ty;
  std::vector<step> opening, closing;
};

TEST_F(Textbox, OpeningAndClosingMotions) {
  const motioncase cases[] = {
      {"dialogue 110 x 40", 1, 2, 100, 50,
       {{40, 17, 50}, {74, 28, 50}, {108, 39, 50}, {110, 40, 50}},
       {{76, 29, 50}, {42, 18, 50}, {8, 7, 50}, {6, 6, 50}}},
      {"dialogue 69 x 24", 1, 1, 59, 50,
       {{27, 12, 50}, {48, 18, 50}, {69, 24, 50}},
       {{48, 18, 50}, {27, 12, 50}, {6, 6, 50}}},
      {"dialogue of no lines", 1, 0, 0, 50,
       {{7, 8, 50}, {8, 8, 50}, {9, 8, 50}, {10, 8, 50}},
       {{9, 6, 50}, {8, 6, 50}, {7, 6, 50}, {6, 6, 50}}},
      {"help ty 100", 2, 2, 100, 100,
       {{110, 40, 404}, {110, 40, 328}, {110, 40, 252}, {110, 40, 176}, {110, 40, 100}},
       {{110, 40, 72}, {110, 40, 44}, {110, 40, 16}, {110, 40, -12}, {110, 40, -40}}},
      {"help ty 466", 2, 2, 100, 466,
       {{110, 40, 478}, {110, 40, 476}, {110, 40, 474}, {110, 40, 472}, {110, 40, 470},
        {110, 40, 468}, {110, 40, 466}},
       {{110, 40, 365}, {110, 40, 264}, {110, 40, 163}, {110, 40, 62}, {110, 40, -39},
        {110, 40, -140}}},
      {"help ty 478, step 0", 2, 2, 100, 478, {{110, 40, 478}},
       {{110, 40, 375}, {110, 40, 272}, {110, 40, 169}, {110, 40, 66}, {110, 40, -37},
        {110, 40, -140}}},
      {"help ty 481", 2, 2, 100, 481, {{110, 40, 481}}, {}},
      {"help ty 500", 2, 2, 100, 500, {{110, 40, 500}}, {}},
  };
  const std::string t100 = textofwidth(100), t59 = textofwidth(59);
  ASSERT_FALSE(t100.empty());
  ASSERT_FALSE(t59.empty());
  for (const motioncase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes = std::make_unique<textboxclass>();
    defnpcy = c.ty;
    std::string text = c.linewidth == 100 ? t100 : c.linewidth == 59 ? t59 : "";
    tb& b = make(std::vector<std::string>(c.lines, text), c.style);
    for (size_t k = 0; k < c.opening.size(); k++) {
      ProcessTextboxes(*boxes);
      SCOPED_TRACE("opening step " + std::to_string(k + 1));
      EXPECT_EQ(b.w, c.opening[k].w);
      EXPECT_EQ(b.h, c.opening[k].h);
      EXPECT_EQ(b.y, c.opening[k].y);
      EXPECT_EQ(b.x, 30.0);
      EXPECT_EQ(b.state == 0, k + 1 == c.opening.size());
    }
    if (c.closing.empty()) continue;
    boxes->destroy(-1);
    for (size_t k = 0; k < c.closing.size(); k++) {
      ProcessTextboxes(*boxes);
      SCOPED_TRACE("closing step " + std::to_string(k + 1));
      EXPECT_EQ(b.w, c.closing[k].w);
      EXPECT_EQ(b.h, c.closing[k].h);
      EXPECT_EQ(b.y, c.closing[k].y);
      bool last = k + 1 == c.closing.size();
      EXPECT_EQ(boxes->numtextboxes, last ? 0 : 1);
      EXPECT_EQ(b.state == 0, last);
      // A shrunk box is hidden; a help box ends above the screen, still visible.
      EXPECT_EQ(b.visible, !(last && c.style == 1));
    }
  }
}

TEST_F(Textbox, ShrinkingABoxThatIsStillGrowing) {
  std::string t100 = textofwidth(100);
  ASSERT_FALSE(t100.empty());
  tb& b = make({t100, "x"}, 1);
  ProcessTextboxes(*boxes);
  ProcessTextboxes(*boxes);
  ASSERT_EQ(b.w, 74.0);
  ASSERT_EQ(b.h, 28.0);
  boxes->destroy(-1);
  ProcessTextboxes(*boxes);
  EXPECT_EQ(b.w, 40.0);
  EXPECT_EQ(b.h, 17.0);
  EXPECT_EQ(boxes->numtextboxes, 1);
  ProcessTextboxes(*boxes);
  EXPECT_EQ(b.w, 6.0);
  EXPECT_EQ(b.h, 6.0);
  EXPECT_EQ(boxes->numtextboxes, 0);
  EXPECT_FALSE(b.visible);
}

// Two text blocks in a row: the confirm closes the first box and the script opens the next
// one in the same step, above the first, which is still closing.
TEST_F(Textbox, AClosingBelowTheTopLeavesFromItsOwnSlot) {
  std::string t100 = textofwidth(100), t59 = textofwidth(59);
  ASSERT_FALSE(t100.empty());
  ASSERT_FALSE(t59.empty());
  make({t59}, 1); // 69 x 24: shrinks in 3 steps
  for (int k = 0; k < 4; k++) ProcessTextboxes(*boxes);
  boxes->destroy(-1);
  defnpcx = 200;
  make({t100, "second"}, 1); // slot 1, 110 x 40
  const double widths[] = {40, 74, 108, 110};
  for (int k = 0; k < 4; k++) {
    ProcessTextboxes(*boxes);
    // The first box's closing ends in step 3; the second moves down to slot 0 and goes on
    // growing at its own pace, moved exactly once per step.
    EXPECT_EQ(boxes->numtextboxes, k < 2 ? 2 : 1) << "step " << k + 1;
    const tb& second = boxes->textbox[boxes->numtextboxes - 1];
    EXPECT_EQ(second.tx, 200);
    EXPECT_EQ(second.w, widths[k]) << "step " << k + 1;
  }
  EXPECT_EQ(boxes->textbox[0].state, 0);
  EXPECT_EQ(boxes->textbox[0].firstline, 0); // the first box had given entry 0 back
  EXPECT_EQ(boxes->textbox[1].state, 0);     // the finished first box, off the stack
  // Its confirm closes it, in slot 0, and gives its lines back.
  boxes->nextline = 9;
  boxes->destroy(-1);
  EXPECT_EQ(boxes->textbox[0].state, 2);
  EXPECT_EQ(boxes->textbox[1].state, 0);
  EXPECT_EQ(boxes->nextline, 0);
  for (int k = 0; k < 4; k++) ProcessTextboxes(*boxes);
  EXPECT_EQ(boxes->numtextboxes, 0);
}

TEST_F(Textbox, EveryBoxAboveARemovedOneMovesOnceInThatStep) {
  make({"a"}, 2);
  make({"b"}, 2);
  make({"c"}, 2);
  make({"d"}, 2);
  boxes->textbox[0].state = 4; // slides out at once
  boxes->textbox[0].dy = 1000.0;
  boxes->textbox[2].state = 4; // and so does c, found in slot 1 once a has gone
  boxes->textbox[2].dy = 1000.0;
  ProcessTextboxes(*boxes);
  ASSERT_EQ(boxes->numtextboxes, 2);
  // b and d remain, in order, each moved by one step of 86 ((480 - 50) / 5).
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(boxes->textbox[k].firstline, k == 0 ? 1 : 3);
    EXPECT_EQ(boxes->textbox[k].y, 480.0 - 86.0);
  }
}

} // namespace
