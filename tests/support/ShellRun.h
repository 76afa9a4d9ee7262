#pragma once
// Running the independent checkers of the tests (Debian's python3, LibreOffice)
// as shell commands.

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace shellrun {

// One shell word, whatever the text holds.
inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command; false when it could not run or did not exit with 0.
// `output` gets its standard output either way.
inline bool Run(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace shellrun
