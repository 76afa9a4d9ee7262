// The section CSV import on any bytes, into a case with ranges and scaffolds.
// A refused file leaves the case alone; an accepted one keeps the fixed lines
// and gives a project that saves and opens again.

#include <cstdint>

#include "files/DocumentFile.h"
#include "model/CaseListServices.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const FuzzFolder& folder = FuzzFolder::Get();
    const std::string input = folder.WriteInput("input.csv", data, size);

    ScopedCaseListServices services;
    Dataset::CCase& c = *services.NewCaseDocument();
    Dataset::CPlaceRange range;
    range.piles = {Dataset::CPile(1, 10, 9, 2), Dataset::CPile(3, 11, 10, 3)};
    c.placement.placements = {range};
    Dataset::CScaffold span;
    span.SetStart(c.placement, 0, 0);
    span.SetEnd(c.placement, 0, 1);
    c.scaffolds.scaffolds = {span};
    const size_t lines = c.lines.size();

    if (!c.ImportSectionCsv(input)) {
        FUZZ_CHECK(c.lines.size() == lines);
        FUZZ_CHECK(c.placement.placements.size() == 1);
        FUZZ_CHECK(c.scaffolds.scaffolds.size() == 1);
        return 0;
    }
    FUZZ_CHECK(c.lines.size() > Dataset::FIXED_LINE_COUNT);
    FUZZ_CHECK(c.placement.placements.empty());
    FUZZ_CHECK(c.scaffolds.Validate(c.placement));

    const std::string saved = folder.File("saved.vnt");
    FUZZ_CHECK(SaveDataFile(saved));
    services.Clear();
    FUZZ_CHECK(OpenDataFile(saved));
    FUZZ_CHECK(services.GetCaseList().size() == 1);
    return 0;
}
