// driver.cpp -- the script part of the logic step: running statements, the fades that
// block a script, the bookkeeping after each statement, and the bump and step-on triggers
#include "map/map.h"
#include "script/script.h"
#include "shell/shell.h"

// A script that never blocks (a "custom" that restarts itself, a huge "do" count, map
// changes whose autoscripts change map again at once) would keep one logic step from
// ending. Once the step's script work reaches its bound, or its map loads theirs, the step
// goes on and the script goes on in the next logic step from where it stopped, its
// countdown and fade step coming first as usual. The work counts what costs: the
// characters of every statement run, of every statement a switch's search reads (a script
// that switches to itself far down a long file searches the whole file for every statement
// it runs) and of the files every map change reads (script.h gives the costs).

// Called once per logic step, after the objects have moved and before the text boxes.
// The branch is chosen once: a script that ends in the loop is not followed by a
// trigger search in the same step, so a bump or step-on script starts a step later.
void process_script(mapclass& map, textboxclass& boxes, imageclass& images, soundclass& sounds) {
  scriptworkthisstep = 0;
  mapchangesthisstep = 0;
  if (scriptname != "NULL") {
    if (scripttime > 0) scripttime--;
    process_fading();
    while (scriptworkthisstep < maxscriptworkperstep && mapchangesthisstep < maxmapchangesperstep &&
           scripttime == 0 && scriptname != "NULL") {
      scriptworkthisstep += statementcost + long(statementat(map, scriptpos).size());
      map.process(boxes, images, sounds);
      process_scripts(map);
    }
  } else {
    killscript();
    process_scriptcollisions(map);
  }
}

// After every statement of the logic step (never in a map's init run, whose requests
// wait for the next statement run here). An autoscript switch comes before the pending
// move, so that move is then committed for object 0, the holder killscript leaves.
void process_scripts(mapclass& map) {
  if (map.startautoscript) {
    map.startautoscript = false;
    scriptworkthisstep += switchcost;
    killscript();
    scriptname = map.autoscript;
    map.startposition();
    scriptpos--; // back on the header: the advance below lands on the first body statement
  }
  if (build6fix1) {
    if (isnpcslot(scriptholder)) {
      map.passability(scriptholder, true);
      map.npcanimation(scriptholder);
    }
    build6fix1 = false;
  }
  scriptpos++;
  if (scriptpos == scriptend) killscript();
}

// Each fade takes 13 logic steps, the last one clamped. A finished fade-out keeps fadeon,
// so the screen stays black until a fade-in.
void process_fading() {
  if (!fadeon) return;
  if (scripttime == WAIT_FADEOUT) {
    fadelevel += 20;
    if (fadelevel > 255) {
      fadelevel = 255;
      scripttime = 0;
    }
  } else if (scripttime == WAIT_FADEIN) {
    fadelevel -= 20;
    if (fadelevel < 0) {
      fadelevel = 0;
      scripttime = 0;
      fadeon = false;
    }
  }
}

// Only in steps with no script running. Contact is cleared at the start of every step,
// so only the hero's moves of this step count; pushing an object records contact 2 too.
void process_scriptcollisions(mapclass& map) {
  if (!isnpcslot(hero)) return;
  const fieldobject& h = map.npc[hero];
  const int t = h.contactnpc;
  if (!isnpcslot(t)) return;
  bool bump = h.contact == CONTACT_BLOCKED && map.npc[t].triggertype == TRIGGER_BUMP;
  bool stepon = h.contact == CONTACT_TOUCH && map.npc[t].triggertype == TRIGGER_STEPON;
  if (!bump && !stepon) return;
  // A bump is taken once; nothing later in the step reads it.
  if (bump) map.npc[hero].contact = CONTACT_NONE;
  startobjectscript(map, t);
}

void startobjectscript(mapclass& map, int t) {
  if (!isnpcslot(t)) return;
  scriptholder = t;
  scriptname = map.npc[t].name;
  map.startposition();
  scripttime = 0;
  scriptmode = MODE_STATEMENTS;
  scriptcount = 0;
}
