// test_mapmodel.cpp -- the map object's construction and cell accessors, and field objects:
// their life (construction, init, clear, copy), the tentative move and the collision boxes
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "map/map.h"

// Pins down the map's storage and the field objects that live in it. The cell tests write through
// the setters or straight into the arrays and read back through the accessors, which bound
// themselves by mapwidth and mapheight rather than by the 100 x 100 storage. The object tests
// compare whole records through fields and busy, so a value changed or left behind by mistake
// shows up. Movement works in two stages: move computes a test position from the committed one and
// takes it over only when asked, and calculatecornercoor derives pixel boxes from the committed
// position.
static std::unique_ptr<mapclass> newmap() { return std::make_unique<mapclass>(); }

TEST(MapModel, FreshMapHasItsConstructionValues) {
  auto m = newmap();
  EXPECT_EQ(m->mapwidth, 100);
  EXPECT_EQ(m->mapheight, 100);
  EXPECT_EQ(m->camx, 0.0);
  EXPECT_EQ(m->camy, 0.0);
  EXPECT_EQ(m->camxoff, 0.0);
  EXPECT_EQ(m->camyoff, 0.0);
  EXPECT_FALSE(m->campan);
  EXPECT_EQ(m->campansteps, 0);
  EXPECT_EQ(m->numnpc, 0);
  EXPECT_EQ(m->numnearnpc, 0);
  EXPECT_EQ(m->numstatements, 0);
  EXPECT_FALSE(m->texttitle);
  EXPECT_FALSE(m->startautoscript);
  EXPECT_EQ(m->autoscript, "");
  // The long loops use ASSERT, which leaves the test at the first wrong entry instead of reporting
  // thousands of them.
  for (int f : m->flag) ASSERT_EQ(f, 0);
  for (const std::string& s : m->statement) ASSERT_EQ(s, "");
  for (int x = 0; x < 100; x++)
    for (int y = 0; y < 100; y++) {
      ASSERT_EQ(m->atpos(x, y), 0);
      ASSERT_EQ(m->attop(x, y), 0);
      ASSERT_EQ(m->atheight(x, y), 0);
      ASSERT_EQ(m->third[x][y], 0);
    }
}

TEST(MapModel, OffMapReadsGiveTheOffMapValues) {
  auto m = newmap();
  m->mapwidth = 10;
  m->mapheight = 6;
  // The whole storage is filled, also beyond the 10 x 6 map, so a read that checked only the array
  // size would return 5, 6 or 7 for a cell such as (10, 0).
  for (int x = 0; x < 100; x++)
    for (int y = 0; y < 100; y++) {
      m->normal[x][y] = 5;
      m->top[x][y] = 6;
      m->height[x][y] = 7;
    }
  struct { int x, y; } off[] = {{-1, 0}, {0, -1}, {10, 0}, {0, 6}, {99, 99}, {100, 0}, {-100000, 3}};
  for (auto c : off) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(m->atpos(c.x, c.y), -1);
    EXPECT_EQ(m->attop(c.x, c.y), -1);
    EXPECT_EQ(m->atheight(c.x, c.y), 0);
  }
  EXPECT_EQ(m->atpos(9, 5), 5);
  EXPECT_EQ(m->attop(9, 5), 6);
  EXPECT_EQ(m->atheight(9, 5), 7);
}

// Values wrap modulo 65536 into the signed range: 40000 - 65536 is -25536, 70000 - 65536 is 4464,
// and -40000 + 65536 is 25536.
TEST(MapModel, WritersStoreTheLow16BitsSigned) {
  auto m = newmap();
  struct { int v, back; } cases[] = {{-7, -7}, {40000, -25536}, {70000, 4464}, {-1, -1},
                                     {32767, 32767}, {-32768, -32768}, {65536, 0}, {-40000, 25536}};
  for (auto c : cases) {
    SCOPED_TRACE(c.v);
    m->setnormal(3, 4, c.v);
    m->settop(3, 4, c.v);
    m->setheight(3, 4, c.v);
    EXPECT_EQ(m->atpos(3, 4), c.back);
    EXPECT_EQ(m->attop(3, 4), c.back);
    EXPECT_EQ(m->atheight(3, 4), c.back);
    EXPECT_EQ(m->normal[3][4], c.back); // stored [x][y]
  }
}

TEST(MapModel, WritesOffTheMapAreInvisible) {
  auto m = newmap();
  m->mapwidth = 10;
  m->mapheight = 10;
  // This cell exists in the storage but lies outside the map, so the write has to be dropped and
  // not merely hidden from reads.
  m->settop(10, 0, 9);
  m->setnormal(-1, 0, 9);
  m->setheight(0, 10, 9);
  m->settop(0, -1, 9);
  m->setnormal(100, 5, 9); // past the storage as well
  auto fresh = newmap();
  // Comparing the raw arrays with those of an untouched map covers the cells that the accessors
  // would not show at this map size.
  EXPECT_EQ(std::memcmp(m->normal, fresh->normal, sizeof m->normal), 0);
  EXPECT_EQ(std::memcmp(m->top, fresh->top, sizeof m->top), 0);
  EXPECT_EQ(std::memcmp(m->height, fresh->height, sizeof m->height), 0);
  m->mapwidth = 100; // storage beyond the old bound was never written
  EXPECT_EQ(m->attop(10, 0), 0);
}

// Every field but the name, as a list, for whole-record comparisons.
static std::vector<double> fields(const fieldobject& o) {
  // Ints and bools convert to double exactly, so the lists can be compared with ==. A field
  // missing here escapes the whole-record tests; a new one belongs both here and in busy.
  return {double(o.x), double(o.y), double(o.xoff), double(o.yoff), double(o.testx), double(o.testy),
          double(o.testxoff), double(o.testyoff), double(o.cornerx1), double(o.cornery1),
          double(o.cornerx2), double(o.cornery2), double(o.movecount), double(o.dir), double(o.frame),
          double(o.animcount), double(o.jumptimer), double(o.triggertype), double(o.sprite),
          double(o.contact), double(o.contactnpc), double(o.walktype), double(o.collisiontype),
          double(o.jumppower), o.height, o.tempheight, o.bodyheight, double(o.animated),
          double(o.jumping)};
}

// An object with every field set to a distinct nonzero value.
static fieldobject busy() {
  fieldobject o;
  int v = 1;
  // The pointers let one loop number the int fields in this order, from x = 1 to jumppower = 24.
  for (int* p : {&o.x, &o.y, &o.xoff, &o.yoff, &o.testx, &o.testy, &o.testxoff, &o.testyoff,
                 &o.cornerx1, &o.cornery1, &o.cornerx2, &o.cornery2, &o.movecount, &o.dir, &o.frame,
                 &o.animcount, &o.jumptimer, &o.triggertype, &o.sprite, &o.contact, &o.contactnpc,
                 &o.walktype, &o.collisiontype, &o.jumppower})
    *p = v++;
  o.height = 1.5;
  o.tempheight = 2.5;
  o.bodyheight = 3.5;
  o.animated = true;
  o.jumping = true;
  o.name = "busy";
  return o;
}

TEST(FieldObject, ConstructedObjectIsAllZero) {
  fieldobject o;
  EXPECT_EQ(o.name, "");
  for (double f : fields(o)) EXPECT_EQ(f, 0.0);
}

// Starting from a busy object separates what init resets from what it leaves alone. Since busy
// gives the same values each time, b serves as the record before the call. A reused slot keeps its
// old corners, jump timer and contact object through init; clearnpc is what zeroes them.
TEST(FieldObject, InitSetsItsArgumentsAndKeepsTheRest) {
  fieldobject o = busy();
  o.init(4, 5, 24, 1, 2, "Pim");
  fieldobject b = busy();
  EXPECT_EQ(o.name, "Pim");
  EXPECT_EQ(o.x, 4);
  EXPECT_EQ(o.y, 5);
  EXPECT_EQ(o.sprite, 24);
  EXPECT_EQ(o.walktype, 1);
  EXPECT_EQ(o.triggertype, 2);
  for (int v : {o.xoff, o.yoff, o.movecount, o.dir, o.frame, o.animcount, o.contact}) EXPECT_EQ(v, 0);
  EXPECT_EQ(o.height, 5.0);
  EXPECT_EQ(o.tempheight, 0.0);
  EXPECT_FALSE(o.jumping);
  // kept
  EXPECT_EQ(o.testx, b.testx);
  EXPECT_EQ(o.testyoff, b.testyoff);
  EXPECT_EQ(o.cornerx1, b.cornerx1);
  EXPECT_EQ(o.cornery2, b.cornery2);
  EXPECT_EQ(o.jumptimer, b.jumptimer);
  EXPECT_EQ(o.contactnpc, b.contactnpc);
  EXPECT_EQ(o.collisiontype, b.collisiontype);
  EXPECT_EQ(o.jumppower, b.jumppower);
  EXPECT_EQ(o.bodyheight, b.bodyheight);
  EXPECT_TRUE(o.animated);
}

// A cleared slot is named "NULL", while a newly constructed object has an empty name. copynpc
// takes the destination first and the source second, and copying a slot onto itself must leave it
// intact.
TEST(FieldObject, ClearAndCopySlots) {
  auto m = newmap();
  m->npc[7] = busy();
  m->clearnpc(7);
  EXPECT_EQ(m->npc[7].name, "NULL");
  for (double f : fields(m->npc[7])) EXPECT_EQ(f, 0.0);

  m->npc[3] = busy();
  m->copynpc(5, 3);
  EXPECT_EQ(m->npc[5].name, "busy");
  EXPECT_EQ(fields(m->npc[5]), fields(m->npc[3]));
  m->copynpc(5, 5);
  EXPECT_EQ(fields(m->npc[5]), fields(m->npc[3]));
}

// The array has 103 slots, so 102 is the last valid index and 103 the first bad one. For copynpc a
// bad destination and a bad source are each enough to make the call do nothing.
TEST(FieldObject, IndicesOutsideTheArrayDoNothing) {
  auto m = newmap();
  for (int i = 0; i < 103; i++) m->npc[i] = busy();
  m->clearnpc(200);
  m->clearnpc(-1);
  m->clearnpc(103);
  m->copynpc(-1, 2);
  m->copynpc(2, 103);
  m->copynpc(103, 0);
  for (int i = 0; i < 103; i++) {
    ASSERT_EQ(m->npc[i].name, "busy");
    ASSERT_EQ(fields(m->npc[i]), fields(busy()));
  }
}

// A pixel position is tile * 40 + offset, with the offset kept from -39 to 0, so a partial tile
// counts back from the next one. From tile 5 (pixel 200), right 10 is 210, stored as tile 6 with
// -30; down 41 is 241, stored as tile 7 with -39.
TEST(FieldObject, MoveCarriesWholeTiles) {
  struct { int dir, dist, testx, testy, testxoff, testyoff; } cases[] = {
      {3, 10, 6, 5, -30, 0},   // right 10: pixel x 210
      {2, 10, 5, 5, -10, 0},   // left 10: pixel x 190
      {1, 40, 5, 4, 0, 0},     // up 40
      {1, 1, 5, 5, 0, -1},     // up 1: pixel y 199
      {0, 1, 5, 6, 0, -39},    // down 1
      {0, 40, 5, 6, 0, 0},
      {0, 41, 5, 7, 0, -39},
      {2, 39, 5, 5, -39, 0},
      {2, 80, 3, 5, 0, 0},
      {3, -10, 5, 5, -10, 0},  // a negative distance moves against the direction
      {1, -1, 5, 6, 0, -39},
      {3, 400, 15, 5, 0, 0},
      {0, 0, 5, 5, 0, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " dist " << c.dist);
    fieldobject o;
    o.x = 5;
    o.y = 5;
    // An invalid direction to begin with, so the check on dir proves that move stores it, even for
    // distance 0.
    o.dir = 9;
    o.move(c.dir, c.dist, false);
    EXPECT_EQ(o.testx, c.testx);
    EXPECT_EQ(o.testy, c.testy);
    EXPECT_EQ(o.testxoff, c.testxoff);
    EXPECT_EQ(o.testyoff, c.testyoff);
    EXPECT_EQ(o.dir, c.dir);
    EXPECT_EQ(o.x, 5); // not committed
    EXPECT_EQ(o.y, 5);
    EXPECT_EQ(o.xoff, 0);
    EXPECT_EQ(o.yoff, 0);
  }
}

TEST(FieldObject, MoveStartsFromTheCommittedPositionAndCommits) {
  fieldobject o;
  o.x = 5;
  o.y = 5;
  o.xoff = -30;
  o.yoff = -10;
  // A leftover test position, which move must overwrite and not start from.
  o.testx = 99;
  o.move(0, 20, false); // down from (5, 5, -30, -10)
  EXPECT_EQ(o.testx, 5);
  EXPECT_EQ(o.testxoff, -30);
  EXPECT_EQ(o.testy, 6);
  EXPECT_EQ(o.testyoff, -30);
  // The first move was not committed, so y is still 5 with -10. In x, 200 - 30 - 15 is 155, which
  // is tile 4 with -5.
  o.move(2, 15, true); // left 15 from the committed place, taken at once
  EXPECT_EQ(o.x, 4);
  EXPECT_EQ(o.xoff, -5);
  EXPECT_EQ(o.y, 5);
  EXPECT_EQ(o.yoff, -10);
  EXPECT_EQ(o.testx, 4);
  EXPECT_EQ(o.testxoff, -5);
}

// Even with the commit asked for, the object stays in place, because the test position is a plain
// copy of the committed one. The old direction stays too.
TEST(FieldObject, MoveWithAnUnknownDirectionOnlyCopies) {
  for (int d : {-1, 4, 1000}) {
    fieldobject o;
    o.x = 2;
    o.y = 3;
    o.xoff = -4;
    o.yoff = -5;
    o.dir = 1;
    o.move(d, 25, true);
    EXPECT_EQ(o.dir, 1);
    EXPECT_EQ(o.testx, 2);
    EXPECT_EQ(o.testy, 3);
    EXPECT_EQ(o.testxoff, -4);
    EXPECT_EQ(o.testyoff, -5);
    EXPECT_EQ(o.x, 2);
    EXPECT_EQ(o.xoff, -4);
  }
}

// Negating -2^31 does not fit an int, so the sum has to be formed in a wider type. Tile 53687092
// starts at pixel 2147483680, which gives the offsets -32 and -33. The checks multiply by 40LL for
// the same reason.
TEST(FieldObject, HugeDistancesStayDefined) {
  fieldobject o;
  o.move(1, -2147483647 - 1, false); // up by -2^31 is down by 2^31 pixels
  EXPECT_EQ(o.testy * 40LL + o.testyoff, 2147483648LL);
  EXPECT_EQ(o.testyoff, -32);
  o.move(3, 2147483647, false);
  EXPECT_EQ(o.testx * 40LL + o.testxoff, 2147483647LL);
  EXPECT_EQ(o.testxoff, -33);
}

// The box is 40 pixels wide and high with both corners inclusive: x1 is 5 * 40 - 20 = 180 and x2
// is 180 + 39 = 219. The same pass clears animated, but only for objects below numnpc.
TEST(MapModel, CornerCoordinatesOfObjectsInUse) {
  auto m = newmap();
  m->numnpc = 2;
  for (int i = 0; i < 3; i++) {
    m->npc[i].x = 5 + i;
    m->npc[i].y = 2;
    m->npc[i].xoff = -20;
    m->npc[i].yoff = -1;
    m->npc[i].animated = true;
  }
  m->calculatecornercoor();
  EXPECT_EQ(m->npc[0].cornerx1, 180);
  EXPECT_EQ(m->npc[0].cornery1, 79);
  EXPECT_EQ(m->npc[0].cornerx2, 219);
  EXPECT_EQ(m->npc[0].cornery2, 118);
  EXPECT_EQ(m->npc[1].cornerx1, 220);
  EXPECT_FALSE(m->npc[0].animated);
  EXPECT_FALSE(m->npc[1].animated);
  EXPECT_TRUE(m->npc[2].animated); // not in use
  EXPECT_EQ(m->npc[2].cornerx1, 0);
  m->numnpc = 500; // a broken count stays within the array
  m->calculatecornercoor();
  // Slot 102 is the last in the array and still at pixel 0, so its right edge of 39 shows that the
  // pass reached it.
  EXPECT_EQ(m->npc[102].cornerx2, 39);
}
