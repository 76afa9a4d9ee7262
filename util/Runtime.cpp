/*
 * Keeps the pump hook, the folder override and the random generator in function-local statics,
 * built on first use, so that other static initialisers can call in whatever the start-up order.
 */
#include "util/Runtime.h"

#include <unistd.h>

#include <climits>
#include <utility>

namespace {

std::function<void()>& PumpHook()
{
    static std::function<void()> hook;
    return hook;
}

std::string& ProgramFolderOverride()
{
    static std::string folder;
    return folder;
}

}  // namespace

void PumpMessages()
{
    if (PumpHook())
        PumpHook()();
}

void SetPumpMessagesHook(std::function<void()> hook) { PumpHook() = std::move(hook); }

std::string GetProgramFolder()
{
    if (!ProgramFolderOverride().empty())
        return ProgramFolderOverride();
    char buffer[PATH_MAX];
    // readlink writes no terminator; the returned count alone marks the end.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "./";
    std::string path(buffer, static_cast<size_t>(n));
    // Keeps the slash: "/opt/app/run" gives "/opt/app/".
    return path.substr(0, path.rfind('/') + 1);
}

void SetProgramFolderOverride(const std::string& folder)
{
    // Empty gets no slash, since an empty override means none is set.
    std::string f = folder;
    if (!f.empty() && f.back() != '/')
        f += '/';
    ProgramFolderOverride() = f;
}

std::mt19937& ProgramRandom()
{
    static std::mt19937 generator;
    return generator;
}

void SeedProgramRandom(unsigned seed) { ProgramRandom().seed(seed); }
