// scenes.h -- the fixed scenes that the frame-digest test and the benchmarks draw through the real
// frame, on the sheets and fonts of the generated data tree, without a display
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "textbox/textbox.h"

// The five top-level objects of the game, made in the data tree's folder.
struct scenegame {
  std::unique_ptr<graphicsclass> graphics;
  std::unique_ptr<imageclass> images;
  std::unique_ptr<textboxclass> boxes;
  std::unique_ptr<soundclass> sounds;
  std::unique_ptr<mapclass> map;
};

// Starts the game library without a display (memory bitmaps, 16-bit 5-6-5 colour), enters
// datadir (the data tree the build makes, build/data) and loads the game's media from it.
// False, with the reason on stderr, when the tree is missing or a file of it fails.
bool startscenegame(scenegame& g, const std::string& datadir);

// Everything a frame reads back to an empty screen: no map objects, no boxes, no images, no
// rain, no fade, boxes anchored at the speaker and not raised.
void clearscene(scenegame& g);

// The worst frame the game meets: a 100 x 100 map with heights 0 to 3 and a top tile on one
// cell in seven, 103 objects on screen with their ground shades, rain, the five cut-in
// pictures, a 20-line dialogue box and a 10-line help box at rest, and the fade.
void worstscene(scenegame& g);
// The flat frame: the map alone at height 0, without objects or top tiles.
void flatscene(scenegame& g);
// A 20-line dialogue box at rest, its first line a title, over an empty back buffer.
void dialoguescene(scenegame& g);

// One frame of a fixed sequence: its name, and what makes the game ready to draw it (run in
// list order: a scene may go on from the state the previous one left).
struct framescene {
  std::string name;
  std::function<void(scenegame&)> setup;
};
// The frames the digest test compares: the worst and the flat frame, the village at start-up
// with its help box sliding in and out, dialogue and help boxes opening and closing, rain,
// fades at several levels, raised and sunken ground with jumping objects.
std::vector<framescene> framescenes();

// The frame as the main loop draws it.
void drawscene(scenegame& g);

// 64-bit FNV-1a over the back buffer's pixels, row by row, as a 16-digit hex string.
std::string bufferdigest(BITMAP* b);
