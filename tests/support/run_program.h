#pragma once
// Runs the game program with arguments and collects its exit code and output.

#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs build/game with args (no shell is involved: arguments pass as they are).
ProgramResult RunGame(const std::vector<std::string>& args);
// Reads a whole file; "" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace testing_support
