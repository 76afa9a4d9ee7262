// The three drawing cases rendered as the export does it and saved as DWG
// beside their DXF: the independent readers must find in the DWG the layers,
// colours, entity counts by type and texts that ezdxf finds in the DXF, and
// LibreCAD must see in it what it sees in the DXF (on demand, as the target
// check_dwg_librecad runs it: some 15 s a case).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "files/AppSetting.h"
#include "model/Case.h"
#include "tests/draw/SectionPicture.h"
#include "tests/platform/cad/DwgCheck.h"
#include "tests/support/DrawingCases.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"

namespace {

struct CaseRow : table::Row {
    std::function<Dataset::CCase&(CCaseListServices&)> build;
};

class CaseDwg : public testing::TestWithParam<CaseRow> {
protected:
    dwgcheck::Saved Save(const std::string& stem)
    {
        services.SetAppSetting(&setting);
        const Dataset::CCase& c = GetParam().build(services);
        SectionPicture picture(PixelSize{1200, 800}, c.rangeMin, c.rangeMax);
        CT_Lm4Gen7 control;
        drawingcases::RenderToCad(picture.ctx, c, control, PAPER_A1, 2, "dwg");
        return dwgcheck::SaveDwgAndDxf(control, folder.File(stem));
    }
    ScopedCaseListServices services;
    CAppSetting setting;
    TempFolder folder;
};

TEST_P(CaseDwg, ReadersFindWhatTheDxfHolds)
{
    EXPECT_EQ(dwgcheck::DisagreementsWithDxf(Save("杭縦断図")), "");
}

TEST_P(CaseDwg, OpensInLibreCadAsTheDxfDoes)
{
    if (std::getenv("VANTRELLA_LIBRECAD") == nullptr)
        GTEST_SKIP() << "set VANTRELLA_LIBRECAD to run LibreCAD";
    // LibreCAD's script does not find the window of a file named in Japanese.
    EXPECT_EQ(dwgcheck::LibreCadDisagreements(Save("case")), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseDwg,
                         testing::Values(CaseRow{"one_range", drawingcases::OneRange},
                                         CaseRow{"two_ranges_with_strata", drawingcases::TwoRangesWithStrata},
                                         CaseRow{"pile_band_with_plan", drawingcases::PileBandWithPlan}),
                         table::RowName());

}  // namespace
