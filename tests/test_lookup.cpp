// test_lookup.cpp -- finding a script by its header and a sub-block by its name
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "map/map.h"
#include "script/script.h"

namespace {

// Checks how a name is turned into the range of statements to run, for whole scripts and for named
// sub-blocks. A table of statements is put into a map and the script globals are set;
// startposition or startsub then leaves its answer in scriptname, scriptpos and scriptend, which
// the tests read back. Those globals outlive a test, so several tests plant stale values first to
// show that they are overwritten. Header searches run with and without the index built by
// indexheaders, and both ways must agree.
std::unique_ptr<mapclass> withstatements(const std::vector<std::string>& statements) {
  auto map = std::make_unique<mapclass>();
  map->autoscript = "NULL";
  map->numnpc = 3;
  for (std::size_t i = 0; i < statements.size(); i++) map->statement[i] = statements[i];
  map->numstatements = int(statements.size());
  return map;
}

void start(mapclass& map, const std::string& name, int holder = 0) {
  // killscript makes object 0 the holder, so it has to run before the assignments; after them it
  // would undo the holder that startposition reads.
  killscript();
  scriptname = name;
  scriptholder = holder;
  map.startposition();
}

TEST(Lookup, HeaderSearch) {
  struct {
    const char* what;
    std::vector<std::string> statements;
    const char* name;
    bool found;
    // pos is the index after the header, and end is one past the statement that closes the body.
    // The search for that statement begins at pos + 1: with "npc a{", "npc b{", "x;", "npc c{" at
    // 0 to 3, the script a gets 1 and 4. Without a closing header the empty slot after the table
    // closes the body, so two statements give an end of 3.
    int pos, end;
  } cases[] = {
    {"empty file", {}, "guard", false, 0, 0},
    {"header last: only the empty slot runs", {"a;", "npc guard{"}, "guard", true, 2, 3},
    {"script keyword", {"script guard{", "a;"}, "guard", true, 1, 3},
    {"two headers in a row: the second one runs as a statement",
     {"npc a{", "npc b{", "x;", "npc c{", "y;"}, "a", true, 1, 4},
    {"the first body statement is never the end", {"npc g{", "npc h{", "z;"}, "g", true, 1, 4},
    {"any npc or script word 0 ends the body", {"npc g{", "a;", "script;", "b;"}, "g", true, 1, 3},
    {"words joined: npcguard", {"npcguard {", "a;"}, "guard", true, 1, 3},
    {"case-sensitive", {"npc Guard{", "a;"}, "guard", false, 0, 0},
    {"extra words", {"npc guard extra{", "a;"}, "guard", true, 1, 3},
    {"ended by a semicolon", {"npc guard;", "a;"}, "guard", true, 1, 3},
    {"slash is no lookup separator", {"npc a/b{", "a;"}, "a/b", true, 1, 3},
    {"slash: a is not a/b", {"npc a/b{", "a;"}, "a", false, 0, 0},
    {"first header wins", {"npc g{", "x;", "npc g{", "y;"}, "g", true, 1, 3},
    {"words inside a body are not headers", {"x;", "say npc guard;", "npc guard{", "a;"}, "guard",
     true, 3, 5},
    // The two words are joined wherever the blank falls, and a word needs a separator after it.
    {"one separator: word 1 empty", {"npcguard;", "a;"}, "guard", true, 1, 3},
    {"split anywhere", {"np cguard{", "a;"}, "guard", true, 1, 3},
    {"leading separator: word 0 empty", {"(npcguard)", "a;"}, "guard", true, 1, 3},
    {"leading blank: npc is word 1", {" npc guard{", "a;"}, "guard", false, 0, 0},
    {"no separator after word 1", {"npc guard", "a;"}, "guard", false, 0, 0},
    {"no separator: no words", {"npcguard", "a;"}, "guard", false, 0, 0},
    {"word 0 must be npc alone to end a body", {"npc g{", "a;", "npcx{", "(npc x{", "npc", "npc;"}, "g",
     true, 1, 6},
    {"script alone ends a body too", {"npc g{", "a;", "scripts{", "script(x)"}, "g", true, 1, 4},
  };
  for (bool indexed : {false, true})
    for (const auto& c : cases) {
      auto map = withstatements(c.statements);
      if (indexed) map->indexheaders();
      start(*map, c.name);
      // A failed search shows in the globals themselves: the name becomes "NULL" and both
      // positions are 0.
      EXPECT_EQ(scriptname, c.found ? c.name : "NULL") << c.what << (indexed ? ", indexed" : "");
      EXPECT_EQ(scriptpos, c.pos) << c.what << (indexed ? ", indexed" : "");
      EXPECT_EQ(scriptend, c.end) << c.what << (indexed ? ", indexed" : "");
    }
}

// Random tables of statements of every shape a header search meets (headers of both words,
// joined or split anywhere, ended by "{" or ";", comment-like, without a separator after a
// word as an unterminated last statement leaves it, names repeated, differing in case or by
// a "/"): the index gives what reading the statements gives, for every name, present or not.
TEST(Lookup, HeaderIndexGivesWhatTheLinearSearchGives) {
  const std::vector<std::string> shapes = {
      "npc a{", "script a{", "npc a;", "npc  a{", "npca {", "np ca{", "scr ipta;", "(npc a)",
      " npc a{", "# npc a{", "#npc b;", "npc a", "npca", "npc", "npc;", "npc{", "script{",
      "script;", "npc b extra{", "npc A{", "npc a/b{", "npc ab{", "npcscript a{", "scriptnpc{",
      "npc{a}", "x;", "text hi;", "};", "}", "end a}", "", "say npc a;", "script b c;", "npc b{"};
  const std::vector<std::string> names = {"a", "b", "ab", "A", "", "a/b", "c", "NULL",
                                          "pc a", "scripta", "script", "npc", "a}", " a"};
  // A fixed seed repeats the same tables on each run with the same C library, so a failing table
  // number can be looked up again.
  srand(11);
  for (int table = 0; table < 400; table++) {
    // Table 0 fills the map to its limit; the others hold 0 to 39 statements, so empty tables can
    // occur too.
    std::vector<std::string> statements(table == 0 ? MAXSTATEMENTS : rand() % 40);
    for (std::string& t : statements) t = shapes[rand() % shapes.size()];
    auto plain = withstatements(statements);
    auto indexed = withstatements(statements);
    indexed->indexheaders();
    ASSERT_TRUE(indexed->headers.made);
    for (const std::string& name : names) {
      // Holder 1 differs from the object 0 that a failed search leaves, so the speaker also tells
      // a hit from a miss.
      start(*plain, name, 1);
      // The results are copied because the second start writes to the same globals.
      const std::string plainname = scriptname;
      const int pos = scriptpos, end = scriptend, plainspeaker = speaker;
      start(*indexed, name, 1);
      EXPECT_EQ(scriptname, plainname) << "table " << table << " name " << name;
      EXPECT_EQ(scriptpos, pos) << "table " << table << " name " << name;
      EXPECT_EQ(scriptend, end) << "table " << table << " name " << name;
      EXPECT_EQ(speaker, plainspeaker);
    }
    if (HasFailure()) return;
  }
}

TEST(Lookup, FullTableEndsItsLastScriptInTheMissingSlot) {
  auto map = withstatements({});
  for (int i = 0; i < 2000; i++) map->statement[i] = "a;";
  // The header sits in the last of 2000 slots, so its body starts at 2000, where there is no
  // statement, and ends at 2001. statementat has to answer such an index with an empty string.
  map->statement[1999] = "npc last{";
  map->numstatements = 2000;
  start(*map, "last");
  EXPECT_EQ(scriptpos, 2000);
  EXPECT_EQ(scriptend, 2001);
  map->indexheaders();
  start(*map, "last");
  EXPECT_EQ(scriptpos, 2000);
  EXPECT_EQ(scriptend, 2001);
  EXPECT_EQ(statementat(*map, 2000), "");
  EXPECT_EQ(statementat(*map, -1), "");
}

TEST(Lookup, SpeakerAndTextheightFollowTheHolder) {
  auto map = withstatements({"npc g{", "a;"});
  map->npc[0].height = 1.0;
  map->npc[2].height = 2.0;
  speaker = 9;
  start(*map, "g", 2);
  EXPECT_EQ(speaker, 2);
  // The text height is 16 times the holder's height: 2.0 gives 32, and 1.0 gives 16 for object 0.
  EXPECT_DOUBLE_EQ(textheight, 32.0);
  start(*map, "missing", 2); // killscript makes object 0 the holder and the speaker
  EXPECT_EQ(speaker, 0);
  EXPECT_DOUBLE_EQ(textheight, 16.0);
  start(*map, "g", 500); // a holder outside the array raises no box
  EXPECT_EQ(speaker, 500);
  EXPECT_DOUBLE_EQ(textheight, 0.0);
}

TEST(Lookup, EveryStartForgetsTheLastDo) {
  auto map = withstatements({"npc g{", "a;"});
  scriptdo = 7;
  scriptdocount = 3;
  start(*map, "g");
  EXPECT_EQ(scriptdo, 0);
  EXPECT_EQ(scriptdocount, 0);
}

TEST(Lookup, SubBlockSearch) {
  struct {
    const char* what;
    std::vector<std::string> statements;
    int ifpos;
    bool found;
    // Unlike a script, a sub-block has pos on its start statement itself. end is one past the
    // matching end statement, or numstatements + 1 if there is none: "start talk{" at 3 and "end
    // talk}" at 5 give 3 and 6.
    int pos, end;
  } cases[] = {
    {"found with its end", {"npc g{", "if 1 1 talk;", "a;", "start talk{", "b;", "end talk}", "c;"}, 1,
     true, 3, 6},
    {"blank before the brace", {"npc g{", "if 1 1 talk;", "start talk {", "end talk };"}, 1, true, 2, 4},
    {"no end: on to the end of the table", {"npc g{", "if 1 1 talk;", "start talk{", "b;"}, 1, true,
     2, 5},
    {"start last in the table", {"npc g{", "if 1 1 talk;", "start talk{"}, 1, true, 2, 4},
    {"other names are skipped", {"if 1 1 talk;", "start tal{", "end tal}", "start talk{", "end talk}"},
     0, true, 3, 5},
    {"before the if: not found", {"npc g{", "start talk{", "x;", "end talk}", "if 1 1 talk;"}, 4,
     false, 0, 0},
    {"missing: not found", {"npc g{", "if 1 1 talk;", "a;"}, 1, false, 0, 0},
    {"joined names: start talk and end talk", {"if 1 1 talk;", "st arttalk;", "b;", "endtalk;"}, 0,
     true, 1, 4},
    {"the ends of other names are skipped", {"if 1 1 talk;", "start talk{", "end tal}", "end talks}",
     "end talk}"}, 0, true, 1, 5},
  };
  for (const auto& c : cases) {
    auto map = withstatements(c.statements);
    killscript();
    scriptname = "g";
    // startsub searches forward from scriptpos, so a block that stands before the if is not found.
    scriptpos = c.ifpos;
    // This stale value must be replaced on success and become 0 on failure.
    scriptend = 99;
    map->startsub("talk");
    EXPECT_EQ(scriptname, c.found ? "g" : "NULL") << c.what;
    EXPECT_EQ(scriptpos, c.pos) << c.what;
    EXPECT_EQ(scriptend, c.end) << c.what;
  }
}

TEST(Lookup, SubBlockMakesTheHolderSpeakAgain) {
  auto map = withstatements({"if 1 1 s;", "start s{", "end s}"});
  map->npc[1].height = 0.5;
  scriptname = "g";
  scriptholder = 1;
  // Another object spoke last; startsub has to return to holder 1 and work out the height again,
  // 0.5 * 16 = 8.
  speaker = 2;
  textheight = 99.0;
  scriptpos = 0;
  map->startsub("s");
  EXPECT_EQ(speaker, 1);
  EXPECT_DOUBLE_EQ(textheight, 8.0);
}

} // namespace
