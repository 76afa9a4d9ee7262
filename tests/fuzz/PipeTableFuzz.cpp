// The steel-pipe table on any bytes: every pipe listed is a pipe the rules accept.

#include <cstdint>
#include <string>

#include "files/PipeTable.h"
#include "model/PlacementRules.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const Dataset::CPipeMaterial& pipe : ParsePipeTable(text)) {
        FUZZ_CHECK(Dataset::CheckPipe(pipe).empty());
        FUZZ_CHECK(!pipe.name.empty());
    }
    return 0;
}
