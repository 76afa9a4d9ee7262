// LibreCAD (its own DWG reader, libdxfrw) must open every DWG and see in it
// what it sees in the DXF of the same drawing: the same entities by type,
// layers, texts and extents after its round trip to DXF. LibreCAD drops what
// it cannot draw from both files alike (a hatch of a user pattern), so the
// DXF is the measure. It takes some 6 s a file under its own X server: the
// tests run when VANTRELLA_LIBRECAD is set, as the target check_dwg_librecad
// does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/platform/cad/DwgCheck.h"
#include "tests/platform/cad/SampleDrawing.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"

namespace {

struct DrawingRow : table::Row {
    void (*record)(CT_Lm4Gen7&);
};

// LibreCAD rejected the tables over a line type of a single dash.
void RecordDashCounts(CT_Lm4Gen7& c)
{
    const double dashes[4] = {2.0, 0.5, 0.0, 1.0};
    for (short count = 1; count <= 4; ++count) {
        const short pen = c.AddPen("pen" + std::to_string(count), 1, 1, 0.25, 0x0000FFu, 0, count, dashes);
        c.AddLayer(count, "g", "D-DASH" + std::to_string(count));
        c.SelectLayer(count);
        c.SelectPen(pen);
        RecordPolyline(c, {{0, 10.0 * count}, {100, 10.0 * count}});
    }
    c.EndDrawing();
}

class DwgInLibreCad : public testing::TestWithParam<DrawingRow> {};

TEST_P(DwgInLibreCad, OpensAsTheDxfDoes)
{
    if (std::getenv("VANTRELLA_LIBRECAD") == nullptr)
        GTEST_SKIP() << "set VANTRELLA_LIBRECAD to run LibreCAD";
    TempFolder folder;
    EXPECT_EQ(dwgcheck::LibreCadDisagreements(dwgcheck::SaveDwgAndDxf(GetParam().record, folder.File("case"))), "");
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, DwgInLibreCad,
    testing::Values(DrawingRow{"sample_at_the_cad_origin", [](CT_Lm4Gen7& c) { RecordSampleDrawing(c, true); }},
                    DrawingRow{"sample_at_the_sheet_centre", [](CT_Lm4Gen7& c) { RecordSampleDrawing(c, false); }},
                    DrawingRow{"line_types_of_one_to_four_dashes", RecordDashCounts}),
    table::RowName());

}  // namespace
