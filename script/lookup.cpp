// lookup.cpp -- finding a script by its header, through the header index made once per
// load, and a sub-block by its name
#include <algorithm>
#include <array>
#include <cstring>

#include "map/map.h"
#include "script/script.h"

// The holder speaks unless a "speaker" statement says otherwise; a holder outside the
// object array (set by "scriptholder") raises no box.
static void speakholder(mapclass& map) {
  speaker = scriptholder;
  textheight = isnpcslot(speaker) ? map.npc[speaker].height * 16.0 : 0.0;
}

static const std::array<bool, 256> lookuptable = [] {
  std::array<bool, 256> t{};
  for (const char* p = lookupseparators; *p; p++) t[static_cast<unsigned char>(*p)] = true;
  return t;
}();

static bool islookupseparator(char ch) { return lookuptable[static_cast<unsigned char>(ch)]; }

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
      scriptworkthisstep += searchcost + long(a);
      a = 0; // no words
      return;
    }
    std::size_t b = a + 1;
    while (b < s.size() && !islookupseparator(s[b])) b++;
    if (b < s.size()) n1 = b - a - 1;
    scriptworkthisstep += searchcost + long(b);
  }
  bool wordzerois(const char* w) const { return s.compare(0, a, w) == 0; }
  bool headword() const {
    return (a == 3 && std::memcmp(s.data(), "npc", 3) == 0) ||
           (a == 6 && std::memcmp(s.data(), "script", 6) == 0);
  }
  // Character i of words 0 and 1 joined, i below a + n1.
  char joinedat(std::size_t i) const { return i < a ? s[i] : s[i + 1]; }
  // The length of "npc" or "script" when the joined words start with it, else 0: the
  // statement then heads the script named by the rest.
  std::size_t headerprefix() const {
    auto startswith = [&](const char* p, std::size_t n) {
      if (a + n1 < n) return false;
      for (std::size_t i = 0; i < n; i++)
        if (joinedat(i) != p[i]) return false;
      return true;
    };
    return startswith("npc", 3) ? 3 : startswith("script", 6) ? 6 : 0;
  }
  // Words 0 and 1 joined with nothing between them equal text: "npc guard{" and
  // "npcguard {" both give "npcguard".
  bool joinedis(const std::string& text) const {
    if (a + n1 == 0) return text.empty();
    return text.size() == a + n1 && text.compare(0, a, s, 0, a) == 0 &&
           text.compare(a, n1, s, a + 1, n1) == 0;
  }
};

// ---------------------------------------------------------------------------
// The header index
// ---------------------------------------------------------------------------
headerindex::headerindex() : made(false) {}

static unsigned fnv(unsigned h, char c) { return (h ^ static_cast<unsigned char>(c)) * 16777619u; }

static unsigned namehash(const std::string& name) {
  unsigned h = 2166136261u;
  for (char c : name) h = fnv(h, c);
  return h;
}

// The hash of the name a statement heads (the joined words after the prefix).
static unsigned namehash(const headwords& w, std::size_t prefix) {
  unsigned h = 2166136261u;
  for (std::size_t i = prefix; i < w.a + w.n1; i++) h = fnv(h, w.joinedat(i));
  return h;
}

static bool samename(const headwords& w, std::size_t prefix, const headwords& v, std::size_t vprefix) {
  if (w.a + w.n1 - prefix != v.a + v.n1 - vprefix) return false;
  for (std::size_t i = 0; i < w.a + w.n1 - prefix; i++)
    if (w.joinedat(prefix + i) != v.joinedat(vprefix + i)) return false;
  return true;
}

// A statement heads the script named N when its words 0 and 1 joined are "npc" N or
// "script" N: it heads exactly one name when the joined words start with either, none
// otherwise. The first statement of each name is the one the search finds.
void mapclass::indexheaders() {
  headers.made = false;
  if (numstatements < 0 || numstatements > MAXSTATEMENTS) return;
  std::memset(headers.byname, 0xff, sizeof headers.byname);
  headers.nextheadword[numstatements + 1] = static_cast<short>(numstatements);
  headers.nextheadword[numstatements] = static_cast<short>(numstatements);
  static unsigned fullhash[HEADERSLOTS]; // the whole hash of the name in each slot
  for (int k = numstatements - 1; k >= 0; k--) {
    const headwords w(statement[k]);
    headers.nextheadword[k] = w.headword() ? static_cast<short>(k) : headers.nextheadword[k + 1];
    const std::size_t prefix = w.headerprefix();
    if (!prefix) continue;
    // Read from the last statement back, so that an earlier header of a name takes the
    // slot of a later one.
    const unsigned h = namehash(w, prefix);
    unsigned slot = h & (HEADERSLOTS - 1);
    for (; headers.byname[slot] >= 0; slot = (slot + 1) & (HEADERSLOTS - 1)) {
      if (fullhash[slot] != h) continue;
      const headwords v(statement[headers.byname[slot]]);
      if (samename(w, prefix, v, v.headerprefix())) break;
    }
    headers.byname[slot] = static_cast<short>(k);
    fullhash[slot] = h;
  }
  headers.made = true;
}

// The first statement that heads asnpc or asscript ("npc" or "script" joined with the
// name), from statement 0 on; -1 none.
static int firstheader(const mapclass& map, const std::string& name, const std::string& asnpc,
                       const std::string& asscript) {
  if (map.headers.made) {
    for (unsigned slot = namehash(name) & (HEADERSLOTS - 1); map.headers.byname[slot] >= 0;
         slot = (slot + 1) & (HEADERSLOTS - 1)) {
      const headwords w(map.statement[map.headers.byname[slot]]);
      if (w.joinedis(asnpc) || w.joinedis(asscript)) return map.headers.byname[slot];
    }
    return -1;
  }
  for (int k = 0; k < map.numstatements; k++) {
    const headwords w(statementat(map, k));
    if (w.joinedis(asnpc) || w.joinedis(asscript)) return k;
  }
  return -1;
}

// The first statement from k on, up to numstatements, whose word 0 is "npc" or "script";
// numstatements when there is none (that slot is empty or past the table).
static int nextheadword(const mapclass& map, int k) {
  if (map.headers.made) return map.headers.nextheadword[std::min(k, map.numstatements + 1)];
  for (; k <= map.numstatements; k++)
    if (headwords(statementat(map, k)).headword()) return k;
  return map.numstatements;
}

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
  const int header = firstheader(*this, scriptname, asnpc, asscript);
  if (header < 0) {
    killscript();
  } else {
    // scriptpos is on the first body statement. The end search starts at header + 2: the
    // first body statement is never taken for the next header. The next header (or the
    // empty slot after the last statement) is still part of the run and executes as an
    // ordinary statement.
    scriptpos = header + 1;
    scriptend = nextheadword(*this, header + 2) + 1;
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
