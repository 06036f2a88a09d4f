// startup.cpp -- the last steps of start-up: the first map loaded, the hero placed, "intro" found
#include "map/map.h"
#include "script/script.h"
#include "shell/shell.h"

// The first map's "init" script runs inside the load, before the hero is placed: while it
// runs, object 0 still has its constructed values. The intro's first statement runs in the
// first logic step, after one frame has been shown.
void startgame(mapclass& map, textboxclass& boxes, imageclass& images, soundclass& sounds,
               std::string firstmap) {
  map.autoscript = "NULL";
  map.startautoscript = false;
  map.loadmap(firstmap, boxes, images, sounds);
  partysize = 1;
  map.npc[0].init(4, 5, 24, WALK_STILL, TRIGGER_TALK, "Pim"); // sprite base 24, elevation 5.0
  map.npc[0].dir = DIR_UP;
  killscript();
  scriptname = "intro";
  map.startposition();
}
