// logic.cpp -- one logic step of the whole game, in its fixed order, and the rain with its sound
#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "textbox/textbox.h"

void process_logic(mapclass& map, textboxclass& boxes, imageclass& images, soundclass& sounds) {
  processinput();
  map.calculatecornercoor();
  const int n = npcslotcount(map.numnpc);
  for (int i = 0; i < n; i++) map.npc[i].contact = CONTACT_NONE;
  doinput_walkabout(map, boxes, sounds);
  for (int i = 0; i < n; i++)
    if (!map.npc[i].animated) map.npc[i].frame = 0; // the standing frame
  // Refused by the map: standing frame. Blocked by an object, the hero keeps its walk frame,
  // since that refusal marks it animated without contact 1.
  if (isnpcslot(hero) && map.npc[hero].contact == CONTACT_MAP) map.npc[hero].frame = 0;
  process_jumping(map);
  process_movement(map);
  process_script(map, boxes, images, sounds);
  ProcessTextboxes(boxes);
  process_camera(map);
  process_rain();
}

void process_rain() {
  if (!raining) return;
  rainframe--;
  if (rainframe < 0) rainframe = 7;
}

void switchrain(bool on, soundclass& sounds) {
  if (raining == on) return;
  raining = on;
  if (on) sounds.play(0, true);
  else sounds.stop(0);
}
