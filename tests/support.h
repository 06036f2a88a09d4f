// support.h -- what every test shares: the game library without a display, scratch folders,
// the media tree, the small fixtures (maps, objects, keys, the game's globals) and the
// fixture of the main function's five objects
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "textbox/textbox.h"

// Starts Allegro with no system driver (memory bitmaps only), 16-bit colour in the
// 5-6-5 layout of the real screen. Safe to call more than once.
void startheadless();

// A fresh empty folder under the system's temporary folder; removed at exit.
std::string scratchdir();

// Writes text to path, making the folders on the way.
void writefile(const std::string& path, const std::string& text);

// Source and build folders of the project, for the data tree and the fonts.
std::string sourcedir();
std::string binarydir();

// The 16-bit pixel value every pixel of cell `cell` of a fixture sheet has:
// sheet 0 tiles, 1 lights, 2 people, 3 small, 4 rain, 5 cursors, 6 cut-in pictures.
// Never the mask colour.
int cellpixel(int sheet, int cell);

// Writes a complete media tree into dir, as the game reads it from its working folder:
// the six sheets at exactly their grid sizes with every cell one flat colour
// (cellpixel), cut0..cut4.pcx (60 x 40 each, flat cellpixel(6, k)), an empty
// font.dat, the two DejaVu fonts as verdana.ttf and verdanab.ttf, and two short WAV
// samples. Needs startheadless(). Returns false when a file could not be written.
bool makemediatree(const std::string& dir);

// ---------------------------------------------------------------------------
// Fixtures: maps, objects, keys and the game's globals, built where a test needs them
// ---------------------------------------------------------------------------
// Starts headless, writes a media tree (makemediatree) into a fresh scratch folder and
// makes it the working folder, as the game runs from its own. Returns the folder, or ""
// when the tree could not be written or entered.
std::string entermediatree();

// A new map drawn as rows of text, row 0 at the top, one character a cell:
//   '#'       a blocking cell: ground tile `wall` (any negative tile blocks)
//   '0'..'9'  open ground (tile 1) at that ground height
//   other     open ground (tile 1) at height 0
// The map is as wide as row 0 and as high as the rows; it has no objects.
std::unique_ptr<mapclass> drawnmap(const std::vector<std::string>& rows, int wall = -1);

// A new open map of w x h cells of ground tile `ground` at height 0, with no objects.
std::unique_ptr<mapclass> openmap(int w, int h, int ground = 1);
// The same in a map that exists: the size and the ground and height of the w x h cells are
// set and the objects dropped; statements, flags and the camera are left as they are.
void makeopen(mapclass& m, int w, int h, int ground = 1);

// Adds a cleared object named "obj<index>" with its top-left corner at map pixel (px, py)
// and a body height of 3.625; every code, the height and the direction are 0. Returns its
// index: the caller sets the codes it needs.
int addobject(mapclass& m, int px, int py);

// An object's committed position in map pixels.
int pixelx(const fieldobject& o);
int pixely(const fieldobject& o);

// Allegro's key[] array, set directly (the keyboard is not installed): every key up, or
// every key up but the ones given.
void releasekeys();
void holdkeys(std::initializer_list<int> keys);

// Every global of the shell, the keyboard buttons, the camera's glide step and the
// script engine back to its start value, with no script running (killscript's values:
// scriptname "NULL"). Allegro's key[] is left alone.
void resetgameglobals();

// Executes one statement, cut as the interpreter cuts it, with handler h.
void runhandler(void (*h)(scriptcontext&), const std::string& statement, mapclass& map,
                textboxclass& boxes, imageclass& images, soundclass& sounds);

// The text of a map file: the object count, the "x y name" records, the size pair twice
// (the first as given in firstpair when that is not empty), then the cells row by row,
// each "ground top third height" from cell(x, y), two blanks after each, a row a line.
typedef std::function<std::string(int x, int y)> cellvalues;
std::string mapfiletext(const std::vector<std::string>& objects, int w, int h,
                        const cellvalues& cell, const std::string& firstpair = "");
// Every cell "ground -1 0 0": ground tile `ground`, no top tile, height 0.
cellvalues flatcells(int ground);

// ---------------------------------------------------------------------------
// The main function's five objects, for the suites that run the game's code on them
// ---------------------------------------------------------------------------
// Made in a media tree entered once per test program: the sound samples, and for a suite
// that asks for it the graphics object (which loads the game's two fonts), once for the
// program; the map, the text boxes and the image records anew in every test. Every case
// starts in the media tree with every key up and the game's globals at their start values,
// then the suite lays it out in lay(). A test that runs a table of cases starts each one
// with startcase().
class gameobjects : public ::testing::Test {
protected:
  static graphicsclass* graphics; // NULL unless the suite started with startsuite(true)
  static soundclass* sounds;
  std::unique_ptr<mapclass> map = std::make_unique<mapclass>();
  std::unique_ptr<textboxclass> boxes = std::make_unique<textboxclass>();
  std::unique_ptr<imageclass> images = std::make_unique<imageclass>();

  static void startsuite(bool withgraphics);
  static void SetUpTestSuite() { startsuite(false); }
  void SetUp() override { startcase(); }
  void TearDown() override;
  void startcase();
  virtual void lay() {} // the suite's own layout of a case
};
