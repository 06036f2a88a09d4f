// state.cpp -- the running script's globals and killscript, the reset that ends a script
#include "script/script.h"

std::string scriptname;
int scriptpos = 0;
int scriptend = 0;
int scripttime = 0;
int scriptholder = 0;
int defnpc = ANCHOR_SPEAKER;
int defnpcx = 0;
int defnpcy = 0;
int defpos = SIDE_BYDIRECTION;
int defstyle = STYLE_DIALOGUE;

int speaker = 0;
double textheight = 0.0;
int scriptmode = MODE_STATEMENTS;
int scriptcount = 0;
int scriptwalktype = 0;
int scriptdo = 0;
int scriptdocount = 0;
bool build6fix1 = false;
bool defplacement = true;
int longestline = 0;
int mapchangesthisstep = 0;

void killscript() {
  scriptpos = 0;
  scripttime = 0;
  scriptholder = 0;
  scriptend = 0;
  defnpc = ANCHOR_SPEAKER;
  defnpcx = 0;
  defnpcy = 0;
  defpos = SIDE_BYDIRECTION;
  defstyle = STYLE_DIALOGUE;
  scriptname = "NULL";
}
