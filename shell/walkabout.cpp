// walkabout.cpp -- the hero's walk-around controls: quit, talk, dismiss, rain, jump and walking
#include <allegro.h>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "textbox/textbox.h"

// Each axis is its own tested move from where the previous one left the hero.
static void walk(mapclass& map, int dir) {
  map.npc[hero].move(dir, 10, false);
  map.passability(hero, true);
  map.npcanimation(hero);
}

// Confirm: with no script running, probe 20 pixels ahead for a talk partner; with a text box
// waiting, close the newest box and let the script go on in this step.
static void confirm(mapclass& map, textboxclass& boxes) {
  if (scriptname == "NULL") {
    if (!isnpcslot(hero)) return;
    fieldobject& h = map.npc[hero];
    h.move(h.dir, 20, false);
    // The probe does not commit, but a refusal still marks the hero animated (and contact 1
    // when the map refuses it) for the rest of the step.
    scriptholder = map.passability(hero, false);
    if (isnpcslot(scriptholder) && map.npc[scriptholder].triggertype == TRIGGER_TALK)
      startobjectscript(map, scriptholder);
  } else if (scripttime == WAIT_CONFIRM) {
    boxes.destroy(-1);
    scripttime = 0;
  }
}

// Called once per logic step, after the boxes are set and every contact cleared.
// A hero index outside the object array skips what acts on the hero: the probe, jump, walking.
void doinput_walkabout(mapclass& map, textboxclass& boxes, soundclass& sounds) {
  // Esc is read straight from the library's key array, not sampled as a button: meant. It
  // has no button of its own, and the game quits whatever the rest of the step would do.
  // A tap too short for any sampling to see it down quits too.
  if (key[KEY_ESC] || esctapped) killgame = true;
  if (khit[BUTTON_CONFIRM]) confirm(map, boxes);
  if (khit[BUTTON_SQUARE]) switchrain(!raining, sounds);
  if (playerlock || !isnpcslot(hero)) return;

  fieldobject& h = map.npc[hero];
  // Only when standing exactly on its ground: on an object's top counts as ground too.
  if (khit[BUTTON_CANCEL] && !h.jumping && h.height == h.tempheight) {
    h.jumppower = 6;
    h.jumptimer = 2;
    h.jumping = true;
  }

  if (kpress[BUTTON_LEFT]) walk(map, DIR_LEFT);
  else if (kpress[BUTTON_RIGHT]) walk(map, DIR_RIGHT);
  if (kpress[BUTTON_UP]) walk(map, DIR_UP);
  else if (kpress[BUTTON_DOWN]) walk(map, DIR_DOWN);
}
