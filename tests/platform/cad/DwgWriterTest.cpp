// The DWG files are read by the independent readers of ../shared/tools/dwg:
// LibreDWG's decoder (strict: a wrong CRC fails), the structural checker of
// CRCs, sentinels and the object map, and ezdxf's header reader. Each must
// find in the DWG the layers, colours, line types, entity counts, texts and
// extents that ezdxf finds in the DXF of the same drawing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/platform/cad/DwgCheck.h"
#include "tests/platform/cad/SampleDrawing.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;

struct DrawingRow : table::Row {
    void (*record)(CT_Lm4Gen7&);
};

class DwgReaders : public testing::TestWithParam<DrawingRow> {};

TEST_P(DwgReaders, FindWhatTheDxfHolds)
{
    TempFolder folder;
    const dwgcheck::Saved saved = dwgcheck::SaveDwgAndDxf(GetParam().record, folder.File("杭縦断図"));
    ASSERT_FALSE(saved.dwg.empty() || saved.dxf.empty());
    const json summary = dwgcheck::SummariseDxf(saved.dxf);
    ASSERT_TRUE(summary.contains("by_type")) << "ezdxf did not read the DXF";
    const json check = dwgcheck::Check(saved.dwg, dwgcheck::WriteExpectation(summary, saved.dwg), false);
    EXPECT_EQ(dwgcheck::Failures(check), "");
    ASSERT_TRUE(check.contains("readers"));
    for (const char* reader : {"libredwg", "dwgpeek", "ezdwg"})
        EXPECT_EQ(check["readers"][reader]["status"], "ok") << reader;
    const json& libredwg = check["readers"]["libredwg"]["result"];
    EXPECT_EQ(libredwg["problems"], json::array());
    EXPECT_EQ(libredwg["errors"], json::array()) << "LibreDWG's error bits";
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
