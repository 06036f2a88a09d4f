// module.cpp -- composes the background tune and writes it as an Impulse Tracker module
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <aldumb.h>

// The tune: 24 bars in C major, rows are sixteenths at speed 6, tempo 125 (120 ms a row,
// 1.92 s a bar, 46.08 s in all before the module loops back to its start). Three sections
// of eight bars, two bars a pattern:
//   A  (bars 1-8)   the lead alone for a bar, so the song opens on a bare E-5; bass, hi-hat
//                   and kick join from the second bar, the pad from the third
//   B  (bars 9-16)  a second tune over F G Em Am, the bell on the off-beats
//   A' (bars 17-24) the first tune again with the bell's counter-line, ending on C
// The first row cuts every channel but the lead, so the loop starts exactly as the song did.
//
// Notes are IT note numbers (60 = C-5). Every looped sample holds four cycles in 256
// frames and plays at 16744 Hz at C-5, which puts C-5 at 261.63 Hz and A-5 at 440 Hz; the
// one-shot samples (hi-hat, kick, bell) are made at 22050 Hz and play at that rate at C-5.

static const int rowsperbar = 16;
static const int barsperpattern = 2;
static const int rowsperpattern = rowsperbar * barsperpattern;
static const int numbars = 24;
static const int numpatterns = numbars / barsperpattern;
static const int samplelength = 256;   // frames of each looped wave
static const int wavecycles = 4;       // cycles of the wave in those frames
static const int c5speed = 16744;      // 64 frames a cycle at 261.63 Hz
static const int shotrate = 22050;     // rate of the one-shot samples
static const int hatlength = 1600;     // frames of the hi-hat
static const int kicklength = 4400;    // frames of the kick
static const int belllength = 13000;   // frames of the bell
static const int notecut = 254;

enum { leadsample = 1, basssample, hatsample, kicksample, padsample, bellsample, numsamples = bellsample };
enum { leadchannel, basschannel, hatchannel, kickchannel, padchannel, bellchannel = padchannel + 3, numchannels };

// Eighth notes of the lead, one bar a line; 0 holds the note before.
static const int leadnotes[numbars][8] = {
  {64, 67, 72, 67, 69, 67, 64, 0},   // C:  E G C' G A G E -
  {60, 64, 69, 67, 64, 62, 60, 0},   // Am: C E A G E D C -
  {65, 69, 72, 69, 67, 65, 64, 0},   // F:  F A C' A G F E -
  {62, 67, 71, 69, 67, 65, 62, 0},   // G:  D G B A G F D -
  {64, 67, 72, 67, 69, 67, 64, 67},  // C:  E G C' G A G E G
  {69, 72, 76, 74, 72, 71, 69, 0},   // Am: A C' E' D' C' B A -
  {65, 69, 72, 69, 71, 67, 62, 0},   // F G: F A C' A B G D -
  {72, 0, 67, 0, 64, 0, 60, 0},      // C:  C' - G - E - C -
  {69, 72, 69, 65, 67, 69, 72, 0},   // F:  A C' A F G A C' -
  {71, 74, 71, 67, 69, 71, 74, 0},   // G:  B D' B G A B D' -
  {67, 71, 76, 71, 67, 64, 67, 0},   // Em: G B E' B G E G -
  {69, 72, 76, 74, 72, 71, 69, 0},   // Am: A C' E' D' C' B A -
  {65, 69, 72, 69, 74, 72, 69, 0},   // F:  F A C' A D' C' A -
  {67, 71, 74, 71, 76, 74, 71, 0},   // G:  G B D' B E' D' B -
  {76, 74, 72, 71, 69, 67, 69, 71},  // Am: E' D' C' B A G A B
  {74, 0, 71, 0, 67, 0, 62, 0},      // G:  D' - B - G - D -
  {64, 67, 72, 67, 69, 67, 64, 0},   // A' as A
  {60, 64, 69, 67, 64, 62, 60, 0},
  {65, 69, 72, 69, 67, 65, 64, 0},
  {62, 67, 71, 69, 67, 65, 62, 0},
  {64, 67, 72, 67, 69, 67, 64, 67},
  {69, 72, 76, 74, 72, 71, 69, 0},
  {65, 69, 72, 69, 71, 67, 62, 0},
  {72, 0, 67, 0, 64, 0, 60, 0},
};

// Quarter notes of the bass, one bar a line; the first bar is the lead's solo.
static const int bassnotes[numbars][4] = {
  {0, 0, 0, 0},
  {45, 52, 57, 52},  // A2 E3 A3 E3
  {41, 48, 53, 48},  // F2 C3 F3 C3
  {43, 50, 55, 50},  // G2 D3 G3 D3
  {48, 55, 60, 55},  // C3 G3 C4 G3
  {45, 52, 57, 52},
  {41, 48, 43, 50},  // F2 C3 G2 D3
  {48, 55, 48, 0},   // C3 G3 C3 -
  {41, 48, 53, 48},  // F
  {43, 50, 55, 50},  // G
  {40, 47, 52, 47},  // Em: E2 B2 E3 B2
  {45, 52, 57, 52},  // Am
  {41, 48, 53, 48},  // F
  {43, 50, 55, 50},  // G
  {45, 52, 57, 52},  // Am
  {43, 50, 43, 38},  // G2 D3 G2 D2
  {48, 55, 60, 55},  // A': C
  {45, 52, 57, 52},
  {41, 48, 53, 48},
  {43, 50, 55, 50},
  {48, 55, 60, 55},
  {45, 52, 57, 52},
  {41, 48, 43, 50},
  {48, 55, 48, 0},
};

// The chord of each bar, three notes low under the tune: the pad holds them, the bell
// picks two of them an octave up on the off-beats.
static const int chordC[3] = {48, 52, 55}, chordAm[3] = {45, 48, 52}, chordF[3] = {45, 48, 53},
                 chordG[3] = {47, 50, 55}, chordEm[3] = {47, 52, 55};
static const int* const chords[numbars] = {
  chordC, chordAm, chordF, chordG, chordC, chordAm, chordF, chordC,
  chordF, chordG, chordEm, chordAm, chordF, chordG, chordAm, chordG,
  chordC, chordAm, chordF, chordG, chordC, chordAm, chordF, chordC,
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

// A note cut: the channel falls silent at once.
static void putcut(std::vector<uint8_t>& d, int channel) {
  put8(d, (channel + 1) | 128);
  put8(d, 1);
  put8(d, notecut);
}

// One row of one bar.
static void packrow(std::vector<uint8_t>& d, int bar, int inbar) {
  if (bar == 0 && inbar == 0)
    for (int c = basschannel; c < numchannels; c++) putcut(d, c);
  if (inbar % 2 == 0 && leadnotes[bar][inbar / 2] != 0) putnote(d, leadchannel, leadnotes[bar][inbar / 2], leadsample, 40);
  if (inbar % 4 == 0 && bassnotes[bar][inbar / 4] != 0) putnote(d, basschannel, bassnotes[bar][inbar / 4], basssample, 48);
  if (bar > 0 && inbar % 4 == 2) putnote(d, hatchannel, 60, hatsample, 14);
  if (bar > 0 && inbar % 8 == 0) putnote(d, kickchannel, 60, kicksample, 40);
  if (bar > 1 && inbar == 0)
    for (int k = 0; k < 3; k++) putnote(d, padchannel + k, chords[bar][k], padsample, 12);
  bool bell = bar >= 8; // sections B and A'
  if (bell && inbar % 8 == 4) putnote(d, bellchannel, chords[bar][inbar == 4 ? 1 : 2] + 12, bellsample, 22);
}

// Packed rows of pattern p: bars 2p and 2p + 1.
static std::vector<uint8_t> packpattern(int p) {
  std::vector<uint8_t> d;
  for (int row = 0; row < rowsperpattern; row++) {
    packrow(d, barsperpattern * p + row / rowsperbar, row % rowsperbar);
    put8(d, 0);
  }
  return d;
}

enum wavekind { leadwave, basswave, padwave };

// Four cycles of a wave in 256 signed 16-bit frames.
static std::vector<int16_t> makewave(wavekind kind) {
  std::vector<int16_t> w(samplelength);
  for (int i = 0; i < samplelength; i++) {
    double x = 2.0 * M_PI * wavecycles * i / samplelength;
    double v = 0, peak = 0;
    switch (kind) {
    case leadwave: v = std::sin(x) + 0.22 * std::sin(2 * x) + 0.08 * std::sin(3 * x); peak = 20000.0; break;
    case basswave: v = (2.0 / M_PI) * std::asin(std::sin(x)) + 0.3 * std::sin(x); peak = 17000.0; break;
    case padwave: v = std::sin(x) + 0.3 * std::sin(2 * x) + 0.15 * std::sin(4 * x); peak = 16000.0; break;
    }
    w[i] = int16_t(std::lround(v * peak));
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

// A soft kick: a sine falling from 140 Hz to 50 Hz that dies away, ending on silence.
static std::vector<int16_t> makekick() {
  std::vector<int16_t> w(kicklength);
  double phase = 0;
  for (int i = 0; i < kicklength; i++) {
    double t = double(i) / shotrate;
    double hz = 50.0 + 90.0 * std::exp(-t / 0.03);
    phase += 2.0 * M_PI * hz / shotrate;
    double release = std::min(1.0, double(kicklength - 1 - i) / 400.0);
    w[i] = int16_t(std::lround(std::sin(phase) * 22000.0 * std::exp(-t / 0.07) * release));
  }
  return w;
}

// A small bell at C-5: a few inharmonic partials ringing away, ending on silence.
static std::vector<int16_t> makebell() {
  std::vector<int16_t> w(belllength);
  const double partials[3] = {1.0, 2.76, 5.4}, weights[3] = {1.0, 0.35, 0.12};
  for (int i = 0; i < belllength; i++) {
    double t = double(i) / shotrate, v = 0;
    for (int p = 0; p < 3; p++) v += weights[p] * std::exp(-t * (4.0 + 3.0 * p)) * std::sin(2 * M_PI * 261.63 * partials[p] * t);
    double attack = std::min(1.0, t / 0.003), release = std::min(1.0, double(belllength - 1 - i) / 600.0);
    w[i] = int16_t(std::lround(v * attack * release * 18000.0));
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

class samplespec {
public:
  const char* name;
  bool loop;
  std::vector<int16_t> wave;
};

// Header, orders and offset tables; then the sample headers, the patterns and the sample
// data, in rising file order, since the module loader reads forward only.
static std::vector<uint8_t> buildmodule() {
  const int numorders = numpatterns + 1;
  const samplespec samples[numsamples] = {
    {"lead", true, makewave(leadwave)}, {"bass", true, makewave(basswave)}, {"hihat", false, makehat()},
    {"kick", false, makekick()},        {"pad", true, makewave(padwave)},   {"bell", false, makebell()},
  };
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
  for (int c = 0; c < 64; c++) put8(d, c < numchannels ? 32 : 32 + 128); // unused channels are off
  for (int c = 0; c < 64; c++) put8(d, 64);
  for (int p = 0; p < numpatterns; p++) put8(d, p);
  put8(d, 255);
  size_t sampletable = d.size();
  for (int i = 0; i < numsamples; i++) put32(d, 0);
  size_t patterntable = d.size();
  for (int i = 0; i < numpatterns; i++) put32(d, 0);

  size_t pointers[numsamples];
  for (int i = 0; i < numsamples; i++) {
    const samplespec& s = samples[i];
    set32(d, sampletable + 4 * i, uint32_t(d.size()));
    putsampleheader(d, s.name, int(s.wave.size()), s.loop, s.loop ? c5speed : shotrate, pointers[i]);
  }
  for (int p = 0; p < numpatterns; p++) {
    set32(d, patterntable + 4 * p, uint32_t(d.size()));
    std::vector<uint8_t> packed = packpattern(p);
    put16(d, int(packed.size()));
    put16(d, rowsperpattern);
    put32(d, 0);
    d.insert(d.end(), packed.begin(), packed.end());
  }
  for (int i = 0; i < numsamples; i++) {
    set32(d, pointers[i], uint32_t(d.size()));
    putsampledata(d, samples[i].wave);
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
