// Small RIFF files made in the tests: chunks, forms, wave formats, and a file on disk
// that goes away with the test.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

inline std::string Le16(uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
inline std::string Le32(uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }

// A chunk: its id, its size (the body's unless declared otherwise), the body and a pad byte when odd.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t declared = -1) {
  const uint32_t size = declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared);
  std::string chunk = id + Le32(size) + body;
  if (body.size() % 2) chunk += '\0';
  return chunk;
}
inline std::string Riff(const std::string& type, const std::string& body, int64_t declared = -1) {
  return Chunk("RIFF", type + body, declared);
}
inline std::string List(const std::string& type, const std::string& body) { return Chunk("LIST", type + body); }

// The 16 bytes of a PCM format chunk's body.
inline std::string WaveFormat(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
  const uint32_t block = channels * bits / 8;
  return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits);
}

inline std::string Samples(size_t count, char value) { return std::string(count, value); }

class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    static int counter = 0;
    path_ = testing::TempDir() + "gorvix_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".wav";
    FILE* file = std::fopen(path_.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path_;
    if (!file) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const char* path() const { return path_.c_str(); }
  char* mutablePath() { return path_.data(); }

 private:
  std::string path_;
};
