// test_replay.cpp -- recorded key sequences replayed headless over the game's own maps,
// the state at each checkpoint compared with the digest recorded for it
//
// tests/replay/NAME.keys holds the keys per logic step, tests/replay/NAME.digest the state
// at its checkpoints. After a change that is meant to alter play (new content, a mended
// rule), record the digest again: REPLAY_RECORD=1 ./test_replay, then read the diff.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "map/map.h"
#include "media/media.h"
#include "script/script.h"
#include "shell/shell.h"
#include "tests/support.h"
#include "textbox/textbox.h"

namespace {

struct recording {
  std::map<int, std::string> keys; // step -> keys held from then on
  std::vector<int> checkpoints;
  int laststep = 0;
};

recording readkeys(const std::string& path) {
  recording r;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "=") {
      int step = 0;
      words >> step;
      r.checkpoints.push_back(step);
      r.laststep = std::max(r.laststep, step);
    } else {
      std::string held;
      words >> held;
      r.keys[std::stoi(first)] = held;
    }
  }
  return r;
}

void holdrecorded(const std::string& held) {
  releasekeys();
  const struct { char letter; int keycode; } bindings[] = {
    {'L', KEY_LEFT}, {'R', KEY_RIGHT}, {'U', KEY_UP}, {'D', KEY_DOWN},
    {'C', KEY_RCONTROL}, {'J', KEY_RSHIFT}, {'S', KEY_LCONTROL}, {'M', KEY_ENTER},
  };
  for (char c : held)
    for (const auto& b : bindings)
      if (b.letter == c) key[b.keycode] = 1;
}

// What a player could tell apart, and what the scripts keep.
std::string digest(int step, mapclass& map, textboxclass& boxes, imageclass& images) {
  std::ostringstream d;
  d << "step " << step << "\n";
  d << "script " << scriptname << " pos " << scriptpos << " time " << scripttime << " hero " << hero
    << " lock " << playerlock << "\n";
  d << "map " << map.mapwidth << "x" << map.mapheight << " camera " << map.camx << " " << map.camy
    << " " << map.camxoff << " " << map.camyoff << " glide " << map.campan << "\n";
  d << "fade " << fadeon << " " << fadelevel << " rain " << raining << " " << rainframe
    << " images " << images.numimages << " boxes " << boxes.numtextboxes << "\n";
  for (int i = 0; i < boxes.numtextboxes && i < 100; i++) {
    const tb& b = boxes.textbox[i];
    d << "  box " << i << " at " << b.x << "," << b.y << " size " << b.w << "x" << b.h << " state "
      << b.state << " lines " << b.firstline << ".." << b.lastline << "\n";
  }
  d << "flags";
  for (int i = 0; i < 1000; i++)
    if (map.flag[i] != 0) d << " " << i << "=" << map.flag[i];
  d << "\n";
  for (int i = 0; i < map.numnpc && i < 103; i++) {
    const fieldobject& o = map.npc[i];
    d << "  " << i << " " << o.name << " at " << o.x << "," << o.y << " " << o.xoff << "," << o.yoff
      << " dir " << o.dir << " frame " << o.frame << " height " << o.height << " codes " << o.walktype
      << o.triggertype << o.collisiontype << "\n";
  }
  return d.str();
}

class replayed {
public:
  std::string digest; // the digests of every checkpoint
  bool ended;         // the route reached "killgame"
  int special;        // flag 5, set by the stone yard's test, at the end
};

replayed replay(const std::string& name) {
  recording r = readkeys(sourcedir() + "/tests/replay/" + name + ".keys");
  EXPECT_FALSE(r.checkpoints.empty()) << name;
  // The game's own data tree, as the build makes it.
  std::string data = binarydir() + "/data";
  EXPECT_EQ(chdir(data.c_str()), 0) << data;
  startheadless();
  resetgameglobals();
  srand(1);
  auto graphics = std::make_unique<graphicsclass>();
  auto images = std::make_unique<imageclass>();
  auto boxes = std::make_unique<textboxclass>();
  auto sounds = std::make_unique<soundclass>();
  auto map = std::make_unique<mapclass>();
  EXPECT_EQ(exitstatus, 0);
  startgame(*map, *boxes, *images, *sounds, "maps/map00");
  std::string out;
  size_t next = 0;
  for (int step = 1; step <= r.laststep && !killgame; step++) {
    auto held = r.keys.find(step);
    if (held != r.keys.end()) holdrecorded(held->second == "-" ? "" : held->second);
    process_logic(*map, *boxes, *images, *sounds);
    while (next < r.checkpoints.size() && r.checkpoints[next] == step) {
      out += digest(step, *map, *boxes, *images);
      next++;
    }
  }
  replayed result{out, killgame, map->flag[5]};
  releasekeys();
  resetgameglobals();
  return result;
}

// The whole adventure: a player's route through the three maps to the ending it may only
// reach with every quest done, the yard's four stones in their niches on the way.
TEST(Replay, AdventureRouteEndsTheGameAndMatchesItsRecordedDigest) {
  replayed run = replay("adventure");
  EXPECT_TRUE(run.ended) << "the route does not reach the ending";
  EXPECT_EQ(run.special, 1) << "the stone yard was not solved on the way";
  std::string got = run.digest;
  std::string path = sourcedir() + "/tests/replay/adventure.digest";
  if (getenv("REPLAY_RECORD")) {
    writefile(path, got);
    GTEST_SKIP() << "recorded " << path;
  }
  std::ifstream in(path);
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str());
}

} // namespace
