// test_objectstatements.cpp -- the object and cell statements run on a small map
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

namespace {

// A 10 x 10 map of open flat ground of tile 0 (the cell tests count the cells that are not 0)
// with 8 objects; object 3 holds the script and stands at tile (5, 5); the hero is object 0.
class ObjectStatements : public gameobjects {
protected:
  // Objects 0 to 7 stand in a row at (i, 0). Only object 3 is moved away, so a step or knock of
  // the holder in any direction starts from open ground.
  void lay() override {
    map = openmap(10, 10, 0);
    boxes = std::make_unique<textboxclass>();
    map->numnpc = 8;
    for (int i = 0; i < 8; i++) {
      map->npc[i].name = "o" + std::to_string(i);
      map->npc[i].x = i;
      map->npc[i].y = 0;
      // A height other than 0 lets a test see when a statement sets it to 0.
      map->npc[i].bodyheight = 3.625;
    }
    map->npc[3].x = 5;
    map->npc[3].y = 5;
    scriptholder = 3;
  }

  // Calls one handler directly, without the run driver. What the driver does after a statement,
  // such as committing a move, does not happen here unless the test does it itself.
  void run(statementhandler h, const std::string& statement) {
    runhandler(h, statement, *map, *boxes, *images, *sounds);
  }
};

// There is one saved code, not one per object. The lock puts object 3's code 1 in scriptwalktype,
// and the unlock writes it to whichever object holds the script by then, here object 5.
TEST_F(ObjectStatements, LocknpcSavesOneWalkCodeAndUnlocknpcGivesItToTheHolder) {
  map->npc[3].walktype = 1;
  run(run_locknpc, "locknpc;");
  EXPECT_EQ(map->npc[3].walktype, 0);
  EXPECT_EQ(scriptwalktype, 1);

  scriptholder = 5;
  run(run_unlocknpc, "unlocknpc;");
  EXPECT_EQ(map->npc[5].walktype, 1);
  EXPECT_EQ(map->npc[3].walktype, 0);

  // Object 3 never got its code back, so this lock saves the 0 left by the first one.
  scriptholder = 3;
  run(run_locknpc, "locknpc;"); // a second lock overwrites the saved code
  EXPECT_EQ(scriptwalktype, 0);
}

TEST_F(ObjectStatements, Dir) {
  struct { const char* statement; int target, dir; } cases[] = { // target -1: nothing changes
    {"dir left 4;", 4, 2},
    {"dir 1 -2;", 2, 1},   // the hero (object 2 here)
    {"dir right -1;", 3, 3},
    {"dir 3;", 0, 3},      // no target word: object 0
    {"dir down 102;", 102, 0},
    {"dir up 103;", -1, 0},
    {"dir up -01;", -1, 0}, // not exactly "-1": raw index -1
    {"dir 7 4;", -1, 0},    // no such direction
    {"dir Left 4;", -1, 0}, // not a direction word, and no number 0..3
  };
  for (const auto& c : cases) {
    startcase();
    // With the hero at 2 and the holder at 3, the shorthands -2 and -1 and a missing target
    // (object 0) lead to three different objects.
    hero = 2;
    // 5 is not a direction (0 down, 1 up, 2 left, 3 right), so an object that was turned by
    // mistake stands out.
    for (auto& o : map->npc) o.dir = 5;
    run(run_dir, c.statement);
    // Looks at all 103 slots, not just the 8 in use, since a target such as 102 is valid whatever
    // numnpc says.
    for (int i = 0; i < 103; i++)
      EXPECT_EQ(map->npc[i].dir, i == c.target ? c.dir : 5) << c.statement << " object " << i;
  }
}

TEST_F(ObjectStatements, FaceheroTurnsTheHolderAgainstTheHero) {
  // Opposites pair up as 0 with 1 and 2 with 3. A hero direction outside 0..3, here 6, leaves the
  // holder's 5 as it was.
  struct { int herodir, holderdir; } cases[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {6, 5}};
  for (const auto& c : cases) {
    map->npc[0].dir = c.herodir;
    map->npc[3].dir = 5;
    run(run_facehero, "facehero;");
    EXPECT_EQ(map->npc[3].dir, c.holderdir) << "hero facing " << c.herodir;
    EXPECT_EQ(map->npc[0].dir, c.herodir);
  }
}

// Here the direction read and the direction written are the same field. A handler that tested it
// again after writing would turn 2 into 3 and then back into 2, so it must pick the opposite from
// one reading.
TEST_F(ObjectStatements, FaceheroOnTheHeroItselfTurnsItRound) {
  scriptholder = 0;
  struct { int before, after; } cases[] = {{2, 3}, {3, 2}, {1, 0}, {0, 1}};
  for (const auto& c : cases) {
    map->npc[0].dir = c.before;
    run(run_facehero, "facehero;");
    EXPECT_EQ(map->npc[0].dir, c.after) << "facing " << c.before;
  }
}

TEST_F(ObjectStatements, MovenpcMakesATentativeMoveAndAsksForTheCommit) {
  run(run_movenpc, "movenpc right 40;");
  // A reference, so the checks after the commit see the object's new position.
  const fieldobject& h = map->npc[3];
  EXPECT_TRUE(build6fix1);
  EXPECT_EQ(h.dir, 3);
  EXPECT_EQ(h.x, 5); // not yet taken
  // Tiles are 40 pixels wide: 5 * 40 + 40 = 240 pixels, which is tile 6 with offset 0.
  EXPECT_EQ(h.testx, 6);
  EXPECT_EQ(h.testxoff, 0);

  // The commit after the statement, as the run driver makes it.
  map->calculatecornercoor();
  map->passability(scriptholder, true);
  EXPECT_EQ(h.x, 6);
  EXPECT_EQ(h.y, 5);
  EXPECT_EQ(h.dir, 3);
}

TEST_F(ObjectStatements, MovenpcBlockedStaysFacingTheNamedWay) {
  // The statement itself does not look at this tile. The block only shows at the commit, which
  // refuses the position but keeps the direction already set.
  map->setnormal(6, 5, -1);
  run(run_movenpc, "movenpc right 40;");
  map->calculatecornercoor();
  map->passability(scriptholder, true);
  EXPECT_EQ(map->npc[3].x, 5);
  EXPECT_EQ(map->npc[3].xoff, 0);
  EXPECT_EQ(map->npc[3].dir, 3);
}

TEST_F(ObjectStatements, MovenpcDistanceAndDirectionWords) {
  // Offsets run from -39 to 0, so a position belongs to the tile at or after it: left 10 from
  // pixel 200 gives 190, stored as tile 5 with offset -10, not tile 4 with offset 30. A negative
  // distance changes the way moved but not the way faced: left -40 reaches tile 6 facing 2.
  struct { const char* statement; bool request; int testx, testxoff, dir; } cases[] = {
    {"movenpc left -40;", true, 6, 0, 2}, // a negative distance goes the other way
    {"movenpc left 10;", true, 5, -10, 2},
    {"movenpc Right 40;", false, 99, 99, 1}, // no direction word: no move, no request
    {"movenpc 3 40;", false, 99, 99, 1},
    {"movenpc;", false, 99, 99, 1},
  };
  for (const auto& c : cases) {
    startcase();
    fieldobject& h = map->npc[3];
    h.dir = 1;
    // 99 marks a tentative position that was not written, and direction 1 is named by no row.
    h.testx = h.testxoff = 99;
    run(run_movenpc, c.statement);
    EXPECT_EQ(build6fix1, c.request) << c.statement;
    EXPECT_EQ(h.testx, c.testx) << c.statement;
    EXPECT_EQ(h.testxoff, c.testxoff) << c.statement;
    EXPECT_EQ(h.dir, c.dir) << c.statement;
    EXPECT_EQ(h.x, 5) << c.statement;
  }
}

// The first two numbers are relative to the holder at (5, 5): "1 -2" is cell (6, 3), "-1 0" is (4,
// 5) and "0 1" is (5, 6).
TEST_F(ObjectStatements, CellStatementsAddressTheHoldersTile) {
  map->npc[3].xoff = -20; // offsets are not used
  map->npc[3].yoff = -39;
  run(run_changetile, "changetile 1 -2 7;");
  run(run_changetop, "changetop -1 0 -1;");
  run(run_changeheight, "changeheight 0 1 3;");
  run(run_changetile, "changetile 0 0 -4;");
  EXPECT_EQ(map->atpos(6, 3), 7);
  EXPECT_EQ(map->attop(4, 5), -1);
  EXPECT_EQ(map->atheight(5, 6), 3);
  EXPECT_EQ(map->atpos(5, 5), -4);

  // Off this 10 x 10 map nothing is stored, even inside the 100 x 100 storage.
  run(run_changetile, "changetile 5 0 9;");
  // Row 5 - 6 = -1 lies before the map, as column 5 + 5 = 10 in the line above lies just past its
  // last column, 9.
  run(run_changetop, "changetop 0 -6 9;");
  run(run_changeheight, "changeheight 0 2000000000 9;");
  // Counts over the whole storage, so a stray write beyond the map's edge shows as well. The
  // expected counts are the four valid statements: tiles 7 and -4, top -1 and height 3.
  int normal = 0, top = 0, height = 0;
  for (int x = 0; x < 100; x++)
    for (int y = 0; y < 100; y++) {
      normal += map->normal[x][y] != 0;
      top += map->top[x][y] != 0;
      height += map->height[x][y] != 0;
    }
  EXPECT_EQ(normal, 2);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(height, 1);
}

TEST_F(ObjectStatements, Npcinit) {
  // The statement's first number counts from behind the party, so the object is that number plus
  // partysize: 0 with a party of 2 is object 2, and 101 with a party of 1 is the last slot, 102.
  struct {
    const char* statement;
    int party, object, sprite, walk, trigger, collision;
    double bodyheight;
  } cases[] = {
    {"npcinit 0 24 1 0 2;", 1, 1, 24, 1, 0, 2, 3.625},
    {"npcinit 2 0 0 1 1;", 1, 3, 0, 0, 1, 1, 0.0}, // step-on: nothing stands on it
    {"npcinit 0 30 5 2 0;", 2, 2, 30, 5, 2, 0, 3.625},
    {"npcinit 101 6 0 3 0;", 1, 102, 6, 0, 3, 0, 3.625},
  };
  for (const auto& c : cases) {
    startcase();
    partysize = c.party;
    // lay() gives a height only to objects 0 to 7, and one row uses object 102.
    map->npc[c.object].bodyheight = 3.625;
    run(run_npcinit, c.statement);
    const fieldobject& o = map->npc[c.object];
    EXPECT_EQ(o.sprite, c.sprite) << c.statement;
    EXPECT_EQ(o.walktype, c.walk) << c.statement;
    EXPECT_EQ(o.triggertype, c.trigger) << c.statement;
    EXPECT_EQ(o.collisiontype, c.collision) << c.statement;
    EXPECT_DOUBLE_EQ(o.bodyheight, c.bodyheight) << c.statement;
  }
}

TEST_F(ObjectStatements, NpcinitOutsideTheArrayDoesNothing) {
  // With a party of 1 these give 103, one past the end, then -1, and then a sum too large for an
  // int. The range check must hold for that last one too.
  for (const char* s : {"npcinit 102 9 9 1 9;", "npcinit -2 9 9 1 9;", "npcinit 2147483647 9 9 1 9;"}) {
    startcase();
    run(run_npcinit, s);
    for (const auto& o : map->npc) {
      EXPECT_NE(o.sprite, 9) << s;
      EXPECT_NE(o.triggertype, 1) << s;
    }
  }
}

TEST_F(ObjectStatements, HolderOutsideTheArrayMakesItsStatementsDoNothing) {
  for (int outside : {500, -1}) {
    startcase();
    scriptholder = outside;
    const std::string s = std::to_string(outside);
    // Gives facehero and hit a real hero direction to act on. Object 0 is therefore left out of
    // the direction check below.
    map->npc[0].dir = 3;
    run(run_locknpc, "locknpc;");
    run(run_unlocknpc, "unlocknpc;");
    run(run_facehero, "facehero;");
    run(run_movenpc, "movenpc right 40;");
    run(run_changetile, "changetile 0 0 9;");
    run(run_hit, "hit;");
    run(run_dir, "dir left -1;");
    run(run_delete, "delete -1;");
    run(run_camera, "camera -1 5;");
    EXPECT_FALSE(build6fix1) << s;
    EXPECT_EQ(map->numnpc, 8) << s;
    // A camera statement that is carried out also makes its target the hero, so an unchanged hero
    // shows it was refused.
    EXPECT_EQ(hero, 0) << s;
    EXPECT_FALSE(map->campan) << s;
    for (int x = 0; x < 10; x++)
      for (int y = 0; y < 10; y++) EXPECT_EQ(map->atpos(x, y), 0) << s;
    for (int i = 1; i < 103; i++) {
      EXPECT_EQ(map->npc[i].dir, 0) << s;
      EXPECT_EQ(map->npc[i].walktype, 0) << s;
    }
  }
}

TEST_F(ObjectStatements, ScriptholderTakesARawIndexInsideTheArray) {
  struct { const char* statement; int holder; } cases[] = {
    {"scriptholder 6;", 6},
    {"scriptholder 102;", 102},
    {"scriptholder;", 0},
    {"scriptholder 103;", 3}, // outside the array: the holder stays
    {"scriptholder -1;", 3},  // no shorthand for the holder here
    {"scriptholder -2;", 3},
  };
  for (const auto& c : cases) {
    scriptholder = 3;
    run(run_scriptholder, c.statement);
    EXPECT_EQ(scriptholder, c.holder) << c.statement;
  }
}

TEST_F(ObjectStatements, Delete) {
  // Later objects move down one slot and the last slot keeps its old content: deleting 3 of 6
  // leaves o5 in slots 4 and 5. A number inside the array but past the objects copies nothing, yet
  // still lowers the count.
  struct {
    const char* statement;
    int numnpc, holder;
    const char* names; // slots 0..5 afterwards
    int numnpcafter;
  } cases[] = {
    {"delete -1;", 6, 3, "o0 o1 o2 o4 o5 o5", 5},
    {"delete 9;", 6, 3, "o0 o1 o2 o3 o4 o5", 5}, // past the end: nothing copied
    {"delete 5;", 6, 3, "o0 o1 o2 o3 o4 o5", 5},
    {"delete;", 6, 3, "o1 o2 o3 o4 o5 o5", 5},  // no number: object 0
    {"delete 103;", 6, 3, "o0 o1 o2 o3 o4 o5", 6},
    {"delete -2;", 6, 3, "o0 o1 o2 o3 o4 o5", 6},
    {"delete -1;", 6, 200, "o0 o1 o2 o3 o4 o5", 6},
    {"delete 0;", 0, 3, "o0 o1 o2 o3 o4 o5", 0}, // never below 0
  };
  for (const auto& c : cases) {
    startcase();
    // Slots 6 and 7 still hold o6 and o7, so an o5 left in slot 5 shows that the copying stops at
    // numnpc.
    map->numnpc = c.numnpc;
    scriptholder = c.holder;
    run(run_delete, c.statement);
    std::string names;
    for (int i = 0; i < 6; i++) names += (i ? " " : "") + map->npc[i].name;
    EXPECT_EQ(names, c.names) << c.statement;
    EXPECT_EQ(map->numnpc, c.numnpcafter) << c.statement;
    // The holder's index is not adjusted. After "delete -1;" with holder 3 it names the object
    // that was number 4.
    EXPECT_EQ(scriptholder, c.holder) << c.statement;
  }
}

TEST_F(ObjectStatements, DeleteMovesEveryField) {
  map->numnpc = 6;
  map->npc[4].xoff = -12;
  map->npc[4].height = 2.5;
  map->npc[4].triggertype = 2;
  run(run_delete, "delete 3;");
  EXPECT_EQ(map->npc[3].name, "o4");
  EXPECT_EQ(map->npc[3].x, 4);
  EXPECT_EQ(map->npc[3].xoff, -12);
  EXPECT_DOUBLE_EQ(map->npc[3].height, 2.5);
  EXPECT_EQ(map->npc[3].triggertype, 2);
}

// The tiles are (0, 3), (3, 6), (9, 6) and (12, 3). The flag is set when exactly four objects are
// counted, even if two share a tile, and any other count leaves it alone rather than clearing it.
TEST_F(ObjectStatements, SpecialCountsObjectsOneToSixOnTheFourTiles) {
  struct Place { int object, x, y, xoff; };
  struct {
    const char* what;
    std::vector<Place> places;
    int flagbefore, flagafter;
  } cases[] = {
    {"four", {{1, 0, 3, 0}, {2, 3, 6, 0}, {3, 9, 6, 0}, {4, 12, 3, 0}}, 0, 1},
    {"five", {{1, 0, 3, 0}, {2, 3, 6, 0}, {3, 9, 6, 0}, {4, 12, 3, 0}, {5, 0, 3, 0}}, 0, 0},
    {"two share a tile", {{1, 0, 3, 0}, {2, 0, 3, 0}, {5, 9, 6, 0}, {6, 12, 3, 0}}, 0, 1},
    {"offsets ignored", {{1, 0, 3, -39}, {2, 3, 6, -1}, {3, 9, 6, 0}, {4, 12, 3, -20}}, 0, 1},
    {"objects 0 and 7 do not count", {{0, 0, 3, 0}, {7, 3, 6, 0}, {3, 9, 6, 0}, {4, 12, 3, 0}}, 0, 0},
    {"three leave the flag set", {{1, 0, 3, 0}, {2, 3, 6, 0}, {3, 9, 6, 0}}, 1, 1},
  };
  for (const auto& c : cases) {
    startcase();
    map->numnpc = 2; // the six slots count whatever numnpc is
    map->flag[5] = c.flagbefore;
    for (const Place& p : c.places) {
      // Objects that are not listed stay where lay() put them, which is on none of the four tiles.
      map->npc[p.object].x = p.x;
      map->npc[p.object].y = p.y;
      map->npc[p.object].xoff = p.xoff;
    }
    run(run_special, "special;");
    EXPECT_EQ(map->flag[5], c.flagafter) << c.what;
  }
}

TEST_F(ObjectStatements, Camera) {
  struct { const char* statement; int hero, steps; bool pan; } cases[] = {
    {"camera -1 10;", 3, 10, true},
    {"camera 4 5;", 4, 5, true},
    {"camera 2 0;", 2, 1, true}, // fewer than 1 step: a glide of one step
    {"camera 2 -3;", 2, 1, true},
    {"camera 2;", 2, 1, true},
    {"camera 103 5;", 0, 0, false},
    {"camera -2 5;", 0, 0, false},
  };
  for (const auto& c : cases) {
    startcase();
    run(run_camera, c.statement);
    EXPECT_EQ(hero, c.hero) << c.statement;
    EXPECT_EQ(map->campan, c.pan) << c.statement;
    EXPECT_EQ(map->campansteps, c.steps) << c.statement;
  }
}

TEST_F(ObjectStatements, CameraGlidesToTheHolderInItsSteps) {
  // Puts the view at object 0 first, so the glide has a distance to cover.
  map->centercam(0);
  run(run_camera, "camera -1 10;");
  for (int i = 0; i < 9; i++) process_camera(*map);
  EXPECT_TRUE(map->campan);
  process_camera(*map);
  EXPECT_FALSE(map->campan);
  // Compares whole pixels, tile * 40 plus offset, so it does not matter how the camera splits
  // them. The holder's tile 5 gives 200 - 360 = -160 across and 200 - 280 = -80 down.
  EXPECT_NEAR(map->camx * 40 + map->camxoff, 5 * 40 - 360, 1e-6);
  EXPECT_NEAR(map->camy * 40 + map->camyoff, 5 * 40 - 280, 1e-6);
}

TEST_F(ObjectStatements, HitKnocksTheHolder48PixelsTheWayTheHeroFaces) {
  // From pixel 200, 48 to the right is 248, stored as tile 7 with offset -32 (280 - 32). 48 to the
  // left is 152, tile 4 with offset -8 (160 - 8).
  struct { int herodir, x, y, xoff, yoff; } cases[] = {
    {3, 7, 5, -32, 0},
    {2, 4, 5, -8, 0},
    {0, 5, 7, 0, -32},
    {1, 5, 4, 0, -8},
  };
  for (const auto& c : cases) {
    startcase();
    // The knock writes the position at once, with no passability test, so the holder still lands
    // on this blocked tile in the first row.
    map->setnormal(7, 5, -1); // whatever lies there
    map->npc[0].dir = c.herodir;
    map->npc[3].dir = 1;
    run(run_hit, "hit;");
    const fieldobject& h = map->npc[3];
    EXPECT_EQ(h.x, c.x) << "hero facing " << c.herodir;
    EXPECT_EQ(h.y, c.y) << "hero facing " << c.herodir;
    EXPECT_EQ(h.xoff, c.xoff) << "hero facing " << c.herodir;
    EXPECT_EQ(h.yoff, c.yoff) << "hero facing " << c.herodir;
    EXPECT_EQ(h.dir, 1) << "hero facing " << c.herodir;
  }
}

} // namespace
