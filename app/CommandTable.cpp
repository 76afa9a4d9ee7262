/*
 * Turns a command id into a new command object. CreateCommand and HasCommand both go through Find,
 * which looks in the overrides before the built-in table, so an override hides the built-in entry
 * and erasing it brings that entry back.
 */
#include "app/CommandTable.h"

#include <map>

#include "app/CommandAdjustJoint.h"
#include "app/CommandCheck.h"
#include "app/CommandInputShape.h"
#include "app/CommandSetPlacement.h"
#include "app/CommandSetScaffold.h"
#include "app/CommandSetStratum.h"
#include "dialogs/CommandIds.h"

namespace {

// C needs a default constructor. Nothing is built until the factory is called, and each call gives
// a new object.
template <class C>
CommandFactory Make()
{
    return [] { return std::make_unique<C>(); };
}

// A static inside the function is built on first use, so callers do not depend on the start-up
// order of other globals.
std::map<unsigned, CommandFactory>& Table()
{
    // One line per command.
    static std::map<unsigned, CommandFactory> table = {
        {ID_INPUT_SHAPE, Make<Command::CommandInputShape>()},
        {ID_SET_STRATUM, Make<Command::CommandSetStratum>()},
        {ID_SET_PLACEMENT, Make<Command::CommandSetPlacement>()},
        {ID_SET_SCAFFOLD, Make<Command::CommandSetScaffold>()},
        {ID_ADJUST_JOINT, Make<Command::CommandAdjustJoint>()},
        {ID_CHECK, Make<Command::CommandCheck>()},
    };
    return table;
}

std::map<unsigned, CommandFactory>& Overrides()
{
    static std::map<unsigned, CommandFactory> overrides;
    return overrides;
}

// The pointer leads into a map entry: adding other ids leaves it valid, erasing its own id does
// not.
const CommandFactory* Find(unsigned id)
{
    if (const auto it = Overrides().find(id); it != Overrides().end())
        return &it->second;
    if (const auto it = Table().find(id); it != Table().end())
        return &it->second;
    return nullptr;
}

}  // namespace

std::unique_ptr<Command::CommandBase> CreateCommand(unsigned id)
{
    const CommandFactory* factory = Find(id);
    return factory ? (*factory)() : nullptr;
}

bool HasCommand(unsigned id) { return Find(id) != nullptr; }

void OverrideCommand(unsigned id, CommandFactory factory)
{
    if (factory)
        Overrides()[id] = std::move(factory);
    else
        Overrides().erase(id);
}
