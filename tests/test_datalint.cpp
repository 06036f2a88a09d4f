// test_datalint.cpp -- the game's own maps and scripts, as data/ holds them: they load without a
// message, every statement means something, together they use the whole vocabulary and every
// trigger, dialogues hold the hero, and every box fits the screen
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

namespace fs = std::filesystem;

namespace {

// The statement vocabulary, in dispatch order.
const std::vector<std::string> keywords = {
  "}", "text", "locknpc", "unlocknpc", "speaker", "dir", "set", "lockhero", "facehero",
  "unlockhero", "autoscript", "textplacement", "textstyle", "if", "do", "loop", "wait", "image",
  "movenpc", "changetile", "changetop", "changeheight", "npcinit", "scriptholder", "delete",
  "special", "camera", "killgame", "rain", "changemap", "playsound", "hit", "fadeout", "fadein",
  "break", "custom",
};

bool iskeyword(const std::string& w) {
  return std::find(keywords.begin(), keywords.end(), w) != keywords.end();
}

std::vector<std::string> words(const std::string& statement, const char* separators) {
  wordlist w;
  splitwords(statement, separators, w);
  return std::vector<std::string>(w.word, w.word + w.count);
}
std::string word(const std::vector<std::string>& w, size_t i) { return i < w.size() ? w[i] : ""; }
std::string lookupjoin(const std::string& s) {
  std::vector<std::string> w = words(s, lookupseparators);
  return word(w, 0) + "\x1f" + word(w, 1);
}

// One map of data/ as the game loads it: the statements, the objects after the init run,
// and what the load said on stderr.
class loadedmap {
public:
  std::string name;
  std::vector<std::string> statements;
  std::vector<fieldobject> objects; // the map's own, after its init run
  std::string messages;
  int exitstatus = 0;
  std::map<std::string, int> headers; // script name -> statement of its header (the first)

  // The statements a script runs, as the header search bounds them: from the header's next
  // statement up to and including the next statement headed "npc" or "script" (looked for
  // from the second statement after the header on), or through the empty slot after the last.
  std::pair<int, int> bounds(const std::string& script) const {
    const int h = headers.at(script), n = int(statements.size());
    for (int k = h + 2; k < n; k++) {
      std::string w0 = word(words(statements[size_t(k)], lookupseparators), 0);
      if (w0 == "npc" || w0 == "script") return {h + 1, k + 1};
    }
    return {h + 1, n + 1};
  }
};

class DataLint : public ::testing::Test {
protected:
  static std::vector<loadedmap> maps;
  static std::unique_ptr<graphicsclass> graphics;

  static void SetUpTestSuite() {
    startheadless();
    resetgameglobals();
    soundon = false;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // The fonts of the data tree, for the widths of the boxes.
    ASSERT_EQ(chdir((binarydir() + "/data").c_str()), 0);
    graphics = std::make_unique<graphicsclass>();
    auto boxes = std::make_unique<textboxclass>();
    auto images = std::make_unique<imageclass>();
    auto sounds = std::make_unique<soundclass>();
    ASSERT_EQ(chdir(here), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(sourcedir() + "/data/maps"))
      if (e.path().extension() == ".map") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      auto map = std::make_unique<mapclass>();
      map->autoscript = "NULL";
      partysize = 1;
      exitstatus = 0;
      std::stringstream said;
      std::streambuf* was = std::cerr.rdbuf(said.rdbuf());
      map->loadmap(sourcedir() + "/data/maps/" + name, *boxes, *images, *sounds);
      std::cerr.rdbuf(was);
      loadedmap m;
      m.name = name;
      m.messages = said.str();
      m.exitstatus = exitstatus;
      for (int i = 0; i < map->numstatements; i++) m.statements.push_back(map->statement[i]);
      for (int i = partysize; i < map->numnpc; i++) m.objects.push_back(map->npc[i]);
      for (size_t i = 0; i < m.statements.size(); i++) {
        std::vector<std::string> w = words(m.statements[i], lookupseparators);
        if ((word(w, 0) == "npc" || word(w, 0) == "script") && !m.headers.count(word(w, 1)))
          m.headers[word(w, 1)] = int(i);
      }
      maps.push_back(m);
      killgame = false;
    }
    resetgameglobals();
  }
  static void TearDownTestSuite() {
    graphics.reset();
    maps.clear();
  }
};
std::vector<loadedmap> DataLint::maps;
std::unique_ptr<graphicsclass> DataLint::graphics;

TEST_F(DataLint, EveryMapAndScriptLoadsWithoutAMessage) {
  ASSERT_GE(maps.size(), 3u);
  for (const loadedmap& m : maps) {
    EXPECT_EQ(m.messages, "") << m.name;
    EXPECT_EQ(m.exitstatus, 0) << m.name;
    EXPECT_FALSE(m.statements.empty()) << m.name;
  }
}

// A statement is a script header, a sub-block's start or end, a keyword statement, or a
// line of an open text block; anything else would be silently nothing (a misspelt keyword).
TEST_F(DataLint, EveryStatementIsAKeywordOrALineOfATextBlock) {
  for (const loadedmap& m : maps) {
    bool open = false;
    for (const std::string& s : m.statements) {
      std::vector<std::string> w = words(s, interpreterseparators);
      std::string w0 = word(w, 0), l0 = word(words(s, lookupseparators), 0);
      if (w0 == "text") {
        open = true;
      } else if (w0 == "}") {
        EXPECT_TRUE(open) << m.name << ": \"" << s << "\" closes no text block";
        open = false;
      } else if (l0 == "npc" || l0 == "script") {
        EXPECT_FALSE(open) << m.name << ": a text block runs into " << s;
      } else if (!iskeyword(w0) && l0 != "start" && l0 != "end") {
        EXPECT_TRUE(open) << m.name << ": \"" << s << "\" does nothing";
      }
    }
    EXPECT_FALSE(open) << m.name << ": the last text block is not closed";
  }
}

TEST_F(DataLint, TogetherTheScriptsUseEveryKeywordAndEveryTrigger) {
  std::set<std::string> used;
  std::set<int> triggers;
  bool autoscriptafterchange = false;
  for (const loadedmap& m : maps) {
    EXPECT_TRUE(m.headers.count("init")) << m.name << " has no init";
    bool setsautoscript = false;
    for (const std::string& s : m.statements) {
      std::string w0 = word(words(s, interpreterseparators), 0);
      if (iskeyword(w0)) used.insert(w0);
      if (w0 == "autoscript") setsautoscript = true;
      if (w0 == "changemap" && setsautoscript) autoscriptafterchange = true;
    }
    for (const fieldobject& o : m.objects)
      if (m.headers.count(o.name)) triggers.insert(o.triggertype);
  }
  for (const std::string& k : keywords) EXPECT_TRUE(used.count(k)) << "no script uses \"" << k << "\"";
  EXPECT_EQ(keywords.size(), 36u);
  EXPECT_TRUE(maps.size() && maps[0].name == "map00" && maps[0].headers.count("intro"));
  for (int t : {0, 1, 2}) EXPECT_TRUE(triggers.count(t)) << "no object with trigger code " << t << " has a script";
  EXPECT_TRUE(autoscriptafterchange) << "no map change starts an autoscript";
}

// Every way through a script, both ways at each "if": a box opens only while the hero is
// held, and the script lets the hero go before it ends ("changemap" hands the hero to the
// autoscript, which lets it go; "killgame" ends the game). "custom" goes on in its script.
class lockwalk {
public:
  const loadedmap& m;
  std::vector<std::string> faults;
  int paths = 0;

  void walk(int pos, int end, bool locked, bool open, const std::string& script, int depth) {
    if (depth > 20) return;
    for (; pos < end; pos++) {
      const std::string s = pos < int(m.statements.size()) ? m.statements[size_t(pos)] : "";
      std::vector<std::string> w = words(s, interpreterseparators);
      std::string w0 = word(w, 0);
      if (w0 == "lockhero") locked = true;
      else if (w0 == "unlockhero") locked = false;
      else if (w0 == "text") open = true;
      else if (w0 == "}" && open) {
        open = false;
        if (!locked) faults.push_back(script + ": a box opens at \"" + m.statements[size_t(pos - 1)] + "\" with the hero free");
      } else if (w0 == "break") break;
      else if (w0 == "changemap" || w0 == "killgame") { paths++; return; }
      else if (w0 == "custom") {
        auto b = m.bounds(word(w, 1));
        walk(b.first, b.second, locked, open, word(w, 1), depth + 1);
        return;
      } else if (w0 == "if") {
        const int n = int(m.statements.size());
        int start = pos, stop;
        while (start < n && lookupjoin(m.statements[size_t(start)]) != "start\x1f" + word(w, 3)) start++;
        for (stop = start; stop < n && lookupjoin(m.statements[size_t(stop)]) != "end\x1f" + word(w, 3);) stop++;
        if (stop >= n) faults.push_back(script + ": no sub-block " + word(w, 3) + " after \"" + s + "\"");
        else walk(start + 1, stop + 1, locked, open, script, depth + 1);
      }
    }
    paths++;
    if (locked) faults.push_back(script + ": a way through it ends with the hero held");
  }
};

TEST_F(DataLint, DialoguesHoldTheHeroAndEveryWayOutLetsItGo) {
  for (const loadedmap& m : maps) {
    lockwalk lw{m, {}, 0};
    for (const auto& [name, header] : m.headers) {
      (void)header;
      auto b = m.bounds(name);
      lw.walk(b.first, b.second, false, false, name, 0);
    }
    EXPECT_GT(lw.paths, int(m.headers.size())) << m.name;
    for (const std::string& f : lw.faults) ADD_FAILURE() << m.name << ": " << f;
  }
}

// Every text block measured as the game measures its box (a title bold): all fit the
// 800 x 600 screen, the panel's extra pixel included.
TEST_F(DataLint, EveryBoxFitsTheScreen) {
  auto boxes = std::make_unique<textboxclass>();
  int measured = 0;
  for (const loadedmap& m : maps) {
    std::vector<std::string> lines;
    bool open = false, title = false;
    for (const std::string& s : m.statements) {
      std::vector<std::string> w = words(s, interpreterseparators);
      std::string w0 = word(w, 0);
      auto join = [&w](size_t from) {
        std::string line;
        for (size_t i = from; i < w.size(); i++) line += (i > from ? " " : "") + w[i];
        return line;
      };
      if (w0 == "text") {
        open = true;
        lines.clear();
        title = !join(1).empty();
        if (title) lines.push_back(join(1));
      } else if (w0 == "}" && open) {
        open = false;
        for (const std::string& l : lines) boxes->addline(l);
        boxes->create(false, 0, 0, int(lines.size()), title ? 1 : 0, 0, OPEN_GROW, CLOSE_SHRINK, BOX_PANEL);
        const tb& b = boxes->textbox[boxslot(boxes->numtextboxes - 1LL)];
        EXPECT_LE(b.tw + 1, 800) << m.name << ": the box of \"" << lines[0] << "\" is " << b.tw << " px wide";
        EXPECT_LE(b.th + 1, 600) << m.name << ": the box of \"" << lines[0] << "\" is too high";
        boxes->destroy(-1);
        measured++;
      } else if (open && !iskeyword(w0)) {
        lines.push_back(join(0));
      }
    }
  }
  EXPECT_GT(measured, 30);
}

} // namespace
