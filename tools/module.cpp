// module.cpp -- composes the background tune and writes it as an Impulse Tracker module
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <aldumb.h>

// The tune: eight bars in C major, rows are sixteenths at speed 6, tempo 125 (120 ms a
// row). The lead plays the first bar alone, so the song opens on a bare E-5; bass and a
// soft hi-hat join from the second bar. The module loops back to its start when it ends.
//
// Notes are IT note numbers (60 = C-5). Every looped sample holds four cycles in 256
// frames and plays at 16744 Hz at C-5, which puts C-5 at 261.63 Hz and A-5 at 440 Hz.

static const int rowsperpattern = 32;  // two bars
static const int numpatterns = 4;
static const int samplelength = 256;   // frames of each looped wave
static const int wavecycles = 4;       // cycles of the wave in those frames
static const int c5speed = 16744;      // 64 frames a cycle at 261.63 Hz
static const int hatlength = 1600;     // frames of the hi-hat, played once
static const int hatrate = 22050;

enum { leadsample = 1, basssample = 2, hatsample = 3 };

// Eighth notes of the lead, one bar a line; 0 holds the note before.
static const int leadnotes[8][8] = {
  {64, 67, 72, 67, 69, 67, 64, 0},   // C:  E G C' G A G E -
  {60, 64, 69, 67, 64, 62, 60, 0},   // Am: C E A G E D C -
  {65, 69, 72, 69, 67, 65, 64, 0},   // F:  F A C' A G F E -
  {62, 67, 71, 69, 67, 65, 62, 0},   // G:  D G B A G F D -
  {64, 67, 72, 67, 69, 67, 64, 67},  // C:  E G C' G A G E G
  {69, 72, 76, 74, 72, 71, 69, 0},   // Am: A C' E' D' C' B A -
  {65, 69, 72, 69, 71, 67, 62, 0},   // F G: F A C' A B G D -
  {72, 0, 67, 0, 64, 0, 60, 0},      // C:  C' - G - E - C -
};

// Quarter notes of the bass, one bar a line; the first bar is the lead's solo.
static const int bassnotes[8][4] = {
  {0, 0, 0, 0},
  {45, 52, 57, 52},  // A2 E3 A3 E3
  {41, 48, 53, 48},  // F2 C3 F3 C3
  {43, 50, 55, 50},  // G2 D3 G3 D3
  {48, 55, 60, 55},  // C3 G3 C4 G3
  {45, 52, 57, 52},
  {41, 48, 43, 50},  // F2 C3 G2 D3
  {48, 55, 48, 0},   // C3 G3 C3 -
};

static void put8(std::vector<uint8_t>& d, int v) { d.push_back(uint8_t(v & 255)); }
static void put16(std::vector<uint8_t>& d, int v) { put8(d, v); put8(d, v >> 8); }
static void put32(std::vector<uint8_t>& d, uint32_t v) { put16(d, int(v & 0xFFFF)); put16(d, int(v >> 16)); }
static void puttext(std::vector<uint8_t>& d, const std::string& s, size_t n) {
  for (size_t i = 0; i < n; i++) put8(d, i < s.size() ? s[i] : 0);
}
static void set32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) d[at + i] = uint8_t((v >> (8 * i)) & 255);
}

// One row's note on one channel: channel byte with the mask flag, mask (note,
// sample, volume), then the three values.
static void putnote(std::vector<uint8_t>& d, int channel, int note, int sample, int volume) {
  put8(d, (channel + 1) | 128);
  put8(d, 1 | 2 | 4);
  put8(d, note);
  put8(d, sample);
  put8(d, volume);
}

// Packed rows of pattern p: bars 2p and 2p + 1.
static std::vector<uint8_t> packpattern(int p) {
  std::vector<uint8_t> d;
  for (int row = 0; row < rowsperpattern; row++) {
    int bar = 2 * p + row / 16, inbar = row % 16;
    if (inbar % 2 == 0 && leadnotes[bar][inbar / 2] != 0) putnote(d, 0, leadnotes[bar][inbar / 2], leadsample, 40);
    if (inbar % 4 == 0 && bassnotes[bar][inbar / 4] != 0) putnote(d, 1, bassnotes[bar][inbar / 4], basssample, 48);
    if (bar > 0 && inbar % 4 == 2) putnote(d, 2, 60, hatsample, 14);
    put8(d, 0);
  }
  return d;
}

// Four cycles of a wave in 256 signed 16-bit frames.
static std::vector<int16_t> makewave(bool lead) {
  std::vector<int16_t> w(samplelength);
  for (int i = 0; i < samplelength; i++) {
    double x = 2.0 * M_PI * wavecycles * i / samplelength;
    double v = lead ? std::sin(x) + 0.22 * std::sin(2 * x) + 0.08 * std::sin(3 * x)
                    : (2.0 / M_PI) * std::asin(std::sin(x)) + 0.3 * std::sin(x);
    w[i] = int16_t(std::lround(v * (lead ? 20000.0 : 17000.0)));
  }
  return w;
}

// A short burst of noise that dies away, for the off-beat hi-hat.
static std::vector<int16_t> makehat() {
  std::vector<int16_t> w(hatlength);
  uint32_t seed = 12345;
  double last = 0;
  for (int i = 0; i < hatlength; i++) {
    seed = seed * 1103515245u + 12345u;
    double noise = double((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
    double bright = noise - last; // a first difference keeps the hiss and drops the rumble
    last = noise;
    w[i] = int16_t(std::lround(bright * 9000.0 * std::exp(-i / 220.0)));
  }
  return w;
}

// Sample header "IMPS" (80 bytes); the data offset is filled in later at `pointerat`.
static void putsampleheader(std::vector<uint8_t>& d, const std::string& name, int length, bool loop,
                            int speed, size_t& pointerat) {
  puttext(d, "IMPS", 4);
  puttext(d, name, 12);
  put8(d, 0);
  put8(d, 64);                        // global volume
  put8(d, loop ? 0x13 : 0x03);        // data present, 16-bit, looped
  put8(d, 64);                        // default volume
  puttext(d, name, 26);
  put8(d, 1);                         // signed data
  put8(d, 32);                        // default pan, not used
  put32(d, uint32_t(length));
  put32(d, 0);                        // loop start
  put32(d, uint32_t(loop ? length : 0));
  put32(d, uint32_t(speed));
  put32(d, 0);
  put32(d, 0);                        // no sustain loop
  pointerat = d.size();
  put32(d, 0);
  put32(d, 0);                        // no vibrato
}

static void putsampledata(std::vector<uint8_t>& d, const std::vector<int16_t>& w) {
  for (int16_t v : w) put16(d, v);
}

// Header, orders and offset tables; then the sample headers, the patterns and the sample
// data, in rising file order, since the module loader reads forward only.
static std::vector<uint8_t> buildmodule() {
  const int numorders = numpatterns + 1, numsamples = 3;
  std::vector<uint8_t> d;
  puttext(d, "IMPM", 4);
  puttext(d, "Village streets", 26);
  put16(d, 0x1004);                   // row highlight
  put16(d, numorders);
  put16(d, 0);                        // no instruments: sample mode
  put16(d, numsamples);
  put16(d, numpatterns);
  put16(d, 0x214);                    // made with
  put16(d, 0x214);                    // compatible with
  put16(d, 1 | 8);                    // stereo, linear slides
  put16(d, 0);                        // no message
  put8(d, 128);                       // global volume
  put8(d, 48);                        // mixing volume
  put8(d, 6);                         // speed
  put8(d, 125);                       // tempo
  put8(d, 128);                       // stereo separation
  put8(d, 0);
  put16(d, 0);
  put32(d, 0);
  put32(d, 0);
  for (int c = 0; c < 64; c++) put8(d, c < 3 ? 32 : 32 + 128); // channels past 3 are off
  for (int c = 0; c < 64; c++) put8(d, 64);
  for (int p = 0; p < numpatterns; p++) put8(d, p);
  put8(d, 255);
  size_t sampletable = d.size();
  for (int i = 0; i < numsamples; i++) put32(d, 0);
  size_t patterntable = d.size();
  for (int i = 0; i < numpatterns; i++) put32(d, 0);

  size_t pointers[numsamples];
  const char* names[numsamples] = {"lead", "bass", "hihat"};
  const int lengths[numsamples] = {samplelength, samplelength, hatlength};
  for (int i = 0; i < numsamples; i++) {
    set32(d, sampletable + 4 * i, uint32_t(d.size()));
    putsampleheader(d, names[i], lengths[i], i != 2, i != 2 ? c5speed : hatrate, pointers[i]);
  }
  for (int p = 0; p < numpatterns; p++) {
    set32(d, patterntable + 4 * p, uint32_t(d.size()));
    std::vector<uint8_t> packed = packpattern(p);
    put16(d, int(packed.size()));
    put16(d, rowsperpattern);
    put32(d, 0);
    d.insert(d.end(), packed.begin(), packed.end());
  }
  const std::vector<int16_t> waves[numsamples] = {makewave(true), makewave(false), makehat()};
  for (int i = 0; i < numsamples; i++) {
    set32(d, pointers[i], uint32_t(d.size()));
    putsampledata(d, waves[i]);
  }
  return d;
}

// Writes the module and loads it back with the music library, as the game will.
bool writemodule(const std::string& path) {
  std::vector<uint8_t> d = buildmodule();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "makedata: cannot write %s\n", path.c_str());
    return false;
  }
  dumb_register_stdfiles();
  DUH* duh = dumb_load_it(path.c_str());
  if (!duh) {
    std::fprintf(stderr, "makedata: %s does not load as a module\n", path.c_str());
    return false;
  }
  unload_duh(duh);
  return true;
}
