// test_loadmap.cpp -- loading a map: the map file, the statement grammar of the script file,
// the objects after a load, the init run, and bad files reported with the map left unchanged
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

// Writes small map and script files into a scratch folder, loads them with mapclass::loadmap and
// checks the map, the script globals and the stderr text left behind. load() writes the files and
// calls the loader, statements() reads the statement table back, and scriptof() joins the two for
// the grammar tests. The text box, image and sound objects serve the whole suite, while each test
// has its own map object. exitstatus, killgame and the script state are globals, so they are reset
// around each test, and a test that loads again after an error clears the first two itself.
class LoadMap : public testing::Test {
protected:
  // Root of the media tree the suite runs in; the changemap tests write their maps below it, since
  // that statement takes no folder of its own.
  static std::string media;
  static std::unique_ptr<textboxclass> boxes;
  static std::unique_ptr<imageclass> images;
  static std::unique_ptr<soundclass> sounds;
  // A new fixture is built for each test, so the map starts as constructed. It lives on the heap
  // because it holds 2000 statement strings and several 100 by 100 tables.
  std::unique_ptr<mapclass> m = std::make_unique<mapclass>();
  std::string dir;

  static void SetUpTestSuite() {
    media = entermediatree();
    // A failure here returns from the function at once, which leaves the three shared pointers
    // null.
    ASSERT_NE(media, "");
    boxes = std::make_unique<textboxclass>();
    images = std::make_unique<imageclass>();
    sounds = std::make_unique<soundclass>();
  }
  // Frees in the reverse order of creation, and before the program's static objects are destroyed.
  static void TearDownTestSuite() {
    sounds.reset();
    images.reset();
    boxes.reset();
  }
  void SetUp() override {
    dir = scratchdir();
    resetgameglobals(); // mapchangesthisstep 0 too: each test's loads count as one logic step's
    m->autoscript = "NULL";
  }
  void TearDown() override { resetgameglobals(); }
  // Writes name.map (and name.scr unless the script is null) and loads it.
  void load(const std::string& name, const std::string& map, const char* script = nullptr) {
    writefile(dir + "/" + name + ".map", map);
    // A null script writes nothing and deletes nothing: a .scr left by an earlier load under the
    // same name would be read again. The missing-script test therefore loads under a new name. An
    // empty string, by contrast, gives an empty script file.
    if (script) writefile(dir + "/" + name + ".scr", script);
    // The loader takes the path without an extension and finds both files from it.
    m->loadmap(dir + "/" + name, *boxes, *images, *sounds);
  }
  // Returns the slots in use and also expects each slot after them to be empty, so every caller
  // checks for leftovers of an earlier, longer script. Those checks are not fatal: the list is
  // returned even when one fails.
  std::vector<std::string> statements() {
    std::vector<std::string> s(m->statement, m->statement + m->numstatements);
    for (int i = m->numstatements; i < 2000; i++) EXPECT_EQ(m->statement[i], "") << "slot " << i;
    return s;
  }
  // Each call overwrites the same two files and loads into the same map object, so calls in a row
  // also show that nothing of the previous script stays. The map is the smallest allowed, 1 by 1
  // with no objects.
  std::vector<std::string> scriptof(const char* text) {
    load("s", mapfiletext({}, 1, 1, flatcells(3)), text);
    EXPECT_EQ(exitstatus, 0);
    return statements();
  }
};
std::string LoadMap::media;
std::unique_ptr<textboxclass> LoadMap::boxes;
std::unique_ptr<imageclass> LoadMap::images;
std::unique_ptr<soundclass> LoadMap::sounds;

using strings = std::vector<std::string>;

// Words are parted by white space and joined again with one space; a word whose last character is
// ";", "{" or "}" ends the statement. So in "x{y z}w ;" the words "x{y" and "z}w" end nothing, and
// the lone ";" ends the statement with its space kept.
TEST_F(LoadMap, ScriptWordsJoinIntoStatements) {
  struct { const char* text; strings want; } cases[] = {
      {"a b;", {"a b;"}},
      {"a b;\n", {"a b;"}},
      {"a b;  \t\n\n   ", {"a b;"}},
      {"say   hello\n   there\tfriend;", {"say hello there friend;"}},
      {"a;\r\nb;\r\n", {"a;", "b;"}},
      {"one; two{ three}", {"one;", "two{", "three}"}},
      {"a;b c;", {"a;b c;"}},     // ";" inside a word ends nothing
      {"x{y z}w ;", {"x{y z}w ;"}},
      {"a; b c", {"a;"}},          // words after the last terminator are dropped
      {"a #b; c#;", {"a #b;", "c#;"}},
      {"", {}},
      {"no terminator at all", {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scriptof(c.text), c.want);
  }
}

// A comment is a statement that starts with "#", and it ends by the same rule as any other
// statement, not at the end of its line. "#{" is thus a whole comment, and the "a;" after it is
// kept.
TEST_F(LoadMap, CommentsAreDroppedAndSwallowUpToATerminator) {
  EXPECT_EQ(scriptof("# a note;\nset 1 on;\n#x;"), strings({"set 1 on;"}));
  // A comment line with no terminator takes the header after it along.
  EXPECT_EQ(scriptof("# old version\nnpc guard{\ntext;\nHi;\n}\n"), strings({"text;", "Hi;", "}"}));
  EXPECT_EQ(scriptof("#{ a;"), strings({"a;"}));
}

// Six statements end in this text and five are stored, as the last is a comment. The lone "{"
// closes the header with the space before it kept, and the speech broken over two lines becomes
// one statement.
TEST_F(LoadMap, WorkedExampleGivesFiveStatements) {
  const char* text =
      "npc guard {\n"
      "text guard;\n"
      "Halt, who goes\n"
      "there?;\n"
      "};\n"
      "}\n"
      "# the guard's script ends here;\n";
  EXPECT_EQ(scriptof(text),
            strings({"npc guard {", "text guard;", "Halt, who goes there?;", "};", "}"}));
}

TEST_F(LoadMap, MissingOrUnreadableScriptGivesNoStatements) {
  // Fills three slots first, so that the empty tables below come from the load clearing them and
  // not from a new map object.
  scriptof("a; b; c;");
  load("none", mapfiletext({}, 1, 1, flatcells(3))); // no none.scr
  EXPECT_EQ(exitstatus, 0);
  EXPECT_EQ(statements(), strings());
  // A folder with the script's name exists but gives no text. Like a missing script it is no
  // error, whereas the same trick with the .map name is one.
  std::filesystem::create_directories(dir + "/d.scr");
  load("d", mapfiletext({}, 1, 1, flatcells(3)));
  EXPECT_EQ(exitstatus, 0);
  EXPECT_FALSE(killgame);
  EXPECT_EQ(statements(), strings());
}

TEST_F(LoadMap, AFullTableOf2000StatementsLoads) {
  std::string text;
  // Each line holds a statement and a comment, 4000 in all. The load succeeds only if comments
  // take no slot and do not count toward the limit of 2000.
  for (int i = 0; i < 2000; i++) text += "s" + std::to_string(i) + "; # c;\n";
  EXPECT_EQ(scriptof(text.c_str()).size(), 2000u);
  EXPECT_EQ(m->statement[1999], "s1999;");
}

TEST_F(LoadMap, MapFileFillsSizeAndCellsRowByRow) {
  // Four different formulas, so that swapped layers or swapped axes show: cell (3, 2) reads "32 -4
  // 102 -1" for ground, top, third value and height.
  auto cell = [](int x, int y) {
    return std::to_string(x * 10 + y) + " " + std::to_string(-x - 1) + " " + std::to_string(100 + y) +
           " " + std::to_string(y - x);
  };
  for (int i = 0; i < 100; i++) m->normal[99][i] = 77; // outside the new size: kept
  // The file carries two size pairs, here 50 60 and then 4 3. Reading stops after the last cell,
  // so what follows it is not checked, not even the words.
  load("m", mapfiletext({}, 4, 3, cell, "50 60") + "9 9 9 9 junk after the last cell", "");
  ASSERT_EQ(exitstatus, 0);
  EXPECT_EQ(m->mapwidth, 4); // the second pair counts
  EXPECT_EQ(m->mapheight, 3);
  for (int x = 0; x < 4; x++)
    for (int y = 0; y < 3; y++) {
      EXPECT_EQ(m->normal[x][y], x * 10 + y);
      EXPECT_EQ(m->top[x][y], -x - 1);
      EXPECT_EQ(m->third[x][y], 100 + y);
      EXPECT_EQ(m->height[x][y], y - x);
    }
  EXPECT_EQ(m->normal[99][0], 77);
  // x = 4 is just past the right edge. The answer is -1 by the map's width, though the table
  // behind it has 100 columns.
  EXPECT_EQ(m->atpos(4, 0), -1);
  EXPECT_EQ(m->numnpc, 1); // N = 0: the party alone
}

TEST_F(LoadMap, ObjectsAfterALoad) {
  fieldobject& h = m->npc[0];
  h.init(1, 1, 24, 5, 2, "Pim");
  h.xoff = -10;
  h.dir = 3;
  h.collisiontype = 1;
  h.jumping = true;
  h.animated = true;
  // Dirties every slot but the hero's, so that a zero found later was written by the load.
  for (int i = 1; i < 103; i++) {
    m->npc[i].init(9, 9, 7, 1, 1, "old");
    m->npc[i].collisiontype = 2;
    m->npc[i].jumping = true;
    m->npc[i].animated = true;
    m->npc[i].xoff = -5;
  }
  // Ground height 2 lies only under the guard at (2, 1); the hero at (1, 1) and the other object
  // at (0, 0) stand on 0.
  auto cell = [](int x, int y) { return std::string("1 -1 0 ") + (x == 2 && y == 1 ? "2" : "0"); };
  load("m", mapfiletext({"2 1 guard", "0 0 NULL"}, 3, 3, cell), "");
  ASSERT_EQ(exitstatus, 0);
  EXPECT_EQ(m->numnpc, 3);
  // the party member keeps all but bodyheight and height, which the height pass then sets
  EXPECT_EQ(h.name, "Pim");
  EXPECT_EQ(h.x, 1);
  EXPECT_EQ(h.xoff, -10);
  EXPECT_EQ(h.sprite, 24);
  EXPECT_EQ(h.dir, 3);
  EXPECT_EQ(h.walktype, 5);
  EXPECT_EQ(h.triggertype, 2);
  EXPECT_EQ(h.collisiontype, 1);
  EXPECT_TRUE(h.jumping);
  EXPECT_TRUE(h.animated);
  EXPECT_EQ(h.bodyheight, 3.625);
  EXPECT_EQ(h.height, 0.0);
  // map objects: cleared, then placed; the one on ground 2 is raised to it at once
  const fieldobject& g = m->npc[1];
  EXPECT_EQ(g.name, "guard");
  EXPECT_EQ(g.x, 2);
  EXPECT_EQ(g.y, 1);
  // A map record gives only a position and a name. Sprite, walk type, trigger and collision stay 0
  // until a script sets them, as the init test does with npcinit.
  for (int v : {g.xoff, g.yoff, g.testx, g.testy, g.testxoff, g.testyoff, g.cornerx1, g.cornery2,
                g.movecount, g.dir, g.frame, g.animcount, g.contact, g.jumptimer, g.contactnpc,
                g.collisiontype, g.jumppower, g.triggertype, g.sprite, g.walktype})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(g.tempheight, 2.0);
  EXPECT_EQ(g.height, 2.0);
  EXPECT_EQ(g.bodyheight, 3.625);
  EXPECT_FALSE(g.animated);
  EXPECT_FALSE(g.jumping);
  // In a record "NULL" is a name like any other: the object is placed and counted.
  EXPECT_EQ(m->npc[2].name, "NULL");
  EXPECT_EQ(m->npc[2].height, 0.0);
  EXPECT_EQ(m->npc[3].name, "old"); // not in use: stale
}

// These values belong to the game in progress and not to the map, so a load must carry them over;
// a script that asked for a camera pan or a follow-up script would otherwise lose it at a map
// change.
TEST_F(LoadMap, LoaderKeepsFlagsCameraAndScriptRequests) {
  m->flag[7] = 3;
  m->camx = 5;
  m->camyoff = -12.5;
  m->campan = true;
  m->campansteps = 4;
  m->autoscript = "later";
  m->startautoscript = true;
  m->texttitle = true;
  load("m", mapfiletext({}, 2, 2, flatcells(3)), "npc other{ set 1 on;");
  EXPECT_EQ(m->flag[7], 3);
  EXPECT_EQ(m->flag[1], 0);
  EXPECT_EQ(m->camx, 5.0);
  EXPECT_EQ(m->camyoff, -12.5);
  EXPECT_TRUE(m->campan);
  EXPECT_EQ(m->campansteps, 4);
  EXPECT_EQ(m->autoscript, "later");
  EXPECT_TRUE(m->startautoscript);
  EXPECT_TRUE(m->texttitle);
  EXPECT_EQ(scriptname, "NULL"); // no init header: nothing ran
  EXPECT_EQ(scriptpos, 0);
}

// The load indexes the headers of the statements it stored: comments swallowing a header,
// a name given twice, an unterminated last line; the index gives what the statements give.
TEST_F(LoadMap, TheLoadIndexesTheHeadersItStored) {
  // The comment runs up to "hidden{" and takes that header along, "a" has two headers, and "npc d"
  // has no terminator and is dropped. Looking up "hidden", "d", "init" or "x" therefore tests
  // names without a header.
  load("s", mapfiletext({}, 1, 1, flatcells(3)),
       "# gone npc hidden{ npc a{ x; npc b{\n y; # note ;\nscript a{ z; np cc{ w; npc d");
  ASSERT_EQ(exitstatus, 0);
  ASSERT_TRUE(m->headers.made);
  auto plain = std::make_unique<mapclass>(*m);
  // Marks the copy's index as not made, so its answers come from the statements themselves and not
  // from what the load stored.
  plain->headers.made = false;
  for (const char* name : {"a", "b", "c", "cc", "d", "hidden", "init", "x"}) {
    // startposition works on the script globals, so they are put in the same state before each of
    // the two lookups, and the first result is saved before the second overwrites it.
    killscript();
    scriptname = name;
    m->startposition();
    const std::string found = scriptname;
    const int pos = scriptpos, end = scriptend;
    killscript();
    scriptname = name;
    plain->startposition();
    EXPECT_EQ(found, scriptname) << name;
    EXPECT_EQ(pos, scriptpos) << name;
    EXPECT_EQ(end, scriptend) << name;
  }
}

TEST_F(LoadMap, LoadingTwiceGivesTheSameMap) {
  auto cell = [](int x, int y) { return std::to_string(x + y) + " " + std::to_string(x) + " 0 1"; };
  std::string map = mapfiletext({"1 1 a", "2 0 b"}, 3, 2, cell);
  load("m", map, "npc a{ text; Hello; }\n");
  auto first = std::make_unique<mapclass>(*m);
  // Spoils a cell, a height, a statement and an object, each of which the second load must write
  // anew.
  m->setnormal(1, 1, 99);
  m->setheight(0, 0, 5);
  m->statement[0] = "changed;";
  m->npc[2].x = 40;
  load("m", map, "npc a{ text; Hello; }\n");
  EXPECT_EQ(std::memcmp(m->normal, first->normal, sizeof m->normal), 0);
  EXPECT_EQ(std::memcmp(m->height, first->height, sizeof m->height), 0);
  EXPECT_EQ(std::memcmp(m->top, first->top, sizeof m->top), 0);
  for (int i = 0; i < 2000; i++) ASSERT_EQ(m->statement[i], first->statement[i]);
  // "npc a{", "text;", "Hello;" and "}".
  EXPECT_EQ(m->numstatements, 4);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(m->npc[i].name, first->npc[i].name);
    EXPECT_EQ(m->npc[i].x, first->npc[i].x);
    EXPECT_EQ(m->npc[i].height, first->npc[i].height);
  }
}

TEST_F(LoadMap, FewerStatementsThanBeforeLeaveEmptySlots) {
  scriptof("a; b; c; d; e;");
  // Slots 1 to 4 held "b;" to "e;" a moment ago.
  EXPECT_EQ(scriptof("x;"), strings({"x;"})); // statements() checks every later slot is empty
}

// ---------------------------------------------------------------------------
// Bad files: one line on stderr, exitstatus 1, killgame, and the map as it was
// ---------------------------------------------------------------------------
TEST_F(LoadMap, BadMapFilesAreReportedAndChangeNothing) {
  // The bad value sits in the very last cell, so a loader that stored cells while reading would
  // already have changed the map when it met the error.
  auto big = [](int x, int y) { return std::string(x == 3 && y == 7 ? "1 40000 0 0" : "1 -1 0 0"); };
  auto word = [](int x, int y) { return std::string(x == 1 && y == 0 ? "1 -1 zero 0" : "1 -1 0 0"); };
  std::string ok22 = mapfiletext({}, 2, 2, flatcells(3));
  // Numbers are digits with at most a leading minus. The range -32768..32767 is checked before the
  // narrower limit of a field: a height of 101 is refused against 1..100, but the twenty-digit one
  // against the wider range. The object limit is 103 slots less the party, 102 here.
  struct { const char* what; std::string file; std::string message; } cases[] = {
      {"empty", "", "object count: file ends before the object count"},
      {"count a word", "two\n", "object count: \"two\" is not a number"},
      {"count negative", "-1\n1 1\n1 1\n1 -1 0 0\n", "object count: -1 is negative"},
      {"count too big", "103\n", "object count: 103 is more than 102, the 103 objects less a party of 1"},
      {"name missing", "2\n1 1 a\n2 2\n", "object 2 of 2: file ends before its name"},
      {"x a word", "1\n1x 1 a\n", "object 1 of 1: \"1x\" is not a number (its x)"},
      {"y out of range", "1\n1 -32769 a\n", "object 1 of 1: -32769 is outside -32768..32767 (its y)"},
      {"no size", "0\n", "map size: file ends before the first width"},
      {"half a size", "0\n2 2 2\n", "map size: file ends before the height"},
      {"width 0", "0\n1 1 0 1\n", "map size: 0 is outside 1..100 (the width)"},
      {"height 101", "0\n1 1 1 101\n", "map size: 101 is outside 1..100 (the height)"},
      {"plus sign", "0\n+1 1 1 1\n", "map size: \"+1\" is not a number (the first width)"},
      {"lone minus", "0\n1 1 1 -\n", "map size: \"-\" is not a number (the height)"},
      {"cell too big", mapfiletext({}, 4, 8, big), "cell (3, 7): 40000 is outside -32768..32767 (its top tile)"},
      {"cell a word", mapfiletext({}, 2, 2, word), "cell (1, 0): \"zero\" is not a number (its third value)"},
      {"cells short", ok22.substr(0, ok22.size() - 12), "cell (1, 1): file ends before its ground tile"},
      {"huge number", "0\n1 1 1 99999999999999999999\n",
       "map size: 99999999999999999999 is outside -32768..32767 (the height)"},
      // A file's bytes are shown as they can be printed: this one would clear the terminal.
      {"escape sequence", "\x1b[2J\x1b[H1\n", "object count: \"\\x1b[2J\\x1b[H1\" is not a number"},
      {"bytes above 127", "0\n1 1 1 \xc3\xa9\x9b\n", "map size: \"\\xc3\\xa9\\x9b\" is not a number (the height)"},
  };
  auto cell = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y) + " 0 0"; };
  load("good", mapfiletext({"1 1 keeper"}, 5, 5, cell), "npc keeper{ text; Hi; }");
  ASSERT_EQ(exitstatus, 0);
  // A full copy of the good map, against which each bad load is compared; the cases run in a row
  // on the same map, so one that changed it would also fail the later ones.
  auto before = std::make_unique<mapclass>(*m);
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed load leaves both set, and without this the later cases would pass on the first
    // one's result.
    exitstatus = 0;
    killgame = false;
    scriptname = "running";
    // The capture must be ended by GetCapturedStderr before the next one starts. The whole text is
    // compared, so a second line of output fails the case too.
    testing::internal::CaptureStderr();
    load("bad", c.file, "npc x{ set 1 on;");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, dir + "/bad.map: " + c.message + "\n");
    EXPECT_EQ(exitstatus, 1);
    EXPECT_TRUE(killgame);
    EXPECT_EQ(scriptname, "NULL"); // the running script ends first, whatever follows
    EXPECT_EQ(m->numnpc, before->numnpc);
    EXPECT_EQ(m->mapwidth, 5);
    EXPECT_EQ(m->mapheight, 5);
    EXPECT_EQ(std::memcmp(m->normal, before->normal, sizeof m->normal), 0);
    EXPECT_EQ(std::memcmp(m->top, before->top, sizeof m->top), 0);
    EXPECT_EQ(std::memcmp(m->height, before->height, sizeof m->height), 0);
    EXPECT_EQ(m->npc[1].name, "keeper");
    EXPECT_EQ(m->numstatements, 4);
    EXPECT_EQ(m->statement[0], "npc keeper{");
    EXPECT_EQ(m->flag[1], 0);
  }
}

// Control bytes and those from 0x7f up become "\x" and two hex digits, tab and newline included,
// which keeps a message on one line. A backslash is doubled, so a real one cannot be taken for an
// escape.
TEST(Messages, UnprintableBytesAreShownAsEscapes) {
  struct Case { std::string text, shown; };
  // The length 3 is given because a string made from the bare literal would end at its zero byte.
  const Case cases[] = {{"maps/map00.map: 12", "maps/map00.map: 12"}, {"\x1b[2J", "\\x1b[2J"},
                        {std::string("a\0b", 3), "a\\x00b"}, {"tab\there\n", "tab\\x09here\\x0a"},
                        {"\x7f\x80\xff", "\\x7f\\x80\\xff"}, {"back\\slash", "back\\\\slash"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown);
}

TEST_F(LoadMap, MissingOrUnreadableMapFile) {
  testing::internal::CaptureStderr();
  // Calls the loader directly, as load() would write the file first.
  m->loadmap(dir + "/nothing", *boxes, *images, *sounds);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), dir + "/nothing.map: cannot be opened\n");
  EXPECT_EQ(exitstatus, 1);
  EXPECT_TRUE(killgame);
  // Still the constructor's values: on failure not even the party is counted in.
  EXPECT_EQ(m->numnpc, 0);
  EXPECT_EQ(m->mapwidth, 100);

  exitstatus = 0;
  std::filesystem::create_directories(dir + "/folder.map");
  testing::internal::CaptureStderr();
  m->loadmap(dir + "/folder", *boxes, *images, *sounds);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), dir + "/folder.map: cannot be read\n");
  EXPECT_EQ(exitstatus, 1);
}

TEST_F(LoadMap, ObjectCountLimitFollowsThePartySize) {
  partysize = 3;
  std::string objects;
  testing::internal::CaptureStderr();
  // The file ends after the count, so the refusal comes from the count alone, before any record is
  // read.
  load("m", "101\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            dir + "/m.map: object count: 101 is more than 100, the 103 objects less a party of 3\n");
  exitstatus = 0;
  killgame = false;
  // Exactly the limit: 3 party members and 100 records fill slots 0 to 102.
  std::vector<std::string> recs(100, "1 1 n");
  load("m", mapfiletext(recs, 2, 2, flatcells(3)), "");
  EXPECT_EQ(exitstatus, 0);
  EXPECT_EQ(m->numnpc, 103);
  EXPECT_EQ(m->npc[102].name, "n");
  partysize = 1;
}

// The map file is good here and only the script is one statement too long, yet the old 2 by 2 map
// stays. Both files must be read and accepted before anything is stored.
TEST_F(LoadMap, TooManyStatementsIsReportedAndChangesNothing) {
  load("good", mapfiletext({}, 2, 2, flatcells(3)), "a; b;");
  std::string text;
  for (int i = 0; i < 2001; i++) text += "s;\n";
  testing::internal::CaptureStderr();
  load("big", mapfiletext({"0 0 x"}, 3, 3, flatcells(3)), text.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), dir + "/big.scr: line 2001: more than 2000 statements\n");
  EXPECT_EQ(exitstatus, 1);
  EXPECT_TRUE(killgame);
  EXPECT_EQ(m->mapwidth, 2);
  EXPECT_EQ(m->numnpc, 1);
  EXPECT_EQ(statements(), strings({"a;", "b;"}));
}

// ---------------------------------------------------------------------------
// The init run
// ---------------------------------------------------------------------------
TEST_F(LoadMap, InitRunsToItsEndInsideTheLoad) {
  // The run goes from the init header to the next header, so the scripts before and after it do
  // not run. "wait" and "fadeout" do not hold it up: "set 4 7" takes effect within the same load.
  load("m", mapfiletext({"1 1 guard"}, 3, 3, flatcells(3)),
       "npc guard{ set 9 on;\n"
       "npc init{\n"
       "set 3 on;\n"
       "wait 100;\n"
       "fadeout;\n"
       "set 4 7;\n"
       "npcinit 0 24 1 2 1;\n"
       "npc other{\n"
       "set 5 on;\n");
  EXPECT_EQ(m->flag[3], 1);
  EXPECT_EQ(m->flag[4], 7);
  EXPECT_EQ(m->flag[9], 0); // another script
  EXPECT_EQ(m->flag[5], 0);
  // npcinit counts the map's own objects from 0, so its object 0 is slot 1, after the party of
  // one.
  EXPECT_EQ(m->npc[1].sprite, 24);
  EXPECT_EQ(m->npc[1].walktype, 1);
  EXPECT_EQ(m->npc[1].triggertype, 2);
  EXPECT_EQ(m->npc[1].collisiontype, 1);
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(scriptpos, 0);
  EXPECT_EQ(scripttime, 0);
  fadeon = false;
  fadelevel = 0;
}

TEST_F(LoadMap, InitEndsByBreakAndRunsTheLastScriptToTheTableEnd) {
  load("m", mapfiletext({}, 1, 1, flatcells(3)), "npc init{ set 1 on; break; set 2 on;");
  EXPECT_EQ(m->flag[1], 1);
  EXPECT_EQ(m->flag[2], 0);
  EXPECT_EQ(scriptpos, 0);
  // The slot after a full table does not exist; it runs as an empty statement, which adds a
  // line to the text block the last statement opened.
  std::string text = "npc init{\n";
  // The header, 1998 "set" lines and the closing "text;" make exactly 2000 statements; the
  // remainder keeps flag numbers within 0..999.
  for (int i = 1; i < 1999; i++) text += "set " + std::to_string(i % 1000) + " on;\n";
  text += "text;\n";
  load("full", mapfiletext({}, 1, 1, flatcells(3)), text.c_str());
  EXPECT_EQ(m->numstatements, 2000);
  EXPECT_EQ(m->flag[999], 1);
  EXPECT_EQ(scriptmode, 1);
  // The one line is the empty statement run past the table's end.
  EXPECT_EQ(scriptcount, 1);
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(scriptpos, 0);
  scriptmode = 0;
  scriptcount = 0;
}

// A runaway init ("do" with a huge count) would hold the load for good: it is cut after
// maxscriptworkperinit work with a message, and the map is loaded all the same.
TEST_F(LoadMap, ARunawayInitIsCutWithAMessage) {
  testing::internal::CaptureStderr();
  load("m", mapfiletext({}, 1, 1, flatcells(3)), "npc init{ do 2000000000; set 1 on; loop; set 2 on;");
  std::string err = testing::internal::GetCapturedStderr();
  // The number of statements run stands between the two pieces, so each is looked for by itself.
  EXPECT_NE(err.find("m.scr: the init script ran "), std::string::npos) << err;
  EXPECT_NE(err.find(" statements without ending; the rest of it is skipped"), std::string::npos) << err;
  EXPECT_EQ(exitstatus, 0);
  EXPECT_FALSE(killgame);
  // Set in the first pass of the loop; flag 2 comes after the loop and is never reached.
  EXPECT_EQ(m->flag[1], 1);
  EXPECT_EQ(m->flag[2], 0);
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(scriptpos, 0);
}

TEST_F(LoadMap, InitRequestsWaitForTheDriver) {
  load("m", mapfiletext({}, 3, 3, flatcells(3)), "npc init{ movenpc right 30; custom later; set 2 on;");
  EXPECT_EQ(m->flag[2], 1); // the switch does not happen inside the init run
  EXPECT_TRUE(m->startautoscript);
  EXPECT_EQ(m->autoscript, "later");
  EXPECT_TRUE(build6fix1); // the move is tested and taken by the driver, not here
  EXPECT_EQ(m->npc[0].x, 0);
  // The target, 30 pixels to the right, is held as tile 1 less 10, since 1 * 40 - 10 = 30.
  EXPECT_EQ(m->npc[0].testx, 1);
  EXPECT_EQ(m->npc[0].testxoff, -10);
  build6fix1 = false;
  m->startautoscript = false;
}

TEST_F(LoadMap, ChangemapInsideInitLoadsTheNextMap) {
  // "changemap" takes its maps from maps/ under the working folder.
  std::string maps = media + "/maps/";
  writefile(maps + "first.map", mapfiletext({}, 2, 2, flatcells(3)));
  writefile(maps + "first.scr", "npc init{ set 10 on; changemap second 1 1 0; set 11 on;");
  writefile(maps + "second.map", mapfiletext({"0 0 b"}, 3, 3, flatcells(3)));
  writefile(maps + "second.scr", "npc init{ set 12 on;");
  m->loadmap("maps/first", *boxes, *images, *sounds);
  EXPECT_EQ(exitstatus, 0);
  // Flags outlast the load, so they show the path: the first init ran up to changemap, its rest
  // was dropped, and the second map's init ran.
  EXPECT_EQ(m->flag[10], 1);
  EXPECT_EQ(m->flag[11], 0);
  EXPECT_EQ(m->flag[12], 1);
  EXPECT_EQ(m->mapwidth, 3);
  EXPECT_EQ(m->npc[1].name, "b");
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(scriptpos, 0);
}

// "changemap" allows maxmapchangesperstep loads per logic step, those of init runs included;
// past that it does nothing, so an init that changes to its own map unwinds and the game
// goes on, on that map.
TEST_F(LoadMap, InitChangingToItsOwnMapUnwindsAtTheStepBound) {
  std::string maps = media + "/maps/";
  writefile(maps + "loop.map", mapfiletext({}, 2, 2, flatcells(3)));
  writefile(maps + "loop.scr", "npc init{ changemap loop 1 1 0;");
  testing::internal::CaptureStderr();
  m->loadmap("maps/loop", *boxes, *images, *sounds);
  // Reaching the bound is not an error: the refused change prints nothing and the exit status
  // stays 0.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(mapchangesthisstep, maxmapchangesperstep);
  EXPECT_EQ(exitstatus, 0);
  EXPECT_FALSE(killgame);
  EXPECT_EQ(scriptname, "NULL");
  EXPECT_EQ(scriptpos, 0);
  EXPECT_EQ(m->mapwidth, 2);
  // The hero's position comes from the arguments of changemap, as a load by itself leaves the
  // party where it stands.
  EXPECT_EQ(m->npc[0].x, 1);
}
