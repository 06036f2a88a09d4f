// test_collision.cpp -- the collision test: footprint tiles, heights, objects, the table, pushing
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "map/map.h"
#include "tests/support.h"

// The blocking cells ('#') of these drawn maps are ground tile -3: any negative tile blocks,
// not only -1.
static const int walltile = -3;

static int trymove(mapclass& m, int n, int dir, int dist, bool commit) {
  m.npc[n].move(dir, dist, false);
  return m.passability(n, commit);
}

TEST(Helpers, InboxIsHalfOpenAndDiffIsAbsolute) {
  EXPECT_TRUE(inbox(0, 0, 39, 39, 0, 0));
  EXPECT_TRUE(inbox(0, 0, 39, 39, 38, 38));
  EXPECT_FALSE(inbox(0, 0, 39, 39, 39, 0));
  EXPECT_FALSE(inbox(0, 0, 39, 39, 0, 39));
  EXPECT_FALSE(inbox(0, 0, 39, 39, -1, 0));
  EXPECT_DOUBLE_EQ(diff(1.5, 4.0), 2.5);
  EXPECT_DOUBLE_EQ(diff(4.0, 1.5), 2.5);
  EXPECT_DOUBLE_EQ(diff(-2.0, -2.0), 0.0);
}

// Tentative position of column 5, row 5 with offsets (xoff, yoff), one blocking cell placed
// relative to it: whether the footprint reaches it.
TEST(MapTest, FootprintTilesCoverOneTwoOrFourCells) {
  struct row { int xoff, yoff, bx, by; bool refused; };
  const row cases[] = {
      {0, 0, 5, 5, true},    {0, 0, 4, 5, false},  {0, 0, 5, 4, false},
      {-10, 0, 4, 5, true},  {-10, 0, 4, 4, false}, {-10, 0, 6, 5, false},
      {0, -1, 5, 4, true},   {0, -1, 4, 4, false},  {0, -1, 5, 6, false},
      {-10, -1, 4, 4, true}, {-10, -1, 4, 5, true}, {-10, -1, 5, 4, true},
      {-10, -1, 6, 6, false},
  };
  for (const row& c : cases) {
    auto m = drawnmap(std::vector<std::string>(10, ".........."), walltile);
    m->normal[c.bx][c.by] = -1;
    int h = addobject(*m, 0, 0);
    m->calculatecornercoor();
    fieldobject& o = m->npc[h];
    o.testx = 5;
    o.testy = 5;
    o.testxoff = c.xoff;
    o.testyoff = c.yoff;
    SCOPED_TRACE(testing::Message() << "offsets " << c.xoff << "," << c.yoff << " block " << c.bx
                                    << "," << c.by);
    EXPECT_EQ(m->passability(h, false), c.refused ? -1 : -2);
  }
}

TEST(MapTest, BlockingTileWinsOverAnObjectStandingOnItEvenWithoutCommit) {
  auto m = drawnmap({".#.", "..."}, walltile);
  int h = addobject(*m, 0, 0);
  addobject(*m, 40, 0);
  m->calculatecornercoor();
  for (bool commit : {false, true}) {
    m->npc[h].animated = false;
    m->npc[h].contact = 0;
    EXPECT_EQ(trymove(*m, h, 3, 10, commit), -1);
    EXPECT_EQ(m->npc[h].contact, 1);
    EXPECT_EQ(m->npc[h].contactnpc, 0);
    EXPECT_TRUE(m->npc[h].animated);
    EXPECT_EQ(pixelx(m->npc[h]), 0);
  }
}

TEST(MapTest, OffTheMapBlocks) {
  auto m = drawnmap({"..", ".."}, walltile);
  int h = addobject(*m, 0, 0);
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 2, 10, true), -1);
  EXPECT_EQ(trymove(*m, h, 1, 1, true), -1);
  EXPECT_EQ(pixelx(m->npc[h]), 0);
}

// A mover at elevation 2 against one cell of ground 2, 3, 9 or a blocking tile, by walk code
// and trigger code: sliding blocks ignore height, trigger code 3 ignores both.
TEST(MapTest, HigherGroundSlideObjectsAndTriggerThree) {
  struct row { char cell; int walktype, triggertype; int result; };
  const row cases[] = {
      {'2', 0, 0, -2}, {'3', 0, 0, -1}, {'9', 4, 0, -2}, {'#', 4, 0, -1},
      {'#', 0, 3, -2}, {'9', 0, 3, -2}, {'3', 1, 0, -1},
  };
  for (const row& c : cases) {
    std::string r = "..";
    r[1] = c.cell;
    auto m = drawnmap({r}, walltile);
    int h = addobject(*m, 0, 0);
    m->npc[h].triggertype = c.triggertype;
    m->npc[h].walktype = c.walktype;
    m->npc[h].height = 2.0;
    m->calculatecornercoor();
    SCOPED_TRACE(testing::Message() << "cell " << c.cell << " walk " << c.walktype << " trigger "
                                    << c.triggertype);
    EXPECT_EQ(trymove(*m, h, 3, 10, true), c.result);
    EXPECT_EQ(pixelx(m->npc[h]), c.result == -2 ? 10 : 0);
  }
}

TEST(MapTest, TriggerThreeMoverLeavesTheMap) {
  auto m = drawnmap({".."}, walltile);
  int h = addobject(*m, 0, 0);
  m->npc[h].triggertype = 3;
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 2, 10, true), -2);
  EXPECT_EQ(pixelx(m->npc[h]), -10);
}

enum { NONE, BLOCK, TOUCH, PUSH };

// The whole collision table, codes outside 0..2 included: a mover walks 10 pixels right into
// another object standing in front of a free cell.
TEST(ObjectTest, CollisionTable) {
  const int codes[5] = {-1, 0, 1, 2, 7};
  const int expected[5][5] = {
      // other: -1     0      1      2      7
      {NONE, NONE, TOUCH, NONE, NONE},     // mover -1
      {NONE, BLOCK, TOUCH, PUSH, NONE},    // mover 0 solid
      {TOUCH, TOUCH, TOUCH, TOUCH, TOUCH}, // mover 1 walk-through
      {NONE, BLOCK, TOUCH, BLOCK, NONE},   // mover 2 pushable
      {NONE, NONE, TOUCH, NONE, NONE},     // mover 7
  };
  for (int a = 0; a < 5; a++)
    for (int b = 0; b < 5; b++) {
      auto m = drawnmap({"......"}, walltile);
      int h = addobject(*m, 40, 0);
      m->npc[h].collisiontype = codes[a];
      int o = addobject(*m, 80, 0);
      m->npc[o].collisiontype = codes[b];
      m->calculatecornercoor();
      m->npc[h].contact = 1; // left by an earlier test in the step: rewritten or cleared
      m->npc[h].contactnpc = 5;
      int r = trymove(*m, h, 3, 10, true);
      int e = expected[a][b];
      SCOPED_TRACE(testing::Message() << "mover " << codes[a] << " other " << codes[b]);
      EXPECT_EQ(r, e == BLOCK ? o : -2);
      EXPECT_EQ(m->npc[h].contact, e == BLOCK || e == PUSH ? 2 : e == TOUCH ? 3 : 0);
      EXPECT_EQ(m->npc[h].contactnpc, e == NONE ? 0 : o);
      EXPECT_EQ(m->npc[h].animated, e == BLOCK);
      EXPECT_EQ(pixelx(m->npc[h]), e == BLOCK ? 40 : 50);
      EXPECT_EQ(pixelx(m->npc[o]), e == PUSH ? 90 : 80);
    }
}

// Tentative pixel position relative to another object's box origin: meets on -39..+38.
TEST(ObjectTest, BoxesAreHalfOpen) {
  struct row { int dx, dy; bool meets; };
  const row cases[] = {
      {-39, 0, true}, {39, 0, false}, {38, 0, true},  {-40, 0, false}, {40, 0, false},
      {0, -39, true}, {0, 39, false}, {0, 38, true},  {38, 38, true},  {-39, -39, true},
      {38, 39, false},
  };
  for (const row& c : cases) {
    auto m = drawnmap(std::vector<std::string>(10, ".........."), walltile);
    int o = addobject(*m, 200, 200);
    int h = addobject(*m, 200 + c.dx, 200 + c.dy);
    m->calculatecornercoor();
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    EXPECT_EQ(trymove(*m, h, 0, 0, false), c.meets ? o : -2);
  }
}

// Other object at elevation `other`, mover at `mover`, trigger code of the other object.
TEST(ObjectTest, HeightWindowOf3625ExceptStepOn) {
  struct row { double mover, other; int triggertype; bool meets; };
  const row cases[] = {
      {0.0, 3.624, 0, true},  {0.0, 3.625, 0, false}, {3.625, 0.0, 0, false},
      {3.624, 0.0, 0, true},  {0.0, 3.625, 1, true},  {0.0, 50.0, 1, true},
      {0.0, 0.0, 3, false},
  };
  for (const row& c : cases) {
    auto m = drawnmap({"...."}, walltile);
    int h = addobject(*m, 0, 0);
    m->npc[h].height = c.mover;
    int o = addobject(*m, 40, 0);
    m->npc[o].triggertype = c.triggertype;
    m->npc[o].height = c.other;
    m->calculatecornercoor();
    SCOPED_TRACE(testing::Message() << c.mover << " vs " << c.other << " trigger " << c.triggertype);
    EXPECT_EQ(trymove(*m, h, 3, 10, true), c.meets ? o : -2);
  }
}

TEST(ObjectTest, TriggerThreeMoverIsStillBlockedBySolidObjects) {
  auto m = drawnmap({"#...."}, walltile);
  int h = addobject(*m, 40, 0);
  m->npc[h].triggertype = 3;
  int o = addobject(*m, 80, 0);
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 3, 10, true), o);
  EXPECT_EQ(m->npc[h].contact, 2);
  EXPECT_EQ(trymove(*m, h, 2, 10, true), -2); // into the blocking tile
}

TEST(ObjectTest, StepOnObjectTouchedWhenWalkThroughBlocksWhenSolid) {
  for (int code : {1, 0}) {
    auto m = drawnmap({"...."}, walltile);
    int h = addobject(*m, 0, 0);
    int o = addobject(*m, 40, 0);
    m->npc[o].collisiontype = code;
    m->npc[o].triggertype = 1;
    m->calculatecornercoor();
    int r = trymove(*m, h, 3, 10, true);
    EXPECT_EQ(r, code == 1 ? -2 : o);
    EXPECT_EQ(m->npc[h].contact, code == 1 ? 3 : 2);
    EXPECT_EQ(m->npc[h].contactnpc, o);
  }
}

TEST(ObjectTest, TwoWalkThroughObjectsRecordTheHigherIndex) {
  auto m = drawnmap({"...."}, walltile);
  int h = addobject(*m, 0, 0);
  int a = addobject(*m, 40, 0);
  m->npc[a].collisiontype = 1;
  int b = addobject(*m, 40, 0);
  m->npc[b].collisiontype = 1;
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 3, 10, true), -2);
  EXPECT_EQ(m->npc[h].contact, 3);
  EXPECT_EQ(m->npc[h].contactnpc, b);
}

TEST(ObjectTest, ContactNamesTheLastObjectMetInIndexOrder) {
  // A push then a touch: 2 turns into 3. A touch then a push: 2.
  for (bool pushfirst : {true, false}) {
    auto m = drawnmap({"......"}, walltile);
    int h = addobject(*m, 0, 0);
    int first = addobject(*m, 40, 0);
    m->npc[first].collisiontype = pushfirst ? 2 : 1;
    int second = addobject(*m, 40, 0);
    m->npc[second].collisiontype = pushfirst ? 1 : 2;
    m->calculatecornercoor();
    EXPECT_EQ(trymove(*m, h, 3, 10, true), -2);
    EXPECT_EQ(m->npc[h].contact, pushfirst ? 3 : 2);
    EXPECT_EQ(m->npc[h].contactnpc, second);
  }
}

TEST(ObjectTest, ProbeReportsTheFirstObjectAndChangesNothing) {
  auto m = drawnmap({"....."}, walltile);
  int h = addobject(*m, 0, 0);
  int walk = addobject(*m, 20, 0);
  m->npc[walk].collisiontype = 1;
  int block = addobject(*m, 40, 0);
  m->npc[block].collisiontype = 2;
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 3, 20, false), walk); // a touch ends a probe
  m->npc[walk].collisiontype = 7;                // now it does not interact
  EXPECT_EQ(trymove(*m, h, 3, 20, false), block);
  EXPECT_EQ(pixelx(m->npc[h]), 0);
  EXPECT_EQ(pixelx(m->npc[block]), 40);
  EXPECT_EQ(m->npc[block].testx, 0); // not even moved tentatively
  EXPECT_EQ(m->npc[h].contact, 0);
  EXPECT_FALSE(m->npc[h].animated);
}

TEST(ObjectTest, BoxesAreThoseOfTheStartOfTheStep) {
  auto m = drawnmap({"......"}, walltile);
  int h = addobject(*m, 0, 0);
  int o = addobject(*m, 40, 0);
  m->calculatecornercoor();
  m->npc[o].move(3, 80, true); // moved later in the step: still met where it stood
  EXPECT_EQ(trymove(*m, h, 3, 10, true), o);
}

TEST(Push, BlockFreeBothAdvanceAgainstAWallNeitherMoves) {
  for (bool wall : {false, true}) {
    auto m = drawnmap({wall ? "..#." : "...."}, walltile);
    int h = addobject(*m, 0, 0);
    int b = addobject(*m, 40, 0);
    m->npc[b].collisiontype = 2;
    m->npc[b].triggertype = 2;
    m->calculatecornercoor();
    int r = trymove(*m, h, 3, 10, true);
    EXPECT_EQ(r, wall ? b : -2);
    EXPECT_EQ(pixelx(m->npc[h]), wall ? 0 : 10);
    EXPECT_EQ(pixelx(m->npc[b]), wall ? 40 : 50);
    EXPECT_EQ(m->npc[b].dir, 3);
    EXPECT_EQ(m->npc[h].contact, 2);
    EXPECT_EQ(m->npc[h].contactnpc, b);
    EXPECT_EQ(m->npc[h].animated, wall);
    EXPECT_EQ(m->npc[b].contact, wall ? 1 : 0);
  }
}

TEST(Push, TwoBlocksInARowRefuseTheMover) {
  auto m = drawnmap({"......"}, walltile);
  int h = addobject(*m, 0, 0);
  int b1 = addobject(*m, 40, 0);
  m->npc[b1].collisiontype = 2;
  int b2 = addobject(*m, 80, 0);
  m->npc[b2].collisiontype = 2;
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 3, 10, true), b1);
  EXPECT_EQ(pixelx(m->npc[h]), 0);
  EXPECT_EQ(pixelx(m->npc[b1]), 40);
  EXPECT_EQ(pixelx(m->npc[b2]), 80);
  EXPECT_EQ(m->npc[b1].contactnpc, b2);
}

TEST(Push, StaysMadeWhenALaterObjectBlocksTheMover) {
  auto m = drawnmap({"....", "....", "...."}, walltile);
  int h = addobject(*m, 40, 40);
  int b = addobject(*m, 80, 40);
  m->npc[b].collisiontype = 2;
  int s = addobject(*m, 50, 79); // meets the hero's tentative box, not the block's
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 3, 10, true), s);
  EXPECT_EQ(pixelx(m->npc[b]), 90);
  EXPECT_EQ(pixelx(m->npc[h]), 40);
  EXPECT_EQ(m->npc[h].contact, 2);
  EXPECT_EQ(m->npc[h].contactnpc, s);
}

TEST(Push, SlideBlockMoves20InThePushAnd20InTheMovementPass) {
  auto m = drawnmap({"........"}, walltile);
  int h = addobject(*m, 0, 0);
  int b = addobject(*m, 40, 0);
  m->npc[b].collisiontype = 2;
  m->npc[b].walktype = 4;
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 3, 10, true), -2);
  EXPECT_EQ(pixelx(m->npc[b]), 60);
  EXPECT_EQ(m->npc[b].movecount, 1);
  process_movement(*m);
  EXPECT_EQ(pixelx(m->npc[b]), 80);
  EXPECT_EQ(pixelx(m->npc[h]), 10);
}

// The push starts the slide before the block's own test: refused at once, it keeps movecount 1
// until its movement pass is refused too and stops it, without moving.
TEST(Push, RefusedPushOfASlideBlockStillStartsItsSlide) {
  auto m = drawnmap({"..#."}, walltile);
  int h = addobject(*m, 0, 0);
  int b = addobject(*m, 40, 0);
  m->npc[b].collisiontype = 2;
  m->npc[b].walktype = 4;
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 3, 10, true), b);
  EXPECT_EQ(m->npc[b].movecount, 1);
  EXPECT_EQ(m->npc[b].dir, 3);
  EXPECT_EQ(m->npc[h].contact, 2);
  process_movement(*m);
  EXPECT_EQ(m->npc[b].movecount, 0);
  EXPECT_EQ(pixelx(m->npc[b]), 40);
  EXPECT_EQ(pixelx(m->npc[h]), 0);
}

TEST(Push, SlidingBlockBlocksWithNoContactCode) {
  auto m = drawnmap({"......"}, walltile);
  int h = addobject(*m, 0, 0);
  int b = addobject(*m, 40, 0);
  m->npc[b].collisiontype = 2;
  m->npc[b].walktype = 4;
  m->npc[b].movecount = 1;
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, h, 3, 10, true), b);
  EXPECT_EQ(m->npc[h].contact, 0);
  EXPECT_TRUE(m->npc[h].animated);
  EXPECT_EQ(pixelx(m->npc[h]), 0);
  EXPECT_EQ(pixelx(m->npc[b]), 40);
}

TEST(Passability, IndexOutsideTheArrayChangesNothing) {
  auto m = drawnmap({"#."}, walltile);
  int h = addobject(*m, 40, 0);
  m->calculatecornercoor();
  EXPECT_EQ(m->passability(-1, true), -2);
  EXPECT_EQ(m->passability(103, true), -2);
  m->numnpc = 500; // a count past the array is never walked past it
  EXPECT_EQ(trymove(*m, h, 3, 10, true), -1);
  EXPECT_EQ(trymove(*m, h, 0, 0, true), -2);
}

// Objects that a script carried past the ends of the int range: the test stays defined (the
// sanitizer build checks it). The column before the lowest one is off the map; a trigger-3
// mover goes on passing the map tests however far it is carried.
TEST(Passability, FarPastTheIntRange) {
  auto m = drawnmap({".."}, walltile);
  int b = addobject(*m, 0, 0);
  m->npc[b].x = -2147483647 - 1;
  m->npc[b].xoff = -5;
  m->calculatecornercoor();
  EXPECT_EQ(trymove(*m, b, 2, 10, true), -1);

  auto m3 = drawnmap({".."}, walltile);
  int a = addobject(*m3, 0, 0);
  m3->npc[a].triggertype = 3;
  m3->calculatecornercoor();
  for (int dir : {3, 2, 0, 1}) {
    EXPECT_EQ(trymove(*m3, a, dir, 2147483647, true), -2);
    EXPECT_EQ(trymove(*m3, a, dir, 2147483647, true), -2);
  }
}

// ---------------------------------------------------------------------------
// The boxes by tile against the all-pairs scan they replace
// ---------------------------------------------------------------------------
// Every object below the count whose box holds one of the points: the plain scan over all.
static std::vector<int> holdingapoint(mapclass& m, const int px[4], const int py[4]) {
  std::vector<int> held;
  for (int i = 0; i < npcslotcount(m.numnpc); i++) {
    const fieldobject& o = m.npc[i];
    for (int k = 0; k < 4; k++)
      if (inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, px[k], py[k])) {
        held.push_back(i);
        break;
      }
  }
  return held;
}

// What boxesnear gives must be in index order, each object once, and hold every object the
// plain scan finds; filtering it by the points must give exactly the plain scan.
static void expectsameasallpairs(mapclass& m, const int px[4], const int py[4]) {
  int near[MAXNPC];
  const int n = m.boxesnear(px, py, near);
  std::vector<int> held;
  for (int k = 0; k < n; k++) {
    if (k > 0) {
      ASSERT_LT(near[k - 1], near[k]) << "not in index order";
    }
    const fieldobject& o = m.npc[near[k]];
    for (int c = 0; c < 4; c++)
      if (inbox(o.cornerx1, o.cornery1, o.cornerx2, o.cornery2, px[c], py[c])) {
        held.push_back(near[k]);
        break;
      }
  }
  EXPECT_EQ(held, holdingapoint(m, px, py))
      << "points x " << px[0] << " " << px[3] << " y " << py[0] << " " << py[3];
}

// Random object sets: crowds on a small map (boxes overlapping), objects at the map's edges
// with negative offsets, off the grid, past the ends of the int range, boxes written by hand
// that are wider than a tile, empty or wrapped; queried at the footprints the collision test
// uses and at the corners the height pass uses, after every way the slots change.
TEST(TileBuckets, GiveWhatTheAllPairsScanGives) {
  srand(7);
  auto r = [](int lo, int hi) { return lo + rand() % (hi - lo + 1); };
  auto wrapped = [](long long v) { return static_cast<int>(v); }; // as the boxes wrap
  const int big = 2147483647;
  for (int set = 0; set < 300; set++) {
    auto m = openmap(100, 100);
    const int count = r(0, MAXNPC), spread = set % 3 == 0 ? 4 : 100;
    for (int i = 0; i < count; i++) {
      int k = addobject(*m, 0, 0);
      fieldobject& o = m->npc[k];
      o.x = r(0, spread - 1);
      o.y = r(0, spread - 1);
      const int offsets[4] = {0, -1, -39, -r(0, 39)}; // at the tile's edges, or anywhere
      o.xoff = offsets[rand() % 4];
      o.yoff = offsets[rand() % 4];
      if (rand() % 20 == 0) o.x = r(-5, 5) * 1000 + r(-2, 2);
      if (rand() % 30 == 0) o.y = big / 40 - r(0, 1);
      if (rand() % 30 == 0) o.x = -big / 40 - r(0, 1);
    }
    m->calculatecornercoor();
    for (int i = 0; i < count; i++) {
      fieldobject& o = m->npc[i];
      switch (rand() % 25) {
      case 0: o.cornerx2 = wrapped(o.cornerx1 + (rand() % 2 ? 41LL : r(42, 200))); break; // wide
      case 1: o.cornery2 = wrapped(o.cornery1 - (long long)r(0, 3)); break; // empty
      case 2: o.cornerx1 = big - r(0, 30); o.cornerx2 = wrapped(o.cornerx1 + 39LL); break; // wraps
      case 3: // up to a whole tile
        o.cornerx2 = wrapped(o.cornerx1 + (rand() % 2 ? 40LL : r(1, 40)));
        o.cornery2 = wrapped(o.cornery1 + (rand() % 2 ? 40LL : r(1, 40)));
        break;
      default: break;
      }
    }
    m->fileboxes(); // boxes written by hand are filed again
    for (int q = 0; q < 60; q++) {
      if (q == 30 && m->numnpc > 1) {
        // A "delete": the later objects move down a slot with their boxes.
        for (int j = r(0, m->numnpc - 2); j < m->numnpc - 1; j++) m->copynpc(j, j + 1);
        m->numnpc--;
      }
      if (q == 20) m->copynpc(r(0, 102), r(0, 102));
      if (q == 40) m->clearnpc(r(0, 102));
      if (q == 50) m->numnpc = r(0, MAXNPC);
      const fieldobject& o = m->npc[r(0, std::max(m->numnpc, 1) - 1)];
      if (q % 2 == 0) {
        // A tentative footprint near an object (often just at its box's edges), or anywhere.
        const int edges[8] = {-41, -40, -39, -1, 0, 1, 39, 40};
        auto near = [&](int corner) {
          return rand() % 4 == 0 ? r(-100, 4100)
                                 : wrapped(corner + (long long)(rand() % 2 ? edges[rand() % 8] : r(-80, 80)));
        };
        const int left = near(o.cornerx1), top = near(o.cornery1);
        const int px[4] = {left, left, wrapped(left + 39LL), wrapped(left + 39LL)};
        const int py[4] = {top, wrapped(top + 39LL), top, wrapped(top + 39LL)};
        expectsameasallpairs(*m, px, py);
      } else {
        // The height pass's corners of an object's own box.
        const int px[4] = {o.cornerx1, wrapped(o.cornerx1 + 39LL), wrapped(o.cornerx2 - 39LL), o.cornerx2};
        const int py[4] = {o.cornery1, o.cornery1, o.cornery2, o.cornery2};
        expectsameasallpairs(*m, px, py);
      }
    }
    if (HasFailure()) {
      ADD_FAILURE() << "object set " << set;
      return;
    }
  }
}
