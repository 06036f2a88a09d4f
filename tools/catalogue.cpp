// catalogue.cpp -- the catalogue page, tools/catalogue.md, written from the catalogue tables
#include <string>

#include "tools/art.h"

// Builds the art catalogue page as one markdown string; it draws nothing and opens no file, and
// main prints the result. cataloguetext joins the sections in page order, and these read the same
// tables that describe the art, so cell numbers, names and sizes follow a change there. The prose
// in the string literals does not, and has to be kept in step by hand. heading looks a sheet up by
// file name to add its dimensions, and tilesection calls tilerows once per group with a test on
// the tile kind.
static std::string heading(const char* title, const char* file) {
  for (int k = 0; k < sheetcataloguesize; k++) {
    const sheetart& s = sheetcatalogue[k];
    // One side has to be a std::string so that the text is compared and not two pointers.
    if (std::string(s.file) != file) continue;
    return "## " + std::string(title) + " (graphics/" + file + ", " + std::to_string(s.cols) + " x " +
           std::to_string(s.rows) + " cells of " + std::to_string(s.cellw) + " x " +
           std::to_string(s.cellh) + ")\n\n";
  }
  // A file name not found in the table gives the bare title, with no error.
  return "## " + std::string(title) + "\n\n";
}

static std::string tileuse(const tileart& t) {
  std::string use = t.use;
  std::string blocks = "write " + std::to_string(-t.cell) + ": blocks";
  // Tile 10 has no use text and gives "write -10: blocks"; tile 29 gives "write -29: blocks; its
  // crown: top tiles 40, 41". Cell 0 cannot be a blocking kind, as it has no negative.
  if (t.kind == TILE_BLOCKS || t.kind == TILE_WALL) use = use.empty() ? blocks : blocks + "; " + use;
  if (t.kind == TILE_PASSAGE) use = use.empty() ? "walkable" : "walkable; " + use;
  return use;
}

// The rows of one group of tiles, as a table.
static std::string tilerows(bool (*ingroup)(tilekind)) {
  std::string text = "| tile | name | picture | use |\n|---|---|---|---|\n";
  for (int k = 0; k < tilecataloguesize; k++) {
    const tileart& t = tilecatalogue[k];
    if (!ingroup(t.kind)) continue;
    const std::string use = tileuse(t);
    // An empty use still gets its closing bar, so the row keeps four columns: "| 5 | `tilepath` |
    // dirt path | |".
    text += "| " + std::to_string(t.cell) + " | `" + t.name + "` | " + t.picture + " |" +
            (use.empty() ? "" : " " + use) + " |\n";
  }
  return text + "\n";
}

// These three tests and istoptile decide which table a tile appears in. A new kind that none of
// them accepts would be left off the page without a message.
static bool isground(tilekind k) { return k == TILE_GROUND || k == TILE_BLOCKS; }
static bool iswall(tilekind k) { return k == TILE_WALL || k == TILE_PASSAGE; }
static bool isside(tilekind k) { return k == TILE_SIDE; }

static std::string tilesection() {
  return heading("Tiles", "tilemap.pcx") +
         "A map cell's ground value is one of these numbers; written negative it blocks and is\n"
         "still drawn as the positive tile. Cells not listed are black.\n\n"
         "Ground (row 0):\n\n" +
         tilerows(isground) +
         "Walls and fixtures (row 1), each drawn on its own ground:\n\n" +
         tilerows(iswall) +
         "Top tiles (rows 2 and 3), magenta where transparent, drawn over the objects:\n\n" +
         tilerows(istoptile) +
         "Side face:\n\n" +
         tilerows(isside);
}

static std::string lightsection() {
  return heading("Lights", "lights.pcx") + "Cell " + std::to_string(lightshade) +
         " (`lightshade`): the ground shade, a black ellipse 30 x 12 centred at (20, 34) on\n"
         "magenta, laid under every object with the burn blender at half strength (black halves\n"
         "the ground's brightness). Every other cell is magenta.\n\n";
}

static std::string peoplesection() {
  std::string text = heading("People", "people.pcx") +
                     "A sprite base k uses cells k..k+11: down k..k+2, up k+3..k+5, left k+6..k+8, right\n"
                     "k+9..k+11; in each direction frame 0 stands and frames 1 and 2 walk. Each base is one\n"
                     "row of the sheet. The figure stands on the lower half of the cell (feet at y 75); the\n"
                     "upper half reaches into the cell above. Magenta is transparent.\n\n"
                     "| base | name | figure |\n|---|---|---|\n";
  int end = 0;
  for (int k = 0; k < peoplecataloguesize; k++) {
    const peopleart& p = peoplecatalogue[k];
    text += "| " + std::to_string(p.base) + " | `" + p.name + "` | " + p.figure + " |\n";
    // Keeps the highest end seen, so the rows may stand in any order: bases 12 and then 0 still
    // give 24.
    if (p.base + 12 > end) end = p.base + 12;
  }
  return text + "\nCells " + std::to_string(end) +
         " and on are magenta. An object that must not be seen (a door or exit trigger)\n"
         "uses sprite -1, which the game draws not at all, shade included.\n\n";
}

static std::string othersection() {
  return "## Other sheets\n\n"
         "- graphics/rain.pcx (8 cells of 40 x 40): streaks on magenta. The game shows the\n"
         "  frames counting down (7, 6, ..., 0), so frame k holds the streaks moved (7 - k) x 5\n"
         "  pixels down; the pattern wraps at 40 pixels and tiles over the screen.\n"
         "- graphics/cursors.pcx (4 cells of 15 x 15): arrow, pointer triangle, right arrow,\n"
         "  round button. Not drawn by the game.\n"
         "- graphics/small.pcx (10 x 10 cells of 64 x 64): cells 0..7 a star that grows and\n"
         "  fades, 8 and 9 dust puffs, the rest magenta. Not drawn by the game.\n\n";
}

static std::string picturesection() {
  std::string text = "## Cut-in pictures (graphics/cut0.pcx .. cut" + std::to_string(picturecataloguesize - 1) +
                     ".pcx, 200 x 150 each)\n\n"
                     "A script's k-th \"image\" statement shows picture k - 1, and it stays for the rest of the\n"
                     "run, so the maps use only picture 0.\n\n"
                     "| picture | content |\n|---|---|\n";
  // The picture number is the position in the table, so inserting a row in the middle renumbers
  // those after it.
  for (int k = 0; k < picturecataloguesize; k++)
    text += "| " + std::to_string(k) + " | " + picturecatalogue[k].content + " |\n";
  return text;
}

std::string cataloguetext() {
  // The sections before the last end with a blank line, which closes a table before the next
  // heading starts.
  return "# The art catalogue: what every numbered cell of the generated sheets is for\n\n"
         "Written by `makedata --catalogue` from the catalogue tables in tools/art*.cpp, the same\n"
         "tables `makedata` draws the sheets from (tools/art.h): change the tables, then write\n"
         "this page again. Cells are numbered row by row: index = row x columns + column.\n\n" +
         tilesection() + lightsection() + peoplesection() + othersection() + picturesection();
}
