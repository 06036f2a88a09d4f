// test_frames.cpp -- whole frames drawn through the real drawing code, compared by the digest of
// their pixels with the digests stored in tests/frames.digest
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <allegro.h>

#include "bench/scenes.h"
#include "tests/support.h"

namespace {

std::map<std::string, std::string> readdigests(const std::string& path) {
  std::map<std::string, std::string> d;
  std::ifstream in(path);
  std::string name, digest;
  while (in >> name >> digest) d[name] = digest;
  return d;
}

// Every frame of the fixed sequence must come out pixel for pixel as recorded. The stored
// digests belong to the generated art and fonts of the data tree: a change of the art, or of
// what a frame shows, is recorded again with FRAMES_RECORD=1. FRAMES_SHOW=folder saves every
// frame there as a BMP picture to look at.
TEST(Frames, EveryFrameMatchesItsStoredDigest) {
  startheadless();
  resetgameglobals();
  scenegame g;
  ASSERT_TRUE(startscenegame(g, binarydir() + "/data"));
  std::string path = sourcedir() + "/tests/frames.digest";
  std::map<std::string, std::string> want = readdigests(path);
  std::ostringstream got;
  for (const framescene& s : framescenes()) {
    s.setup(g);
    drawscene(g);
    std::string d = bufferdigest(g.graphics->buffer);
    got << s.name << " " << d << "\n";
    if (getenv("FRAMES_SHOW")) save_bitmap((std::string(getenv("FRAMES_SHOW")) + "/" + s.name + ".bmp").c_str(), g.graphics->buffer, NULL);
    if (!getenv("FRAMES_RECORD")) {
      EXPECT_EQ(d, want[s.name]) << "frame " << s.name;
    }
  }
  resetgameglobals();
  if (getenv("FRAMES_RECORD")) {
    writefile(path, got.str());
    GTEST_SKIP() << "recorded " << path;
  }
}

} // namespace
