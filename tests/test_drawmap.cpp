// test_drawmap.cpp -- drawing the map into the back buffer: ground raised by height, side
// faces, off-map cells, the camera offset, objects with their shades, and the top tiles
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include "map/map.h"
#include "media/media.h"
#include "platform/alfont.h"
#include "shell/shell.h"
#include "tests/support.h"

static int T(int t) { return cellpixel(0, t); } // the colour of tile t
static int P(int k) { return cellpixel(2, k); } // the colour of person frame k

class DrawMap : public testing::Test {
protected:
  static graphicsclass* g;
  std::unique_ptr<mapclass> m = std::make_unique<mapclass>();

  static void SetUpTestSuite() {
    startheadless();
    alfont_init();
    std::string dir = scratchdir();
    ASSERT_TRUE(makemediatree(dir));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    exitstatus = 0;
    g = new graphicsclass;
    ASSERT_EQ(exitstatus, 0);
    // Frame 5: transparent but for its top and bottom rows, so what lies under it shows.
    clear_to_color(g->people[5], bitmap_mask_color(g->people[5]));
    hline(g->people[5], 0, 0, 39, P(5));
    hline(g->people[5], 0, 79, 39, P(5));
    g->compilecells();
  }
  static void TearDownTestSuite() {
    delete g;
    g = nullptr;
  }
  // A 10 x 10 map: cell (x, y) has ground tile 10 + x + 10y, no top tile, height 0; the
  // camera at (0, 0), so cell (x, y) is drawn at screen (40x, 40y).
  void SetUp() override { laymap(); }
  // A 10 x 10 map of distinct ground tiles, no top tiles and no objects, on a clear buffer;
  // again for the next case of a test.
  void laymap() {
    m->mapwidth = m->mapheight = 10;
    for (int x = 0; x < 10; x++)
      for (int y = 0; y < 10; y++) {
        m->setnormal(x, y, ground(x, y));
        m->settop(x, y, -1);
      }
    m->numnpc = 0;
    g->cls();
  }
  static int ground(int x, int y) { return 10 + x + 10 * y; }
  int at(int x, int y) { return getpixel(g->buffer, x, y); }
  fieldobject& object(int i, int x, int y, int sprite) {
    if (m->numnpc <= i) m->numnpc = i + 1;
    fieldobject& o = m->npc[i];
    o.x = x;
    o.y = y;
    o.sprite = sprite;
    return o;
  }
};
graphicsclass* DrawMap::g = nullptr;

TEST_F(DrawMap, CameraOnTheHeroShowsTheMapFromTwoHundredEighty) {
  m->camx = -5; // centred on a hero at (4, 5)
  m->camy = -2;
  m->drawmap(*g);
  EXPECT_EQ(at(200, 80), T(ground(0, 0)));
  EXPECT_EQ(at(239, 119), T(ground(0, 0)));
  EXPECT_EQ(at(240, 120), T(ground(1, 1)));
  EXPECT_EQ(at(199, 80), T(1)); // off the map: tile 1
  EXPECT_EQ(at(200, 79), T(1));
  EXPECT_EQ(at(0, 0), T(1));
  EXPECT_EQ(at(599, 479), T(ground(9, 9)));
  EXPECT_EQ(at(600, 479), T(1));
  EXPECT_EQ(at(799, 599), T(1));
}

TEST_F(DrawMap, CameraOffsetShiftsTheColumnsAndIsTruncated) {
  m->camx = 1;
  for (double off : {-20.0, -20.7}) {
    m->camxoff = off;
    m->drawmap(*g);
    EXPECT_EQ(at(20, 0), T(ground(1, 0)));
    EXPECT_EQ(at(59, 0), T(ground(1, 0)));
    EXPECT_EQ(at(19, 0), T(ground(0, 0))); // the right half of column camx - 1
    EXPECT_EQ(at(0, 0), T(ground(0, 0)));
  }
  m->camxoff = 0.5; // a glide's lifted offset is drawn as 0
  m->camyoff = -0.9;
  m->drawmap(*g);
  EXPECT_EQ(at(0, 0), T(ground(1, 0)));
  EXPECT_EQ(at(39, 39), T(ground(1, 0)));
}

TEST_F(DrawMap, RaisedAndLoweredGround) {
  m->setheight(1, 2, 2);
  m->setheight(1, 3, -1);
  m->setheight(1, 4, -2);
  m->drawmap(*g);
  // height 2: ground 40 pixels higher, over the cell above
  EXPECT_EQ(at(40, 40), T(ground(1, 2)));
  EXPECT_EQ(at(79, 79), T(ground(1, 2)));
  EXPECT_EQ(at(40, 39), T(ground(1, 0)));
  // its side faces at sy, sy + 20 and sy + 40: seen down to where the lower cell begins
  EXPECT_EQ(at(40, 80), T(127));
  EXPECT_EQ(at(40, 119), T(127));
  EXPECT_EQ(at(40, 139), T(127));
  // height -1: 20 pixels lower and no side face below it, where the cell after it, 40
  // pixels lower, leaves a gap; that one is covered in turn by row 5 at height 0
  EXPECT_EQ(at(40, 140), T(ground(1, 3)));
  EXPECT_EQ(at(40, 179), T(ground(1, 3)));
  EXPECT_EQ(at(40, 180), 0); // nothing was drawn there
  EXPECT_EQ(at(40, 199), 0);
  EXPECT_EQ(at(40, 200), T(ground(1, 5)));
}

// A cell of the greatest height: its ground tile lies far above the buffer, and its side
// faces fill its column from the top edge down to where the cell below begins.
TEST_F(DrawMap, TallestCellFillsItsColumnWithSideFaces) {
  m->setheight(3, 1, 32767);
  m->camyoff = -7; // sy = 47: the faces do not line up with the buffer's top edge
  m->drawmap(*g);
  for (int y = 0; y < 87; y++) ASSERT_EQ(at(130, y), T(127)) << "y " << y;
  EXPECT_EQ(at(159, 0), T(127));
  EXPECT_EQ(at(130, 87), T(ground(3, 2)));
  EXPECT_EQ(at(119, 10), T(ground(2, 0)));
}

TEST_F(DrawMap, OffMapCellsHaveOneSideFaceAndNoTopTile) {
  m->setheight(0, 0, -1); // lower than the off-map cell above it
  m->top[10][3] = 60;     // storage past the map's width: never drawn
  m->top[0][10] = 61;
  m->drawmap(*g);
  EXPECT_EQ(at(0, 0), T(127)); // the side face of cell (0, -1)
  EXPECT_EQ(at(0, 19), T(127));
  EXPECT_EQ(at(0, 20), T(ground(0, 0)));
  for (int x : {400, 420})
    for (int y = 120; y < 160; y += 13) EXPECT_EQ(at(x, y), T(1));
  EXPECT_EQ(at(0, 400), T(1));
}

TEST_F(DrawMap, ObjectShadeAtItsGroundAndFrameAtItsHeight) {
  fieldobject& o = object(0, 3, 5, 5); // frame 5: only its top and bottom rows are opaque
  o.tempheight = 1.0;
  o.height = 2.096;
  m->drawmap(*g);
  int px = 120, py = 200;
  int shaded = at(px + 5, py - 20);
  EXPECT_NE(shaded, T(ground(3, 4)));
  EXPECT_NE(shaded, P(5));
  EXPECT_EQ(at(px + 5, py - 21), T(ground(3, 4)));
  EXPECT_NE(at(px + 5, py + 19), T(ground(3, 5))); // 40 rows of shade
  EXPECT_EQ(at(px + 5, py + 20), T(ground(3, 5)));
  EXPECT_EQ(at(px + 39, py - 81), P(5)); // 41 pixels up (2.096 * 20 truncated), then 40
  EXPECT_EQ(at(px + 39, py - 82), T(ground(3, 2)));
  EXPECT_EQ(at(px, py - 2), P(5));
  EXPECT_NE(at(px, py - 1), P(5));
  EXPECT_EQ(at(px + 40, py - 81), T(ground(4, 2)));
}

TEST_F(DrawMap, ObjectFrameIsSpritePlusDirectionTimesThreePlusFrame) {
  fieldobject& o = object(0, 2, 2, 24);
  o.dir = 3;
  o.frame = 2;
  m->drawmap(*g);
  EXPECT_EQ(at(80, 40), P(35));
  EXPECT_EQ(at(119, 119), P(35));
}

TEST_F(DrawMap, ObjectIsDrawnWithItsOwnTileColumn) {
  fieldobject& o = object(0, 5, 3, 7);
  o.xoff = -20;
  m->drawmap(*g);
  EXPECT_EQ(at(180, 150), P(7)); // were it drawn with column 4, cell 5's ground would cover this
  EXPECT_EQ(at(219, 150), P(7));
  EXPECT_EQ(at(179, 150), T(ground(4, 3)));
  EXPECT_EQ(at(220, 150), T(ground(5, 3)));
  EXPECT_EQ(at(180, 80), P(7)); // the upper half over the cell above
}

TEST_F(DrawMap, ObjectsOfOneCellInIndexOrder) {
  object(0, 4, 4, 1);
  object(1, 4, 4, 0);
  m->drawmap(*g);
  EXPECT_EQ(at(170, 170), P(0));
  object(0, 4, 4, 0);
  object(1, 4, 4, 1);
  m->drawmap(*g);
  EXPECT_EQ(at(170, 170), P(1));
}

TEST_F(DrawMap, ObjectWithSpriteMinusOneIsNeitherDrawnNorShaded) {
  object(0, 4, 4, -1);
  fieldobject& other = object(1, 6, 6, -1);
  other.tempheight = 0;
  m->numnpc = 2;
  g->cls();
  m->drawmap(*g);
  for (int y = 120; y < 200; y += 7) EXPECT_EQ(at(165, y), T(ground(4, y / 40)));
  EXPECT_EQ(at(245, 245), T(ground(6, 6)));
}

TEST_F(DrawMap, ObjectsPastNumnpcAreNotDrawn) {
  object(0, 4, 4, 0);
  m->numnpc = 0;
  m->drawmap(*g);
  EXPECT_EQ(at(170, 170), T(ground(4, 4)));
}

// The top tile of (c, r) = (2, 1) comes after the objects on (2, 4) and (3, 4) and before
// those on (4, 4) and (2, 5). Each object is raised or shifted so that its frame covers the
// top tile's place, screen (80..119, 40..79).
TEST_F(DrawMap, TopTileOrderAgainstTheObjectsBelowIt) {
  struct { const char* what; int x, y, xoff; double height; bool ontop; } cases[] = {
      {"(c, r+3)", 2, 4, 0, 4.0, true},
      {"(c+1, r+3)", 3, 4, -20, 4.0, true},
      {"(c+2, r+3)", 4, 4, -80, 4.0, false}, // an offset no walk gives, to reach back two columns
      {"(c, r+4)", 2, 5, 0, 6.0, false},
      {"(c, r+1) at height 0", 2, 2, 0, 0.0, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    m->settop(2, 1, 50);
    fieldobject& o = object(0, c.x, c.y, 0);
    o.xoff = c.xoff;
    o.height = c.height;
    o.tempheight = -10; // shade out of the way
    g->cls();
    m->drawmap(*g);
    EXPECT_EQ(at(105, 45), c.ontop ? T(50) : P(0));
    EXPECT_EQ(at(105, 79), c.ontop ? T(50) : P(0));
  }
  EXPECT_EQ(at(105, 80), P(0)); // the lower half of the frame on (2, 2) is not covered
}

TEST_F(DrawMap, TopTileIsRaisedByItsOwnCellsHeight) {
  m->settop(6, 6, 51);
  m->setheight(6, 6, 1);
  m->settop(8, 2, 52);
  m->drawmap(*g);
  EXPECT_EQ(at(240, 220), T(51));
  EXPECT_EQ(at(279, 259), T(51));
  EXPECT_EQ(at(240, 260), T(127)); // the side face of the raised cell
  EXPECT_EQ(at(320, 80), T(52));
  EXPECT_EQ(at(359, 119), T(52));
}

// Rows beyond the screen are visited as far as the map's heights reach: raised ground and an
// object standing on it in row 19 (the screen ends with row 14), a top tile drawn from row
// 20, and sunken ground two rows above the screen.
TEST_F(DrawMap, TallAndSunkenGroundBeyondTheScreenIsDrawn) {
  m->mapheight = 25;
  for (int x = 0; x < 10; x++)
    for (int y = 10; y < 25; y++) {
      m->setnormal(x, y, ground(x, y % 10));
      m->settop(x, y, -1);
    }
  for (int x = 0; x < 10; x++) m->setheight(x, 19, 10);
  fieldobject& o = object(0, 3, 19, 0);
  o.height = o.tempheight = 10.0;
  m->setheight(5, 17, 10);
  m->settop(5, 17, 7); // drawn after the objects of (6, 20)
  m->drawmap(*g);
  EXPECT_EQ(at(20, 565), T(ground(0, 9)));  // row 19's ground, 200 pixels up
  EXPECT_EQ(at(3 * 40 + 20, 525), P(0));    // the object on it, frame 520..599
  EXPECT_EQ(at(220, 500), T(7));            // the top tile of (5, 17), raised to 480

  laymap();
  m->mapheight = 25;
  for (int x = 0; x < 10; x++)
    for (int y = 0; y < 10; y++) m->setheight(x, y, -3);
  m->camy = 5;
  m->drawmap(*g);
  int black = 0;
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 800; x += 7) black += at(x, y) == 0;
  EXPECT_EQ(black, 0); // row -2 (map row 3), 60 pixels lower, covers the top edge
  EXPECT_EQ(at(20, 10), T(ground(0, 3)));
}
