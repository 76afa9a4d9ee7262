// The DWG files are read by the independent readers of ../shared/tools/dwg:
// LibreDWG's decoder (strict: a wrong CRC fails), the structural checker of
// CRCs, sentinels and the object map, and ezdxf's header reader. Each must
// find in the DWG the layers, colours, line types, entity counts, texts and
// extents that ezdxf finds in the DXF of the same drawing.

#include <gtest/gtest.h>

#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/platform/cad/DwgCheck.h"
#include "tests/platform/cad/SampleDrawing.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"

namespace {

struct DrawingRow : table::Row {
    void (*record)(CT_Lm4Gen7&);
};

class DwgReaders : public testing::TestWithParam<DrawingRow> {};

TEST_P(DwgReaders, FindWhatTheDxfHolds)
{
    TempFolder folder;
    const dwgcheck::Saved saved = dwgcheck::SaveDwgAndDxf(GetParam().record, folder.File("杭縦断図"));
    EXPECT_EQ(dwgcheck::DisagreementsWithDxf(saved), "");
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, DwgReaders,
    testing::Values(DrawingRow{"empty_drawing", [](CT_Lm4Gen7& c) { c.ClearAll(); }},
                    DrawingRow{"sample_at_the_cad_origin", [](CT_Lm4Gen7& c) { RecordSampleDrawing(c, true); }},
                    DrawingRow{"sample_at_the_sheet_centre", [](CT_Lm4Gen7& c) { RecordSampleDrawing(c, false); }},
                    // check-dwg garbles names with a CP932 byte 0x5C and
                    // cannot print characters beyond the BMP.
                    DrawingRow{"demanding_drawing", [](CT_Lm4Gen7& c) { RecordDemandingDrawing(c, true); }},
                    DrawingRow{"overflowing_numbers", RecordOverflowingDrawing}),
    table::RowName());

}  // namespace
