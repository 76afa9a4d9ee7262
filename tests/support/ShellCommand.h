#pragma once
// Running the independent checkers from tests: a shell command's standard
// output and whether it exited with 0.

#include <string>

namespace shell {

// A single-quoted shell word.
std::string Quote(const std::string& s);

// Runs `command`; its standard output goes to `output`. The exit status, or
// -1 when the command could not run or did not exit.
int Run(const std::string& command, std::string& output);

}  // namespace shell
