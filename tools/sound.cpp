// sound.cpp -- synthesises the two sound samples: the rain loop and the door chime
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

static const int samplerate = 22050;

// 16-bit mono PCM WAV from samples in -1..1.
static bool writewav(const std::string& path, const std::vector<double>& s) {
  std::string d;
  auto u32 = [&d](uint32_t v) { for (int i = 0; i < 4; i++) d += char((v >> (8 * i)) & 255); };
  auto u16 = [&d](unsigned v) { d += char(v & 255); d += char((v >> 8) & 255); };
  uint32_t bytes = uint32_t(s.size() * 2);
  d += "RIFF"; u32(36 + bytes); d += "WAVE";
  d += "fmt "; u32(16); u16(1); u16(1); u32(samplerate); u32(samplerate * 2); u16(2); u16(16);
  d += "data"; u32(bytes);
  for (double v : s) u16(unsigned(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0))) & 0xFFFF);
  std::ofstream out(path, std::ios::binary);
  out << d;
  out.close();
  if (!out) std::fprintf(stderr, "makedata: cannot write %s\n", path.c_str());
  return bool(out);
}

static uint32_t noiseseed = 2024;
static double noise() {
  noiseseed = noiseseed * 1664525u + 1013904223u;
  return double(noiseseed >> 8) / double(1 << 23) - 1.0;
}

static void normalise(std::vector<double>& s, double peak) {
  double m = 0;
  for (double v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (double& v : s) v *= peak / m;
}

// Two seconds of rain that loops without a click: the noise is smoothed by a low-pass
// filter run twice round the buffer, so the filter's state at the end meets the start;
// the drops are placed well inside the buffer so none is cut by the loop point.
static std::vector<double> makerain() {
  const int n = 2 * samplerate;
  std::vector<double> white(n), s(n);
  for (double& v : white) v = noise();
  double low = 0;
  for (int pass = 0; pass < 2; pass++)
    for (int i = 0; i < n; i++) {
      low += 0.25 * (white[i] - low);
      s[i] = 0.6 * low + 0.15 * white[i];
    }
  for (int drop = 0; drop < 40; drop++) {
    int at = 500 + int((noise() + 1.0) * 0.5 * (n - 2000));
    double freq = 1800.0 + 1400.0 * (noise() + 1.0), amp = 0.25 + 0.2 * noise();
    for (int i = 0; i < 600; i++)
      s[at + i] += amp * std::exp(-i / 90.0) * std::sin(2 * M_PI * freq * i / samplerate);
  }
  normalise(s, 0.5);
  return s;
}

// A two-note bell: C-6 then G-6, each a few inharmonic partials that ring away, and a
// short release at the end that brings what still rings down to silence.
static std::vector<double> makechime() {
  const int n = samplerate * 9 / 10;
  std::vector<double> s(n, 0.0);
  const double notes[2] = {1046.5, 1568.0};
  const double partials[4] = {1.0, 2.0, 2.76, 5.4}, weights[4] = {1.0, 0.5, 0.3, 0.12};
  for (int k = 0; k < 2; k++) {
    int start = k * samplerate * 12 / 100;
    for (int i = start; i < n; i++) {
      double t = double(i - start) / samplerate;
      double attack = std::min(1.0, t / 0.004);
      for (int p = 0; p < 4; p++)
        s[i] += attack * weights[p] * std::exp(-t * (3.0 + 2.5 * p)) *
                std::sin(2 * M_PI * notes[k] * partials[p] * t);
    }
  }
  normalise(s, 0.7);
  const int release = samplerate / 10;
  for (int k = 0; k < release; k++) s[n - release + k] *= 0.5 * (1.0 + std::cos(M_PI * (k + 1) / release));
  return s;
}

bool writesamples(const std::string& dir) {
  bool ok = writewav(dir + "/sound/rain.wav", makerain());
  return writewav(dir + "/sound/open.wav", makechime()) && ok;
}
