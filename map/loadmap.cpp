// loadmap.cpp -- making a map current: reading and checking the map file and the script
// file, filling the map object, settling the objects' elevations and the "init" run
#include "map/map.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "script/script.h"
#include "shell/shell.h"

// ---------------------------------------------------------------------------
// Items: runs of non-blank characters, read one at a time from a file
// ---------------------------------------------------------------------------
class itemreader {
public:
  FILE* file;
  bool failed;  // a read error: the file could not be read to its end
  int line;     // line of the reading position, from 1
  int itemline; // line of the last item read
  explicit itemreader(const std::string& path)
      : file(std::fopen(path.c_str(), "rb")), failed(false), line(1), itemline(0) {}
  ~itemreader() {
    if (file) std::fclose(file);
  }
  // The next item; false at the end of the file or on a read error.
  bool next(std::string& item) {
    item.clear();
    if (!file) return false;
    int c;
    while ((c = std::getc(file)) != EOF && std::isspace(c))
      if (c == '\n') line++;
    itemline = line;
    while (c != EOF && !std::isspace(c)) {
      item += static_cast<char>(c);
      c = std::getc(file);
    }
    if (c == '\n') line++;
    if (std::ferror(file)) failed = true;
    return !failed && !item.empty();
  }
};

// ---------------------------------------------------------------------------
// The map file, read whole and checked before the map object changes
// ---------------------------------------------------------------------------
class mapobjectrecord {
public:
  int x, y;
  std::string name;
};

class mapfilecontent {
public:
  std::vector<mapobjectrecord> objects;
  int width, height;
  std::vector<short> cells; // row by row, four values per cell
};

class mapfileparser {
public:
  std::string path;
  itemreader in;
  explicit mapfileparser(const std::string& p) : path(p), in(p) {}

  bool fail(const std::string& where, const std::string& what) {
    std::cerr << printable(path + ": " + (where.empty() ? "" : where + ": ") + what) << std::endl;
    return false;
  }

  static std::string shown(const std::string& item) {
    return item.size() > 40 ? "\"" + item.substr(0, 40) + "...\"" : "\"" + item + "\"";
  }

  bool word(std::string& item, const std::string& where, const std::string& what) {
    if (in.next(item)) return true;
    if (in.failed) return fail("", "cannot be read");
    return fail(where, "file ends before " + what);
  }

  // A decimal integer with an optional leading minus, within -32768..32767.
  bool number(int& v, const std::string& where, const std::string& what, const std::string& field) {
    std::string item;
    if (!word(item, where, what)) return false;
    std::string note = field.empty() ? "" : " (" + field + ")";
    size_t i = item[0] == '-' ? 1 : 0;
    long value = 0;
    if (i == item.size()) return fail(where, shown(item) + " is not a number" + note);
    for (; i < item.size(); i++) {
      if (item[i] < '0' || item[i] > '9') return fail(where, shown(item) + " is not a number" + note);
      if (value < 1000000) value = value * 10 + (item[i] - '0');
    }
    if (item[0] == '-') value = -value;
    if (value < -32768 || value > 32767)
      return fail(where, (item.size() > 40 ? shown(item) : item) + " is outside -32768..32767" + note);
    v = static_cast<int>(value);
    return true;
  }

  bool read(mapfilecontent& m, int party) {
    if (!in.file) return fail("", "cannot be opened");
    int n;
    if (!number(n, "object count", "the object count", "")) return false;
    if (n < 0) return fail("object count", std::to_string(n) + " is negative");
    if (n > MAXNPC - party)
      return fail("object count", std::to_string(n) + " is more than " + std::to_string(MAXNPC - party) +
                                      ", the " + std::to_string(MAXNPC) + " objects less a party of " +
                                      std::to_string(party));
    m.objects.resize(n);
    for (int k = 0; k < n; k++) {
      std::string where = "object " + std::to_string(k + 1) + " of " + std::to_string(n);
      mapobjectrecord& o = m.objects[k];
      if (!number(o.x, where, "its x", "its x") || !number(o.y, where, "its y", "its y") ||
          !word(o.name, where, "its name"))
        return false;
    }
    int w1, h1;
    if (!number(w1, "map size", "the first width", "the first width") ||
        !number(h1, "map size", "the first height", "the first height") ||
        !number(m.width, "map size", "the width", "the width") ||
        !number(m.height, "map size", "the height", "the height"))
      return false;
    // The first pair is read and replaced; only the second is the map's size.
    const std::string range = " is outside 1.." + std::to_string(MAXMAPSIZE);
    if (m.width < 1 || m.width > MAXMAPSIZE)
      return fail("map size", std::to_string(m.width) + range + " (the width)");
    if (m.height < 1 || m.height > MAXMAPSIZE)
      return fail("map size", std::to_string(m.height) + range + " (the height)");
    static const char* const fields[4] = {"its ground tile", "its top tile", "its third value",
                                          "its ground height"};
    m.cells.resize(static_cast<size_t>(m.width) * m.height * 4);
    size_t c = 0;
    for (int y = 0; y < m.height; y++)
      for (int x = 0; x < m.width; x++) {
        std::string where = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        for (int f = 0; f < 4; f++) {
          int v;
          if (!number(v, where, fields[f], fields[f])) return false;
          m.cells[c++] = static_cast<short>(v);
        }
      }
    return true; // items after the last cell are ignored
  }
};

// ---------------------------------------------------------------------------
// The script file: words joined into statements
// ---------------------------------------------------------------------------
// A word whose last character is "{", "}" or ";" ends the statement. A finished statement
// that starts with "#" is a comment and is dropped, and a comment without a terminator
// swallows the words after it up to the next one, a script header included: that is meant.
// Words after the last terminator are dropped. A missing or unreadable file gives none.
static bool readscript(const std::string& path, std::vector<std::string>& statements) {
  itemreader in(path);
  std::string word, pending;
  bool started = false;
  while (in.next(word)) {
    if (started) pending += " ";
    pending += word;
    started = true;
    char last = word.back();
    if (last != '{' && last != '}' && last != ';') continue;
    if (pending[0] != '#') {
      if (statements.size() == MAXSTATEMENTS) {
        std::cerr << printable(path) << ": line " << in.itemline << ": more than " << MAXSTATEMENTS
                  << " statements" << std::endl;
        return false;
      }
      statements.push_back(pending);
    }
    pending.clear();
    started = false;
  }
  if (in.failed) statements.clear();
  return true;
}

// ---------------------------------------------------------------------------
// The load
// ---------------------------------------------------------------------------
static int loaddepth = 0; // loads in progress: an init script's "changemap" loads inside a load

static void endgame() {
  exitstatus = 1;
  killgame = true;
}

// The "init" run: the whole init script inside this call. Unlike the per-step driver it
// never looks at scripttime (a "wait" or a fade does not hold it) and never calls
// process_scripts, so requests made here wait for the next statement the driver runs.
// An init script still running after maxstatementsperstep statements (a "do" with a huge
// count) would hold the load for good: its rest is skipped, with a message.
static void runinit(mapclass& map, textboxclass& boxes, imageclass& images, soundclass& sounds,
                    const std::string& scriptpath) {
  scriptname = "init";
  map.startposition();
  for (int run = 0; scriptname != "NULL"; run++) {
    if (run == maxstatementsperstep) {
      std::cerr << printable(scriptpath) << ": the init script ran " << maxstatementsperstep
                << " statements without ending; the rest of it is skipped" << std::endl;
      killscript();
      break;
    }
    // Slot MAXSTATEMENTS, after a full table, runs as the empty statement it would hold (a line of a
    // text block still open); a run position past it can only come from a broken script and
    // ends the run.
    if (scriptpos < 0 || scriptpos > MAXSTATEMENTS) {
      killscript();
      break;
    }
    map.process(boxes, images, sounds);
    scriptpos++;
    if (scriptpos == scriptend) killscript();
    else if (scriptname == "NULL") killscript();
  }
}

// Makes the checked files the current map: the party keeps its slots (its elevation set
// to 0), the map's objects fill the slots after it, then come the cells, the settling of
// every object's elevation, and the statements.
static void fillmap(mapclass& map, const mapfilecontent& m, const std::vector<std::string>& statements,
                    int party) {
  int n = static_cast<int>(m.objects.size());
  map.numnpc = n + party;
  for (int i = 0; i < party; i++) {
    map.npc[i].bodyheight = 3.625;
    map.npc[i].height = 0.0;
  }
  for (int k = 0; k < n; k++) {
    int i = party + k;
    map.clearnpc(i);
    map.npc[i].x = m.objects[k].x;
    map.npc[i].y = m.objects[k].y;
    map.npc[i].name = m.objects[k].name;
    map.npc[i].sprite = 0;
    map.npc[i].walktype = WALK_STILL;
    map.npc[i].bodyheight = 3.625;
    map.npc[i].height = 0.0;
    map.npc[i].jumping = false;
  }
  map.mapwidth = m.width;
  map.mapheight = m.height;
  size_t c = 0;
  for (int y = 0; y < map.mapheight; y++)
    for (int x = 0; x < map.mapwidth; x++) {
      map.normal[x][y] = m.cells[c++];
      map.top[x][y] = m.cells[c++];
      map.third[x][y] = m.cells[c++];
      map.height[x][y] = m.cells[c++];
    }
  for (int i = 0; i < map.numnpc; i++) map.gettempheight(i);
  // The party's boxes are still those of the old map (its place on this one is set after the
  // load): nothing stands on a party object here.
  for (int i = 0; i < map.numnpc; i++) map.heightpass(i, false);

  map.numstatements = 0;
  for (std::string& s : map.statement) s.clear();
  for (const std::string& s : statements) map.statement[map.numstatements++] = s;
}

void mapclass::loadmap(std::string name, textboxclass& boxes, imageclass& images,
                       soundclass& sounds) {
  killscript(); // a script that called "changemap" is over here
  std::string mappath = name + ".map", scriptpath = name + ".scr";
  if (loaddepth >= 64) {
    std::cerr << printable(mappath) << ": map changes nested 64 deep in init scripts" << std::endl;
    endgame();
    return;
  }
  const int party = npcslotcount(partysize);
  {
    // Both files are read and checked first, so a failed load leaves the map as it was;
    // what was read is freed before the init run, which may load further maps.
    auto m = std::make_unique<mapfilecontent>();
    std::vector<std::string> statements;
    if (!mapfileparser(mappath).read(*m, party) || !readscript(scriptpath, statements)) {
      endgame();
      return;
    }
    fillmap(*this, *m, statements, party);
  }
  loaddepth++;
  runinit(*this, boxes, images, sounds, scriptpath);
  loaddepth--;
}
