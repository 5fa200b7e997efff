// soz-make-sounds DIR: synthesises the game's four sounds into DIR as 16-bit mono WAV files:
// "click" (a short soft tick), "correct" (a rising three-note chime), "stars" (a shower of
// high sparkling notes) and "wrong" (a short dull falling thud).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A bell-like note: a sine with a quieter octave, a fast attack and an exponential decay.
void addNote(Samples& out, double start, double frequency, double length, double gain,
             double decay) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  if (out.size() < first + count) out.resize(first + count, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.004);
    const double envelope = attack * std::exp(-t * decay);
    const double tone =
        std::sin(2 * kPi * frequency * t) + 0.35 * std::sin(4 * kPi * frequency * t);
    out[first + i] += gain * envelope * tone;
  }
}

void put16(std::ofstream& out, std::uint16_t v) {
  const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::string& path, const Samples& samples) {
  std::ofstream out(path, std::ios::binary);
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  for (double s : samples) {
    const double clipped = std::max(-1.0, std::min(1.0, s));
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32000))));
  }
  return static_cast<bool>(out);
}

Samples click() {
  Samples s;
  addNote(s, 0, 1800, 0.05, 0.35, 90);
  addNote(s, 0, 900, 0.05, 0.2, 70);
  return s;
}

Samples correct() {
  Samples s;
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) addNote(s, i * 0.09, notes[i], 0.9, 0.22, 5.5);
  return s;
}

Samples stars() {
  Samples s;
  // A fixed pseudo-random walk over a pentatonic scale, so every build makes the same file.
  const double scale[] = {1318.5, 1568.0, 1760.0, 2093.0, 2349.3, 2637.0, 3136.0};
  std::uint32_t state = 12345;
  for (int i = 0; i < 14; ++i) {
    state = state * 1103515245u + 12345u;
    const double f = scale[(state >> 16) % 7];
    addNote(s, i * 0.045, f, 0.45, 0.14, 9);
  }
  return s;
}

// Two low, quickly damped notes a fourth apart, falling: dull where "correct" rings.
Samples wrong() {
  Samples s;
  addNote(s, 0, 196, 0.2, 0.32, 18);
  addNote(s, 0.08, 147, 0.24, 0.32, 16);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soz-make-sounds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = writeWav(dir + "/click.wav", click()) &&
                  writeWav(dir + "/correct.wav", correct()) &&
                  writeWav(dir + "/stars.wav", stars()) && writeWav(dir + "/wrong.wav", wrong());
  if (!ok) std::fprintf(stderr, "soz-make-sounds: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
