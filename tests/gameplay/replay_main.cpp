// The replay tests' program: the tests themselves, or, started again by one of them,
// one replay from the program's very start.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/gameplay/replay.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kReplayChildArgument) == 0) RunReplayChild();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
