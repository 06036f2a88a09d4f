// camera.cpp -- the camera: centring on an object and the per-step follow or glide
#include "map/map.h"

#include "shell/shell.h"

#include <cmath>

double tempx = 0.0;
double tempy = 0.0;

void mapclass::centercam(int n) {
  if (!isnpcslot(n)) return;
  camx = npc[n].x - 9.0;
  camxoff = npc[n].xoff;
  camy = npc[n].y - 7.0;
  camyoff = npc[n].yoff;
}

// The carry of an object's move applied to a real offset. The loops run once each, in this
// order: an offset between -40 and -39 after the first is lifted to between 0 and 1 by the
// second and stays there until the next step. That is meant; drawing truncates it. The whole
// tiles of a long glide step come off first in one go, which changes none of the results
// (the subtraction is exact) and keeps a far-flung script move from looping for long.
static void carrycamera(double& off, double& tile) {
  double tiles = std::trunc(off / 40);
  off -= tiles * 40;
  tile += tiles;
  while (off > 0) {
    off -= 40;
    tile += 1;
  }
  while (off < -39) {
    off += 40;
    tile -= 1;
  }
}

// Once per logic step, after the text boxes advance and before the rain.
void process_camera(mapclass& map) {
  if (!isnpcslot(hero)) return;
  if (!map.campan) {
    map.centercam(hero);
    return;
  }
  const fieldobject& h = map.npc[hero];
  // A glide given 0 or fewer steps reaches its target in this one step.
  double steps = map.campansteps > 0 ? map.campansteps : 1;
  tempx = ((h.x * 40.0 + h.xoff - 360) - map.camx * 40 - map.camxoff) / steps;
  tempy = ((h.y * 40.0 + h.yoff - 280) - map.camy * 40 - map.camyoff) / steps;
  map.camxoff += tempx;
  carrycamera(map.camxoff, map.camx);
  map.camyoff += tempy;
  carrycamera(map.camyoff, map.camy);
  if (map.campansteps > 0) map.campansteps -= 1;
  else map.campansteps = 0;
  if (map.campansteps == 0) map.campan = false;
}
