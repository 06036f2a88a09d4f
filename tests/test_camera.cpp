// test_camera.cpp -- the camera: following the controlled object and gliding to a new one
#include <gtest/gtest.h>

#include <memory>

#include "map/map.h"
#include "shell/shell.h"

class Camera : public testing::Test {
protected:
  std::unique_ptr<mapclass> m = std::make_unique<mapclass>();
  void SetUp() override {
    hero = 0;
    m->numnpc = 3;
  }
  void TearDown() override { hero = 0; }
  void place(int i, int x, int y, int xoff = 0, int yoff = 0) {
    m->npc[i].x = x;
    m->npc[i].y = y;
    m->npc[i].xoff = xoff;
    m->npc[i].yoff = yoff;
  }
  double pixelx() { return m->camx * 40 + m->camxoff; }
  double pixely() { return m->camy * 40 + m->camyoff; }
  void glide(int to, int steps) {
    hero = to;
    m->campan = true;
    m->campansteps = steps;
  }
};

TEST_F(Camera, FollowsTheHeroAtNineAndSevenTiles) {
  place(0, 4, 5);
  process_camera(*m);
  EXPECT_EQ(m->camx, -5.0);
  EXPECT_EQ(m->camy, -2.0);
  EXPECT_EQ(m->camxoff, 0.0);
  EXPECT_EQ(m->camyoff, 0.0);
  place(1, 20, 30, -7, -39);
  m->centercam(1);
  EXPECT_EQ(m->camx, 11.0);
  EXPECT_EQ(m->camy, 23.0);
  EXPECT_EQ(m->camxoff, -7.0);
  EXPECT_EQ(m->camyoff, -39.0);
}

TEST_F(Camera, FollowsEveryPixelOfAWalkLeft) {
  place(0, 10, 10);
  const double xoffs[] = {-10, -20, -30, 0, -10};
  const double xs[] = {1, 1, 1, 0, 0};
  for (int s = 0; s < 5; s++) {
    m->npc[0].move(2, 10, true);
    process_camera(*m);
    EXPECT_EQ(m->camxoff, xoffs[s]) << "step " << s;
    EXPECT_EQ(m->camx, xs[s]) << "step " << s;
    EXPECT_EQ(m->camy, 3.0);
  }
}

TEST_F(Camera, GlideOfTenStepsMovesEvenly) {
  place(0, 4, 5);
  place(1, 14, 5); // 400 pixels to the right
  process_camera(*m);
  glide(1, 10);
  double start = pixelx();
  for (int s = 1; s <= 10; s++) {
    process_camera(*m);
    EXPECT_NEAR(pixelx(), start + 40 * s, 1e-9) << "step " << s;
    EXPECT_NEAR(tempx, 40.0, 1e-9);
    EXPECT_EQ(tempy, 0.0);
    EXPECT_EQ(m->campansteps, 10 - s);
    EXPECT_EQ(m->campan, s < 10);
    EXPECT_GE(m->camxoff, -39.0);
    EXPECT_LE(m->camxoff, 1.0);
  }
  double before = pixelx();
  process_camera(*m); // centercam takes over
  EXPECT_EQ(pixelx(), before);
  EXPECT_EQ(m->camx, 5.0);
  EXPECT_EQ(m->camxoff, 0.0);
}

TEST_F(Camera, GlideOfOneStepMovesTheWholeWay) {
  // the second target lies some 2e9 pixels away, as only a script could place it
  struct { int x, y, xoff, yoff; } targets[] = {{30, 40, -13, -21}, {50000000, -50000000, -1, -39}};
  for (auto t : targets) {
    SCOPED_TRACE(t.x);
    hero = 0;
    place(0, 4, 5);
    place(2, t.x, t.y, t.xoff, t.yoff);
    process_camera(*m);
    glide(2, 1);
    process_camera(*m);
    EXPECT_FALSE(m->campan);
    EXPECT_EQ(m->campansteps, 0);
    EXPECT_EQ(pixelx(), t.x * 40.0 + t.xoff - 360);
    EXPECT_EQ(pixely(), t.y * 40.0 + t.yoff - 280);
    EXPECT_EQ(m->camxoff, t.xoff); // whole offsets carry to the object's own
    EXPECT_EQ(m->camyoff, t.yoff);
  }
}

TEST_F(Camera, GlideFollowsAMovingTarget) {
  place(0, 4, 5);
  place(1, 14, 5);
  process_camera(*m);
  glide(1, 4);
  process_camera(*m); // 400 / 4
  EXPECT_NEAR(pixelx(), -200 + 100, 1e-9);
  m->npc[1].move(3, 30, true); // 330 left to go over 3 steps
  process_camera(*m);
  EXPECT_NEAR(tempx, 110.0, 1e-9);
}

// The carry loops run once each: -39.5 is lifted to 0.5 with the tile one less; an offset
// carried down to -39.5 by the first loop is lifted back by the second.
TEST_F(Camera, CarriesOfAFractionalOffset) {
  place(0, 9, 7); // centred camera at (0, 0)
  process_camera(*m);
  place(1, 8, 7, -39); // 79 pixels to the left
  glide(1, 2);
  process_camera(*m);
  EXPECT_DOUBLE_EQ(tempx, -39.5);
  EXPECT_DOUBLE_EQ(m->camxoff, 0.5);
  EXPECT_EQ(m->camx, -1.0);
  process_camera(*m);
  EXPECT_DOUBLE_EQ(m->camxoff, -39.0);
  EXPECT_EQ(m->camx, -1.0);

  process_camera(*m); // glide over: centred on object 1 again
  m->camx = 0;
  m->camxoff = 0;
  m->camy = 0;
  m->camyoff = 0;
  place(2, 12, 7, -39); // 81 pixels to the right
  glide(2, 2);
  process_camera(*m); // 40.5: down to 0.5, then -39.5, then lifted to 0.5 again
  EXPECT_DOUBLE_EQ(m->camxoff, 0.5);
  EXPECT_EQ(m->camx, 1.0);
  EXPECT_EQ(m->camyoff, 0.0);
}

TEST_F(Camera, GlideWithNoStepsLeftEndsAtTheTarget) {
  for (int steps : {0, -3}) {
    SCOPED_TRACE(steps);
    place(0, 4, 5);
    place(1, 20, 9, -5, -6);
    process_camera(*m);
    glide(1, steps);
    process_camera(*m);
    EXPECT_FALSE(m->campan);
    EXPECT_EQ(m->campansteps, 0);
    EXPECT_NEAR(pixelx(), 20 * 40 - 5 - 360, 1e-9);
    EXPECT_NEAR(pixely(), 9 * 40 - 6 - 280, 1e-9);
    hero = 0;
  }
}

TEST_F(Camera, IndicesOutsideTheArrayDoNothing) {
  m->camx = 3;
  m->camy = 4;
  m->centercam(500);
  m->centercam(-1);
  hero = 103;
  process_camera(*m);
  hero = -1;
  m->campan = true;
  m->campansteps = 5;
  process_camera(*m);
  EXPECT_EQ(m->camx, 3.0);
  EXPECT_EQ(m->camy, 4.0);
  EXPECT_EQ(m->campansteps, 5);
}
