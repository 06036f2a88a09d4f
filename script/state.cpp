// state.cpp -- the running script's globals and killscript, the reset that ends a script
#include "script/script.h"

// Reset by killscript (the name is empty only until the first killscript, at start-up):
std::string scriptname;
int scriptpos = 0, scriptend = 0, scripttime = 0, scriptholder = 0;
int defnpc = ANCHOR_SPEAKER, defnpcx = 0, defnpcy = 0;
int defpos = SIDE_BYDIRECTION, defstyle = STYLE_DIALOGUE;

// Left alone by killscript:
int speaker = 0;
double textheight = 0.0;
int scriptmode = MODE_STATEMENTS, scriptcount = 0, scriptwalktype = 0;
int scriptdo = 0, scriptdocount = 0;
bool build6fix1 = false, defplacement = true;
int longestline = 0, mapchangesthisstep = 0;
long scriptworkthisstep = 0;

void killscript() {
  scriptpos = scripttime = scriptholder = scriptend = 0;
  defnpc = ANCHOR_SPEAKER;
  defnpcx = defnpcy = 0;
  defpos = SIDE_BYDIRECTION;
  defstyle = STYLE_DIALOGUE;
  scriptname = "NULL";
}
