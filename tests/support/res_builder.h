// Compiled resource files (.res) built in a test, so a test can give the program
// exactly the resources that show a fault (SetExecutableResources takes the image).
#pragma once
#include <cstdint>
#include <vector>

struct ResEntry {
  uint16_t type = 0;  // RT_BITMAP is 2
  uint16_t id = 0;
  std::vector<uint8_t> data;
};

// The leading empty entry, then each entry with an ordinal type and name.
std::vector<uint8_t> BuildResourceFile(const std::vector<ResEntry>& entries);
