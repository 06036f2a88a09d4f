// globals.cpp -- the game shell's global state with its start values
#include "shell/shell.h"

bool killgame = false;
int hero = 0;
int partysize = 1;
bool fadeon = false;
int fadelevel = 0;
bool raining = false;
int rainframe = 0;
int vergetile = 127;
int refreshtype = REFRESH_STEPPERFRAME;
int framerate = 35;
std::atomic<int> speed_counter(0);
bool playerlock = false;
bool soundon = true;
int exitstatus = 0;
