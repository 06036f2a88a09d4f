// config.cpp -- the two settings of "config.ini"
#include <allegro.h>

#include "shell/shell.h"

void readconfig() {
  refreshtype = get_config_int("graphics", "refreshtype", REFRESH_STEPPERFRAME);
  framerate = get_config_int("special", "framerate", 35);
  // BPS_TO_TIMER later divides by framerate, so 0 must not get through.
  if (framerate < 1) framerate = 35;
  // A setting of 2, say, becomes one step per frame.
  if (refreshtype != REFRESH_STEPPERFRAME && refreshtype != REFRESH_CATCHUP)
    refreshtype = REFRESH_STEPPERFRAME;
}
