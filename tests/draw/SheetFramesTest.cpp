// The paper frame, the figure frame and the title of the CAD output, and the
// DXF that carries them.

#include <gtest/gtest.h>

#include "model/Case.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/draw/SectionPicture.h"
#include "tests/support/CadRecord.h"
#include "tests/support/DrawingCases.h"
#include "tests/support/DxfCheck.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"

namespace {

using Dataset::CVertex;

// The 100 m by 30 m section: after the export's fit the sheet centre is the
// paper point (280, 196) + (50, 10), the world point (54, -3.2).
struct Sheet : SectionPicture {
    CT_Lm4Gen7 control;

    Sheet() : SectionPicture({600, 400}) {}
    // Draws title, paper frame and figure frame in that order, which is also the order of the
    // elements returned. An offRow of -1 leaves the layers as they are.
    std::vector<std::string> Frames(int paper, int scaleIndex, const std::string& title, int offRow = -1)
    {
        if (offRow >= 0)
            ctx.layerOn[static_cast<size_t>(offRow)] = 0;
        // Has to stand before the drawing calls, because without a CAD target the title and frames
        // draw nothing; Finish ends the rendering before the elements are read.
        drawingcases::CadRendering rendering(ctx, control, paper, scaleIndex, "dxf");
        ctx.DrawTitle(title);
        ctx.DrawPaperFrame();
        ctx.DrawFigureFrame();
        rendering.Finish();
        return cadrecord::Elements(control.Drawing());
    }
};

struct FrameRow : table::Row {
    // scaleIndex 0 stands for 1:1000, 1 for 1:500 and 2 for 1:250.
    int paper, scaleIndex;
    const char* title;
    int offRow;
    std::vector<std::string> elements;
};

class Frames : public testing::TestWithParam<FrameRow> {};

TEST_P(Frames, StandAroundTheSheetCentreAtScale)
{
    Sheet sheet;
    const FrameRow& row = GetParam();
    EXPECT_EQ(sheet.Frames(row.paper, row.scaleIndex, row.title, row.offRow), row.elements);
}

// A1 is 841 by 594 mm, so 841 by 594 m at 1:1000, laid around (54, -3.2): 54 + 420.5 = 474.5 and
// -3.2 + 297 = 293.8.
const std::string kPaperA1At1000 = "L8 P13 polyline (474.5,293.8) (-366.5,293.8) (-366.5,-300.2) (474.5,-300.2) (474.5,293.8)";
// Inset by 20 mm of paper, which is 20 m at this scale: 474.5 - 20 = 454.5.
const std::string kFigureA1At1000 = "L9 P14 polyline (454.5,273.8) (-346.5,273.8) (-346.5,-280.2) (454.5,-280.2) (454.5,273.8)";

// The inset is 20 mm on A1, thus 10 m at 1:500, but 10 mm on A3 and A4, thus 2.5 m at 1:250. On A4
// the title height is 10 x 0.353 = 3.53, and the underline starts 11 x 0.353 = 3.883 left of the
// centre where the label starts as far to the right. The gap of 1.8 between text and underline is
// not shrunk.
INSTANTIATE_TEST_SUITE_P(
    Sheets, Frames,
    testing::Values(
        FrameRow{"title_of_four_characters_at_a1_1_to_1000", PAPER_A1, 0, "杭縦断図", -1,
                 {"L6 P11 text \"杭縦断図\" (54,256.3) 10 10 0 0 14", "L6 P11 polyline (32,254.5) (109,254.5)",
                  "L6 P11 text \"(A1)S=1:1000\" (76,256.3) 5 5 0 0 8", kPaperA1At1000, kFigureA1At1000}},
        FrameRow{"a1_at_1_to_500_insets_the_figure_frame_by_10", PAPER_A1, 1, "", -1,
                 {"L8 P13 polyline (264.25,145.3) (-156.25,145.3) (-156.25,-151.7) (264.25,-151.7) (264.25,145.3)",
                  "L9 P14 polyline (254.25,135.3) (-146.25,135.3) (-146.25,-141.7) (254.25,-141.7) (254.25,135.3)"}},
        FrameRow{"a3_at_1_to_250_insets_by_2_5", PAPER_A3, 2, "", -1,
                 {"L8 P13 polyline (106.5,33.925) (1.5,33.925) (1.5,-40.325) (106.5,-40.325) (106.5,33.925)",
                  "L9 P14 polyline (104,31.425) (4,31.425) (4,-37.825) (104,-37.825) (104,31.425)"}},
        FrameRow{"a4_title_shrinks_by_0_353", PAPER_A4, 0, "AB", -1,
                 {"L6 P11 text \"AB\" (54,85.6225) 3.53 3.53 0 0 14", "L6 P11 polyline (50.117,83.8225) (69.532,83.8225)",
                  "L6 P11 text \"(A4)S=1:1000\" (57.883,85.6225) 1.765 1.765 0 0 8",
                  "L8 P13 polyline (202.5,101.8) (-94.5,101.8) (-94.5,-108.2) (202.5,-108.2) (202.5,101.8)",
                  "L9 P14 polyline (192.5,91.8) (-84.5,91.8) (-84.5,-98.2) (192.5,-98.2) (192.5,91.8)"}},
        FrameRow{"title_layer_off_drops_title_underline_and_label", PAPER_A1, 0, "杭縦断図", LAYER_TITLE,
                 {kPaperA1At1000, kFigureA1At1000}},
        FrameRow{"paper_frame_layer_off_drops_only_it", PAPER_A1, 0, "", LAYER_PAPER_FRAME, {kFigureA1At1000}},
        FrameRow{"figure_frame_layer_off_drops_only_it", PAPER_A1, 0, "", LAYER_FIGURE_FRAME, {kPaperA1At1000}}),
    table::RowName());

// No CAD rendering is open here, so all three calls must leave the picture white.
TEST(SheetFrames, NothingOfThemGoesToTheScreen)
{
    Sheet sheet;
    sheet.ctx.DrawTitle("杭縦断図");
    sheet.ctx.DrawPaperFrame();
    sheet.ctx.DrawFigureFrame();
    EXPECT_EQ(ink::Count(sheet.image, sheet.image.rect()), 0);
}

TEST(SheetFrames, CaseDrawsTitleAndFramesIntoTheCadOutput)
{
    Sheet sheet;
    Dataset::CCase c;
    c.title = "杭縦断図";
    // Goes through the drawing of a whole case, so this checks that the case itself calls for
    // title and frames.
    drawingcases::RenderToCad(sheet.ctx, c, sheet.control, PAPER_A1, 0, "dxf");
    const auto counts = cadrecord::CountsByRow(sheet.control.Drawing());
    // Keys are pen and kind of element; the two texts are the title and the label with paper and
    // scale.
    EXPECT_EQ(counts.at("11/text"), 2);
    EXPECT_EQ(counts.at("13/polyline"), 1);
    EXPECT_EQ(counts.at("14/polyline"), 1);
    EXPECT_EQ(sheet.ctx.cadControl, nullptr) << "the rendering must clear the target";
    // The size of the picture must be in force again, or later drawing on the screen would use the
    // fit of the export.
    EXPECT_EQ(sheet.ctx.clientSize, (PixelSize{600, 400}));
}

TEST(SheetFrames, DxfOfFramesAndTitleIsClean)
{
    Sheet sheet;
    // The returned elements are not needed; the call fills the control, which is then saved.
    sheet.Frames(PAPER_A1, 2, "杭縦断図 ケース 1");
    TempFolder folder;
    const std::string dxf = folder.File("frames.dxf");
    // SaveFile reports success by a value other than 0; without a file the audit below would have
    // nothing to read.
    ASSERT_NE(sheet.control.SaveFile(dxf), 0);
    const nlohmann::json audit = dxfcheck::Audit(dxf);
    ASSERT_FALSE(audit.is_null());
    EXPECT_TRUE(audit["errors"].empty()) << audit["errors"].dump();
    EXPECT_EQ(audit["counts"]["D-TTL-LINE"]["LWPOLYLINE"], 1);
    EXPECT_EQ(audit["counts"]["D-TTL"]["LWPOLYLINE"], 1);
    EXPECT_EQ(audit["counts"]["D-TTL-TXT"]["TEXT"], 2);
    EXPECT_EQ(audit["counts"]["D-TTL-TXT"]["LWPOLYLINE"], 1);
    // The texts keep the order of drawing, title before label, and the Japanese characters and the
    // blank must survive the trip through the file.
    EXPECT_EQ(audit["texts"][0][1], "杭縦断図 ケース 1");
    EXPECT_EQ(audit["texts"][1][1], "(A1)S=1:250");
    EXPECT_TRUE(dxfcheck::Render(dxf, std::string(VANTRELLA_TEST_OUTPUT) + "/sheet_frames_dxf.png"));
}

}  // namespace
