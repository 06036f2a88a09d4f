// test_frames.cpp -- whole frames drawn through the real drawing code, compared by the digest of
// their pixels with the digests stored in tests/frames.digest
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <allegro.h>

#include "bench/scenes.h"
#include "platform/alfont.h"
#include "platform/fblend.h"
#include "tests/support.h"

namespace {

std::map<std::string, std::string> readdigests(const std::string& path) {
  std::map<std::string, std::string> d;
  std::ifstream in(path);
  std::string name, digest;
  while (in >> name >> digest) d[name] = digest;
  return d;
}

// Draws every frame of the fixed sequence and gives "name digest" lines; each digest is
// compared with the stored one unless recording. FRAMES_SHOW=folder saves every frame there as
// a BMP picture to look at.
std::string drawall(scenegame& g, std::map<std::string, std::string>& want, const char* how) {
  std::ostringstream got;
  resetgameglobals();
  for (const framescene& s : framescenes()) {
    s.setup(g);
    drawscene(g);
    std::string d = bufferdigest(g.graphics->buffer);
    got << s.name << " " << d << "\n";
    if (getenv("FRAMES_SHOW"))
      save_bitmap((std::string(getenv("FRAMES_SHOW")) + "/" + s.name + ".bmp").c_str(), g.graphics->buffer, NULL);
    if (!getenv("FRAMES_RECORD")) {
      EXPECT_EQ(d, want[s.name]) << "frame " << s.name << ", " << how;
    }
  }
  resetgameglobals();
  return got.str();
}

// Every frame must come out pixel for pixel as recorded. The stored digests belong to the
// generated art and fonts of the data tree: a change of the art, or of what a frame shows, is
// recorded again with FRAMES_RECORD=1.
TEST(Frames, EveryFrameMatchesItsStoredDigest) {
  startheadless();
  scenegame g;
  ASSERT_TRUE(startscenegame(g, binarydir() + "/data"));
  std::string path = sourcedir() + "/tests/frames.digest";
  std::map<std::string, std::string> want = readdigests(path);
  std::string got = drawall(g, want, "drawn as the game draws it");
  if (getenv("FRAMES_RECORD")) {
    writefile(path, got);
    GTEST_SKIP() << "recorded " << path;
  }
}

// The same frames with the plain drawing that the kept text lines, the compiled cells and the
// AVX2 blends replace: glyph by glyph, draw_sprite, draw_trans_sprite with the burn blender,
// SSE2 blends.
TEST(Frames, PlainDrawingGivesTheSameFrames) {
  if (getenv("FRAMES_RECORD")) GTEST_SKIP();
  startheadless();
  scenegame g;
  ASSERT_TRUE(startscenegame(g, binarydir() + "/data"));
  std::map<std::string, std::string> want = readdigests(sourcedir() + "/tests/frames.digest");
  printcache = alfontlinecache = fblendavx2 = false;
  g.graphics->freecompiled();
  drawall(g, want, "drawn plainly");
  printcache = alfontlinecache = true;
  fblendavx2 = fblend_has_avx2();
}

} // namespace
