// support.h -- what every test shares: the game library without a display, scratch folders
#pragma once

#include <string>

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
