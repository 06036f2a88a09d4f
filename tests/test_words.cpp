// test_words.cpp -- cutting statements into words with both separator sets, sti, and how
// the statements read their words
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "map/map.h"
#include "script/script.h"

namespace {

std::vector<std::string> cut(const std::string& statement, const char* separators) {
  wordlist w;
  splitwords(statement, separators, w);
  std::vector<std::string> out(w.word, w.word + w.count);
  for (int i = w.count; i < 60; i++) EXPECT_EQ(w.word[i], "") << statement << " word " << i;
  return out;
}

typedef std::vector<std::string> words;

TEST(Words, SplitTableWithBothSets) {
  struct { const char* statement; words interpreter, lookup; } cases[] = {
    {"npc guard{", {"npc", "guard"}, {"npc", "guard"}},
    {"script guard {", {"script", "guard", ""}, {"script", "guard", ""}},
    {"text Yes/No;", {"text", "Yes", "No"}, {"text", "Yes/No"}},
    {"dir up -1;", {"dir", "up", "-1"}, {"dir", "up", "-1"}},
    {"};", {"}"}, {"", ""}},
    {"}", {}, {""}},
    {"end talk}", {"end"}, {"end", "talk"}},
    {"", {}, {}},
    {" a;", {"", "a"}, {"", "a"}},              // a leading separator gives an empty word 0
    {"say (this);", {"say", "", "this", ""}, {"say", "", "this", ""}},
    {"#x-1 9;", {"#x-1", "9"}, {"#x-1", "9"}}, // "#", "-" and digits belong to words
    {"tail", {}, {}},                          // no separator: the word is dropped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cut(c.statement, interpreterseparators), c.interpreter) << c.statement;
    EXPECT_EQ(cut(c.statement, lookupseparators), c.lookup) << c.statement;
  }
}

TEST(Words, AFreshCutForgetsTheWordsOfTheLastOne) {
  wordlist w;
  splitwords("a b c d;", interpreterseparators, w);
  splitwords("x;", interpreterseparators, w);
  EXPECT_EQ(w.count, 1);
  EXPECT_EQ(w.word[0], "x");
  EXPECT_EQ(w.word[1], "");
  EXPECT_EQ(w.word[3], "");
}

TEST(Words, MoreThanSixtySeparatorsKeepTheFirstSixtyWords) {
  std::string s;
  for (int i = 0; i < 70; i++) s += "w" + std::to_string(i) + " ";
  wordlist w;
  splitwords(s, interpreterseparators, w);
  EXPECT_EQ(w.count, 60);
  EXPECT_EQ(w.word[0], "w0");
  EXPECT_EQ(w.word[59], "w59");
}

TEST(Words, StiFollowsPlaceValuesWithoutValidation) {
  struct { const char* word; int value; } cases[] = {
    {"", 0}, {"12", 12}, {"-12", -12}, {"007", 7}, {"-", 0}, {"0", 0}, {"-0", 0},
    {"1a", 59}, {"1-2", 72}, {"+5", -45}, {"on", 692}, {"off", 6894},
    {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    {"2147483648", -2147483647 - 1}, // past the 32-bit range the sum wraps
    {"4294967297", 1},
    {"--1", 29},                     // the second "-" is a character like any other: -30 + 1, negated
  };
  for (const auto& c : cases) EXPECT_EQ(sti(c.word), c.value) << c.word;
}

TEST(Words, StiTakesCharacterCodesAsSigned) {
  EXPECT_EQ(sti("\xe9"), -23 - 48); // 0xE9 is -23 as a signed 8-bit code
  EXPECT_EQ(sti(std::string(30, '9')), 1073741823); // (10^30 - 1) modulo 2^32
}

// Word 1 of "w WORD;" read by each rule; the holder is object 7.
TEST(Words, StatementsReadNumbersOptionsDirectionsAndObjects) {
  struct { const char* word; int number, onoff, direction, object, objectnumber; } cases[] = {
    {"12", 12, 12, -1, 12, 12},
    {"on", 692, 1, -1, 692, 692},
    {"off", 6894, 0, -1, 6894, 6894},
    {"down", sti("down"), sti("down"), DIR_DOWN, sti("down"), sti("down")},
    {"right", sti("right"), sti("right"), DIR_RIGHT, sti("right"), sti("right")},
    {"Up", sti("Up"), sti("Up"), -1, sti("Up"), sti("Up")}, // words are case-sensitive
    {"-1", -1, -1, -1, 7, 7},
    {"-01", -1, -1, -1, -1, 7}, // the holder by its text, or by its number
    {"/", -1, -1, -1, -1, 7},   // "/" is 47 - 48
    {"-2", -2, -2, -1, -2, -2},
  };
  const int savedholder = scriptholder;
  scriptholder = 7;
  for (const auto& c : cases) {
    wordlist w;
    w.word[1] = c.word;
    w.count = 2;
    EXPECT_EQ(numberword(w, 1), c.number) << c.word;
    EXPECT_EQ(onoffword(w, 1), c.onoff) << c.word;
    EXPECT_EQ(directionword(w, 1), c.direction) << c.word;
    EXPECT_EQ(objectword(w, 1), c.object) << c.word;
    EXPECT_EQ(objectnumberword(w, 1), c.objectnumber) << c.word;
  }
  wordlist none;
  EXPECT_EQ(numberword(none, 59), 0); // a word past the count is empty
  scriptholder = savedholder;
}

TEST(Words, TheHolderIsAnObjectOnlyWhenItNamesASlot) {
  auto map = std::make_unique<mapclass>();
  const int savedholder = scriptholder;
  for (int h : {-1, MAXNPC, 1 << 30}) {
    scriptholder = h;
    EXPECT_EQ(holderobject(*map), nullptr) << h;
  }
  scriptholder = MAXNPC - 1;
  EXPECT_EQ(holderobject(*map), &map->npc[MAXNPC - 1]);
  scriptholder = savedholder;
}

} // namespace
