// The export's rendering of whole cases: sections of 100 m and 250 m at 1:250
// and 1:500, with either table, whose texts must stay inside their cells, and
// whose DXF ezdxf reads clean (drawn to PNG beside the test's build files).

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

#include "draw/DrawContext.h"
#include "files/AppSetting.h"
#include "model/Case.h"
#include "model/CaseListServices.h"
#include "output/CadExport.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/support/DxfCheck.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"

namespace {

// A straight slope `width` m long falling 1 in 4, the slip line 8 m and the
// embedment line 10 m below it, two strata split 4 m under the terrain, and
// piles every 4 m from 4 m to the last 10 m.
Dataset::CCase& Slope(CCaseListServices& services, double width, int style)
{
    Dataset::CCase& c = *services.NewCaseDocument();
    const double top = 20 + width / 4;
    const auto at = [&](double x, double below) { return Dataset::CVertex(x, top - x / 4 - below); };
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = {at(0, 0), at(width, 0)};
    c.lines[Dataset::LINE_SLIP].points = {at(0, 8), at(width, 8)};
    c.lines[Dataset::LINE_EMBEDMENT].points = {at(0, 10), at(width, 10)};
    Dataset::CPolygon upper, lower;
    upper.points = {at(0, 0), at(width, 0), at(width, 4), at(0, 4), at(0, 0)};
    upper.name = "崖錐";
    lower.points = {at(0, 4), at(width, 4), {width, 0}, {0, 0}, at(0, 4)};
    lower.name = "岩盤";
    lower.roundAdjust = true;
    c.strata = {upper, lower};
    c.placement.AddRange();
    Dataset::CPlaceRange& r = c.placement.placements[0];
    r.how = Dataset::ALLOCATE_FROM_LEFT;
    r.fieldleft = 0;
    r.fieldright = width - 10;
    r.base_left = 4;
    r.pitch = 4;
    r.len_neire = 5.0;
    r.headerstr = "No.";
    EXPECT_GT(r.GeneratePiles(), 10);
    c.tables.style = style;
    c.tables.switches = {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}};
    c.title = "杭縦断図";
    c.rangeMin = {0, 0};
    c.rangeMax = {width, top + 5};
    return c;
}

// The slope exported as `choice` says, from a view of 1000 × 700 pixels into
// a control of 900 × 600.
struct SlopeExport {
    SlopeExport(double width, int style, const CadExportChoice& choice)
    {
        services.SetAppSetting(&setting);
        const Dataset::CCase& c = Slope(services, width, style);
        ctx.SetWorldRange(c.rangeMin, c.rangeMax);
        ctx.clientSize = {1000, 700};
        ctx.Fit();
        RenderCadExport(ctx, c, control, {900, 600}, choice);
    }
    CAppSetting setting;
    ScopedCaseListServices services;
    CDrawContext ctx;
    CT_Lm4Gen7 control;
};

struct Segment {
    double a, b, at;  // from a to b along one axis, at a place on the other
};

// The table's grid lines, horizontal and vertical, in CAD units.
void GridLines(const cad::CadDrawing& d, std::vector<Segment>& horizontal, std::vector<Segment>& vertical)
{
    for (const cad::CadElement& e : d.elements) {
        const auto* line = std::get_if<cad::CadPolyline>(&e.shape);
        if (!line || e.pen != LAYER_TABLE)
            continue;
        for (size_t i = 1; i < line->points.size(); ++i) {
            const cad::CadPoint p = line->points[i - 1], q = line->points[i];
            if (std::abs(p.y - q.y) < 1e-9)
                horizontal.push_back({std::min(p.x, q.x), std::max(p.x, q.x), p.y});
            else if (std::abs(p.x - q.x) < 1e-9)
                vertical.push_back({std::min(p.y, q.y), std::max(p.y, q.y), p.x});
        }
    }
}

struct Box {
    double left, bottom, right, top;
};

// The text's box as the writers set it: height and full-width character
// width are paper millimetres on the sheet, turned by the angle.
Box TextBox(const cad::CadText& t, double paperUnit)
{
    const double h = t.height * paperUnit, w = t.width * paperUnit * cad::TextWidthInCells(t.text);
    double x0 = 0, y0 = 0;
    switch (cad::HorizontalAlign(t.alignment)) {
    case cad::HAlign::Left: x0 = 0; break;
    case cad::HAlign::Centre: x0 = -w / 2; break;
    case cad::HAlign::Right: x0 = -w; break;
    }
    switch (cad::VerticalAlign(t.alignment)) {
    case cad::VAlign::Top: y0 = -h; break;
    case cad::VAlign::Bottom: y0 = 0; break;
    case cad::VAlign::Baseline: y0 = -0.2 * h; break;
    }
    const double c = std::cos(t.angle), s = std::sin(t.angle);
    Box box{1e300, 1e300, -1e300, -1e300};
    for (double dx : {x0, x0 + w}) {
        for (double dy : {y0, y0 + h}) {
            const double x = t.at.x + dx * c - dy * s, y = t.at.y + dx * s + dy * c;
            box = {std::min(box.left, x), std::min(box.bottom, y), std::max(box.right, x), std::max(box.top, y)};
        }
    }
    return box;
}

// The cell around a point: the nearest lines on each side that pass it.
Box CellAround(double x, double y, const std::vector<Segment>& horizontal, const std::vector<Segment>& vertical)
{
    Box cell{-1e300, -1e300, 1e300, 1e300};
    for (const Segment& s : horizontal) {
        if (x < s.a || x > s.b)
            continue;
        if (s.at <= y)
            cell.bottom = std::max(cell.bottom, s.at);
        if (s.at >= y)
            cell.top = std::min(cell.top, s.at);
    }
    for (const Segment& s : vertical) {
        if (y < s.a || y > s.b)
            continue;
        if (s.at <= x)
            cell.left = std::max(cell.left, s.at);
        if (s.at >= x)
            cell.right = std::min(cell.right, s.at);
    }
    return cell;
}

struct SizeRow : table::Row {
    double width;  // of the section, m
    int scaleIndex;
    int style;
    bool look = false;  // drawn to PNG for a person (ezdxf takes its time)
};

class CadExportTexts : public testing::TestWithParam<SizeRow> {};

TEST_P(CadExportTexts, TableTextsStayInsideTheirCells)
{
    const SizeRow& row = GetParam();
    CadExportChoice choice;
    choice.scaleIndex = row.scaleIndex;
    choice.extension = "dxf";
    SlopeExport slope(row.width, row.style, choice);
    CT_Lm4Gen7& control = slope.control;
    EXPECT_EQ(slope.ctx.dc, nullptr) << "the scratch picture outlived the rendering";

    const cad::CadDrawing& d = control.Drawing();
    std::vector<Segment> horizontal, vertical;
    GridLines(d, horizontal, vertical);
    ASSERT_GT(horizontal.size(), 5u);
    int texts = 0;
    for (const cad::CadElement& e : d.elements) {
        const auto* t = std::get_if<cad::CadText>(&e.shape);
        if (!t || e.pen != LAYER_TABLE)
            continue;
        ++texts;
        const Box box = TextBox(*t, d.PaperUnit());
        const Box cell = CellAround((box.left + box.right) / 2, (box.bottom + box.top) / 2, horizontal, vertical);
        const double slack = 1e-6 * row.width;
        EXPECT_TRUE(box.left >= cell.left - slack && box.right <= cell.right + slack && box.bottom >= cell.bottom - slack &&
                    box.top <= cell.top + slack)
            << "\"" << t->text << "\" (" << box.left << ", " << box.bottom << ")-(" << box.right << ", " << box.top
            << ") leaves its cell (" << cell.left << ", " << cell.bottom << ")-(" << cell.right << ", " << cell.top
            << ")";
    }
    EXPECT_GT(texts, 20);

    TempFolder out;
    const std::string dxf = out.File("export.dxf");
    control.SetSaveFactor(1.0);
    ASSERT_NE(control.SaveFile(dxf), 0);
    const nlohmann::json audit = dxfcheck::Audit(dxf);
    ASSERT_FALSE(audit.is_null());
    EXPECT_TRUE(audit["errors"].empty()) << audit["errors"].dump();
    if (row.look) {
        EXPECT_TRUE(dxfcheck::Render(dxf, std::string(VANTRELLA_TEST_OUTPUT) + "/export-" + row.name + ".png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CadExportTexts,
                         testing::Values(SizeRow{"TheTableOf100mOverflowsAt250", 100, 2, Dataset::TABLE_QUANTITY, true},
                                         SizeRow{"TheTableOf100mOverflowsAt500", 100, 1, Dataset::TABLE_QUANTITY},
                                         SizeRow{"TheTableOf250mOverflowsAt250", 250, 2, Dataset::TABLE_QUANTITY},
                                         SizeRow{"TheTableOf250mOverflowsAt500", 250, 1, Dataset::TABLE_QUANTITY},
                                         SizeRow{"TheBandOf100mOverflowsAt250", 100, 2, Dataset::TABLE_PILE_BAND},
                                         SizeRow{"TheBandOf100mOverflowsAt500", 100, 1, Dataset::TABLE_PILE_BAND, true},
                                         SizeRow{"TheBandOf250mOverflowsAt250", 250, 2, Dataset::TABLE_PILE_BAND},
                                         SizeRow{"TheBandOf250mOverflowsAt500", 250, 1, Dataset::TABLE_PILE_BAND}),
                         table::RowName());

struct OriginRow : table::Row {
    const char* extension;
    bool atSheetCentre;  // the drawing's sheet centre lies at the sheet's; else CAD (0, 0) does
};

class CadExportOrigin : public testing::TestWithParam<OriginRow> {};

// DWG and DXF keep the drawing's own coordinates; the other formats place the
// paper frame on the middle of the sheet.
TEST_P(CadExportOrigin, PlacesTheSheetByTheFormat)
{
    const OriginRow& row = GetParam();
    CadExportChoice choice;
    choice.extension = row.extension;
    const SlopeExport slope(100, Dataset::TABLE_QUANTITY, choice);

    const cad::CadDrawing& d = slope.control.Drawing();
    const CadExportPaper& a1 = CAD_EXPORT_PAPERS[0];
    EXPECT_EQ(d.origin.sheetX, a1.width / 2);
    EXPECT_EQ(d.origin.sheetY, a1.height / 2);
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    for (const cad::CadElement& e : d.elements) {
        const auto* line = std::get_if<cad::CadPolyline>(&e.shape);
        if (!line || e.pen != LAYER_PAPER_FRAME)
            continue;
        for (const cad::CadPoint& p : line->points) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
    }
    ASSERT_LT(left, right) << "no paper frame drawn";
    const double frameX = (left + right) / 2, frameY = (bottom + top) / 2;
    ASSERT_TRUE(std::abs(frameX) > 1 || std::abs(frameY) > 1) << "the frame's centre cannot tell the two apart";
    if (row.atSheetCentre) {
        EXPECT_NEAR(d.origin.x, frameX, 1e-6 * (right - left));
        EXPECT_NEAR(d.origin.y, frameY, 1e-6 * (top - bottom));
    } else {
        EXPECT_EQ(d.origin.x, 0.0);
        EXPECT_EQ(d.origin.y, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CadExportOrigin,
                         testing::Values(OriginRow{"DwgKeepsTheDrawingCoordinates", "dwg", false},
                                         OriginRow{"DxfKeepsTheDrawingCoordinates", "dxf", false},
                                         OriginRow{"LmvCentresTheSheet", "lmv", true},
                                         OriginRow{"SfcCentresTheSheet", "sfc", true},
                                         OriginRow{"P21CentresTheSheet", "p21", true}),
                         table::RowName());

}  // namespace
