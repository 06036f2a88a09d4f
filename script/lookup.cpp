// lookup.cpp -- finding a script by its header and a sub-block by its name
#include "map/map.h"
#include "script/script.h"

// The holder speaks unless a "speaker" statement says otherwise; a holder outside the
// object array (set by "scriptholder") raises no box.
static void speakholder(mapclass& map) {
  speaker = scriptholder;
  textheight = (speaker >= 0 && speaker < 103) ? map.npc[speaker].height * 16.0 : 0.0;
}

// Words 0 and 1 of a statement, joined: "npc guard{" and "npcguard {" both give "npcguard".
static std::string headof(const wordlist& w) { return w.word[0] + w.word[1]; }

// Called whenever a script starts: scriptname and scriptholder are set by the caller.
// The search always begins at statement 0, so the first matching header wins.
void mapclass::startposition() {
  // A new script starts with no repeat of its own, so a "loop" never jumps back into an
  // earlier script's "do".
  scriptdo = 0;
  scriptdocount = 0;
  const std::string asnpc = "npc" + scriptname;
  const std::string asscript = "script" + scriptname;
  wordlist w;
  scriptpos = 0;
  bool found = false;
  for (;;) {
    const std::string head = headof(w);
    if (head == asnpc || head == asscript) {
      found = true;
      break;
    }
    if (scriptpos >= numstatements) {
      killscript();
      break;
    }
    splitwords(statementat(*this, scriptpos), lookupseparators, w);
    scriptpos++;
  }
  if (found) {
    // The end search starts at header + 2: the first body statement is never taken for
    // the next header. The next header (or the empty slot after the last statement) is
    // still part of the run and executes as an ordinary statement.
    scriptend = scriptpos + 1;
    w.word[0].clear();
    while (w.word[0] != "npc" && w.word[0] != "script" && scriptend < numstatements + 1) {
      splitwords(statementat(*this, scriptend), lookupseparators, w);
      scriptend++;
    }
  }
  speakholder(*this);
}

// Called only by "if", with scriptpos on the "if" statement. The jump is one way: the
// run ends after the "end" NAME statement. The search only goes forward; a sub-block
// that does not follow the "if" ends the script, as a missing header does.
void mapclass::startsub(std::string name) {
  const std::string start = "start" + name;
  const std::string end = "end" + name;
  wordlist w;
  for (;;) {
    if (headof(w) == start) break;
    if (scriptpos >= numstatements) {
      killscript();
      speakholder(*this);
      return;
    }
    splitwords(statementat(*this, scriptpos), lookupseparators, w);
    scriptpos++;
  }
  scriptpos--;
  scriptend = scriptpos + 1;
  w.word[0].clear();
  w.word[1].clear();
  while (headof(w) != end && scriptend < numstatements + 1) {
    splitwords(statementat(*this, scriptend), lookupseparators, w);
    scriptend++;
  }
  speakholder(*this);
}
