#pragma once
// The few places where the model touches the running program: the event pump
// (installed by the application, a no-op without one), the program's own
// folder, and the program-wide random generator.

#include <functional>
#include <random>
#include <string>

// Lets the application process pending events; long output loops call it.
void PumpMessages();
void SetPumpMessagesHook(std::function<void()> hook);

// Folder of the running executable, ending in "/".
std::string GetProgramFolder();
// Tests and tools may point the program folder elsewhere; empty restores it.
void SetProgramFolderOverride(const std::string& folder);

// Seeded once at start-up; tests seed it to make colours repeatable.
std::mt19937& ProgramRandom();
void SeedProgramRandom(unsigned seed);
