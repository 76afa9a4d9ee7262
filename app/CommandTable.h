#pragma once
// Which command each edit id starts. The table itself is CommandTable.cpp,
// one line per command.

#include <functional>
#include <memory>

#include "app/CommandBase.h"

using CommandFactory = std::function<std::unique_ptr<Command::CommandBase>()>;

// The command of an id; none for an id that starts no command.
std::unique_ptr<Command::CommandBase> CreateCommand(unsigned id);
bool HasCommand(unsigned id);

// Tests stand their own command in for an id; an empty factory takes it back.
void OverrideCommand(unsigned id, CommandFactory factory);
