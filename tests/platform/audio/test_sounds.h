#pragma once
// Small sound files written on the fly for audio tests.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testsounds {

// A temporary folder removed with the object.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char name[] = "/tmp/pebble-test-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

inline void put16(std::FILE* f, unsigned v) { std::fputc(v & 0xff, f), std::fputc((v >> 8) & 0xff, f); }
inline void put32(std::FILE* f, unsigned long v) { put16(f, v & 0xffff), put16(f, (v >> 16) & 0xffff); }

// A mono 16-bit tone of the given number of frames.
inline std::vector<std::int16_t> tone(long frames, int rate = 44100, double hz = 440) {
  std::vector<std::int16_t> s(frames);
  for (long i = 0; i < frames; ++i) s[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
  return s;
}

// A mono 16-bit PCM WAV file.
inline std::string writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate = 44100) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  unsigned long bytes = samples.size() * 2;
  std::fputs("RIFF", f), put32(f, 36 + bytes), std::fputs("WAVEfmt ", f), put32(f, 16), put16(f, 1), put16(f, 1);
  put32(f, rate), put32(f, rate * 2), put16(f, 2), put16(f, 16), std::fputs("data", f), put32(f, bytes);
  for (auto s : samples) put16(f, static_cast<std::uint16_t>(s));
  std::fclose(f);
  return path;
}

// Milliseconds of audio -> a WAV of exactly that length at 44100 Hz.
inline std::string writeWavMs(const std::string& path, double ms) {
  return writeWav(path, tone(static_cast<long>(ms * 44.1 + 0.5)));
}

// SDL's disk audio driver for as long as the object lives, its microphone replaying the raw
// 16-bit mono file rawFile in real time and its output thrown away.
struct DiskMicrophone {
  explicit DiskMicrophone(const std::string& rawFile) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", rawFile.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  }
  ~DiskMicrophone() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILEIN");
  }
  DiskMicrophone(const DiskMicrophone&) = delete;
  DiskMicrophone& operator=(const DiskMicrophone&) = delete;
};

// Samples as a raw 16-bit file, as the disk microphone reads them.
inline void writeRaw(const std::string& path, const std::vector<std::int16_t>& samples) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(samples.data(), 2, samples.size(), f);
  std::fclose(f);
}

}  // namespace testsounds
