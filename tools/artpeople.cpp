// artpeople.cpp -- the people sheet: persons, the cat and the things that look the same in
// every frame, with their catalogue
#include "tools/art.h"

#include <algorithm>

#include "map/map.h"

// Proportions inside the 40 x 80 frame, whose lower half covers the object's own cell.
struct body {
  // All but headr and halfw are rows of the frame: head centre, shoulder line, lower end of the
  // torso, and the last row of the shoes. halfw is the half width seen from the front; drawtorso
  // takes 2 off it for the side view.
  int heady, headr, top, bottom, halfw, feet;
};
static const body adult = {36, 7, 44, 60, 7, 75};
// Shares feet = 75 with the adult, so both sizes stand on the same ground line and the child is
// shorter only at the top.
static const body childbody = {48, 6, 55, 66, 6, 75};

static bool facing(int dir) { return dir == DIR_DOWN || dir == DIR_UP; } // seen front or back

// ---------------------------------------------------------------------------
// Persons
// ---------------------------------------------------------------------------
static void drawhead(BITMAP* f, const person& p, const body& b, int dir) {
  const int cx = 20, y = b.heady;
  circlefill(f, cx, y, b.headr, rgb(p.hair));
  int eye = rgb(30, 24, 24);
  int fx = dir == DIR_LEFT ? cx - 3 : dir == DIR_RIGHT ? cx + 3 : cx;
  // The face lies over the hair circle, 2 rows lower and smaller, so hair stays visible above it:
  // for an adult, hair fills rows 29..43 and the face 33..43. From behind the face is left out and
  // the head is all hair.
  if (dir != DIR_UP) ellipsefill(f, fx, y + 2, b.headr - 1, b.headr - 2, rgb(p.skin));
  if (dir == DIR_DOWN) {
    rectfill(f, cx - 3, y + 1, cx - 2, y + 2, eye);
    rectfill(f, cx + 2, y + 1, cx + 3, y + 2, eye);
  }
  if (dir == DIR_LEFT) {
    rectfill(f, cx - 5, y + 1, cx - 4, y + 2, eye);
    putpixel(f, cx - b.headr - 1, y + 3, rgb(p.skin));
  }
  if (dir == DIR_RIGHT) {
    rectfill(f, cx + 4, y + 1, cx + 5, y + 2, eye);
    putpixel(f, cx + b.headr + 1, y + 3, rgb(p.skin));
  }
  if (p.kind == strawhat) {
    ellipsefill(f, cx, y - 4, b.headr + 5, 3, rgb(226, 196, 90));
    circlefill(f, cx, y - 7, 4, rgb(226, 196, 90));
    hline(f, cx - 4, y - 4, cx + 4, rgb(160, 60, 40));
  }
  if (p.kind == armour) {
    ellipsefill(f, cx, y - 3, b.headr + 1, 4, rgb(150, 156, 166));
    vline(f, cx, y - 11, y - 6, rgb(190, 40, 40));
  }
  // Reaches below the head: rows 39..47 on an adult whose torso starts at 44. It shows only
  // because drawperson draws the head after the torso.
  if (p.kind == robe && dir == DIR_DOWN) ellipsefill(f, cx, y + 7, 4, 4, rgb(236, 236, 236));
}

// Legs by walk frame: in frame 1 the left leg steps, in frame 2 the right; seen from the
// side the legs part, the far one darker.
static void drawlegs(BITMAP* f, const person& p, const body& b, int dir, int frame) {
  int cx = 20, leg = rgb(p.legs), far = rgb(p.legs, -30), shoe = rgb(p.shoes);
  if (facing(dir)) {
    // Index 0 is the leg on the left of the picture. A lifted leg is drawn 3 rows shorter, shoe
    // included: an adult's shoe moves from rows 73..75 to 70..72.
    int lift[2] = {frame == 1 ? 3 : 0, frame == 2 ? 3 : 0};
    for (int s = 0; s < 2; s++) {
      int x0 = s == 0 ? cx - 6 : cx + 1;
      rectfill(f, x0, b.bottom, x0 + 4, b.feet - 2 - lift[s], leg);
      rectfill(f, x0, b.feet - 2 - lift[s], x0 + 4, b.feet - lift[s], shoe);
    }
    return;
  }
  int spread = frame == 0 ? 0 : 4, front = frame == 2 ? -1 : 1;
  // Index 0 is the near leg, index 1 the far one. Standing, both start at x = 18; in frame 1 they
  // start at 14 and 22, and in frame 2 they change places.
  int xs[2] = {cx - 2 - spread * front, cx - 2 + spread * front};
  // Runs backwards so that the far leg is drawn first and the near one covers it; in frame 0 they
  // coincide and only the near leg shows.
  for (int s = 1; s >= 0; s--) {
    rectfill(f, xs[s], b.bottom, xs[s] + 4, b.feet - 2, s ? far : leg);
    int toe = dir == DIR_LEFT ? -2 : 2;
    // Lengthens the shoe by 2 pixels the way the person faces: under a leg at 18..22 it spans
    // 16..22 facing left and 18..24 facing right.
    int left = std::min(xs[s], xs[s] + toe), right = std::max(xs[s] + 4, xs[s] + 4 + toe);
    rectfill(f, left, b.feet - 2, right, b.feet, shoe);
  }
}

static void drawarms(BITMAP* f, const person& p, const body& b, int dir, int frame, int hw) {
  int cx = 20, swing = frame == 0 ? 0 : frame == 1 ? 2 : -2, arm = rgb(p.shirt, -25), hand = rgb(p.skin);
  if (facing(dir)) {
    rectfill(f, cx - hw - 3, b.top + 1, cx - hw - 1, b.bottom - 3 + swing, arm);
    rectfill(f, cx + hw + 1, b.top + 1, cx + hw + 3, b.bottom - 3 - swing, arm);
    rectfill(f, cx - hw - 3, b.bottom - 2 + swing, cx - hw - 1, b.bottom + swing, hand);
    rectfill(f, cx + hw + 1, b.bottom - 2 - swing, cx + hw + 3, b.bottom - swing, hand);
  } else {
    // Only one arm shows from the side. The swing is mirrored for left, so frame 1 moves the arm
    // forward either way: from x = 19 to 17 facing left, to 21 facing right.
    int ax = cx - 1 + (dir == DIR_LEFT ? -swing : swing);
    rectfill(f, ax, b.top + 2, ax + 3, b.bottom - 3, arm);
    rectfill(f, ax, b.bottom - 2, ax + 3, b.bottom, hand);
  }
}

static void drawtorso(BITMAP* f, const person& p, const body& b, int dir, int frame) {
  int cx = 20, hw = facing(dir) ? b.halfw : b.halfw - 2, shirt = rgb(p.shirt);
  if (p.kind == robe || p.kind == gown) {
    // The garment widens by 3 on each side down to feet - 3: an adult from the front goes from x
    // 13..27 at row 44 to 10..30 at row 72. It takes the place of legs, which drawperson skips for
    // these two kinds.
    int pts[8] = {cx - hw, b.top, cx + hw, b.top, cx + hw + 3, b.feet - 3, cx - hw - 3, b.feet - 3};
    polygon(f, 4, pts, shirt);
    hline(f, cx - hw - 3, b.feet - 3, cx + hw + 3, rgb(p.shirt, -40));
  } else {
    rectfill(f, cx - hw, b.top, cx + hw, b.bottom, shirt);
  }
  // Comes after the shirt because from the side the arm lies across the torso, and before the
  // apron, scarf and armour trim, which go over it.
  drawarms(f, p, b, dir, frame, hw);
  if (p.kind == apron && dir != DIR_UP)
    rectfill(f, cx - hw + 2, b.top + 6, cx + hw - 2, b.bottom + 4, rgb(236, 222, 120));
  if (p.kind == scarf) rectfill(f, cx - hw, b.top, cx + hw, b.top + 2, rgb(200, 40, 40));
  if (p.kind == armour) {
    hline(f, cx - hw, b.top + 8, cx + hw, rgb(90, 94, 104));
    rectfill(f, cx - 1, b.top, cx + 1, b.top + 8, rgb(190, 40, 40));
  }
}

static void drawspear(BITMAP* f, int dir) {
  int x = dir == DIR_LEFT ? 8 : dir == DIR_RIGHT ? 31 : 33;
  vline(f, x, 14, 76, rgb(120, 84, 50));
  triangle(f, x - 2, 16, x + 2, 16, x, 8, rgb(200, 204, 214));
}

// Seen from behind, the guard's spear is drawn first, so the body covers it.
static void drawperson(BITMAP* f, const person& p, int dir, int frame) {
  const body& b = p.small ? childbody : adult;
  if (p.kind == armour && dir == DIR_UP) drawspear(f, dir);
  if (p.kind != robe && p.kind != gown) {
    drawlegs(f, p, b, dir, frame);
  } else {
    // Only shoes show under a robe or gown. Frame 1 sets them apart (12..16 and 24..28), frame 2
    // brings them together (16..20 and 20..24). They are drawn before the torso so that the hem
    // covers their top row.
    int step = frame == 1 ? -2 : frame == 2 ? 2 : 0;
    rectfill(f, 14 + step, b.feet - 3, 18 + step, b.feet, rgb(p.shoes));
    rectfill(f, 22 - step, b.feet - 3, 26 - step, b.feet, rgb(p.shoes));
  }
  // Torso after legs lets the apron hang 4 rows over them; head last lets the hair and hat overlap
  // the shoulders.
  drawtorso(f, p, b, dir, frame);
  drawhead(f, p, b, dir);
  if (p.kind == armour && dir != DIR_UP) drawspear(f, dir);
}

// ---------------------------------------------------------------------------
// The cat: seen from the front or back a sitting shape, from the side a long body; the
// four paws step in turn.
// ---------------------------------------------------------------------------
static void drawcatfacing(BITMAP* f, int dir, int frame, int fur, int dark, int eye) {
  // The tail goes in before the body, which then hides part of its lower end.
  if (dir == DIR_UP) {
    vline(f, 27, 54, 68, dark);
    vline(f, 28, 54, 68, dark);
  }
  ellipsefill(f, 20, 67, 8, 8, fur);
  circlefill(f, 20, 56, 6, fur);
  triangle(f, 14, 54, 16, 46, 19, 51, fur);
  triangle(f, 26, 54, 24, 46, 21, 51, fur);
  if (dir == DIR_DOWN) {
    putpixel(f, 18, 56, eye);
    putpixel(f, 22, 56, eye);
    putpixel(f, 20, 58, rgb(200, 90, 90));
  } else {
    hline(f, 15, 62, 25, dark);
  }
  int lift = frame == 0 ? 0 : 2;
  // Paws take turns as a person's legs do: frame 1 raises the left one of the picture by 2 rows,
  // frame 2 the right one, and frame 0 neither.
  int left = frame == 1 ? lift : 0, right = frame == 2 ? lift : 0;
  rectfill(f, 15, 72 - left, 18, 75 - left, fur);
  rectfill(f, 22, 72 - right, 25, 75 - right, fur);
}

static void drawcat(BITMAP* f, const person&, int dir, int frame) {
  int fur = rgb(226, 142, 60), dark = rgb(170, 96, 36), eye = rgb(40, 60, 20);
  if (facing(dir)) {
    drawcatfacing(f, dir, frame, fur, dark, eye);
    return;
  }
  const bool left = dir == DIR_LEFT;
  // The two side views mirror each other about x = 20, so each pair of positions adds up to 40:
  // head 9 and 31, tail 32 and 8. Keep that sum when moving either.
  int head = left ? 9 : 31, tail = left ? 32 : 8;
  line(f, tail, 62, tail + (left ? 4 : -4), 52, dark);
  ellipsefill(f, 20, 65, 11, 6, fur);
  for (int x = 14; x < 28; x += 4) vline(f, x, 60, 64, dark);
  circlefill(f, head, 58, 6, fur);
  triangle(f, head - 5, 55, head - 3, 48, head, 53, fur);
  triangle(f, head + 5, 55, head + 3, 48, head, 53, fur);
  putpixel(f, left ? head - 3 : head + 3, 57, eye);
  int step = frame == 0 ? 0 : frame == 1 ? 2 : -2;
  for (int x : {12, 26}) {
    // In each pair the light paw moves by step and the dark one by -step. For the pair at 12,
    // frame 1 crosses them (14..16 and 13..15, the dark one on top) and frame 2 spreads them
    // (10..12 and 17..19).
    rectfill(f, x + step, 70, x + 2 + step, 75, fur);
    rectfill(f, x + 3 - step, 70, x + 5 - step, 75, dark);
  }
}

// ---------------------------------------------------------------------------
// Things that look the same in every frame
// ---------------------------------------------------------------------------
static void drawcrate(BITMAP* f, const person&, int, int) {
  // The lighter band is the top face and the larger rectangle below it the front. Both include row
  // 47, where the edge line is drawn afterwards. The whole block keeps to rows 40..77, inside the
  // lower half of the frame.
  rectfill(f, 3, 40, 36, 47, rgb(196, 150, 90));
  rectfill(f, 3, 47, 36, 77, rgb(160, 112, 60));
  rect(f, 3, 40, 36, 77, rgb(96, 64, 32));
  hline(f, 3, 47, 36, rgb(96, 64, 32));
  for (int d = 0; d < 3; d++) line(f, 5 + d, 49, 34 - 2 + d, 75, rgb(110, 74, 38));
  rect(f, 6, 50, 33, 74, rgb(110, 74, 38));
}

static void drawice(BITMAP* f, const person&, int, int) {
  rectfill(f, 3, 40, 36, 47, rgb(214, 240, 250));
  rectfill(f, 3, 47, 36, 77, rgb(150, 206, 236));
  rect(f, 3, 40, 36, 77, rgb(90, 150, 200));
  hline(f, 3, 47, 36, rgb(90, 150, 200));
  line(f, 8, 52, 14, 58, rgb(240, 252, 255));
  line(f, 8, 60, 20, 72, rgb(200, 236, 250));
}

static void drawplate(BITMAP* f, const person&, int, int) {
  rectfill(f, 5, 60, 34, 76, rgb(110, 110, 116));
  // Smaller than the base and set 2 rows higher, so the base shows as a rim of 2 columns at each
  // side and 4 rows below, which gives the plate its thickness.
  rectfill(f, 7, 58, 32, 72, rgb(160, 160, 166));
  rect(f, 7, 58, 32, 72, rgb(80, 80, 86));
  ellipsefill(f, 20, 65, 7, 4, rgb(190, 50, 40));
  ellipsefill(f, 19, 64, 3, 1, rgb(240, 120, 100));
}

static void drawsign(BITMAP* f, const person&, int, int) {
  rectfill(f, 18, 50, 21, 76, rgb(110, 72, 40));
  // Drawn after the post, whose top it covers from row 50 on.
  rectfill(f, 4, 32, 35, 54, rgb(176, 126, 70));
  rect(f, 4, 32, 35, 54, rgb(96, 62, 30));
  for (int y = 38; y <= 48; y += 5) hline(f, 9, y, 30, rgb(70, 44, 20));
}

static void drawstone(BITMAP* f, const person&, int, int) {
  ellipsefill(f, 20, 60, 18, 17, rgb(130, 130, 136));
  ellipsefill(f, 14, 52, 8, 6, rgb(170, 170, 176));
  ellipsefill(f, 24, 70, 12, 5, rgb(100, 100, 106));
  ellipsefill(f, 27, 48, 6, 3, rgb(80, 140, 70));
}

static void drawbell(BITMAP* f, const person&, int, int) {
  rectfill(f, 4, 22, 7, 77, rgb(110, 72, 40));
  rectfill(f, 32, 22, 35, 77, rgb(110, 72, 40));
  rectfill(f, 2, 20, 37, 25, rgb(130, 86, 48));
  vline(f, 20, 26, 32, rgb(60, 60, 60));
  int pts[8] = {15, 34, 25, 34, 30, 56, 10, 56};
  polygon(f, 4, pts, rgb(214, 176, 60));
  ellipsefill(f, 20, 35, 5, 3, rgb(214, 176, 60));
  hline(f, 10, 56, 30, rgb(160, 126, 30));
  // Centred 2 rows below the bell's mouth at row 56, so the clapper hangs out under the rim.
  circlefill(f, 20, 58, 2, rgb(120, 96, 30));
  vline(f, 14, 38, 52, rgb(250, 220, 120));
}

// ---------------------------------------------------------------------------
// The people catalogue: each base is one row of the sheet. An object that must not be seen
// (a door or exit trigger) uses sprite -1, which the game draws not at all, shade included.
// ---------------------------------------------------------------------------
const colour skin = {238, 196, 160}, darkskin = {176, 124, 86};

// Each base is 12 times its sheet row, so 156 is row 13, and rows 14..17 stay empty. A look lists
// skin, hair, shirt, legs, shoes, kind and small in that order; the painters given {} never read
// it.
const peopleart peoplecatalogue[] = {
  {0, "spriteelder", "elder in a purple robe, white hair and beard", drawperson,
   {skin, {216, 216, 216}, {110, 70, 140}, {80, 60, 100}, {70, 50, 40}, robe, false}},
  {12, "spritewoman", "woman in a red gown", drawperson,
   {darkskin, {60, 36, 24}, {196, 58, 64}, {150, 40, 50}, {90, 50, 40}, gown, false}},
  {24, "spritehero", "the hero: blue tunic, red scarf (fixed by the game)", drawperson,
   {skin, {120, 72, 36}, {52, 92, 196}, {60, 60, 80}, {90, 56, 30}, scarf, false}},
  {36, "spriteguard", "guard with helmet and spear", drawperson,
   {skin, {70, 50, 30}, {140, 146, 156}, {70, 70, 90}, {50, 40, 36}, armour, false}},
  {48, "spritechild", "child, smaller, green shirt", drawperson,
   {skin, {236, 206, 100}, {80, 170, 80}, {70, 90, 150}, {200, 60, 60}, plain, true}},
  {60, "spritefarmer", "farmer with a straw hat", drawperson,
   {darkskin, {40, 30, 24}, {150, 110, 70}, {80, 90, 60}, {70, 50, 30}, strawhat, false}},
  {72, "spritecrate", "wooden crate, all frames alike (pushable block)", drawcrate, {}},
  {84, "spriteice", "ice block, all frames alike (slide block)", drawice, {}},
  {96, "spriteplate", "pressure plate on the ground, all frames alike", drawplate, {}},
  {108, "spritesign", "signpost, all frames alike", drawsign, {}},
  {120, "spritestone", "big mossy stone, all frames alike", drawstone, {}},
  {132, "spritecat", "orange cat, walks on four paws", drawcat, {}},
  {144, "spritebell", "bell on a wooden post, all frames alike", drawbell, {}},
  {156, "spritekeeper", "shopkeeper with a yellow apron", drawperson,
   {skin, {90, 50, 30}, {236, 236, 230}, {110, 80, 60}, {70, 50, 30}, apron, false}},
};
const int peoplecataloguesize = sizeof peoplecatalogue / sizeof peoplecatalogue[0];

// Every row's twelve frames, each in its own 40 x 80 cell; the rest stays magenta.
BITMAP* drawpeoplesheet() {
  // 12 columns of 40 by 18 rows of 80, which must agree with the people.pcx entry in
  // sheetcatalogue. The caller owns the returned bitmap.
  BITMAP* sheet = create_bitmap(480, 1440);
  if (!sheet) return nullptr;
  clear_to_color(sheet, mask());
  for (int k = 0; k < peoplecataloguesize; k++) {
    const peopleart& row = peoplecatalogue[k];
    for (int dir = 0; dir < 4; dir++)
      for (int frame = 0; frame < 3; frame++) {
        // Guard, dir 2, frame 1: 36 + 6 + 1 = cell 43, which is column 7, row 3, so its corner is
        // at (280, 240).
        const int cell = row.base + dir * 3 + frame;
        // A sub-bitmap shares the sheet's pixels and clips to its own cell, so painters use frame
        // coordinates and cannot spill into a neighbour. Destroying it frees only the view; the
        // drawing stays in the sheet.
        BITMAP* f = create_sub_bitmap(sheet, (cell % 12) * 40, (cell / 12) * 80, 40, 80);
        row.paint(f, row.look, dir, frame);
        destroy_bitmap(f);
      }
  }
  return sheet;
}
