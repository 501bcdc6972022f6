// Reading the committed asset files and the little-endian fields inside them.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads whole files under the source tree into memory and picks 16- and 32-bit fields out of the
// bytes; a file that cannot be opened gives an empty vector, so callers check the size first.
inline std::string SourcePath(const std::string& relative) { return std::string(GORVIX_SOURCE_DIR) + "/" + relative; }

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
inline uint32_t Dword(const uint8_t* at) {
  uint32_t value;
  // Copying the bytes lets the field sit at an address that is not a multiple of four.
  std::memcpy(&value, at, 4);
  return value;
}
