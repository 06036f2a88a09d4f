// loadmap.cpp -- making a map current: reading and checking the map file and the script
// file, filling the map object, settling the objects' elevations and the "init" run
#include "map/map.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "script/script.h"
#include "shell/shell.h"

// ---------------------------------------------------------------------------
// Items: runs of non-blank characters, cut in place from a window of the file
// ---------------------------------------------------------------------------
// Blank: space, tab, line feed, vertical tab, form feed, carriage return; every other byte,
// NUL and bytes above 127 included, belongs to an item.
static const struct blanktable {
  bool is[256];
  blanktable() : is() {
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) is[c] = true;
  }
} blank;

class itemreader {
public:
  FILE* file;
  bool failed;  // a read error: the file could not be read to its end
  bool ended;   // the whole rest of the file is in the buffer
  int line;     // line of the reading position, from 1
  int itemline; // line of the last item read
  // The file from some point on: bytes [0, size) of the buffer, of which [0, pos) are read,
  // followed by a NUL that stops the scans of quicknumber.
  std::unique_ptr<char[]> bytes;
  std::size_t room, size, pos;
  explicit itemreader(const std::string& path)
      : file(std::fopen(path.c_str(), "rb")), failed(false), ended(file == nullptr), line(1),
        itemline(0), room(0), size(0), pos(0) {}
  // What was read counts as script work: a load is part of its logic step's work.
  ~itemreader() {
    if (!file) return;
    long read = std::ftell(file);
    if (read > 0) scriptworkthisstep += loadbytecost * read;
    std::fclose(file);
  }
  // Reads the next part of the file after what the buffer holds; what lies before pos is
  // dropped first. False when nothing more could be read.
  bool more() {
    if (ended) return false;
    if (pos < size) std::memmove(bytes.get(), bytes.get() + pos, size - pos);
    size -= pos;
    pos = 0;
    const std::size_t part = 1 << 18;
    if (room < size + part) {
      // Grows only while one item is longer than a part.
      std::unique_ptr<char[]> larger(new char[size + part + 1]);
      if (size) std::memcpy(larger.get(), bytes.get(), size);
      bytes.swap(larger);
      room = size + part;
    }
    const std::size_t got = std::fread(bytes.get() + size, 1, part, file);
    size += got;
    bytes[size] = '\0';
    if (got < part) {
      ended = true;
      failed = std::ferror(file) != 0;
    }
    return got > 0;
  }
  // Reads the next items into out while they are plain numbers within -32768..32767 that end
  // before the end of the buffer (nearly every item of a map file), at most count of them.
  // Returns how many; the item that stopped it is left for next(). Lines are not counted:
  // only the messages of the script file name lines.
  std::size_t quicknumbers(short* out, std::size_t count) {
    if (!bytes) return 0;
    const char* p = bytes.get() + pos;
    std::size_t n = 0;
    for (; n < count; n++) {
      const char* start = p;
      while (*p == ' ') p++; // the usual blank first
      while (blank.is[static_cast<unsigned char>(*p)]) p++;
      const bool negative = *p == '-';
      const char* const digits = p + negative;
      const char* q = digits;
      unsigned value = static_cast<unsigned char>(*q) - '0';
      if (value > 9) {
        p = start;
        break;
      }
      for (unsigned d; (d = static_cast<unsigned char>(*++q) - '0') <= 9;) value = value * 10 + d;
      if (q - digits > 5 || !blank.is[static_cast<unsigned char>(*q)] ||
          value > (negative ? 32768u : 32767u)) {
        p = start;
        break;
      }
      out[n] = static_cast<short>(negative ? -static_cast<int>(value) : static_cast<int>(value));
      p = q;
    }
    pos = p - bytes.get();
    return n;
  }

  // The next item, item[0..length), valid until the next call; false at the end of the file
  // or on a read error.
  bool next(const char*& item, std::size_t& length) {
    // Most items lie wholly within the buffer, blank after them.
    const char* p = bytes.get() + pos;
    const char* const end = bytes.get() + size;
    int lines = 0;
    for (; p < end && blank.is[static_cast<unsigned char>(*p)]; p++) lines += *p == '\n';
    const char* q = p;
    while (q < end && !blank.is[static_cast<unsigned char>(*q)]) q++;
    line += lines;
    pos = p - bytes.get();
    if (q == end || q == p || failed) return nextacrossparts(item, length);
    itemline = line;
    item = p;
    length = q - p;
    pos = q - bytes.get();
    return true;
  }
  // next() for an item that reaches the end of the buffer, or the end of the file.
  bool nextacrossparts(const char*& item, std::size_t& length) {
    const char* p = bytes.get() + pos;
    for (;;) {
      const char* end = bytes.get() + size;
      while (p < end && blank.is[static_cast<unsigned char>(*p)])
        if (*p++ == '\n') line++;
      pos = p - bytes.get();
      if (p < end) break;
      if (!more()) return false;
      p = bytes.get();
    }
    itemline = line;
    const char* q = p;
    for (;;) {
      const char* end = bytes.get() + size;
      while (q < end && !blank.is[static_cast<unsigned char>(*q)]) q++;
      if (q < end) break;
      const std::size_t done = q - p;
      if (!more()) break; // the item ends with the file
      p = bytes.get();    // more() moved the item to the front
      q = p + done;
    }
    if (failed) return false;
    item = p;
    length = q - p;
    pos = q - bytes.get();
    return true;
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

// The place of an item in the file for its message: only made when something is wrong.
static std::string place(const char* where) { return where; }

class mapfileparser {
public:
  std::string path;
  itemreader in;
  const char* item;      // the item just read, item[0..length)
  std::size_t length;
  explicit mapfileparser(const std::string& p) : path(p), in(p), item(nullptr), length(0) {}

  bool fail(const std::string& where, const std::string& what) {
    std::cerr << printable(path + ": " + (where.empty() ? "" : where + ": ") + what) << std::endl;
    return false;
  }

  static std::string shown(const std::string& item) {
    return item.size() > 40 ? "\"" + item.substr(0, 40) + "...\"" : "\"" + item + "\"";
  }

  // where() names the item's place (a word such as "map size", or "cell (3, 7)").
  template <class placefn> bool word(const placefn& where, const char* what) {
    if (in.next(item, length)) return true;
    if (in.failed) return fail("", "cannot be read");
    return fail(where(), std::string("file ends before ") + what);
  }

  // A decimal integer with an optional leading minus, within -32768..32767.
  template <class placefn>
  bool number(int& v, const placefn& where, const char* what, const char* field) {
    if (!word(where, what)) return false;
    const bool negative = item[0] == '-';
    std::size_t i = negative ? 1 : 0;
    long value = 0;
    bool digits = i < length;
    for (; i < length && digits; i++) {
      if (item[i] < '0' || item[i] > '9') digits = false;
      else if (value < 1000000) value = value * 10 + (item[i] - '0');
    }
    if (negative) value = -value;
    if (digits && value >= -32768 && value <= 32767) {
      v = static_cast<int>(value);
      return true;
    }
    const std::string text(item, length), note = *field ? std::string(" (") + field + ")" : "";
    if (!digits) return fail(where(), shown(text) + " is not a number" + note);
    return fail(where(), (text.size() > 40 ? shown(text) : text) + " is outside -32768..32767" + note);
  }

  bool read(mapfilecontent& m, int party) {
    if (!in.file) return fail("", "cannot be opened");
    auto count = [] { return place("object count"); };
    int n;
    if (!number(n, count, "the object count", "")) return false;
    if (n < 0) return fail("object count", std::to_string(n) + " is negative");
    if (n > MAXNPC - party)
      return fail("object count", std::to_string(n) + " is more than " + std::to_string(MAXNPC - party) +
                                      ", the " + std::to_string(MAXNPC) + " objects less a party of " +
                                      std::to_string(party));
    m.objects.resize(n);
    for (int k = 0; k < n; k++) {
      auto where = [&] { return "object " + std::to_string(k + 1) + " of " + std::to_string(n); };
      mapobjectrecord& o = m.objects[k];
      if (!number(o.x, where, "its x", "its x") || !number(o.y, where, "its y", "its y") ||
          !word(where, "its name"))
        return false;
      o.name.assign(item, length);
    }
    auto size = [] { return place("map size"); };
    int w1, h1;
    if (!number(w1, size, "the first width", "the first width") ||
        !number(h1, size, "the first height", "the first height") ||
        !number(m.width, size, "the width", "the width") ||
        !number(m.height, size, "the height", "the height"))
      return false;
    // The first pair is read and replaced; only the second is the map's size.
    const std::string range = " is outside 1.." + std::to_string(MAXMAPSIZE);
    if (m.width < 1 || m.width > MAXMAPSIZE)
      return fail("map size", std::to_string(m.width) + range + " (the width)");
    if (m.height < 1 || m.height > MAXMAPSIZE)
      return fail("map size", std::to_string(m.height) + range + " (the height)");
    static const char* const fields[4] = {"its ground tile", "its top tile", "its third value",
                                          "its ground height"};
    const std::size_t total = static_cast<size_t>(m.width) * m.height * 4;
    m.cells.resize(total);
    for (std::size_t c = in.quicknumbers(m.cells.data(), total); c < total;
         c += in.quicknumbers(m.cells.data() + c, total - c)) {
      // An item the quick reading left: read and checked one at a time.
      const int x = static_cast<int>(c / 4 % m.width), y = static_cast<int>(c / 4 / m.width);
      auto where = [&] { return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
      int v;
      if (!number(v, where, fields[c % 4], fields[c % 4])) return false;
      m.cells[c++] = static_cast<short>(v);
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
class scriptfilecontent {
public:
  std::string statement[MAXSTATEMENTS];
  int count;
};

static bool readscript(const std::string& path, scriptfilecontent& statements) {
  itemreader in(path);
  std::string pending;
  const char* word;
  std::size_t length;
  statements.count = 0;
  while (in.next(word, length)) {
    if (pending.empty()) {
      pending.append(word, length);
    } else if (word > in.bytes.get() && word[-1] == ' ') {
      pending.append(word - 1, length + 1); // the one blank before it, as the file has it
    } else {
      pending += ' ';
      pending.append(word, length);
    }
    const char last = word[length - 1];
    if (last != '{' && last != '}' && last != ';') continue;
    if (pending[0] != '#') {
      if (statements.count == MAXSTATEMENTS) {
        std::cerr << printable(path) << ": line " << in.itemline << ": more than " << MAXSTATEMENTS
                  << " statements" << std::endl;
        return false;
      }
      statements.statement[statements.count++].swap(pending); // the slot's old text serves next
    }
    pending.clear();
  }
  if (in.failed) statements.count = 0;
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
// An init script still running after maxstatementsperinit statements or maxscriptworkperinit
// work (a "do" with a huge count) would hold the load for good: its rest is skipped, with a
// message.
static void runinit(mapclass& map, textboxclass& boxes, imageclass& images, soundclass& sounds,
                    const std::string& scriptpath) {
  scriptname = "init";
  map.startposition();
  const long start = scriptworkthisstep;
  for (int run = 0; scriptname != "NULL"; run++) {
    if (run == maxstatementsperinit || scriptworkthisstep - start >= maxscriptworkperinit) {
      std::cerr << printable(scriptpath) << ": the init script ran " << run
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
    scriptworkthisstep += statementcost + long(statementat(map, scriptpos).size());
    map.process(boxes, images, sounds);
    scriptpos++;
    if (scriptpos == scriptend) killscript();
    else if (scriptname == "NULL") killscript();
  }
}

// Makes the checked files the current map: the party keeps its slots (its elevation set
// to 0), the map's objects fill the slots after it, then come the cells, the settling of
// every object's elevation, and the statements.
static void fillmap(mapclass& map, const mapfilecontent& m, scriptfilecontent& statements,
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

  // The old statements go to the files' storage, to be written over by the next load.
  map.numstatements = statements.count;
  for (int k = 0; k < statements.count; k++) map.statement[k].swap(statements.statement[k]);
  for (int k = statements.count; k < MAXSTATEMENTS; k++) map.statement[k].clear();
  map.indexheaders();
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
    // Both files are read and checked first, so a failed load leaves the map as it was.
    // What they hold is kept for the next load, whose reading writes over it: an init run
    // that loads a further map finds it free, since the map has taken it already.
    static mapfilecontent mapfile;
    static scriptfilecontent statements;
    if (!mapfileparser(mappath).read(mapfile, party) || !readscript(scriptpath, statements)) {
      endgame();
      return;
    }
    fillmap(*this, mapfile, statements, party);
  }
  loaddepth++;
  runinit(*this, boxes, images, sounds, scriptpath);
  loaddepth--;
}
