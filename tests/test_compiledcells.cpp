// test_compiledcells.cpp -- the fast drawing paths against the plain ones they replace, on the
// sheets and fonts of the generated data tree: masked cells from their run-length form, the
// ground shade as halved spans, and text lines drawn from their kept pictures
#include <gtest/gtest.h>

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "map/map.h"
#include "media/media.h"
#include "platform/fblend.h"
#include "shell/shell.h"
#include "tests/support.h"

namespace {

class Compiled : public ::testing::Test {
protected:
  static graphicsclass* g;
  static BITMAP* want;
  static void SetUpTestSuite() {
    startheadless();
    alfont_init();
    alfont_text_mode(-1);
    ASSERT_EQ(chdir((binarydir() + "/data").c_str()), 0);
    exitstatus = 0;
    g = new graphicsclass;
    ASSERT_EQ(exitstatus, 0);
    want = create_bitmap(800, 600);
  }
  static void TearDownTestSuite() {
    delete g;
    destroy_bitmap(want);
    g = nullptr;
  }
  void SetUp() override { busypicture(); }
  // Both buffers start from the same busy picture, so every skipped or halved pixel shows;
  // again for each case of a table.
  void busypicture() {
    for (int y = 0; y < 600; y++)
      for (int x = 0; x < 800; x++) reinterpret_cast<uint16_t*>(g->buffer->line[y])[x] = uint16_t(x * 131 + y * 977);
    set_clip_rect(g->buffer, 0, 0, 799, 599);
    set_clip_rect(want, 0, 0, 799, 599);
    blit(g->buffer, want, 0, 0, 0, 0, 800, 600);
  }
  int differences() {
    int bad = 0;
    for (int y = 0; y < 600; y++) bad += memcmp(g->buffer->line[y], want->line[y], 1600) != 0;
    return bad;
  }
};
graphicsclass* Compiled::g = nullptr;
BITMAP* Compiled::want = nullptr;

// Wholly inside, over each edge and corner, and nearly off the buffer.
const int places[][2] = {{100, 100}, {-20, 300}, {780, 300}, {400, -50}, {400, 570},
                         {-39, -79}, {799, 599}, {-30, 590}, {-200, -200}, {1000, 40}};

TEST_F(Compiled, MaskedCellsDrawWhatDrawSpriteDraws) {
  for (int t = 0; t < 216; t++) ASSERT_NE(g->peoplecompiled[t], nullptr) << t;
  for (auto& p : places) {
    for (int t = 0; t < 216; t += 5) {
      g->drawnpc(p[0] + t % 7, p[1], t);
      draw_sprite(want, g->people[t], p[0] + t % 7, p[1]);
    }
    for (int t = 0; t < 300; t += 3) {
      g->drawtranstile(p[0], p[1] + t % 11, t);
      draw_sprite(want, g->tile[t], p[0], p[1] + t % 11);
    }
    EXPECT_EQ(differences(), 0) << p[0] << "," << p[1];
  }
  // A clip rectangle of the buffer's own is kept too.
  set_clip_rect(g->buffer, 50, 60, 120, 130);
  set_clip_rect(want, 50, 60, 120, 130);
  g->drawnpc(40, 40, 24);
  draw_sprite(want, g->people[24], 40, 40);
  EXPECT_EQ(differences(), 0);
}

TEST_F(Compiled, RainAndCutInPicturesDrawWhatDrawSpriteDraws) {
  imageclass images;
  const int at[5][2] = {{600, 0}, {-50, 60}, {700, 500}, {300, -100}, {100, 200}};
  for (int k = 0; k < 5; k++) images.create(at[k][0], at[k][1], 0);
  for (int k = 0; k < 5; k++) {
    g->dimage(k, images);
    draw_sprite(want, g->cut[k], at[k][0], at[k][1]);
    EXPECT_EQ(differences(), 0) << "picture " << k;
  }
  // Every frame over the whole buffer, and one with a clip rectangle of its own.
  for (int f = 0; f < 9; f++) {
    busypicture();
    if (f == 8) {
      set_clip_rect(g->buffer, 30, 20, 500, 333);
      set_clip_rect(want, 30, 20, 500, 333);
    }
    rainframe = f % 8;
    g->rain();
    for (int row = 0; row < 15; row++)
      for (int col = 0; col < 20; col++) draw_sprite(want, g->rainsprite[f % 8], col * 40, row * 40);
    // the tint is the blend kit's, the same call for both
    BITMAP* tinted = g->buffer;
    g->buffer = want;
    rainframe = 8; // no frame: the tint alone
    g->rain();
    g->buffer = tinted;
    EXPECT_EQ(differences(), 0) << "frame " << f;
  }
  rainframe = 0;
}

// Tiles copied row by row where they lie inside, through blit where they are clipped.
TEST_F(Compiled, TilesDrawWhatBlitDraws) {
  for (int pass = 0; pass < 2; pass++) {
    if (pass == 1) {
      set_clip_rect(g->buffer, 33, 44, 555, 466);
      set_clip_rect(want, 33, 44, 555, 466);
    }
    for (auto& p : places)
      for (int t = 0; t < 300; t += 7) {
        g->drawtile(p[0] + t, p[1] + t % 13, t);
        blit(g->tile[t], want, 0, 0, p[0] + t, p[1] + t % 13, 40, 40);
      }
    EXPECT_EQ(differences(), 0) << "pass " << pass;
  }
}

TEST_F(Compiled, ShadeHalvesWhatTheBurnBlenderDoes) {
  ASSERT_GT(g->numshaderuns, 0) << "the generated shade is black and compiles";
  set_burn_blender(0, 0, 0, 128);
  for (auto& p : places) {
    g->drawlight(p[0], p[1], 1);
    draw_trans_sprite(want, g->light[1], p[0], p[1]);
  }
  EXPECT_EQ(differences(), 0);
  // Any other blender is the library's own business.
  set_trans_blender(0, 0, 0, 128);
  g->drawlight(200, 200, 1);
  draw_trans_sprite(want, g->light[1], 200, 200);
  set_burn_blender(0, 0, 0, 64);
  g->drawlight(300, 200, 1);
  draw_trans_sprite(want, g->light[1], 300, 200);
  EXPECT_EQ(differences(), 0);
}

TEST_F(Compiled, AShadeThatDoesNotHalveIsDrawnFromItsBitmap) {
  BITMAP* black = create_bitmap(40, 40);
  blit(g->light[1], black, 0, 0, 0, 0, 40, 40);
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 40; x++)
      if (getpixel(g->light[1], x, y) != bitmap_mask_color(black)) putpixel(g->light[1], x, y, makecol(200, 100, 50));
  g->compilecells();
  EXPECT_EQ(g->numshaderuns, -1);
  set_burn_blender(0, 0, 0, 128);
  g->drawlight(100, 100, 1);
  draw_trans_sprite(want, g->light[1], 100, 100);
  EXPECT_EQ(differences(), 0);
  blit(black, g->light[1], 0, 0, 0, 0, 40, 40);
  destroy_bitmap(black);
  g->compilecells();
  EXPECT_GT(g->numshaderuns, 0);
}

// Kept lines against every copy drawn glyph by glyph: titles and plain lines, every colour,
// clipped at each edge, text the font lacks, bytes that are not UTF-8, blanks only.
TEST_F(Compiled, PrintedLinesMatchDrawingEveryCopy) {
  const std::string lines[] = {"Welcome to the village", "The rain has not stopped for three days, Pim.",
                               "fi ff ffi -- \"quoted\" {braces}; 100%", "Caf\xc3\xa9 na\xc3\xafve \xe2\x82\xac 5",
                               "bad \xff\xfe bytes \xc3", "   ", "W", "\xe4\xb8\xad\xe6\x96\x87"};
  const int at[][2] = {{10, 10}, {-30, 200}, {700, 300}, {300, -8}, {300, 590}, {-100, -15}, {790, 595}};
  for (bool avx2 : {false, fblend_has_avx2()})
  for (bool bold : {false, true})
    for (int code = 0; code <= 5; code++) {
      fblendavx2 = avx2;
      busypicture();
      for (const std::string& text : lines)
        for (auto& p : at) {
          printcache = true;
          g->print(p[0] + code, p[1], text, code, bold);
          printcache = false;
          BITMAP* drawn = g->buffer;
          g->buffer = want;
          g->print(p[0] + code, p[1], text, code, bold);
          g->buffer = drawn;
        }
      printcache = true;
      EXPECT_EQ(differences(), 0) << (bold ? "bold" : "plain") << " code " << code << (avx2 ? ", AVX2" : "");
    }
  fblendavx2 = fblend_has_avx2();
}

// The map drawn cell by cell as plainly as it can be: every ground tile and side face, every
// object tested against every cell, the blender picked anew for every cell; the rows visited
// are those drawmap visits (drawrows), the extra ones as far as the map's heights reach.
void plaindrawmap(mapclass& m, graphicsclass& g, int firstrow, int lastrow) {
  int cx = int(m.camx), cy = int(m.camy), offx = int(m.camxoff), offy = int(m.camyoff);
  for (int i = firstrow; i <= lastrow; i++)
    for (int j = -1; j <= 20; j++) {
      int X = cx + j, Y = cy + i, sx = j * 40 - offx, sy = i * 40 - offy, h = m.atheight(X, Y);
      g.drawtile(sx, sy - h * 20, std::abs(m.atpos(X, Y)));
      for (int k = h; k >= 0; k--) g.drawtile(sx, sy - k * 20 + 40, vergetile);
      set_burn_blender(0, 0, 0, 128);
      for (int k = 0; k < m.numnpc; k++) {
        const fieldobject& o = m.npc[k];
        if (o.sprite < 0 || o.x != X || o.y != Y) continue;
        g.drawlight(sx + o.xoff, sy + o.yoff - int(o.tempheight * 20.0), 1);
        g.drawnpc(sx + o.xoff, sy + o.yoff - int(o.height * 20.0) - 40, o.sprite + o.dir * 3 + o.frame);
      }
      int t = m.attop(X - 1, Y - 3);
      if (t >= 0) g.drawtranstile(sx - 40, sy - m.atheight(X - 1, Y - 3) * 20 - 120, t);
    }
}

// Random maps with ground from 6 below to 6 above, tiles that draw nothing among them (-1,
// 300, 32767 written as -32768...), objects on and off the screen, several to a cell, in the
// air and hidden, the camera anywhere: drawmap, leaving out what the cell below covers and
// finding the objects by cell, draws what the plain drawing draws. And where coversscreen
// says so, what lay in the buffer before does not show.
TEST_F(Compiled, MapDrawsWhatThePlainDrawingDraws) {
  srand(12);
  auto m = std::make_unique<mapclass>();
  const int grounds[] = {2, 3, 5, 9, 13, 16, 1, 0, 127, -7, 300, -32768, 299};
  int covering = 0;
  for (int round = 0; round < 150; round++) {
    int lo = -(rand() % 7), hi = rand() % 7, w = 5 + rand() % 40, h = 5 + rand() % 40;
    m->mapwidth = w;
    m->mapheight = h;
    for (int x = 0; x < w; x++)
      for (int y = 0; y < h; y++) {
        m->setnormal(x, y, round % 4 == 0 ? grounds[rand() % 6] : grounds[rand() % 13]);
        m->settop(x, y, rand() % 5 == 0 ? 40 + rand() % 12 : -1);
        m->setheight(x, y, round % 3 == 0 ? 0 : lo + rand() % (hi - lo + 1));
      }
    m->camx = rand() % (w + 10) - 15;
    m->camy = rand() % (h + 10) - 12;
    m->camxoff = -(rand() % 40);
    m->camyoff = -(rand() % 40);
    m->numnpc = rand() % 104;
    for (int k = 0; k < m->numnpc; k++) {
      fieldobject& o = m->npc[k];
      o.init(int(m->camx) + rand() % 24 - 2, int(m->camy) + rand() % 20 - 2, rand() % 8 == 0 ? -1 : 12 * (rand() % 14), 0, 0, "NULL");
      o.dir = rand() % 4;
      o.frame = rand() % 3;
      o.xoff = -(rand() % 40);
      o.yoff = -(rand() % 40);
      o.tempheight = m->atheight(o.x, o.y);
      o.height = o.tempheight + (rand() % 3) * 0.7;
    }
    vergetile = round % 5 == 4 ? 300 : 127; // a side face that draws nothing, now and then
    double lowest = 0.0, highest = 0.0;
    for (int x = 0; x < w; x++)
      for (int y = 0; y < h; y++) {
        lowest = std::min(lowest, double(m->atheight(x, y)));
        highest = std::max(highest, double(m->atheight(x, y)));
      }
    for (int k = 0; k < m->numnpc; k++)
      if (m->npc[k].sprite >= 0) {
        lowest = std::min(lowest, m->npc[k].tempheight);
        highest = std::max(highest, m->npc[k].height);
      }
    int above = int(std::ceil(-lowest / 2)), below = int(std::ceil(highest / 2));
    busypicture();
    m->drawmap(*g);
    BITMAP* drawn = g->buffer;
    g->buffer = want;
    plaindrawmap(*m, *g, -1 - above, 18 + below);
    g->buffer = drawn;
    ASSERT_EQ(differences(), 0) << "round " << round;
    if (m->coversscreen(*g)) {
      covering++;
      clear_bitmap(g->buffer);
      m->drawmap(*g);
      ASSERT_EQ(differences(), 0) << "round " << round << ": the map covers the screen";
    }
  }
  vergetile = 127;
  EXPECT_GT(covering, 20);
}

} // namespace
