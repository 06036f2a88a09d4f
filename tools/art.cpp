// art.cpp -- draws the placeholder art: the six sprite sheets and the five cut-in pictures
#include <allegro.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// ---------------------------------------------------------------------------
// The art catalogue (tools/catalogue.md says what each number is for). Ground tiles
// marked "blocks" are meant to be written negative in the maps.
// ---------------------------------------------------------------------------
// Ground, walkable
const int tileblank = 0;       // black
const int tilevoid = 1;        // dark rock: what every cell off the map shows
const int tilegrass = 2;
const int tileflowers = 3;     // grass with flowers
const int tiletallgrass = 4;
const int tilepath = 5;        // dirt path
const int tilecobble = 6;      // cobbled street
const int tilesand = 7;
const int tilewood = 8;        // wooden floor
const int tilestone = 9;       // stone floor slabs
const int tilewater = 10;      // blocks
const int tilewaves = 11;      // water with ripples; blocks
const int tilebridge = 12;     // planks over water
const int tilecarpet = 13;
const int tilemark = 14;       // stone slab marked with a cross
const int tilerock = 15;       // bare rock, the top of raised ground
const int tilehighgrass = 16;  // grass with a lit edge, the top of raised ground
const int tiledoormat = 17;
// Walls and fixtures, drawn on their own ground; all block
const int tilebrick = 20;
const int tilestonewall = 21;
const int tilewoodwall = 22;   // house wall of planks
const int tilewindow = 23;     // house wall with a window
const int tiledoor = 24;       // closed door in a house wall
const int tiledoorway = 25;    // open doorway (walkable)
const int tilefence = 26;
const int tilehedge = 27;
const int tileboulder = 28;
const int tiletrunk = 29;      // tree trunk; the crown is top tiles
const int tilewell = 30;
const int tilegateshut = 31;   // iron gate, closed
const int tilegateopen = 32;   // gate posts with the way open (walkable)
const int tiletable = 33;
const int tilebarrel = 34;
const int tileshelf = 35;
const int tilebed = 36;
const int tileplaster = 37;    // indoor wall
const int tilefireplace = 38;
const int tilepot = 39;        // potted plant on a wooden floor
// Top tiles, drawn masked over the objects
const int topcrown = 40;       // tree crown, upper part: the cell above a trunk
const int topcrownlow = 41;    // tree crown, lower part: over the trunk itself
const int toproofleft = 42;
const int toproof = 43;
const int toproofright = 44;
const int topridgeleft = 45;   // top row of a roof
const int topridge = 46;
const int topridgeright = 47;
const int toparchleft = 48;    // stone arch over a passage
const int toparch = 49;
const int toparchright = 50;
const int topvines = 51;       // leaves hanging from above
// The side face under raised ground (the game's fixed side tile)
const int tilecliff = 127;

// Person sprite bases: base k uses cells k..k+11, three frames (stand, walk, walk) for
// each of down, up, left, right.
const int spriteelder = 0;
const int spritewoman = 12;
const int spritehero = 24;     // fixed by the game
const int spriteguard = 36;
const int spritechild = 48;
const int spritefarmer = 60;
const int spritecrate = 72;    // pushable crate; all frames alike
const int spriteice = 84;      // ice block for sliding; all frames alike
const int spriteplate = 96;    // pressure plate on the ground; all frames alike
const int spritesign = 108;    // signpost; all frames alike
const int spritestone = 120;   // big stone; all frames alike
const int spritecat = 132;
const int spritebell = 144;    // bell on a post; all frames alike
const int spritekeeper = 156;  // shopkeeper

// Column of the shade in the light sheet: drawlightsheet centres it at 1 * 40 + 20 = 60. No row is
// worked out from this number, so it has to stay below 20, the number of 40-pixel cells in a row
// of the 800-pixel sheet.
const int lightshade = 1;      // the ground shade under every object

// ---------------------------------------------------------------------------
// Colours and small helpers
// ---------------------------------------------------------------------------
static int mask() { return makecol(255, 0, 255); }
// Channels are held to 0..255 because callers add shade offsets without checking the range. For
// example, the bottom line in planks takes 60 off {150, 100, 58}, which gives 90, 40, -2, and the
// blue ends at 0.
static int rgb(int r, int g, int b) {
  r = std::clamp(r, 0, 255); g = std::clamp(g, 0, 255); b = std::clamp(b, 0, 255);
  // Painters that want a transparent pixel must therefore call mask() directly, as asking for 255,
  // 0, 255 here gives an opaque colour.
  if (r == 255 && g == 0 && b == 255) b = 254; // never the mask colour by accident
  return makecol(r, g, b);
}
struct colour { int r, g, b; };
// Adds the same d to all three channels, so a positive d lightens and a negative one darkens. The
// sums may leave the range, since the overload above clamps them.
static int rgb(colour c, int d = 0) { return rgb(c.r + d, c.g + d, c.b + d); }

// Stands in for a random generator: the same x, y and seed give the same number, so every run
// draws the same art. The arithmetic is unsigned, so overflow just wraps. Scattering callers pass
// the item number as x and a small channel number as y, to get separate values for each item's two
// coordinates.
static unsigned hashxy(int x, int y, int seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// A flat colour with a faint grain, so ground does not look like a plain swatch.
static void grain(BITMAP* b, colour c, int spread, int seed) {
  // The remainder lies in 0..2*spread, so the offset is -spread..spread: a spread of 6 gives 0..12
  // and then -6..6. One offset serves all three channels, which changes brightness and hardly the
  // hue. Every pixel is overwritten, so grain has to come before any other drawing in a cell.
  for (int y = 0; y < b->h; y++)
    for (int x = 0; x < b->w; x++)
      putpixel(b, x, y, rgb(c, int(hashxy(x, y, seed) % unsigned(2 * spread + 1)) - spread));
}

// Short strokes scattered over a cell (grass blades, pebbles, sparkles on water).
static void strokes(BITMAP* b, int count, int len, colour c, int seed) {
  for (int i = 0; i < count; i++) {
    // Both coordinates fall in 0..39, whatever the size of the bitmap. A stroke starting near the
    // bottom is cut short by the min below: y = 38 with len 3 would end at 40 and stops at 39.
    int x = int(hashxy(i, 1, seed) % 40), y = int(hashxy(i, 2, seed) % 40);
    vline(b, x, y, std::min(39, y + len - 1), rgb(c));
  }
}

// Positions run from 2 to 36, so a dot of up to 4 pixels stays inside the 40-pixel cell (36 + 3 =
// 39). Channels 3 and 4 of the hash keep dots from falling on the strokes made with the same seed.
static void dots(BITMAP* b, int count, int size, colour c, int seed) {
  for (int i = 0; i < count; i++) {
    int x = 2 + int(hashxy(i, 3, seed) % 35), y = 2 + int(hashxy(i, 4, seed) % 35);
    rectfill(b, x, y, x + size - 1, y + size - 1, rgb(c));
  }
}

// Base colours shared by several painters. A change to woodc, for instance, reaches every tile
// that starts with floorwood, such as the table, barrel, shelf, bed and pot.
const colour grassc = {72, 152, 64}, pathc = {186, 154, 104}, woodc = {168, 118, 68};
const colour stonec = {168, 168, 158}, waterc = {48, 102, 196}, greyc = {120, 120, 124};
const colour plankc = {150, 100, 58}, redroof = {178, 62, 50}, leafc = {46, 122, 52};

// ---------------------------------------------------------------------------
// Tile sheet
// ---------------------------------------------------------------------------
static void grass(BITMAP* c) { grain(c, grassc, 6, 2); strokes(c, 14, 3, {52, 124, 48}, 5); strokes(c, 6, 2, {110, 190, 90}, 6); }
// Also serves as the ground of both gate tiles, so the open gate runs on into the path cells
// around it.
static void path(BITMAP* c) { grain(c, pathc, 7, 5); dots(c, 5, 2, {150, 122, 82}, 9); }
static void floorwood(BITMAP* c) {
  grain(c, woodc, 4, 8);
  // Four boards of 10 rows, each with its dark seam on its last row, so the seam at row 39 also
  // parts this cell from the one below. The end joint alternates: board 0 has it at x = 28, board
  // 1 at x = 12.
  for (int y = 0; y < 40; y += 10) {
    hline(c, 0, y + 9, 39, rgb(woodc, -45));
    int joint = (y / 10) % 2 ? 12 : 28;
    vline(c, joint, y, y + 9, rgb(woodc, -40));
  }
}
static void floorstone(BITMAP* c) {
  grain(c, stonec, 5, 9);
  // Each slab has its own outline, so two dark lines meet at 19 and 20. The outer lines at 39 and
  // 0 make the same double joint between neighbouring cells.
  rect(c, 0, 0, 19, 19, rgb(stonec, -40)); rect(c, 20, 0, 39, 19, rgb(stonec, -40));
  rect(c, 0, 20, 19, 39, rgb(stonec, -40)); rect(c, 20, 20, 39, 39, rgb(stonec, -40));
}
// The phase changes the grain seed, the rows of the ripples and their sideways shift, so the two
// water tiles differ while sharing colours.
static void water(BITMAP* c, int phase) {
  grain(c, waterc, 4, 10 + phase);
  // Ripples are dashes of 8 pixels in every 20, stepping down one row for every other group of 4
  // columns. Both periods, 20 and 8, divide 40, so the dashes run on across cell borders. Phase 1
  // uses rows 9, 19, 29 and 39; the stepped pixels of the last row would land on 40 and are
  // clipped.
  for (int y = 4 + phase * 5; y < 40; y += 10)
    for (int x = 0; x < 40; x++)
      if ((x + y + phase * 7) % 20 < 8) putpixel(c, x, y + ((x / 4) % 2), rgb(110, 160, 230));
}
// The brick width bw should divide 40, as 10 and 20 do, or the joints will not meet at the left
// and right borders of neighbouring cells.
static void walltexture(BITMAP* c, colour base, int bw, int bh, int seed) {
  grain(c, base, 5, seed);
  for (int y = 0; y < 40; y += bh) {
    hline(c, 0, y, 39, rgb(base, -55));
    // Odd courses start half a brick in: with bw = 20 the joints stand at 0 and 20 in course 0 and
    // at 10 and 30 in course 1. A last course that does not fit is clipped at the cell's edge, as
    // with a height of 13, whose courses start at 0, 13, 26 and 39.
    for (int x = ((y / bh) % 2) * (bw / 2); x < 40; x += bw) vline(c, x, y, y + bh - 1, rgb(base, -55));
  }
}
static void planks(BITMAP* c, colour base, int seed) {
  grain(c, base, 5, seed);
  // Five planks of 8 pixels, each with its joint on its left edge, so the wall continues sideways
  // without a doubled line.
  for (int x = 0; x < 40; x += 8) vline(c, x, 0, 39, rgb(base, -45));
  hline(c, 0, 39, 39, rgb(base, -60));
}
static void window(BITMAP* c) {
  // Starting from the same planks as the plain wooden wall, with another seed for the grain, makes
  // the window sit in a run of wall cells. The dark frame goes down before the glass, and the bars
  // after it.
  planks(c, plankc, 23);
  rectfill(c, 9, 8, 30, 27, rgb(70, 50, 30));
  rectfill(c, 11, 10, 28, 25, rgb(150, 200, 230));
  vline(c, 19, 10, 25, rgb(70, 50, 30)); hline(c, 11, 17, 28, rgb(70, 50, 30));
  line(c, 13, 12, 16, 12, rgb(230, 245, 255));
}
static void door(BITMAP* c, bool open) {
  planks(c, plankc, 24);
  rectfill(c, 7, 2, 32, 39, rgb(80, 54, 30));
  // Both states share the frame painted above and fill the same opening, so swapping the two tiles
  // changes the door alone and leaves the wall around it in place.
  if (open) {
    rectfill(c, 9, 4, 30, 39, rgb(34, 26, 20));
    rectfill(c, 9, 34, 30, 39, rgb(60, 44, 30));
  } else {
    rectfill(c, 9, 4, 30, 39, rgb(122, 78, 40));
    for (int x = 14; x < 30; x += 5) vline(c, x, 4, 39, rgb(100, 62, 32));
    circlefill(c, 26, 22, 2, rgb(230, 200, 80));
  }
}
static void fence(BITMAP* c) {
  grass(c);
  // The rails span the full width so that fence cells side by side join up. The posts are drawn
  // afterwards and so stand in front of them.
  for (int y : {14, 26}) rectfill(c, 0, y, 39, y + 3, rgb(140, 100, 60));
  for (int x : {4, 32}) { rectfill(c, x, 8, x + 4, 36, rgb(120, 84, 50)); hline(c, x, 8, x + 4, rgb(170, 130, 80)); }
}
static void hedge(BITMAP* c) {
  grain(c, {40, 104, 44}, 5, 27);
  // Nine bushes in a 3 by 3 grid: i % 3 picks the column (5, 20, 35) and i / 3 the row (6, 20,
  // 34). With three columns, i % 2 alternates along rows and columns alike, giving a checkerboard
  // of two greens.
  for (int i = 0; i < 9; i++)
    circlefill(c, 5 + (i % 3) * 15, 6 + (i / 3) * 14, 7, rgb(52 + (i % 2) * 10, 126, 56));
  hline(c, 0, 39, 39, rgb(24, 70, 30));
}
static void boulder(BITMAP* c) {
  grass(c);
  ellipsefill(c, 20, 32, 16, 5, rgb(44, 100, 40));
  ellipsefill(c, 20, 22, 15, 13, rgb(greyc));
  ellipsefill(c, 16, 17, 7, 5, rgb(greyc, 35));
  ellipsefill(c, 24, 28, 8, 3, rgb(greyc, -30));
}
static void trunk(BITMAP* c) {
  grass(c);
  ellipsefill(c, 20, 34, 12, 4, rgb(44, 100, 40));
  // The trunk runs up to row 0 because the low crown tile is laid over this same cell and hides
  // its upper part, down to about row 23. The roots below stay in sight.
  rectfill(c, 15, 0, 25, 33, rgb(110, 72, 40));
  vline(c, 18, 0, 33, rgb(140, 96, 56)); vline(c, 23, 4, 33, rgb(86, 56, 30));
  triangle(c, 12, 35, 15, 26, 17, 35, rgb(110, 72, 40)); triangle(c, 28, 35, 25, 26, 23, 35, rgb(110, 72, 40));
}
static void well(BITMAP* c) {
  grass(c);
  circlefill(c, 20, 21, 16, rgb(140, 140, 140));
  circle(c, 20, 21, 16, rgb(90, 90, 90));
  circlefill(c, 20, 21, 10, rgb(20, 40, 90));
  circle(c, 20, 21, 10, rgb(90, 90, 90));
}
static void gate(BITMAP* c, bool open) {
  path(c);
  rectfill(c, 0, 0, 5, 39, rgb(110, 110, 116)); rectfill(c, 34, 0, 39, 39, rgb(110, 110, 116));
  hline(c, 0, 0, 5, rgb(160, 160, 166)); hline(c, 34, 0, 39, rgb(160, 160, 166));
  // Only the posts and the path are wanted for the open gate. Everything after this point belongs
  // to the closed one, so anything common to both has to be drawn above.
  if (open) return;
  for (int x = 9; x < 34; x += 6) rectfill(c, x, 2, x + 1, 39, rgb(50, 50, 58));
  rectfill(c, 6, 8, 33, 10, rgb(50, 50, 58)); rectfill(c, 6, 28, 33, 30, rgb(50, 50, 58));
  circlefill(c, 20, 19, 3, rgb(190, 160, 60));
}
static void table(BITMAP* c) {
  // Furniture paints its own wooden floor first, since a ground cell holds one picture and has no
  // layer beneath it.
  floorwood(c);
  rectfill(c, 4, 30, 35, 34, rgb(70, 48, 28));
  rectfill(c, 4, 8, 35, 30, rgb(130, 84, 44));
  rect(c, 4, 8, 35, 30, rgb(90, 56, 28));
  hline(c, 5, 9, 34, rgb(170, 120, 70));
  circlefill(c, 14, 18, 4, rgb(240, 240, 230)); circlefill(c, 26, 20, 3, rgb(200, 60, 50));
}
static void barrel(BITMAP* c) {
  floorwood(c);
  ellipsefill(c, 20, 22, 13, 15, rgb(140, 92, 48));
  for (int y : {12, 32}) hline(c, 8, y, 32, rgb(70, 70, 76));
  ellipsefill(c, 20, 10, 10, 4, rgb(170, 120, 70));
  ellipse(c, 20, 10, 10, 4, rgb(90, 60, 30));
}
static void shelf(BITMAP* c) {
  floorwood(c);
  rectfill(c, 2, 0, 37, 36, rgb(110, 70, 36));
  const colour books[5] = {{190, 50, 50}, {50, 90, 180}, {60, 150, 70}, {210, 180, 60}, {130, 60, 140}};
  // Rows are 12 pixels apart, with a board at 11, 23 and 35. Books are 4 wide with a gap of 1, so
  // the sixth covers x = 29..32. Adding the row to the colour index shifts the sequence, so a book
  // never has the colour of the one directly below it.
  for (int row = 0; row < 3; row++) {
    hline(c, 2, 11 + row * 12, 37, rgb(70, 44, 20));
    for (int i = 0; i < 6; i++) rectfill(c, 4 + i * 5, 2 + row * 12, 7 + i * 5, 10 + row * 12, rgb(books[(i + row) % 5]));
  }
}
static void bed(BITMAP* c) {
  floorwood(c);
  rectfill(c, 5, 2, 34, 39, rgb(110, 70, 36));
  rectfill(c, 7, 4, 32, 39, rgb(235, 235, 225));
  rectfill(c, 10, 6, 29, 13, rgb(250, 250, 250));
  rectfill(c, 7, 18, 32, 39, rgb(180, 50, 60));
  hline(c, 7, 18, 32, rgb(220, 90, 100));
}
static void plaster(BITMAP* c) {
  grain(c, {222, 210, 178}, 4, 37);
  rectfill(c, 0, 32, 39, 39, rgb(120, 80, 44));
  hline(c, 0, 32, 39, rgb(160, 110, 64));
}
static void fireplace(BITMAP* c) {
  // Begins as an indoor wall so that it joins the plaster cells beside it. The hearth then covers
  // the middle of the brick courses, and the inner flame has to follow the outer one or it would
  // vanish under it.
  plaster(c);
  rectfill(c, 4, 6, 35, 39, rgb(120, 110, 104));
  for (int y = 6; y < 40; y += 6) hline(c, 4, y, 35, rgb(90, 82, 78));
  rectfill(c, 10, 16, 29, 39, rgb(30, 20, 18));
  triangle(c, 12, 39, 20, 20, 28, 39, rgb(240, 120, 30));
  triangle(c, 16, 39, 20, 27, 24, 39, rgb(255, 220, 80));
}
static void pot(BITMAP* c) {
  floorwood(c);
  // The leaves come first so that the pot covers their lower ends. Every second leaf hangs 4
  // pixels lower, and the green brightens from 140 to 172 across the five.
  for (int i = 0; i < 5; i++) ellipsefill(c, 12 + i * 4, 12 + (i % 2) * 4, 5, 8, rgb(50, 140 + i * 8, 60));
  rectfill(c, 12, 22, 28, 36, rgb(180, 90, 50));
  hline(c, 11, 22, 29, rgb(210, 120, 70));
}
static void carpet(BITMAP* c) {
  grain(c, {160, 40, 44}, 4, 13);
  rect(c, 3, 3, 36, 36, rgb(220, 180, 70));
  rect(c, 6, 6, 33, 33, rgb(220, 180, 70));
  circlefill(c, 20, 20, 4, rgb(220, 180, 70));
}
static void mark(BITMAP* c) {
  floorstone(c);
  // Each diagonal is drawn three times, shifted by -1, 0 and 1, because Allegro's line is one
  // pixel thick.
  for (int d = -1; d <= 1; d++) { line(c, 8 + d, 8, 31 + d, 31, rgb(150, 40, 40)); line(c, 31 + d, 8, 8 + d, 31, rgb(150, 40, 40)); }
}
static void bridge(BITMAP* c) {
  grain(c, {150, 104, 60}, 5, 12);
  for (int x = 0; x < 40; x += 8) vline(c, x, 0, 39, rgb(96, 62, 34));
  rectfill(c, 0, 0, 39, 3, rgb(110, 72, 40)); rectfill(c, 0, 36, 39, 39, rgb(110, 72, 40));
}
// Plain grass with rows 0 and 1 painted over, the brighter line on top, which marks the upper edge
// of the raised ground.
static void highgrass(BITMAP* c) { grass(c); hline(c, 0, 0, 39, rgb(140, 210, 110)); hline(c, 0, 1, 39, rgb(110, 186, 90)); }
static void rock(BITMAP* c) { grain(c, {146, 130, 104}, 9, 15); dots(c, 6, 2, {112, 100, 80}, 16); hline(c, 0, 0, 39, rgb(186, 170, 140)); }
static void voidtile(BITMAP* c) { grain(c, {30, 34, 44}, 4, 1); dots(c, 4, 1, {60, 66, 80}, 3); }
static void doormat(BITMAP* c) {
  floorwood(c);
  rectfill(c, 4, 8, 35, 31, rgb(110, 130, 60));
  for (int y = 10; y < 30; y += 3) hline(c, 6, y, 33, rgb(90, 108, 48));
}
static void cliff(BITMAP* c) {
  grain(c, {112, 92, 70}, 6, 127);
  for (int y = 6; y < 40; y += 10) {
    hline(c, 0, y, 39, rgb(80, 64, 48));
    // Cracks are 13 pixels apart and start at a hashed column in 0..12 that differs by ledge, so
    // they do not line up from one ledge to the next. Each crack fills the five rows above its
    // ledge line.
    for (int x = int(hashxy(y, 0, 127) % 13); x < 40; x += 13) vline(c, x, y - 5, y, rgb(84, 68, 50));
  }
  hline(c, 0, 0, 39, rgb(150, 126, 96));
  // Has to come after the loop: the last ledge line is at y = 36 and disappears under this dark
  // foot.
  rectfill(c, 0, 36, 39, 39, rgb(70, 56, 42));
}

// Top tiles: everything not painted stays magenta, so the objects under them show.
static void crown(BITMAP* c, bool low) {
  // The two crown tiles are halves of one shape for two stacked cells. The upper ellipse is
  // centred at row 30 and runs off the bottom; the lower one is centred at row 2 and runs off the
  // top. The clipping of the cell's sub-bitmap cuts both at the shared border.
  const colour leaf2 = {70, 150, 60};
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
// Dark bands take the first two of every 8 rows, counted from the top of the cell and not from
// top. As 40 is a multiple of 8, the bands keep their rhythm from a ridge cell down into the roof
// cells below.
static void roofrows(BITMAP* c, int top) {
  for (int y = top; y < 40; y++) hline(c, 0, y, 39, rgb(redroof, (y % 8) < 2 ? -40 : 0));
  // With top = 0 the upright joints start at rows 2, 10, 18 and so on and fill the six light rows
  // between two bands. Every second row of tiles is shifted by 5: y = 2 starts at x = 0, y = 10 at
  // x = 5.
  for (int y = top + 2; y < 40; y += 8)
    for (int x = (y / 8) % 2 * 5; x < 40; x += 10) vline(c, x, y, y + 5, rgb(redroof, -40));
}
static void roof(BITMAP* c, int side, bool ridge) {
  // A ridge cell leaves rows 0..9 untouched, so they keep the magenta that drawtilesheet laid down
  // and stay see-through. The beam at rows 10..14 is painted over the start of the tile rows at
  // 12. A side below 0 adds the left edge board, above 0 the right one.
  roofrows(c, ridge ? 12 : 0);
  if (ridge) { rectfill(c, 0, 10, 39, 14, rgb(120, 40, 34)); hline(c, 0, 10, 39, rgb(200, 90, 70)); }
  if (side < 0) { rectfill(c, 0, ridge ? 10 : 0, 3, 39, rgb(96, 60, 36)); if (ridge) triangle(c, 0, 0, 0, 10, 8, 10, mask()); }
  if (side > 0) { rectfill(c, 36, ridge ? 10 : 0, 39, 39, rgb(96, 60, 36)); }
}
static void arch(BITMAP* c, int side) {
  const colour archc = {150, 146, 140};
  rectfill(c, 0, 0, 39, 14, rgb(archc));
  for (int x = 0; x < 40; x += 10) vline(c, x, 0, 14, rgb(archc, -50));
  hline(c, 0, 14, 39, rgb(archc, -50));
  // The pillars come after the lintel and replace its joints at the ends. They run the full 40
  // rows, while the lintel takes only the top 15, leaving the passage below it magenta.
  if (side < 0) rectfill(c, 0, 0, 12, 39, rgb(archc));
  if (side > 0) rectfill(c, 27, 0, 39, 39, rgb(archc));
  if (side == 0) ellipsefill(c, 20, 24, 24, 10, mask());
}
static void vines(BITMAP* c) {
  for (int x = 3; x < 40; x += 7) {
    // Lengths fall in 10..29 and depend on the column alone, so each strand hangs differently but
    // the same on each run. Leaves sit every 5 rows and change sides: row 2 goes left, row 7
    // right, row 12 left.
    int len = 10 + int(hashxy(x, 0, 51) % 20);
    vline(c, x, 0, len, rgb(40, 110, 40));
    for (int y = 2; y < len; y += 5) circlefill(c, x + ((y / 5) % 2 ? 2 : -2), y, 2, rgb(70, 150, 60));
  }
}

// A painter gets nothing but its cell, a 40 x 40 bitmap with its own origin. Functions that need
// more arguments are reached through the small paint... wrappers below, which fix those arguments.
typedef void (*tilepainter)(BITMAP*);
struct tileentry { int cell; tilepainter paint; };

static void paintwater(BITMAP* c) { water(c, 0); }
static void paintwaves(BITMAP* c) { water(c, 1); }
static void paintcobble(BITMAP* c) { walltexture(c, {150, 148, 142}, 10, 10, 6); }
static void paintsand(BITMAP* c) { grain(c, {226, 206, 142}, 6, 7); dots(c, 4, 1, {196, 176, 112}, 8); }
static void paintflowers(BITMAP* c) {
  grass(c);
  const colour petals[3] = {{250, 230, 80}, {250, 250, 250}, {240, 130, 170}};
  // Corners fall in 4..35, so a 3 x 3 flower ends at 37 at the latest and keeps clear of the
  // border. The colours go round with i % 3: of seven flowers, three get the first colour and two
  // each of the others.
  for (int i = 0; i < 7; i++) {
    int x = 4 + int(hashxy(i, 5, 3) % 32), y = 4 + int(hashxy(i, 6, 3) % 32);
    rectfill(c, x, y, x + 2, y + 2, rgb(petals[i % 3])); putpixel(c, x + 1, y + 1, rgb(200, 120, 30));
  }
}
static void painttallgrass(BITMAP* c) { grain(c, {52, 124, 48}, 6, 4); strokes(c, 30, 6, {36, 96, 36}, 7); strokes(c, 10, 4, {90, 170, 70}, 8); }
static void paintbrick(BITMAP* c) { walltexture(c, {160, 72, 52}, 20, 10, 20); }
static void paintstonewall(BITMAP* c) { walltexture(c, {128, 128, 132}, 20, 13, 21); }
static void paintwoodwall(BITMAP* c) { planks(c, plankc, 22); }
static void paintdoor(BITMAP* c) { door(c, false); }
static void paintdoorway(BITMAP* c) { door(c, true); }
static void paintgateshut(BITMAP* c) { gate(c, false); }
static void paintgateopen(BITMAP* c) { gate(c, true); }
static void paintblank(BITMAP* c) { clear_to_color(c, rgb(0, 0, 0)); }
static void paintcrown(BITMAP* c) { crown(c, false); }
static void paintcrownlow(BITMAP* c) { crown(c, true); }
static void paintroofleft(BITMAP* c) { roof(c, -1, false); }
static void paintroof(BITMAP* c) { roof(c, 0, false); }
static void paintroofright(BITMAP* c) { roof(c, 1, false); }
static void paintridgeleft(BITMAP* c) { roof(c, -1, true); }
static void paintridge(BITMAP* c) { roof(c, 0, true); }
static void paintridgeright(BITMAP* c) { roof(c, 1, true); }
static void paintarchleft(BITMAP* c) { arch(c, -1); }
static void paintarch(BITMAP* c) { arch(c, 0); }
static void paintarchright(BITMAP* c) { arch(c, 1); }

// The order here is free, as each entry names its own cell. A new tile needs a number constant, a
// painter and an entry; without the entry its cell stays as drawtilesheet cleared it. Two entries
// with the same cell would paint over each other, the later one on top.
static const tileentry tiles[] = {
  {tileblank, paintblank}, {tilevoid, voidtile}, {tilegrass, grass}, {tileflowers, paintflowers},
  {tiletallgrass, painttallgrass}, {tilepath, path}, {tilecobble, paintcobble}, {tilesand, paintsand},
  {tilewood, floorwood}, {tilestone, floorstone}, {tilewater, paintwater}, {tilewaves, paintwaves},
  {tilebridge, bridge}, {tilecarpet, carpet}, {tilemark, mark}, {tilerock, rock},
  {tilehighgrass, highgrass}, {tiledoormat, doormat},
  {tilebrick, paintbrick}, {tilestonewall, paintstonewall}, {tilewoodwall, paintwoodwall},
  {tilewindow, window}, {tiledoor, paintdoor}, {tiledoorway, paintdoorway}, {tilefence, fence},
  {tilehedge, hedge}, {tileboulder, boulder}, {tiletrunk, trunk}, {tilewell, well},
  {tilegateshut, paintgateshut}, {tilegateopen, paintgateopen}, {tiletable, table}, {tilebarrel, barrel},
  {tileshelf, shelf}, {tilebed, bed}, {tileplaster, plaster}, {tilefireplace, fireplace}, {tilepot, pot},
  {topcrown, paintcrown}, {topcrownlow, paintcrownlow}, {toproofleft, paintroofleft}, {toproof, paintroof},
  {toproofright, paintroofright}, {topridgeleft, paintridgeleft}, {topridge, paintridge},
  {topridgeright, paintridgeright}, {toparchleft, paintarchleft}, {toparch, paintarch},
  {toparchright, paintarchright}, {topvines, vines}, {tilecliff, cliff},
};

// Cells with no picture are black, top-tile rows (2 and 3) magenta.
static BITMAP* drawtilesheet() {
  // Allegro must be set up and the colour depth chosen before this runs, because both
  // create_bitmap and makecol follow the current depth. The caller owns the returned sheet;
  // savebitmap takes it over and destroys it.
  BITMAP* sheet = create_bitmap(800, 600);
  if (!sheet) return nullptr;
  clear_to_color(sheet, rgb(0, 0, 0));
  rectfill(sheet, 0, 80, 799, 159, mask());
  for (const tileentry& t : tiles) {
    // Twenty cells make a row: cell 41 is column 1, row 2, at (40, 80), and cell 127 is column 7,
    // row 6, at (280, 240). The sub-bitmap shares the sheet's memory, so painting it paints the
    // sheet, and its clipping keeps a painter from spilling into the next cell.
    BITMAP* c = create_sub_bitmap(sheet, (t.cell % 20) * 40, (t.cell / 20) * 40, 40, 40);
    if (t.cell >= 40 && t.cell < 80) clear_to_color(c, mask());
    t.paint(c);
    // Frees the view and not the pixels, which belong to the sheet. It has to happen while the
    // sheet still exists.
    destroy_bitmap(c);
  }
  return sheet;
}

// Light cell 1 is the shade laid under every object with the burn blender at half
// strength: black there halves the ground's brightness. The rest stays magenta.
static BITMAP* drawlightsheet() {
  BITMAP* sheet = create_bitmap(800, 600);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  ellipsefill(sheet, lightshade * 40 + 20, 34, 15, 6, rgb(0, 0, 0));
  return sheet;
}

// ---------------------------------------------------------------------------
// People sheet
// ---------------------------------------------------------------------------
enum dress { plain, robe, gown, armour, strawhat, apron, scarf };
// drawpeoplesheet fills this by position, five colours in a row, so reordering the fields would
// silently swap, say, hair and shirt.
struct person {
  colour skin, hair, shirt, legs, shoes;
  dress kind;
  bool small;
};

// Proportions inside the 40 x 80 frame, whose lower half covers the object's own cell.
struct body { int heady, headr, top, bottom, halfw, feet; };
// The values are rows counted from the top of the frame, plus radius and half width. An adult's
// head covers rows 29..43 and so rises out of the lower half, which starts at row 40. The child's
// covers 42..54 and stays within it.
static const body adult = {36, 7, 44, 60, 7, 75};
static const body childbody = {48, 6, 55, 66, 6, 75};

// Directions are 0 down, 1 up, 2 left, 3 right. The hair is a full disc with the face laid over
// it; from behind the face is left out, and from the side it moves 3 pixels forward so that hair
// shows at the back. Hats and the pale beard go on last.
static void drawhead(BITMAP* f, const person& p, const body& b, int dir) {
  int cx = 20;
  circlefill(f, cx, b.heady, b.headr, rgb(p.hair));
  int eye = rgb(30, 24, 24), fx = dir == 2 ? cx - 3 : dir == 3 ? cx + 3 : cx;
  if (dir != 1) ellipsefill(f, fx, b.heady + 2, b.headr - 1, b.headr - 2, rgb(p.skin));
  if (dir == 0) { rectfill(f, cx - 3, b.heady + 1, cx - 2, b.heady + 2, eye); rectfill(f, cx + 2, b.heady + 1, cx + 3, b.heady + 2, eye); }
  // The single skin pixel is the nose. It lies one pixel outside the hair disc: for an adult at x
  // = 20 - 7 - 1 = 12.
  if (dir == 2) { rectfill(f, cx - 5, b.heady + 1, cx - 4, b.heady + 2, eye); putpixel(f, cx - b.headr - 1, b.heady + 3, rgb(p.skin)); }
  if (dir == 3) { rectfill(f, cx + 4, b.heady + 1, cx + 5, b.heady + 2, eye); putpixel(f, cx + b.headr + 1, b.heady + 3, rgb(p.skin)); }
  if (p.kind == strawhat) { ellipsefill(f, cx, b.heady - 4, b.headr + 5, 3, rgb(226, 196, 90)); circlefill(f, cx, b.heady - 7, 4, rgb(226, 196, 90)); hline(f, cx - 4, b.heady - 4, cx + 4, rgb(160, 60, 40)); }
  if (p.kind == armour) { ellipsefill(f, cx, b.heady - 3, b.headr + 1, 4, rgb(150, 156, 166)); vline(f, cx, b.heady - 11, b.heady - 6, rgb(190, 40, 40)); }
  if (p.kind == robe && dir == 0) ellipsefill(f, cx, b.heady + 7, 4, 4, rgb(236, 236, 236));
}

// Legs by walk frame: in frame 1 the left leg steps, in frame 2 the right; seen from the
// side the legs part, the far one darker.
static void drawlegs(BITMAP* f, const person& p, const body& b, int dir, int frame) {
  int cx = 20, leg = rgb(p.legs), far = rgb(p.legs, -30), shoe = rgb(p.shoes);
  if (dir <= 1) {
    // A lifted leg ends 3 rows higher and takes its shoe with it. For an adult in frame 1 the left
    // leg ends at row 70 with the shoe at 70..72, while the right shoe stays at 73..75.
    int lift[2] = {frame == 1 ? 3 : 0, frame == 2 ? 3 : 0};
    for (int s = 0; s < 2; s++) {
      int x0 = s == 0 ? cx - 6 : cx + 1;
      rectfill(f, x0, b.bottom, x0 + 4, b.feet - 2 - lift[s], leg);
      rectfill(f, x0, b.feet - 2 - lift[s], x0 + 4, b.feet - lift[s], shoe);
    }
    return;
  }
  int spread = frame == 0 ? 0 : 4, front = frame == 2 ? -1 : 1;
  // Index 0 is the near leg, 1 the far one. Frame 0 puts both at x = 18; frame 1 gives 14 and 22,
  // and frame 2 swaps them to 22 and 14.
  int xs[2] = {cx - 2 - spread * front, cx - 2 + spread * front};
  // Counts down so that the far leg is drawn first. In frame 0 both share the same columns, and
  // the near leg has to end up on top.
  for (int s = 1; s >= 0; s--) {
    rectfill(f, xs[s], b.bottom, xs[s] + 4, b.feet - 2, s ? far : leg);
    int toe = dir == 2 ? -2 : 2;
    // The toe extends the shoe 2 pixels in the walking direction. The min and max keep the heel in
    // place: facing left from xs = 14 the shoe spans 12..18, facing right 14..20.
    rectfill(f, std::min(xs[s], xs[s] + toe), b.feet - 2, std::max(xs[s] + 4, xs[s] + 4 + toe), b.feet, shoe);
  }
}

static void drawtorso(BITMAP* f, const person& p, const body& b, int dir, int frame) {
  int cx = 20, hw = dir <= 1 ? b.halfw : b.halfw - 2, shirt = rgb(p.shirt);
  if (p.kind == robe || p.kind == gown) {
    // Four x, y pairs in order round the outline, as polygon requires. An adult seen from the
    // front widens from 13..27 at row 44 to 10..30 at row 72. The hem meets the top row of the
    // shoes that drawperson has already put down.
    int pts[8] = {cx - hw, b.top, cx + hw, b.top, cx + hw + 3, b.feet - 3, cx - hw - 3, b.feet - 3};
    polygon(f, 4, pts, shirt);
    hline(f, cx - hw - 3, b.feet - 3, cx + hw + 3, rgb(p.shirt, -40));
  } else {
    rectfill(f, cx - hw, b.top, cx + hw, b.bottom, shirt);
  }
  // From the front the arms swing in opposite ways: for an adult in frame 1 the left hand covers
  // rows 60..62 and the right 56..58. Each hand starts on the row after its arm ends, so both must
  // use the same swing.
  int swing = frame == 0 ? 0 : frame == 1 ? 2 : -2, arm = rgb(p.shirt, -25), hand = rgb(p.skin);
  if (dir <= 1) {
    rectfill(f, cx - hw - 3, b.top + 1, cx - hw - 1, b.bottom - 3 + swing, arm);
    rectfill(f, cx + hw + 1, b.top + 1, cx + hw + 3, b.bottom - 3 - swing, arm);
    rectfill(f, cx - hw - 3, b.bottom - 2 + swing, cx - hw - 1, b.bottom + swing, hand);
    rectfill(f, cx + hw + 1, b.bottom - 2 - swing, cx + hw + 3, b.bottom - swing, hand);
  } else {
    // From the side one arm is seen, moving along x. The sign follows the direction, so frame 1
    // swings it forward for both: to x = 17 facing left and x = 21 facing right.
    int ax = cx - 1 + (dir == 2 ? -swing : swing);
    rectfill(f, ax, b.top + 2, ax + 3, b.bottom - 3, arm);
    rectfill(f, ax, b.bottom - 2, ax + 3, b.bottom, hand);
  }
  // The extras are painted over the shirt and arms. The apron reaches 4 rows below the torso,
  // across the tops of the legs, which is one reason the legs are drawn earlier; it is left out
  // from behind.
  if (p.kind == apron && dir != 1) rectfill(f, cx - hw + 2, b.top + 6, cx + hw - 2, b.bottom + 4, rgb(236, 222, 120));
  if (p.kind == scarf) rectfill(f, cx - hw, b.top, cx + hw, b.top + 2, rgb(200, 40, 40));
  if (p.kind == armour) { hline(f, cx - hw, b.top + 8, cx + hw, rgb(90, 94, 104)); rectfill(f, cx - 1, b.top, cx + 1, b.top + 8, rgb(190, 40, 40)); }
}

static void drawspear(BITMAP* f, int dir) {
  int x = dir == 2 ? 8 : dir == 3 ? 31 : 33;
  vline(f, x, 14, 76, rgb(120, 84, 50));
  triangle(f, x - 2, 16, x + 2, 16, x, 8, rgb(200, 204, 214));
}

// Works from back to front: legs or shoes, torso, then head, each overlapping the one before.
// Changing this order would let the shirt cover the beard or the legs cover the apron.
static void drawperson(BITMAP* f, const person& p, int dir, int frame) {
  const body& b = p.small ? childbody : adult;
  // The spear is held in front of the body, so from behind it is drawn first and the body may
  // cover it. In the other directions it comes last.
  if (p.kind == armour && dir == 1) drawspear(f, dir);
  if (p.kind != robe && p.kind != gown) drawlegs(f, p, b, dir, frame);
  else {
    // Long clothes hide the legs, so walking shows in the shoes alone. Frame 1 parts them to
    // 12..16 and 24..28, and frame 2 draws them together at 16..20 and 20..24.
    int step = frame == 1 ? -2 : frame == 2 ? 2 : 0;
    rectfill(f, 14 + step, b.feet - 3, 18 + step, b.feet, rgb(p.shoes));
    rectfill(f, 22 - step, b.feet - 3, 26 - step, b.feet, rgb(p.shoes));
  }
  drawtorso(f, p, b, dir, frame);
  drawhead(f, p, b, dir);
  if (p.kind == armour && dir != 1) drawspear(f, dir);
}

// A cat: seen from the front or back a sitting shape, from the side a long body; the
// four paws step in turn.
static void drawcat(BITMAP* f, int dir, int frame) {
  int fur = rgb(226, 142, 60), dark = rgb(170, 96, 36), eye = rgb(40, 60, 20);
  if (dir <= 1) {
    // The tail comes before the body so that its lower end disappears behind it.
    if (dir == 1) { vline(f, 27, 54, 68, dark); vline(f, 28, 54, 68, dark); }
    ellipsefill(f, 20, 67, 8, 8, fur);
    circlefill(f, 20, 56, 6, fur);
    triangle(f, 14, 54, 16, 46, 19, 51, fur); triangle(f, 26, 54, 24, 46, 21, 51, fur);
    if (dir == 0) { putpixel(f, 18, 56, eye); putpixel(f, 22, 56, eye); putpixel(f, 20, 58, rgb(200, 90, 90)); }
    else hline(f, 15, 62, 25, dark);
    int lift = frame == 0 ? 0 : 2;
    rectfill(f, 15, 72 - (frame == 1 ? lift : 0), 18, 75 - (frame == 1 ? lift : 0), fur);
    rectfill(f, 22, 72 - (frame == 2 ? lift : 0), 25, 75 - (frame == 2 ? lift : 0), fur);
    return;
  }
  // The side views mirror each other about x = 20: the head lies 11 pixels to one side and the
  // tail 12 to the other.
  int head = dir == 2 ? 9 : 31, tail = dir == 2 ? 32 : 8;
  line(f, tail, 62, tail + (dir == 2 ? 4 : -4), 52, dark);
  ellipsefill(f, 20, 65, 11, 6, fur);
  for (int x = 14; x < 28; x += 4) vline(f, x, 60, 64, dark);
  circlefill(f, head, 58, 6, fur);
  triangle(f, head - 5, 55, head - 3, 48, head, 53, fur); triangle(f, head + 5, 55, head + 3, 48, head, 53, fur);
  putpixel(f, dir == 2 ? head - 3 : head + 3, 57, eye);
  // The two paws of a pair move against each other. For the pair at x = 12, frame 2 spreads them
  // to 10..12 and 17..19, while frame 1 crosses them to 14..16 and 13..15. The darker paw is
  // painted second.
  int step = frame == 0 ? 0 : frame == 1 ? 2 : -2;
  for (int x : {12, 26}) { rectfill(f, x + step, 70, x + 2 + step, 75, fur); rectfill(f, x + 3 - step, 70, x + 5 - step, 75, dark); }
}

// Things that look the same in every frame: drawn once, copied to all twelve cells.
static void drawcrate(BITMAP* f) {
  rectfill(f, 3, 40, 36, 47, rgb(196, 150, 90));
  rectfill(f, 3, 47, 36, 77, rgb(160, 112, 60));
  rect(f, 3, 40, 36, 77, rgb(96, 64, 32));
  hline(f, 3, 47, 36, rgb(96, 64, 32));
  for (int d = 0; d < 3; d++) { line(f, 5 + d, 49, 34 - 2 + d, 75, rgb(110, 74, 38)); }
  rect(f, 6, 50, 33, 74, rgb(110, 74, 38));
}
static void drawice(BITMAP* f) {
  // Same outline and edge between top and front as the crate, so the two blocks take up the same
  // space in a cell.
  rectfill(f, 3, 40, 36, 47, rgb(214, 240, 250));
  rectfill(f, 3, 47, 36, 77, rgb(150, 206, 236));
  rect(f, 3, 40, 36, 77, rgb(90, 150, 200));
  hline(f, 3, 47, 36, rgb(90, 150, 200));
  line(f, 8, 52, 14, 58, rgb(240, 252, 255)); line(f, 8, 60, 20, 72, rgb(200, 236, 250));
}
static void drawplate(BITMAP* f) {
  rectfill(f, 5, 60, 34, 76, rgb(110, 110, 116));
  // The raised part is higher and narrower than the base, which leaves the base showing as a dark
  // rim of four rows along the bottom.
  rectfill(f, 7, 58, 32, 72, rgb(160, 160, 166));
  rect(f, 7, 58, 32, 72, rgb(80, 80, 86));
  ellipsefill(f, 20, 65, 7, 4, rgb(190, 50, 40));
  ellipsefill(f, 19, 64, 3, 1, rgb(240, 120, 100));
}
static void drawsign(BITMAP* f) {
  rectfill(f, 18, 50, 21, 76, rgb(110, 72, 40));
  rectfill(f, 4, 32, 35, 54, rgb(176, 126, 70));
  rect(f, 4, 32, 35, 54, rgb(96, 62, 30));
  for (int y = 38; y <= 48; y += 5) hline(f, 9, y, 30, rgb(70, 44, 20));
}
static void drawstone(BITMAP* f) {
  ellipsefill(f, 20, 60, 18, 17, rgb(130, 130, 136));
  ellipsefill(f, 14, 52, 8, 6, rgb(170, 170, 176));
  ellipsefill(f, 24, 70, 12, 5, rgb(100, 100, 106));
  ellipsefill(f, 27, 48, 6, 3, rgb(80, 140, 70));
}
static void drawbell(BITMAP* f) {
  rectfill(f, 4, 22, 7, 77, rgb(110, 72, 40)); rectfill(f, 32, 22, 35, 77, rgb(110, 72, 40));
  rectfill(f, 2, 20, 37, 25, rgb(130, 86, 48));
  vline(f, 20, 26, 32, rgb(60, 60, 60));
  int pts[8] = {15, 34, 25, 34, 30, 56, 10, 56};
  polygon(f, 4, pts, rgb(214, 176, 60));
  ellipsefill(f, 20, 35, 5, 3, rgb(214, 176, 60));
  hline(f, 10, 56, 30, rgb(160, 126, 30));
  circlefill(f, 20, 58, 2, rgb(120, 96, 30));
  vline(f, 14, 38, 52, rgb(250, 220, 120));
}

// Takes neither direction nor frame, and that is what makes all twelve cells of a thing alike.
typedef void (*thingpainter)(BITMAP*);

// Paints nothing itself: it hands back a view of one 40 x 80 cell, which the caller must destroy.
// Twelve cells make a row, so base 36 with direction 2 and frame 1 is cell 43, column 7 of row 3,
// at (280, 240).
static void paintcells(BITMAP* sheet, int base, int dir, int frame, BITMAP** out) {
  int cell = base + dir * 3 + frame;
  *out = create_sub_bitmap(sheet, (cell % 12) * 40, (cell / 12) * 80, 40, 80);
}

static void drawpersonbase(BITMAP* sheet, int base, const person& p) {
  for (int dir = 0; dir < 4; dir++)
    for (int frame = 0; frame < 3; frame++) {
      BITMAP* f;
      paintcells(sheet, base, dir, frame, &f);
      drawperson(f, p, dir, frame);
      destroy_bitmap(f);
    }
}

static void drawthingbase(BITMAP* sheet, int base, thingpainter paint) {
  // Splitting i into i / 3 and i % 3 undoes the cell formula, so i = 7 becomes direction 2, frame
  // 1 and lands in cell base + 7. The painter runs afresh for each cell.
  for (int i = 0; i < 12; i++) {
    BITMAP* f;
    paintcells(sheet, base, i / 3, i % 3, &f);
    paint(f);
    destroy_bitmap(f);
  }
}

static BITMAP* drawpeoplesheet() {
  // Room for 12 columns and 18 rows. Each base is a multiple of 12 and so fills one row; the
  // highest, 156, is row 13, and the rows after it stay magenta.
  BITMAP* sheet = create_bitmap(480, 1440);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  const colour skin = {238, 196, 160}, darkskin = {176, 124, 86};
  drawpersonbase(sheet, spriteelder, {skin, {216, 216, 216}, {110, 70, 140}, {80, 60, 100}, {70, 50, 40}, robe, false});
  drawpersonbase(sheet, spritewoman, {darkskin, {60, 36, 24}, {196, 58, 64}, {150, 40, 50}, {90, 50, 40}, gown, false});
  drawpersonbase(sheet, spritehero, {skin, {120, 72, 36}, {52, 92, 196}, {60, 60, 80}, {90, 56, 30}, scarf, false});
  drawpersonbase(sheet, spriteguard, {skin, {70, 50, 30}, {140, 146, 156}, {70, 70, 90}, {50, 40, 36}, armour, false});
  drawpersonbase(sheet, spritechild, {skin, {236, 206, 100}, {80, 170, 80}, {70, 90, 150}, {200, 60, 60}, plain, true});
  drawpersonbase(sheet, spritefarmer, {darkskin, {40, 30, 24}, {150, 110, 70}, {80, 90, 60}, {70, 50, 30}, strawhat, false});
  drawpersonbase(sheet, spritekeeper, {skin, {90, 50, 30}, {236, 236, 230}, {110, 80, 60}, {70, 50, 30}, apron, false});
  // The cat varies with direction and frame but has no person record, so neither of the two base
  // helpers fits and the loop is written out.
  for (int dir = 0; dir < 4; dir++)
    for (int frame = 0; frame < 3; frame++) {
      BITMAP* f;
      paintcells(sheet, spritecat, dir, frame, &f);
      drawcat(f, dir, frame);
      destroy_bitmap(f);
    }
  drawthingbase(sheet, spritecrate, drawcrate);
  drawthingbase(sheet, spriteice, drawice);
  drawthingbase(sheet, spriteplate, drawplate);
  drawthingbase(sheet, spritesign, drawsign);
  drawthingbase(sheet, spritestone, drawstone);
  drawthingbase(sheet, spritebell, drawbell);
  return sheet;
}

// ---------------------------------------------------------------------------
// Rain, cursors, small sprites
// ---------------------------------------------------------------------------
// The game shows the rain frames counting down, 7, 6, ..., 0, so frame k is the streak
// pattern moved (7 - k) * 5 pixels down; the pattern wraps at 40 pixels, which makes the
// frames tile over the screen and the cycle seamless.
static BITMAP* drawrainsheet() {
  BITMAP* sheet = create_bitmap(320, 40);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  for (int k = 0; k < 8; k++)
    for (int s = 0; s < 9; s++) {
      int x0 = int(hashxy(s, 0, 77) % 40), y0 = int(hashxy(s, 1, 77) % 40) + (7 - k) * 5;
      // A streak is 7 rows long and leans one pixel left every 3 rows. With x0 = 0 its last pixel
      // is at -2; C++ keeps the sign of a remainder, so 40 is added before the second % to bring
      // it to 38. Without that it would land in the frame to the left.
      for (int i = 0; i < 7; i++)
        putpixel(sheet, k * 40 + ((x0 - i / 3) % 40 + 40) % 40, (y0 + i) % 40, rgb(190, 210, 250));
    }
  return sheet;
}

static BITMAP* drawcursorsheet() {
  BITMAP* sheet = create_bitmap(60, 15);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  int white = rgb(250, 250, 250), black = rgb(20, 20, 20);
  // Four cursors of 15 x 15 stand side by side, starting at x = 0, 15, 30 and 45. Outlines are
  // drawn after the fill so that they stay visible.
  triangle(sheet, 1, 1, 1, 13, 10, 8, white); line(sheet, 1, 1, 10, 8, black); line(sheet, 1, 13, 10, 8, black);
  triangle(sheet, 17, 2, 17, 12, 27, 7, rgb(250, 220, 80));
  rectfill(sheet, 32, 6, 42, 9, white); triangle(sheet, 40, 2, 44, 7, 40, 12, white);
  circlefill(sheet, 52, 7, 5, rgb(250, 220, 80)); circle(sheet, 52, 7, 5, black);
  return sheet;
}

// Effect sprites (the game draws none of them): a star that grows and fades in cells
// 0..7, a puff of dust in cells 8 and 9; the rest stays magenta.
static BITMAP* drawsmallsheet() {
  BITMAP* sheet = create_bitmap(640, 640);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  for (int k = 0; k < 8; k++) {
    // The radius goes 4, 10, 16, 22, 22, 16, 10, 4 over the eight cells. The longest arm of 22
    // fits the 32 pixels between the centre and the cell's edge.
    int cx = k * 64 + 32, r = 4 + (k < 4 ? k : 7 - k) * 6;
    int c = rgb(255, 240 - k * 10, 120);
    line(sheet, cx - r, 32, cx + r, 32, c); line(sheet, cx, 32 - r, cx, 32 + r, c);
    line(sheet, cx - r / 2, 32 - r / 2, cx + r / 2, 32 + r / 2, c); line(sheet, cx - r / 2, 32 + r / 2, cx + r / 2, 32 - r / 2, c);
    circlefill(sheet, cx, 32, 3, rgb(255, 255, 220));
  }
  // The second puff is the first one 4 pixels higher, with circles 2 pixels larger and every
  // channel 30 darker. Cell 9 ends at x = 639, the sheet's last column.
  for (int k = 0; k < 2; k++)
    for (int i = 0; i < 5; i++)
      circlefill(sheet, 8 * 64 + k * 64 + 18 + i * 7, 36 - (i % 2) * 8 - k * 4, 6 + k * 2, rgb(200 - k * 30, 190 - k * 30, 170 - k * 30));
  return sheet;
}

// ---------------------------------------------------------------------------
// Cut-in pictures, 200 x 150 each
// ---------------------------------------------------------------------------
static void frameborder(BITMAP* b) {
  // The pictures that use this border call it last, so that it covers hills or clothing reaching
  // the edge. The corners assume a 200 x 150 bitmap.
  rect(b, 0, 0, 199, 149, rgb(90, 60, 30));
  rect(b, 1, 1, 198, 148, rgb(200, 160, 80));
  rect(b, 2, 2, 197, 147, rgb(90, 60, 30));
}
static void star(BITMAP* b, int cx, int cy, int r, int c) {
  int pts[20];
  for (int i = 0; i < 10; i++) {
    // Ten points 36 degrees apart alternate between the full radius and 0.45 of it. The angle
    // starts at -90 degrees, which is up because y grows downwards. For the badge, with r = 19
    // round (160, 44), point 0 is (160, 25) and point 1 is (165, 38).
    double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    pts[2 * i] = cx + int(rr * std::cos(a)); pts[2 * i + 1] = cy + int(rr * std::sin(a));
  }
  polygon(b, 10, pts, c);
}
// 0: the star badge, in the upper right corner of a magenta picture, so that shown at
// (600, 0) it sits in the corner of the screen.
static void cutbadge(BITMAP* b) {
  clear_to_color(b, mask());
  // The ribbons start at row 60, inside the disc that reaches down to row 72, so they have to be
  // drawn before it to seem to hang from behind.
  triangle(b, 146, 60, 140, 96, 156, 86, rgb(50, 90, 190)); triangle(b, 174, 60, 180, 96, 164, 86, rgb(50, 90, 190));
  circlefill(b, 160, 44, 28, rgb(150, 110, 30));
  circlefill(b, 160, 44, 25, rgb(230, 190, 60));
  star(b, 160, 44, 19, rgb(255, 244, 170));
  circle(b, 160, 44, 28, rgb(100, 70, 20));
}
static void cutlandscape(BITMAP* b) {
  // The sky brightens downwards, from 110, 170, 240 in row 0 to 184, 219, 240 in row 149.
  for (int y = 0; y < 150; y++) hline(b, 0, y, 199, rgb(110 + y / 2, 170 + y / 3, 240));
  circlefill(b, 150, 40, 18, rgb(255, 230, 120));
  ellipsefill(b, 50, 150, 110, 60, rgb(80, 160, 70));
  ellipsefill(b, 170, 160, 100, 55, rgb(60, 136, 60));
  frameborder(b);
}
static void cutportrait(BITMAP* b) {
  clear_to_color(b, rgb(120, 90, 140));
  ellipsefill(b, 100, 150, 60, 40, rgb(110, 70, 140));
  // Hair, skin and clothes repeat the colours given to spriteelder in drawpeoplesheet. They are
  // written out here, so a change to one has to be made in both places for the figures to match.
  circlefill(b, 100, 70, 38, rgb(216, 216, 216));
  ellipsefill(b, 100, 78, 30, 30, rgb(238, 196, 160));
  ellipsefill(b, 100, 108, 20, 16, rgb(240, 240, 240));
  circlefill(b, 88, 72, 4, rgb(30, 30, 30)); circlefill(b, 112, 72, 4, rgb(30, 30, 30));
  frameborder(b);
}
static void cuthouse(BITMAP* b) {
  clear_to_color(b, rgb(170, 210, 240));
  rectfill(b, 0, 120, 199, 149, rgb(80, 160, 70));
  // Wall and roof have the values of plankc and redroof but are written as plain numbers, so they
  // do not follow a change to those constants.
  rectfill(b, 50, 70, 150, 125, rgb(150, 100, 58));
  triangle(b, 40, 72, 100, 25, 160, 72, rgb(178, 62, 50));
  rectfill(b, 90, 92, 110, 125, rgb(80, 54, 30));
  rectfill(b, 60, 82, 80, 100, rgb(150, 200, 230)); rectfill(b, 120, 82, 140, 100, rgb(150, 200, 230));
  frameborder(b);
}
static void cutkey(BITMAP* b) {
  clear_to_color(b, mask());
  ellipsefill(b, 100, 100, 80, 30, rgb(150, 40, 50));
  // The hole in the ring is painted in the cloth's colour, because the disc just drawn has already
  // replaced the cloth there.
  circlefill(b, 60, 80, 20, rgb(220, 180, 60)); circlefill(b, 60, 80, 10, rgb(150, 40, 50));
  rectfill(b, 78, 76, 160, 84, rgb(220, 180, 60));
  rectfill(b, 140, 84, 146, 98, rgb(220, 180, 60)); rectfill(b, 152, 84, 158, 94, rgb(220, 180, 60));
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------
static bool savebitmap(const std::string& path, BITMAP* b) {
  // A failed allocation is reported here, which lets the drawing functions simply return a null
  // pointer. Otherwise this function owns the bitmap and destroys it whether or not the save
  // works, so callers must not touch it afterwards.
  if (!b) {
    std::fprintf(stderr, "makedata: cannot make the picture for %s\n", path.c_str());
    return false;
  }
  // save_pcx takes a palette along with the bitmap; it matters for 8-bit pictures, while deeper
  // ones carry their colours in the pixels.
  PALETTE pal;
  get_palette(pal);
  bool ok = save_pcx(path.c_str(), b, pal) == 0;
  destroy_bitmap(b);
  if (!ok) std::fprintf(stderr, "makedata: cannot write %s\n", path.c_str());
  return ok;
}

bool writesheets(const std::string& dir) {
  const std::string g = dir + "/graphics/";
  bool ok = savebitmap(g + "tilemap.pcx", drawtilesheet());
  // The save stands to the left of && so that it runs even after an earlier failure. With ok
  // first, the short circuit would skip the remaining sheets and leak the bitmaps' messages; as it
  // is, every failing sheet is reported and the result is still false.
  ok = savebitmap(g + "lights.pcx", drawlightsheet()) && ok;
  ok = savebitmap(g + "people.pcx", drawpeoplesheet()) && ok;
  ok = savebitmap(g + "small.pcx", drawsmallsheet()) && ok;
  ok = savebitmap(g + "rain.pcx", drawrainsheet()) && ok;
  return savebitmap(g + "cursors.pcx", drawcursorsheet()) && ok;
}

bool writecutins(const std::string& dir) {
  // The position in this array becomes the number in the file name, from cut0.pcx for cutbadge to
  // cut4.pcx for cutkey, so reordering it renumbers the pictures.
  void (*const paint[5])(BITMAP*) = {cutbadge, cutlandscape, cutportrait, cuthouse, cutkey};
  bool ok = true;
  for (int k = 0; k < 5; k++) {
    BITMAP* b = create_bitmap(200, 150);
    // A null bitmap skips the painter but still goes to savebitmap, which prints the message and
    // makes the result false while the loop carries on with the next picture.
    if (b) paint[k](b);
    ok = savebitmap(dir + "/graphics/cut" + std::to_string(k) + ".pcx", b) && ok;
  }
  return ok;
}
