// mapclass.cpp -- the map object: construction, destruction and the three cell writers
#include "map/map.h"

#include <cstring>

// Until the first load the map is the whole storage: 100 x 100 cells of ground tile 0 at
// height 0.
mapclass::mapclass()
    : numnearnpc(0), campan(false), campansteps(0), mapwidth(100), mapheight(100), camx(0.0),
      camy(0.0), camxoff(0.0), camyoff(0.0), numnpc(0), texttitle(false), numstatements(0),
      startautoscript(false) {
  std::memset(nearnpc, 0, sizeof nearnpc);
  std::memset(flag, 0, sizeof flag);
  std::memset(normal, 0, sizeof normal);
  std::memset(top, 0, sizeof top);
  std::memset(third, 0, sizeof third);
  std::memset(height, 0, sizeof height);
}

mapclass::~mapclass() {}

// The writers keep the low 16 bits: 40000 reads back as -25536, 70000 as 4464.
static short low16(int v) { return static_cast<short>(static_cast<unsigned short>(v & 0xFFFF)); }

void mapclass::setnormal(int x, int y, int v) {
  if (onmap(x, y)) normal[x][y] = low16(v);
}
void mapclass::settop(int x, int y, int v) {
  if (onmap(x, y)) top[x][y] = low16(v);
}
void mapclass::setheight(int x, int y, int v) {
  if (onmap(x, y)) height[x][y] = low16(v);
}
