// lookup.cpp -- finding a script by its header and a sub-block by its name
#include <array>

#include "map/map.h"
#include "script/script.h"

// The holder speaks unless a "speaker" statement says otherwise; a holder outside the
// object array (set by "scriptholder") raises no box.
static void speakholder(mapclass& map) {
  speaker = scriptholder;
  textheight = isnpcslot(speaker) ? map.npc[speaker].height * 16.0 : 0.0;
}

static bool islookupseparator(char ch) {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> t{};
    for (const char* p = lookupseparators; *p; p++) t[static_cast<unsigned char>(*p)] = true;
    return t;
  }();
  return table[static_cast<unsigned char>(ch)];
}

// The searches read only words 0 and 1 of a statement cut with the lookup separators, and
// they run often (every "custom" and every trigger), so only those two words are taken.
// As in every cut, characters after the last separator form no word: with one separator
// word 1 is empty, with none there are no words at all.
class headwords {
public:
  const std::string& s;
  std::size_t a;  // length of word 0, the index of the first separator; 0 with no words
  std::size_t n1; // length of word 1, which starts at a + 1
  explicit headwords(const std::string& statement) : s(statement), a(0), n1(0) {
    while (a < s.size() && !islookupseparator(s[a])) a++;
    if (a == s.size()) {
      a = 0; // no words
      return;
    }
    std::size_t b = a + 1;
    while (b < s.size() && !islookupseparator(s[b])) b++;
    if (b < s.size()) n1 = b - a - 1;
  }
  bool wordzerois(const char* w) const { return s.compare(0, a, w) == 0; }
  // Words 0 and 1 joined with nothing between them equal text: "npc guard{" and
  // "npcguard {" both give "npcguard".
  bool joinedis(const std::string& text) const {
    if (a + n1 == 0) return text.empty();
    return text.size() == a + n1 && text.compare(0, a, s, 0, a) == 0 &&
           text.compare(a, n1, s, a + 1, n1) == 0;
  }
};

// Called whenever a script starts: scriptname and scriptholder are set by the caller.
// The search always begins at statement 0, so the first matching header wins; the last
// statement is tested before the search gives up.
void mapclass::startposition() {
  // A new script starts with no repeat of its own, so a "loop" never jumps back into an
  // earlier script's "do".
  scriptdo = 0;
  scriptdocount = 0;
  const std::string asnpc = "npc" + scriptname;
  const std::string asscript = "script" + scriptname;
  bool found = false;
  for (scriptpos = 0; !found; scriptpos++) {
    if (scriptpos >= numstatements) {
      killscript();
      break;
    }
    headwords w(statementat(*this, scriptpos));
    found = w.joinedis(asnpc) || w.joinedis(asscript);
  }
  if (found) {
    // scriptpos is on the first body statement. The end search starts at header + 2: the
    // first body statement is never taken for the next header. The next header (or the
    // empty slot after the last statement) is still part of the run and executes as an
    // ordinary statement.
    scriptend = scriptpos + 1;
    bool next = false;
    for (; !next && scriptend < numstatements + 1; scriptend++) {
      headwords w(statementat(*this, scriptend));
      next = w.wordzerois("npc") || w.wordzerois("script");
    }
  }
  speakholder(*this);
}

// Called only by "if", with scriptpos on the "if" statement, which is the first statement
// tested. The jump is one way: the run ends after the "end" NAME statement. The search
// only goes forward; a sub-block that does not follow the "if" ends the script, as a
// missing header does.
void mapclass::startsub(std::string name) {
  const std::string start = "start" + name;
  const std::string end = "end" + name;
  bool found = false;
  for (; !found; scriptpos++) {
    if (scriptpos >= numstatements) {
      killscript();
      speakholder(*this);
      return;
    }
    found = headwords(statementat(*this, scriptpos)).joinedis(start);
  }
  scriptpos--; // back from the statement after "start" NAME to "start" NAME itself
  scriptend = scriptpos + 1;
  bool ended = false;
  for (; !ended && scriptend < numstatements + 1; scriptend++)
    ended = headwords(statementat(*this, scriptend)).joinedis(end);
  speakholder(*this);
}
