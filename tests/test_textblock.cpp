// test_textblock.cpp -- text blocks: joining words into lines, opening and closing a block, box placement
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "map/map.h"
#include "media/media.h"
#include "platform/alfont.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

namespace {

// The graphics object loads gamefont at size 20, which measures the lines.
class TextBlock : public gameobjects {
protected:
  static void SetUpTestSuite() { startsuite(true); }

  void lay() override {
    map = std::make_unique<mapclass>();
    boxes = std::make_unique<textboxclass>();
    map->numnpc = 8;
  }

  // Executes one statement, cut as the interpreter cuts it, with the given handler.
  void run(statementhandler h, const std::string& statement) {
    runhandler(h, statement, *map, *boxes, *images, *sounds);
  }

  // Executes one statement through the interpreter's own dispatch.
  void exec(const std::string& statement) {
    map->statement[0] = statement;
    scriptpos = 0;
    map->process(*boxes, *images, *sounds);
  }

  std::string lastline() { return boxes->line[(boxes->nextline + 499) % 500]; }
  int width(const std::string& s) { return alfont_text_length(gamefont, s.c_str()); }
  // A title is drawn bold inside a one-pixel outline.
  int titlewidth(const std::string& s) { return alfont_text_length(boldfont, s.c_str()) + 2; }
};

TEST_F(TextBlock, LineStatementJoinsItsWordsWithOneBlank) {
  struct { const char* statement; const char* line; } cases[] = {
    {"Hello there;", "Hello there"},
    {"Yes/No;", "Yes No"},               // "/" separates for the interpreter
    {"a  b;", "a  b"},                   // an empty word keeps its blank
    {"(quietly) hi;", " quietly  hi"},   // "(" first gives an empty word 0
    {"ends here);", "ends here "},       // ")" then ";" leaves a blank at the end
    {"last word}", "last"},              // the word before a closing "}" is lost
    {"Wait 5;", "Wait 5"},               // no keyword: capitalised
    {"npc guard{", "npc guard"},         // a header taken by a block left open
    {";", ""},
  };
  run(run_text, "text;");
  int count = 0, widest = 0;
  for (const auto& c : cases) {
    run(run_line, c.statement);
    count++;
    widest = std::max(widest, width(c.line));
    EXPECT_EQ(lastline(), c.line) << c.statement;
    EXPECT_EQ(scriptcount, count) << c.statement;
    EXPECT_EQ(longestline, widest) << c.statement;
  }
  EXPECT_EQ(scriptmode, 1);
}

TEST_F(TextBlock, LineStatementOutsideABlockDoesNothing) {
  scriptcount = 3;
  longestline = 7;
  run(run_line, "Hello there;");
  EXPECT_EQ(boxes->nextline, 0);
  EXPECT_EQ(scriptcount, 3);
  EXPECT_EQ(longestline, 7);
}

TEST_F(TextBlock, TextWithAnInlineLineOpensABlockWithATitle) {
  scriptcount = 9;
  run(run_text, "text Old man: Hello/there;");
  EXPECT_EQ(scriptmode, 1);
  EXPECT_TRUE(map->texttitle);
  EXPECT_EQ(scriptcount, 1);
  EXPECT_EQ(lastline(), "Old man: Hello there");
  EXPECT_EQ(longestline, titlewidth("Old man: Hello there"));
  EXPECT_GT(longestline, width("Old man: Hello there"));
}

TEST_F(TextBlock, TextWithoutWordsOpensAnEmptyBlock) {
  for (const char* s : {"text;", "text ;", "text{"}) {
    map->texttitle = true;
    scriptcount = 4;
    longestline = 50;
    scriptmode = 0;
    run(run_text, s);
    EXPECT_EQ(boxes->nextline, 0) << s;
    EXPECT_FALSE(map->texttitle) << s;
    EXPECT_EQ(scriptcount, 0) << s;
    EXPECT_EQ(longestline, 0) << s;
    EXPECT_EQ(scriptmode, 1) << s;
  }
  exec("First;");
  exec("};");
  EXPECT_EQ(boxes->textbox[0].titlecolor, 0);
  EXPECT_EQ(boxes->line[boxes->textbox[0].firstline], "First");
}

TEST_F(TextBlock, ClosingWantsTheSemicolonRightAfterTheBrace) {
  exec("text Title;");
  exec("}"); // yields no words: an empty line, the block stays open
  EXPECT_EQ(scriptmode, 1);
  EXPECT_EQ(scriptcount, 2);
  EXPECT_EQ(lastline(), "");
  EXPECT_EQ(boxes->numtextboxes, 0);
  exec("};");
  EXPECT_EQ(scriptmode, 0);
  EXPECT_EQ(scripttime, -1);
  EXPECT_EQ(boxes->numtextboxes, 1);
  EXPECT_EQ(boxes->textbox[0].lastline - boxes->textbox[0].firstline + 1, 2);

  // With no block open neither form does anything.
  scripttime = 0;
  exec("};");
  run(run_closetext, "};");
  exec("}");
  EXPECT_EQ(boxes->numtextboxes, 1);
  EXPECT_EQ(scripttime, 0);
  EXPECT_EQ(boxes->nextline, 2);
}

TEST_F(TextBlock, ClosingCreatesTheBoxFromTheBlocksLines) {
  exec("text Sage;");
  exec("Wisdom is;");
  exec("patience.;");
  exec("};");
  const tb& b = boxes->textbox[0];
  EXPECT_EQ(b.lastline - b.firstline + 1, 3);
  EXPECT_EQ(boxes->line[b.firstline], "Sage");
  EXPECT_EQ(boxes->line[b.lastline], "patience.");
  EXPECT_EQ(b.titlecolor, 1);
  EXPECT_EQ(b.textcolor, 0);
  EXPECT_EQ(b.tx, defnpcx);
  EXPECT_EQ(b.ty, defnpcy);
  EXPECT_EQ(b.tw, width("Wisdom is") > width("patience.") ? width("Wisdom is") + 10 : width("patience.") + 10);
}

TEST_F(TextBlock, BoxStyleFollowsTextstyle) {
  struct { const char* style; int open, close, box; } cases[] = {
    {nullptr, 1, 1, 0},           // dialogue box
    {"textstyle helpbox;", 2, 2, 2},
    {"textstyle HelpBox;", 1, 1, 0},
    {"textstyle;", 1, 1, 0},
  };
  for (const auto& c : cases) {
    killscript();
    if (c.style) exec(c.style);
    exec("text Hi;");
    exec("};");
    const tb& b = boxes->textbox[(boxes->numtextboxes + 99) % 100];
    EXPECT_EQ(b.openstyle, c.open) << (c.style ? c.style : "none");
    EXPECT_EQ(b.closestyle, c.close) << (c.style ? c.style : "none");
    EXPECT_EQ(b.boxstyle, c.box) << (c.style ? c.style : "none");
  }
}

TEST_F(TextBlock, ZeroLineBox) {
  exec("text;");
  exec("};");
  const tb& b = boxes->textbox[0];
  EXPECT_EQ(boxes->numtextboxes, 1);
  EXPECT_EQ(b.lastline, b.firstline - 1);
  EXPECT_EQ(b.tw, 10);
  EXPECT_EQ(b.th, 8);
  EXPECT_EQ(scripttime, -1);
}

TEST_F(TextBlock, TextInsideABlockStartsAFreshOne) {
  exec("text Old;");
  exec("forgotten;");
  exec("text New;");
  exec("kept;");
  exec("};");
  const tb& b = boxes->textbox[0];
  EXPECT_EQ(b.lastline - b.firstline + 1, 2);
  EXPECT_EQ(boxes->line[b.firstline], "New");
  EXPECT_EQ(boxes->line[b.lastline], "kept");
}

TEST_F(TextBlock, KeywordsInsideABlockAddNoLine) {
  exec("text;");
  exec("speaker 2;");
  exec("textplacement -2;");
  exec("textstyle helpbox;");
  exec("wait 5;");
  EXPECT_EQ(scripttime, 5);
  EXPECT_EQ(scriptcount, 0);
  EXPECT_EQ(boxes->nextline, 0);
  EXPECT_EQ(scriptmode, 1);
  exec("Wait 5;"); // capitalised: no keyword, a line
  EXPECT_EQ(scriptcount, 1);
  EXPECT_EQ(lastline(), "Wait 5");
}

// The speaker at tile (5, 4) with offsets 0 and the camera at (0, 0), unless a case says
// otherwise; a block of 2 lines whose widest measures 100 pixels: W 110, H 15.
TEST_F(TextBlock, PlacementOfTheBox) {
  struct {
    const char* what;
    int x, y, yoff, dir;
    double camx, camy, camxoff, camyoff;
    int placement; // 0: none
    int lines, widest;
    int wantx, wanty;
  } cases[] = {
    {"down", 5, 4, 0, 0, 0, 0, 0, 0, 0, 2, 100, 240, 105},
    {"left", 5, 4, 0, 2, 0, 0, 0, 0, 0, 2, 100, 240, 105},
    {"up", 5, 4, 0, 1, 0, 0, 0, 0, 0, 2, 100, 240, 180},
    {"right", 5, 4, 0, 3, 0, 0, 0, 0, 0, 2, 100, 90, 105},
    {"no such direction", 5, 4, 0, 7, 0, 0, 0, 0, 0, 2, 100, 200, 120},
    {"centred", 5, 4, 0, 0, 0, 0, 0, 0, -2, 2, 100, 345, 280},
    {"at the frame's corner", 5, 4, 0, 0, 0, 0, 0, 0, -1, 2, 100, 200, 120},
    {"right edge and top", 19, 0, 0, 0, 0, 0, 0, 0, 0, 2, 100, 689, 0},
    {"bottom by the drawn height", 5, 16, -20, 1, 0, 0, 0, 0, 0, 2, 100, 240, 559},
    {"10 lines at the bottom", 5, 14, 0, 0, 0, 0, 0, 0, 0, 10, 100, 240, 431},
    {"camera tiles", 5, 4, 0, 0, 2, 1, 0, 0, 0, 2, 100, 160, 65},
    {"camera offsets truncate", 5, 4, 0, 0, 0, 0, -12.7, -12.7, 0, 2, 100, 252, 117},
    {"wider than the screen", 5, 4, 0, 0, 0, 0, 0, 0, -2, 2, 900, -111, 280},
    {"centred, 5 lines", 5, 4, 0, 0, 0, 0, 0, 0, -2, 5, 100, 345, 256},
  };
  for (const auto& c : cases) {
    startcase();
    fieldobject& s = map->npc[3];
    s.x = c.x;
    s.y = c.y;
    s.yoff = c.yoff;
    s.dir = c.dir;
    map->camx = c.camx;
    map->camy = c.camy;
    map->camxoff = c.camxoff;
    map->camyoff = c.camyoff;
    exec("speaker 3;");
    if (c.placement) exec("textplacement " + std::to_string(c.placement) + ";");
    exec("text;");
    for (int i = 0; i < c.lines; i++) exec("line;");
    longestline = c.widest;
    exec("};");
    EXPECT_EQ(defnpcx, c.wantx) << c.what;
    EXPECT_EQ(defnpcy, c.wanty) << c.what;
    EXPECT_EQ(boxes->textbox[0].tx, c.wantx) << c.what;
    EXPECT_EQ(boxes->textbox[0].ty, c.wanty) << c.what;
  }
}

// Positions far off the screen, from objects, the camera or a huge block, are worked out
// without overflow and end at the clamps.
TEST_F(TextBlock, PlacementFarOffTheScreen) {
  const double nan = std::nan("");
  struct {
    const char* what;
    int x, y, dir;
    double camx, camy;
    int placement, lines;
    long long wantx, wanty; // W 110
  } cases[] = {
    {"far right and down", 2000000000, 2000000000, 3, -1e300, nan, 0, 2, 689, 559},
    {"far left and up", INT_MIN, INT_MIN, 3, 1e300, 3e9, 0, 2, 0, 0},
    {"a block of 300000000 lines", 5, 4, 0, 0, 0, -2, 300000000, 345, INT_MIN}, // 599 - 4800000008
  };
  for (const auto& c : cases) {
    startcase();
    fieldobject& s = map->npc[3];
    s.x = c.x;
    s.y = c.y;
    s.dir = c.dir;
    map->camx = c.camx;
    map->camy = c.camy;
    exec("speaker 3;");
    if (c.placement) exec("textplacement " + std::to_string(c.placement) + ";");
    exec("text;");
    exec("line;");
    exec("line;");
    scriptcount = c.lines;
    longestline = 100;
    exec("};");
    EXPECT_EQ(defnpcx, c.wantx) << c.what;
    EXPECT_EQ(defnpcy, c.wanty) << c.what;
    EXPECT_EQ(boxes->numtextboxes, 1) << c.what;
  }
}

TEST_F(TextBlock, OtherPlacementKeepsThePreviousBox) {
  map->npc[0].x = 5;
  map->npc[0].y = 4;
  exec("textplacement 7;");
  exec("text Hi;");
  exec("};");
  EXPECT_EQ(defnpcx, 0); // nothing placed yet in this run
  EXPECT_EQ(defnpcy, 0);

  // Later boxes go where the previous one ended, clamps included.
  defnpcx = 790;
  defnpcy = 30;
  exec("text Hi;");
  exec("};");
  const int w = titlewidth("Hi") + 10;
  EXPECT_EQ(defnpcx, 799 - w);
  EXPECT_EQ(defnpcy, 30);
  exec("text Hi;");
  exec("};");
  EXPECT_EQ(defnpcx, 799 - w);
  EXPECT_EQ(boxes->textbox[2].tx, 799 - w);
}

TEST_F(TextBlock, SpeakerChoosesTheObjectAndItsHeight) {
  map->npc[3].height = 2.0;
  map->npc[4].height = 1.5;
  map->npc[0].height = 0.25;
  scriptholder = 4;
  struct { const char* statement; int speaker; double textheight; } cases[] = {
    {"speaker 3;", 3, 32.0},
    {"speaker -1;", 4, 24.0},
    {"speaker;", 0, 4.0},
    {"speaker 102;", 102, 0.0},
  };
  for (const auto& c : cases) {
    speaker = 50;
    textheight = 9.0;
    exec(c.statement);
    EXPECT_EQ(speaker, c.speaker) << c.statement;
    EXPECT_DOUBLE_EQ(textheight, c.textheight) << c.statement;
  }
}

TEST_F(TextBlock, SpeakerOutsideTheArrayChangesNothing) {
  for (const char* s : {"speaker 103;", "speaker -2;", "speaker 99999;"}) {
    speaker = 3;
    textheight = 9.0;
    exec(s);
    EXPECT_EQ(speaker, 3) << s;
    EXPECT_DOUBLE_EQ(textheight, 9.0) << s;
  }
  scriptholder = 200; // a holder outside the array
  exec("speaker -1;");
  EXPECT_EQ(speaker, 3);
}

TEST_F(TextBlock, SpeakerOutsideTheArrayAtTheClosingKeepsThePosition) {
  speaker = 500;
  defnpcx = 30;
  defnpcy = 40;
  exec("text Hi;");
  exec("};");
  EXPECT_EQ(defnpcx, 30);
  EXPECT_EQ(defnpcy, 40);
  EXPECT_EQ(boxes->numtextboxes, 1);
}

TEST_F(TextBlock, TextplacementSetsTheAnchorAndDropsTheSideOffset) {
  exec("textplacement 5;");
  EXPECT_EQ(defnpc, 5);
  EXPECT_EQ(defpos, -2);
  exec("textplacement;");
  EXPECT_EQ(defnpc, 0);
  EXPECT_EQ(defpos, -2);
}

TEST_F(TextBlock, MoreLinesThanTheRingShowsTheLast500) {
  exec("text;");
  for (int i = 0; i < 600; i++) exec("l" + std::to_string(i) + ";");
  EXPECT_EQ(scriptcount, 600);
  exec("};");
  const tb& b = boxes->textbox[0];
  EXPECT_EQ(b.lastline - b.firstline + 1, 500);
  EXPECT_EQ(boxes->line[b.firstline % 500], "l100");
  EXPECT_EQ(boxes->line[b.lastline % 500], "l599");
}

// Only -1 offsets the box by the speaker's direction; any other side code leaves it at the
// corner of the frame, as -2 does.
TEST_F(TextBlock, AnyOtherSideCodeGivesNoOffset) {
  map->npc[0].x = 5;
  map->npc[0].y = 4;
  map->npc[0].dir = 3;
  for (int side : {5, 0, -3}) {
    defpos = side;
    exec("text Hi;");
    exec("};");
    EXPECT_EQ(defnpcx, 200) << side;
    EXPECT_EQ(defnpcy, 120) << side;
  }
}

// Two text blocks in a row, played through the logic step: the confirm closes the first
// box and the script opens the second in the same step, above the first, which is still
// shrinking. The second box stays animated, drawn and closable after the first has gone.
class Conversation : public TextBlock {
protected:
  void lay() override {
    TextBlock::lay();
    writefile("maps/talk.map", mapfiletext({"4 4 guard"}, 8, 8, flatcells(0)));
    writefile("maps/talk.scr",
              "npc init{ npcinit 0 30 0 0 0;\n"
              "npc guard{\n text Guard;\n Halt;\n };\n text;\n Go on;\n };\n set 5 1;\n");
    soundon = false;
    map->autoscript = "NULL";
    map->startautoscript = false;
    map->loadmap("maps/talk", *boxes, *images, *sounds);
    map->npc[0].init(4, 5, 24, WALK_STILL, TRIGGER_TALK, "Pim"); // below the guard, facing it
    map->npc[0].dir = DIR_UP;
    map->npc[0].height = map->npc[0].tempheight = 0.0;
    killscript();
  }
  void step() { process_logic(*map, *boxes, *images, *sounds); }
  void confirm() {
    key[KEY_RCONTROL] = 1;
    step();
    key[KEY_RCONTROL] = 0;
    step();
  }
  const tb& slot(int i) { return boxes->textbox[i]; }
};

TEST_F(Conversation, TheNextBlocksBoxOpensWhileTheOldOneCloses) {
  confirm(); // talk: the first box opens and takes its first step in the key's step
  ASSERT_EQ(scriptname, "guard");
  ASSERT_EQ(boxes->numtextboxes, 1);
  EXPECT_EQ(boxes->line[slot(0).firstline], "Guard");
  for (int k = 0; k < 3; k++) step();
  ASSERT_EQ(slot(0).state, 0);

  key[KEY_RCONTROL] = 1;
  step();
  key[KEY_RCONTROL] = 0;
  EXPECT_EQ(scripttime, -1); // the script went on to the next block in the same step
  ASSERT_EQ(boxes->numtextboxes, 2);
  EXPECT_EQ(slot(0).state, 2);
  EXPECT_EQ(slot(0).w, slot(0).tw - slot(0).dx);
  EXPECT_EQ(slot(1).firstline, 0); // the first box's lines were given back
  EXPECT_EQ(boxes->line[0], "Go on");
  EXPECT_EQ(slot(1).w, 6.0 + slot(1).dx);

  int steps = 0;
  while (boxes->numtextboxes == 2 && steps < 10) {
    step();
    steps++;
  }
  ASSERT_EQ(boxes->numtextboxes, 1); // the first box left from its own slot
  EXPECT_EQ(boxes->line[slot(0).firstline], "Go on");
  EXPECT_TRUE(slot(0).visible);
  for (int k = 0; k < 4; k++) step();
  EXPECT_EQ(slot(0).state, 0);
  EXPECT_EQ(slot(0).w, slot(0).tw);
  EXPECT_EQ(map->flag[5], 0);

  confirm(); // closes the second box; the script runs to its end
  EXPECT_EQ(map->flag[5], 1);
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(slot(0).state, 2);
  for (int k = 0; k < 4; k++) step();
  EXPECT_EQ(boxes->numtextboxes, 0);
}

} // namespace
