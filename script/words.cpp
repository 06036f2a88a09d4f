// words.cpp -- cutting a statement into words, the two separator sets, sti, and how the
// statements read their words: numbers, options, directions, objects and the holder
#include <cstdint>
#include <cstring>

#include "map/map.h"
#include "script/script.h"

const char interpreterseparators[] = " {/;()";
const char lookupseparators[] = " {};()";

wordlist::wordlist() : count(0) {}

// A separator set as a table of the 256 byte values; NUL is never a separator.
class separatorset {
public:
  bool is[256];
  explicit separatorset(const char* chars) : is() {
    for (const char* c = chars; *c; c++) is[static_cast<unsigned char>(*c)] = true;
  }
};

static const separatorset interpreterset(interpreterseparators), lookupset(lookupseparators);

static const separatorset& separatorsof(const char* chars) {
  if (chars == interpreterseparators) return interpreterset;
  if (chars == lookupseparators) return lookupset;
  static separatorset other("");
  other = separatorset(chars);
  return other;
}

// One word per separator, empty ones included; the characters after the last separator
// form no word, so the interpreter loses the last word of a statement ending in "}".
// Words past MAXWORDS are ignored. The list keeps a copy of the statement, which its words
// view; only the words the last cut left beyond the new count are emptied.
void splitwords(const std::string& statement, const char* separators, wordlist& words) {
  const separatorset& set = separatorsof(separators);
  words.text = statement;
  const char* const text = words.text.data();
  const std::size_t length = words.text.size();
  int count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < length && count < MAXWORDS; i++)
    if (set.is[static_cast<unsigned char>(text[i])]) {
      words.word[count++] = std::string_view(text + start, i - start);
      start = i + 1;
    }
  for (int k = count; k < words.count && k < MAXWORDS; k++) words.word[k] = std::string_view();
  words.count = count;
}

// Every character after an optional leading "-" adds (code - 48) times its place value,
// counted from the end of the word; nothing is validated ("1a" is 59, "+5" is -45).
// Codes are signed 8-bit; the sum wraps in 32 bits.
int sti(std::string_view word) {
  if (word.empty()) return 0;
  bool negative = word[0] == '-';
  std::size_t first = negative ? 1 : 0;
  uint32_t sum = 0;
  uint32_t place = 1;
  for (std::size_t i = word.size(); i > first; i--) {
    int32_t digit = int32_t(static_cast<signed char>(word[i - 1])) - 48;
    sum += uint32_t(digit) * place;
    place *= 10u;
  }
  if (negative) sum = 0u - sum;
  return static_cast<int32_t>(sum);
}

int numberword(const wordlist& w, int k) { return sti(w.word[k]); }

// Whether word is exactly text (its length known at compile time).
template <std::size_t N> static bool wordis(std::string_view word, const char (&text)[N]) {
  return word.size() == N - 1 && std::memcmp(word.data(), text, N - 1) == 0;
}

int onoffword(const wordlist& w, int k) {
  if (wordis(w.word[k], "on")) return 1;
  if (wordis(w.word[k], "off")) return 0;
  return numberword(w, k);
}

int directionword(const wordlist& w, int k) {
  if (wordis(w.word[k], "down")) return DIR_DOWN;
  if (wordis(w.word[k], "up")) return DIR_UP;
  if (wordis(w.word[k], "left")) return DIR_LEFT;
  if (wordis(w.word[k], "right")) return DIR_RIGHT;
  return -1;
}

int objectword(const wordlist& w, int k) {
  return wordis(w.word[k], "-1") ? scriptholder : numberword(w, k);
}

int objectnumberword(const wordlist& w, int k) {
  const int n = numberword(w, k);
  return n == -1 ? scriptholder : n;
}

fieldobject* holderobject(mapclass& map) {
  return isnpcslot(scriptholder) ? &map.npc[scriptholder] : nullptr;
}

const std::string& statementat(const mapclass& map, int k) {
  static const std::string empty;
  if (k < 0 || k >= MAXSTATEMENTS) return empty;
  return map.statement[k];
}
