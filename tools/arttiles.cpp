// arttiles.cpp -- the tile sheet (ground, walls and fixtures, top tiles, the side face) with
// its catalogue, and the light sheet with the ground shade
#include "tools/art.h"

#include <algorithm>

// Paints 40 x 40 tiles with drawing calls and collects them on one 800 x 600 sheet, then makes a
// second sheet for the ground shade. tilecatalogue joins a cell number to a painter and the int it
// receives; drawtilesheet walks that table, opens a window on the cell and calls the painter,
// which draws in its own 0..39 coordinates. Many fixtures call a ground or wall painter first and
// draw over it, so the order of calls is the order of layers. The sheet functions return null if
// no bitmap can be made, otherwise a bitmap the caller has to destroy.
const colour grassc = {72, 152, 64}, pathc = {186, 154, 104}, woodc = {168, 118, 68};
const colour stonec = {168, 168, 158}, waterc = {48, 102, 196}, greyc = {120, 120, 124};
const colour plankc = {150, 100, 58}, redroof = {178, 62, 50}, leafc = {46, 122, 52};

// ---------------------------------------------------------------------------
// Ground. Every painter takes the cell and its catalogue row's parameter; most ignore it.
// ---------------------------------------------------------------------------
static void blank(BITMAP* c, int) { clear_to_color(c, rgb(0, 0, 0)); }

static void voidrock(BITMAP* c, int) {
  grain(c, {30, 34, 44}, 4, 1);
  dots(c, 4, 1, {60, 66, 80}, 3);
}

static void grass(BITMAP* c, int) {
  grain(c, grassc, 6, 2);
  strokes(c, 14, 3, {52, 124, 48}, 5);
  strokes(c, 6, 2, {110, 190, 90}, 6);
}

static void flowers(BITMAP* c, int) {
  grass(c, 0);
  const colour petals[3] = {{250, 230, 80}, {250, 250, 250}, {240, 130, 170}};
  for (int i = 0; i < 7; i++) {
    int x = 4 + int(hashxy(i, 5, 3) % 32), y = 4 + int(hashxy(i, 6, 3) % 32);
    rectfill(c, x, y, x + 2, y + 2, rgb(petals[i % 3]));
    putpixel(c, x + 1, y + 1, rgb(200, 120, 30));
  }
}

static void tallgrass(BITMAP* c, int) {
  grain(c, {52, 124, 48}, 6, 4);
  strokes(c, 30, 6, {36, 96, 36}, 7);
  strokes(c, 10, 4, {90, 170, 70}, 8);
}

static void path(BITMAP* c, int) {
  grain(c, pathc, 7, 5);
  dots(c, 5, 2, {150, 122, 82}, 9);
}

static void sand(BITMAP* c, int) {
  grain(c, {226, 206, 142}, 6, 7);
  dots(c, 4, 1, {196, 176, 112}, 8);
}

static void floorwood(BITMAP* c, int) {
  grain(c, woodc, 4, 8);
  // Four boards of 10 rows, the seam on a board's last row (9, 19, 29, 39), so stacked tiles keep
  // the spacing. The joints alternate: boards 0 and 2 break at column 28, boards 1 and 3 at column
  // 12.
  for (int y = 0; y < 40; y += 10) {
    hline(c, 0, y + 9, 39, rgb(woodc, -45));
    int joint = (y / 10) % 2 ? 12 : 28;
    vline(c, joint, y, y + 9, rgb(woodc, -40));
  }
}

static void floorstone(BITMAP* c, int) {
  grain(c, stonec, 5, 9);
  // A slab's outline lies inside its own 20 x 20 square, so neighbours put their dark lines side
  // by side (columns 19 and 20) and the joint is two pixels wide.
  rect(c, 0, 0, 19, 19, rgb(stonec, -40));
  rect(c, 20, 0, 39, 19, rgb(stonec, -40));
  rect(c, 0, 20, 19, 39, rgb(stonec, -40));
  rect(c, 20, 20, 39, 39, rgb(stonec, -40));
}

// phase 0 still water, 1 ripples
static void water(BITMAP* c, int phase) {
  grain(c, waterc, 4, 10 + phase);
  // Wave rows are 4, 14, 24, 34 in phase 0 and 9, 19, 29, 39 in phase 1. Dashes repeat after 20
  // columns, half a tile, so they run on into the tile beside: row 4 lights columns 36 to 39 and 0
  // to 3. The (x / 4) % 2 term lowers alternate groups of four columns by a pixel; from row 39
  // that gives row 40, which clipping discards.
  for (int y = 4 + phase * 5; y < 40; y += 10)
    for (int x = 0; x < 40; x++)
      if ((x + y + phase * 7) % 20 < 8) putpixel(c, x, y + ((x / 4) % 2), rgb(110, 160, 230));
}

static void bridge(BITMAP* c, int) {
  grain(c, {150, 104, 60}, 5, 12);
  for (int x = 0; x < 40; x += 8) vline(c, x, 0, 39, rgb(96, 62, 34));
  rectfill(c, 0, 0, 39, 3, rgb(110, 72, 40));
  rectfill(c, 0, 36, 39, 39, rgb(110, 72, 40));
}

static void carpet(BITMAP* c, int) {
  grain(c, {160, 40, 44}, 4, 13);
  rect(c, 3, 3, 36, 36, rgb(220, 180, 70));
  rect(c, 6, 6, 33, 33, rgb(220, 180, 70));
  circlefill(c, 20, 20, 4, rgb(220, 180, 70));
}

static void mark(BITMAP* c, int) {
  floorstone(c, 0);
  // The strokes run at 45 degrees, so three copies shifted sideways make a line three pixels wide.
  for (int d = -1; d <= 1; d++) {
    line(c, 8 + d, 8, 31 + d, 31, rgb(150, 40, 40));
    line(c, 31 + d, 8, 8 + d, 31, rgb(150, 40, 40));
  }
}

static void rock(BITMAP* c, int) {
  grain(c, {146, 130, 104}, 9, 15);
  dots(c, 6, 2, {112, 100, 80}, 16);
  hline(c, 0, 0, 39, rgb(186, 170, 140));
}

static void highgrass(BITMAP* c, int) {
  grass(c, 0);
  hline(c, 0, 0, 39, rgb(140, 210, 110));
  hline(c, 0, 1, 39, rgb(110, 186, 90));
}

static void doormat(BITMAP* c, int) {
  floorwood(c, 0);
  rectfill(c, 4, 8, 35, 31, rgb(110, 130, 60));
  for (int y = 10; y < 30; y += 3) hline(c, 6, y, 33, rgb(90, 108, 48));
}

// ---------------------------------------------------------------------------
// Walls and fixtures
// ---------------------------------------------------------------------------
// Courses of bh pixels, bricks bw wide, each course shifted by half a brick.
static void masonry(BITMAP* c, colour base, int bw, int bh, int seed) {
  grain(c, base, 5, seed);
  // With bh = 10 the courses start at 0, 10, 20 and 30, and in the odd ones bricks 20 wide break
  // at columns 10 and 30. With bh = 13 a fourth turn at y = 39 has room for its joint row alone;
  // the rest is clipped.
  for (int y = 0; y < 40; y += bh) {
    hline(c, 0, y, 39, rgb(base, -55));
    for (int x = ((y / bh) % 2) * (bw / 2); x < 40; x += bw) vline(c, x, y, y + bh - 1, rgb(base, -55));
  }
}

static void cobble(BITMAP* c, int) { masonry(c, {150, 148, 142}, 10, 10, 6); }
static void brick(BITMAP* c, int) { masonry(c, {160, 72, 52}, 20, 10, 20); }
static void stonewall(BITMAP* c, int) { masonry(c, {128, 128, 132}, 20, 13, 21); }

// A house wall of planks; seed picks the grain.
static void planks(BITMAP* c, int seed) {
  grain(c, plankc, 5, seed);
  // The seams stand at fixed columns whatever the seed, so window and door, which paint planks
  // first, line up with the plain wall beside them.
  for (int x = 0; x < 40; x += 8) vline(c, x, 0, 39, rgb(plankc, -45));
  hline(c, 0, 39, 39, rgb(plankc, -60));
}

static void window(BITMAP* c, int) {
  planks(c, 23);
  // The glass set into the filled frame leaves a border two pixels wide. The bars and the glint
  // follow, since the glass would wipe them out.
  rectfill(c, 9, 8, 30, 27, rgb(70, 50, 30));
  rectfill(c, 11, 10, 28, 25, rgb(150, 200, 230));
  vline(c, 19, 10, 25, rgb(70, 50, 30));
  hline(c, 11, 17, 28, rgb(70, 50, 30));
  line(c, 13, 12, 16, 12, rgb(230, 245, 255));
}

// open 0 a closed door, 1 an open doorway
static void door(BITMAP* c, int open) {
  planks(c, 24);
  rectfill(c, 7, 2, 32, 39, rgb(80, 54, 30));
  // Both cases fill the same opening, columns 9 to 30 from row 4 down, so the frame stays put when
  // tile 24 is swapped for 25.
  if (open) {
    rectfill(c, 9, 4, 30, 39, rgb(34, 26, 20));
    rectfill(c, 9, 34, 30, 39, rgb(60, 44, 30));
  } else {
    rectfill(c, 9, 4, 30, 39, rgb(122, 78, 40));
    for (int x = 14; x < 30; x += 5) vline(c, x, 4, 39, rgb(100, 62, 32));
    circlefill(c, 26, 22, 2, rgb(230, 200, 80));
  }
}

static void fence(BITMAP* c, int) {
  grass(c, 0);
  for (int y : {14, 26}) rectfill(c, 0, y, 39, y + 3, rgb(140, 100, 60));
  for (int x : {4, 32}) {
    rectfill(c, x, 8, x + 4, 36, rgb(120, 84, 50));
    hline(c, x, 8, x + 4, rgb(170, 130, 80));
  }
}

static void hedge(BITMAP* c, int) {
  grain(c, {40, 104, 44}, 5, 27);
  // i % 3 is the column and i / 3 the row of a 3 x 3 grid: i = 5 gives column 2, row 1, centre
  // (35, 20). Three to a row is odd, so i % 2 alternates the two greens like a chessboard.
  for (int i = 0; i < 9; i++)
    circlefill(c, 5 + (i % 3) * 15, 6 + (i / 3) * 14, 7, rgb(52 + (i % 2) * 10, 126, 56));
  hline(c, 0, 39, 39, rgb(24, 70, 30));
}

static void boulder(BITMAP* c, int) {
  grass(c, 0);
  ellipsefill(c, 20, 32, 16, 5, rgb(44, 100, 40));
  ellipsefill(c, 20, 22, 15, 13, rgb(greyc));
  ellipsefill(c, 16, 17, 7, 5, rgb(greyc, 35));
  ellipsefill(c, 24, 28, 8, 3, rgb(greyc, -30));
}

static void trunk(BITMAP* c, int) {
  grass(c, 0);
  ellipsefill(c, 20, 34, 12, 4, rgb(44, 100, 40));
  // The stem starts at row 0, so no gap opens under the crown. Tile 41 on this cell hides the
  // stem's middle down to row 22 and leaves the root triangles in view.
  rectfill(c, 15, 0, 25, 33, rgb(110, 72, 40));
  vline(c, 18, 0, 33, rgb(140, 96, 56));
  vline(c, 23, 4, 33, rgb(86, 56, 30));
  triangle(c, 12, 35, 15, 26, 17, 35, rgb(110, 72, 40));
  triangle(c, 28, 35, 25, 26, 23, 35, rgb(110, 72, 40));
}

static void well(BITMAP* c, int) {
  grass(c, 0);
  circlefill(c, 20, 21, 16, rgb(140, 140, 140));
  circle(c, 20, 21, 16, rgb(90, 90, 90));
  circlefill(c, 20, 21, 10, rgb(20, 40, 90));
  circle(c, 20, 21, 10, rgb(90, 90, 90));
}

// open 0 the iron gate shut, 1 the posts alone
static void gate(BITMAP* c, int open) {
  path(c, 0);
  rectfill(c, 0, 0, 5, 39, rgb(110, 110, 116));
  rectfill(c, 34, 0, 39, 39, rgb(110, 110, 116));
  hline(c, 0, 0, 5, rgb(160, 160, 166));
  hline(c, 34, 0, 39, rgb(160, 160, 166));
  // Path and posts are done by now, so the shut and the open gate share them exactly.
  if (open) return;
  for (int x = 9; x < 34; x += 6) rectfill(c, x, 2, x + 1, 39, rgb(50, 50, 58));
  rectfill(c, 6, 8, 33, 10, rgb(50, 50, 58));
  rectfill(c, 6, 28, 33, 30, rgb(50, 50, 58));
  circlefill(c, 20, 19, 3, rgb(190, 160, 60));
}

static void table(BITMAP* c, int) {
  floorwood(c, 0);
  // This dark block is the table's front: the top, filled next, takes row 30 back and leaves rows
  // 31 to 34 showing.
  rectfill(c, 4, 30, 35, 34, rgb(70, 48, 28));
  rectfill(c, 4, 8, 35, 30, rgb(130, 84, 44));
  rect(c, 4, 8, 35, 30, rgb(90, 56, 28));
  hline(c, 5, 9, 34, rgb(170, 120, 70));
  circlefill(c, 14, 18, 4, rgb(240, 240, 230));
  circlefill(c, 26, 20, 3, rgb(200, 60, 50));
}

static void barrel(BITMAP* c, int) {
  floorwood(c, 0);
  ellipsefill(c, 20, 22, 13, 15, rgb(140, 92, 48));
  for (int y : {12, 32}) hline(c, 8, y, 32, rgb(70, 70, 76));
  ellipsefill(c, 20, 10, 10, 4, rgb(170, 120, 70));
  ellipse(c, 20, 10, 10, 4, rgb(90, 60, 30));
}

static void shelf(BITMAP* c, int) {
  floorwood(c, 0);
  rectfill(c, 2, 0, 37, 36, rgb(110, 70, 36));
  const colour books[5] = {{190, 50, 50}, {50, 90, 180}, {60, 150, 70}, {210, 180, 60}, {130, 60, 140}};
  // A shelf takes 12 rows: books on 2 to 10 and the board on 11, then 14 to 22 and 23, and so on.
  // Adding row to the colour index shifts the colours one place per shelf, so no book matches the
  // one right above it.
  for (int row = 0; row < 3; row++) {
    hline(c, 2, 11 + row * 12, 37, rgb(70, 44, 20));
    for (int i = 0; i < 6; i++) {
      const int x = 4 + i * 5, y = 2 + row * 12;
      rectfill(c, x, y, x + 3, y + 8, rgb(books[(i + row) % 5]));
    }
  }
}

static void bed(BITMAP* c, int) {
  floorwood(c, 0);
  rectfill(c, 5, 2, 34, 39, rgb(110, 70, 36));
  rectfill(c, 7, 4, 32, 39, rgb(235, 235, 225));
  rectfill(c, 10, 6, 29, 13, rgb(250, 250, 250));
  rectfill(c, 7, 18, 32, 39, rgb(180, 50, 60));
  hline(c, 7, 18, 32, rgb(220, 90, 100));
}

static void plaster(BITMAP* c, int) {
  grain(c, {222, 210, 178}, 4, 37);
  rectfill(c, 0, 32, 39, 39, rgb(120, 80, 44));
  hline(c, 0, 32, 39, rgb(160, 110, 64));
}

static void fireplace(BITMAP* c, int) {
  plaster(c, 0);
  rectfill(c, 4, 6, 35, 39, rgb(120, 110, 104));
  for (int y = 6; y < 40; y += 6) hline(c, 4, y, 35, rgb(90, 82, 78));
  rectfill(c, 10, 16, 29, 39, rgb(30, 20, 18));
  triangle(c, 12, 39, 20, 20, 28, 39, rgb(240, 120, 30));
  triangle(c, 16, 39, 20, 27, 24, 39, rgb(255, 220, 80));
}

static void pot(BITMAP* c, int) {
  floorwood(c, 0);
  // The leaves reach down to row 24 at most, and the pot, painted after them from row 22, hides
  // their lower tips.
  for (int i = 0; i < 5; i++) ellipsefill(c, 12 + i * 4, 12 + (i % 2) * 4, 5, 8, rgb(50, 140 + i * 8, 60));
  rectfill(c, 12, 22, 28, 36, rgb(180, 90, 50));
  hline(c, 11, 22, 29, rgb(210, 120, 70));
}

static void cliff(BITMAP* c, int) {
  grain(c, {112, 92, 70}, 6, 127);
  // Ledges lie at rows 6, 16, 26 and 36, with cracks in the six rows ending at a ledge. A hashed
  // start of 5 puts the cracks at columns 5, 18 and 31.
  for (int y = 6; y < 40; y += 10) {
    hline(c, 0, y, 39, rgb(80, 64, 48));
    for (int x = int(hashxy(y, 0, 127) % 13); x < 40; x += 13) vline(c, x, y - 5, y, rgb(84, 68, 50));
  }
  hline(c, 0, 0, 39, rgb(150, 126, 96));
  rectfill(c, 0, 36, 39, 39, rgb(70, 56, 42));
}

// ---------------------------------------------------------------------------
// Top tiles: everything not painted stays magenta, so the objects under them show.
// ---------------------------------------------------------------------------
// low 0 the upper part of a crown, 1 the lower part over the trunk
static void crown(BITMAP* c, int low) {
  const colour leaf2 = {70, 150, 60};
  // Both halves draw shapes larger than the cell and rely on clipping. The upper ellipse, centred
  // on row 30, would reach row 54; the lower one, centred on row 2, would begin at row -18. Cut at
  // the shared edge, they read as one crown when tile 40 lies directly above tile 41.
  if (low) {
    ellipsefill(c, 20, 2, 20, 20, rgb(leafc));
    for (int i = 0; i < 5; i++) circlefill(c, 4 + i * 8, 14 + (i % 2) * 3, 6, rgb(leafc));
    for (int i = 0; i < 4; i++) circlefill(c, 8 + i * 8, 6 + (i % 2) * 3, 4, rgb(leaf2));
  } else {
    ellipsefill(c, 20, 30, 19, 24, rgb(leafc));
    for (int i = 0; i < 4; i++) circlefill(c, 8 + i * 8, 8 + (i % 2) * 3, 6, rgb(leafc));
    for (int i = 0; i < 5; i++) circlefill(c, 6 + i * 7, 18 + (i % 2) * 8, 4, rgb(leaf2));
    circlefill(c, 14, 14, 3, rgb(120, 190, 90));
  }
}

// Roof tiles from row top down; side -1 the left end, 0 the middle, 1 the right end.
static void roofpart(BITMAP* c, int side, bool ridge) {
  // A ridge leaves rows 0 to 9 unpainted, so the background shows above the roof; its tiles start
  // at row 12, partly under the beam drawn later on rows 10 to 14.
  const int top = ridge ? 12 : 0;
  for (int y = top; y < 40; y++) hline(c, 0, y, 39, rgb(redroof, (y % 8) < 2 ? -40 : 0));
  // In a plain roof y is 2, 10, 18, 26, 34: the uprights fill the six light rows of a band and
  // start at column 0 or 5 by turns.
  for (int y = top + 2; y < 40; y += 8)
    for (int x = (y / 8) % 2 * 5; x < 40; x += 10) vline(c, x, y, y + 5, rgb(redroof, -40));
  if (ridge) {
    rectfill(c, 0, 10, 39, 14, rgb(120, 40, 34));
    hline(c, 0, 10, 39, rgb(200, 90, 70));
  }
  // The end boards come last, over tiles and beam. On a ridge they begin at row 10, which keeps
  // the area above see-through.
  if (side < 0) {
    rectfill(c, 0, ridge ? 10 : 0, 3, 39, rgb(96, 60, 36));
    if (ridge) triangle(c, 0, 0, 0, 10, 8, 10, mask());
  }
  if (side > 0) rectfill(c, 36, ridge ? 10 : 0, 39, 39, rgb(96, 60, 36));
}

static void roof(BITMAP* c, int side) { roofpart(c, side, false); }
static void ridge(BITMAP* c, int side) { roofpart(c, side, true); }

// side -1 the left pillar, 0 the arch, 1 the right pillar
static void arch(BITMAP* c, int side) {
  const colour archc = {150, 146, 140};
  rectfill(c, 0, 0, 39, 14, rgb(archc));
  for (int x = 0; x < 40; x += 10) vline(c, x, 0, 14, rgb(archc, -50));
  hline(c, 0, 14, 39, rgb(archc, -50));
  // A pillar is 13 columns wide and goes over the band, wiping the joints at columns 0 and 10 on
  // the left or 30 on the right.
  if (side < 0) rectfill(c, 0, 0, 12, 39, rgb(archc));
  if (side > 0) rectfill(c, 27, 0, 39, 39, rgb(archc));
  // The mask colour makes painted pixels see-through again. The ellipse covers rows 14 to 34, of
  // which only row 14 was painted, so it opens the dark lower edge in the middle.
  if (side == 0) ellipsefill(c, 20, 24, 24, 10, mask());
}

static void vines(BITMAP* c, int) {
  for (int x = 3; x < 40; x += 7) {
    // A strand is 10 to 29 rows long after this offset and ends inside the cell. Leaves at y = 2,
    // 7, 12 go left, right, left, as y / 5 is 0, 1, 2.
    int len = 10 + int(hashxy(x, 0, 51) % 20);
    vline(c, x, 0, len, rgb(40, 110, 40));
    for (int y = 2; y < len; y += 5) circlefill(c, x + ((y / 5) % 2 ? 2 : -2), y, 2, rgb(70, 150, 60));
  }
}

// ---------------------------------------------------------------------------
// The tile catalogue. A map cell's ground value is one of these numbers; written negative
// it blocks and is still drawn as the positive tile. Cells not listed are black.
// ---------------------------------------------------------------------------
const tileart tilecatalogue[] = {
  {0, "tileblank", TILE_GROUND, "black", "", blank, 0},
  {1, "tilevoid", TILE_GROUND, "dark rock", "what every cell off the map shows (also ground -1)",
   voidrock, 0},
  {2, "tilegrass", TILE_GROUND, "grass", "", grass, 0},
  {3, "tileflowers", TILE_GROUND, "grass with flowers", "", flowers, 0},
  {4, "tiletallgrass", TILE_GROUND, "tall dark grass", "fields", tallgrass, 0},
  {5, "tilepath", TILE_GROUND, "dirt path", "", path, 0},
  {6, "tilecobble", TILE_GROUND, "cobbled street", "", cobble, 0},
  {7, "tilesand", TILE_GROUND, "sand", "", sand, 0},
  {8, "tilewood", TILE_GROUND, "wooden floor", "indoors", floorwood, 0},
  {9, "tilestone", TILE_GROUND, "stone slabs", "yards", floorstone, 0},
  {10, "tilewater", TILE_BLOCKS, "water", "", water, 0},
  {11, "tilewaves", TILE_BLOCKS, "water with ripples", "", water, 1},
  {12, "tilebridge", TILE_GROUND, "planks", "bridge over water", bridge, 0},
  {13, "tilecarpet", TILE_GROUND, "red carpet", "indoors", carpet, 0},
  {14, "tilemark", TILE_GROUND, "slab marked with a cross", "targets", mark, 0},
  {15, "tilerock", TILE_GROUND, "bare rock", "top of raised ground", rock, 0},
  {16, "tilehighgrass", TILE_GROUND, "grass with a lit edge", "top of raised ground", highgrass, 0},
  {17, "tiledoormat", TILE_GROUND, "door mat on wood", "indoor exits", doormat, 0},

  {20, "tilebrick", TILE_WALL, "brick wall", "", brick, 0},
  {21, "tilestonewall", TILE_WALL, "stone wall", "", stonewall, 0},
  {22, "tilewoodwall", TILE_WALL, "house wall of planks", "", planks, 22},
  {23, "tilewindow", TILE_WALL, "house wall with a window", "", window, 0},
  {24, "tiledoor", TILE_WALL, "closed door", "", door, 0},
  {25, "tiledoorway", TILE_PASSAGE, "open doorway", "", door, 1},
  {26, "tilefence", TILE_WALL, "fence on grass", "", fence, 0},
  {27, "tilehedge", TILE_WALL, "hedge", "", hedge, 0},
  {28, "tileboulder", TILE_WALL, "boulder on grass", "", boulder, 0},
  {29, "tiletrunk", TILE_WALL, "tree trunk on grass", "its crown: top tiles 40, 41", trunk, 0},
  {30, "tilewell", TILE_WALL, "well", "", well, 0},
  {31, "tilegateshut", TILE_WALL, "iron gate, closed", "", gate, 0},
  {32, "tilegateopen", TILE_PASSAGE, "gate posts, the way open", "", gate, 1},
  {33, "tiletable", TILE_WALL, "table on wood", "", table, 0},
  {34, "tilebarrel", TILE_WALL, "barrel on wood", "", barrel, 0},
  {35, "tileshelf", TILE_WALL, "bookshelf", "", shelf, 0},
  {36, "tilebed", TILE_WALL, "bed", "", bed, 0},
  {37, "tileplaster", TILE_WALL, "indoor wall", "", plaster, 0},
  {38, "tilefireplace", TILE_WALL, "fireplace in an indoor wall", "", fireplace, 0},
  {39, "tilepot", TILE_WALL, "potted plant on wood", "", pot, 0},

  {40, "topcrown", TILE_OVER, "tree crown, upper part", "the cell above a trunk", crown, 0},
  {41, "topcrownlow", TILE_OVER, "tree crown, lower part", "the trunk's own cell", crown, 1},
  {42, "toproofleft", TILE_ROOF, "roof, left end", "the rows of a roof", roof, -1},
  {43, "toproof", TILE_ROOF, "roof", "the rows of a roof", roof, 0},
  {44, "toproofright", TILE_ROOF, "roof, right end", "the rows of a roof", roof, 1},
  {45, "topridgeleft", TILE_OVER, "roof ridge, left end",
   "the top row of a roof, over walkable ground (the hero walks behind it)", ridge, -1},
  {46, "topridge", TILE_OVER, "roof ridge", "the top row of a roof", ridge, 0},
  {47, "topridgeright", TILE_OVER, "roof ridge, right end", "the top row of a roof", ridge, 1},
  {48, "toparchleft", TILE_OVER, "stone arch, left pillar", "the row above a passage", arch, -1},
  {49, "toparch", TILE_OVER, "stone arch", "the row above a passage", arch, 0},
  {50, "toparchright", TILE_OVER, "stone arch, right pillar", "the row above a passage", arch, 1},
  {51, "topvines", TILE_OVER, "hanging leaves", "", vines, 0},

  {127, "tilecliff", TILE_SIDE, "rock face", "the game's fixed tile under raised ground", cliff, 0},
};
// Computed from the array, so a new row needs no second edit; the loops here and in the catalogue
// page stop at it.
const int tilecataloguesize = sizeof tilecatalogue / sizeof tilecatalogue[0];

// Cells with no picture are black, top-tile rows (2 and 3) magenta.
BITMAP* drawtilesheet() {
  // The sheet holds 20 columns and 15 rows, so a cell number has to lie in 0 to 299. The bitmap
  // takes the colour depth set beforehand, so Allegro must be started first.
  BITMAP* sheet = create_bitmap(800, 600);
  if (!sheet) return nullptr;
  clear_to_color(sheet, rgb(0, 0, 0));
  rectfill(sheet, 0, 80, 799, 159, mask());
  for (int k = 0; k < tilecataloguesize; k++) {
    const tileart& t = tilecatalogue[k];
    // Cell 127 is column 7, row 6, so its corner is (280, 240). The sub-bitmap shares the sheet's
    // memory and clips to its own 40 x 40, so a painter may overshoot without touching its
    // neighbours. Destroying it frees the window, not the pixels. If two rows named one cell, the
    // later would paint over the earlier.
    BITMAP* c = create_sub_bitmap(sheet, (t.cell % 20) * 40, (t.cell / 20) * 40, 40, 40);
    if (istoptile(t.kind)) clear_to_color(c, mask());
    t.paint(c, t.param);
    destroy_bitmap(c);
  }
  return sheet;
}

// Light cell 1 is the shade laid under every object with the burn blender at half
// strength: black there halves the ground's brightness. The rest stays magenta.
BITMAP* drawlightsheet() {
  BITMAP* sheet = create_bitmap(800, 600);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  // Cell 1 gives a centre of x = 60 and columns 45 to 75. With y fixed, the formula suits cells 0
  // to 19 alone, the sheet's first row. The fill above must come first, since a new bitmap's
  // content is undefined.
  ellipsefill(sheet, lightshade * 40 + 20, 34, 15, 6, rgb(0, 0, 0));
  return sheet;
}
