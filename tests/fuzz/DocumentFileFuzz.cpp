// The document reader on any bytes, in both modes. Whatever it accepts, the
// program must be able to save, as the JSON library would write it, and open
// again; whatever it refuses leaves no case and no current path behind.

#include <nlohmann/json.hpp>

#include <cstdint>

#include "files/DocumentFile.h"
#include "model/CaseListServices.h"
#include "tests/fuzz/FuzzFolder.h"
#include "util/WholeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const FuzzFolder& folder = FuzzFolder::Get();
    const std::string input = folder.WriteInput("input.vnt", data, size);

    std::vector<Dataset::CCase> listed;
    std::string message;
    const bool read = ReadDataFile(input, READ_LIST, message, listed);
    FUZZ_CHECK(read || listed.empty());

    ScopedCaseListServices services;
    CheckDataFile(input);
    const bool opened = OpenDataFile(input);
    FUZZ_CHECK(opened == read);
    if (!opened) {
        FUZZ_CHECK(services.GetCaseList().empty());
        FUZZ_CHECK(services.currentPath.empty());
        return 0;
    }
    FUZZ_CHECK(services.GetCaseList().size() == listed.size());
    for (const Dataset::CCase* c : services.GetCaseList())
        FUZZ_CHECK(c->lines.size() >= Dataset::FIXED_LINE_COUNT);

    const std::string saved = folder.File("saved.vnt");
    FUZZ_CHECK(SaveDataFile(saved));
    std::string bytes;
    FUZZ_CHECK(ReadWholeFile(saved, bytes));
    FUZZ_CHECK(nlohmann::json::parse(bytes).dump() + "\r\n" == bytes);
    const size_t count = services.GetCaseList().size();
    services.Clear();
    FUZZ_CHECK(OpenDataFile(saved));
    FUZZ_CHECK(services.GetCaseList().size() == count);
    return 0;
}
