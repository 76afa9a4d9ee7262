// The three drawing cases rendered on the screen and on an A1 page at printer
// resolution: a few anchors are checked where the drawing puts them (a pile's
// centre line and outline, its length dimension, a scale tick, a table line),
// and the pictures are written beside the test's build files to be looked at.

#include <gtest/gtest.h>

#include <functional>

#include "draw/DrawContext.h"
#include "files/AppSetting.h"
#include "model/Case.h"
#include "tests/support/DrawingCases.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

using Dataset::CVertex;

const QColor PILE(255, 80, 0);
const QColor CENTRE_LINE(120, 120, 120);

struct Target {
    const char* name;
    int width, height;
    double dpi;
};

// The screen of a full-HD monitor, and an A1 landscape page at 150 dpi.
const Target SCREEN{"screen", 1920, 1080, 96};
const Target A1_PAGE{"a1", 4967, 3508, 150};

struct Rendering {
    QImage image;
    DeviceContext dc;
    CDrawContext ctx;

    Rendering(const Dataset::CCase& c, const Target& target)
        : image(ink::White(target.width, target.height, target.dpi)), dc(image)
    {
        ctx.SetDC(&dc);
        ctx.clientSize = {target.width, target.height};
        ctx.SetWorldRange(c.rangeMin, c.rangeMax);
        ctx.Fit();
        ctx.DrawSheetOutline();
        c.Draw(ctx);
    }
    QPoint At(const CVertex& world) const
    {
        const PixelPoint p = ctx.WorldToScreen(world);
        return {p.x, p.y};
    }
    QPoint AtPaper(const CVertex& paper) const
    {
        const PixelPoint p = ctx.PaperToScreen(paper);
        return {p.x, p.y};
    }
    // Pixels of a colour in a column between two rows, over a band of `slack` pixels either side.
    int ColumnInk(int x, int y0, int y1, QColor colour, int slack = 1) const
    {
        return ink::Count(image, QRect(QPoint(x - slack, std::min(y0, y1)), QPoint(x + slack, std::max(y0, y1))),
                          ink::Near(colour, 30));
    }
    int RowInk(int y, int x0, int x1, QColor colour, int slack = 1) const
    {
        return ink::Count(image, QRect(QPoint(std::min(x0, x1), y - slack), QPoint(std::max(x0, x1), y + slack)),
                          ink::Near(colour, 30));
    }
};

using Builder = std::function<Dataset::CCase&(CCaseListServices&)>;

struct CaseRow : table::Row {
    Builder build;
};

class CaseRendering : public testing::TestWithParam<CaseRow> {
protected:
    void SetUp() override
    {
        services.SetAppSetting(&setting);
        c = &GetParam().build(services);
    }
    ScopedCaseListServices services;
    CAppSetting setting;
    Dataset::CCase* c = nullptr;
};

TEST_P(CaseRendering, PutsPilesScaleAndTableWhereTheSheetSays)
{
    for (const Target& target : {SCREEN, A1_PAGE}) {
        const Rendering r(*c, target);
        const std::string file = std::string("case_") + GetParam().name + "_" + target.name + ".png";
        EXPECT_TRUE(ink::SaveForLooking(r.image, file));
        SCOPED_TRACE(file);
        const double px = 1 / r.ctx.zoom;  // pixels per paper millimetre

        // The first pile: its centre line from the ground to the toe, its outline as wide as the pipe.
        const Dataset::CPlaceRange& range = c->placement.placements[0];
        const Dataset::CPile& pile = range.piles[0];
        const QPoint ground = r.At(CVertex(pile.x, pile.ground)), toe = r.At(CVertex(pile.x, pile.bottom));
        const int length = toe.y() - ground.y();
        EXPECT_GT(r.ColumnInk(ground.x(), ground.y() + 2, toe.y() - 2, CENTRE_LINE, 0), length / 4)
            << "no centre line on the pile axis";
        const double half = range.zai.d / 2000;
        const QPoint left = r.At(CVertex(pile.x - half, pile.top)), right = r.At(CVertex(pile.x + half, pile.top));
        EXPECT_GT(r.ColumnInk(left.x(), left.y() + 3, toe.y() - 3, PILE, 2), length / 2) << "left side of the pipe";
        EXPECT_GT(r.ColumnInk(right.x(), right.y() + 3, toe.y() - 3, PILE, 2), length / 2) << "right side of the pipe";

        // Its length dimension stands left of the pipe, from toe to head.
        const double offset = 3.0 * r.ctx.GetAnnotationScale();
        const QPoint dimension = r.AtPaper(r.ctx.WorldToPaper(CVertex(pile.x - half, pile.top)) + CVertex(-offset, 0));
        EXPECT_GT(r.ColumnInk(dimension.x(), left.y() + 2, toe.y() - 2, PILE, 1), (toe.y() - left.y()) / 2)
            << "no length dimension beside the pile";

        // A long tick of the elevation scale at 20 m, 20 mm long, ending 1 mm left of the section.
        const CVertex tick = r.ctx.WorldToPaper(CVertex(r.ctx.worldMin.x, 20));
        const QPoint from = r.AtPaper(tick + CVertex(-19, 0)), to = r.AtPaper(tick + CVertex(-2, 0));
        EXPECT_GT(r.RowInk(from.y(), from.x(), to.x(), Qt::black, 0), (to.x() - from.x()) * 3 / 4)
            << "no scale tick at 20 m";

        // The top line of the table under the section, across the whole drawing.
        const double bandTop = c->tables.style == Dataset::TABLE_PILE_BAND ? r.ctx.margin.y - 1 : r.ctx.margin.y;
        const QPoint a = r.AtPaper(CVertex(r.ctx.margin.x + 2, bandTop)), b = r.AtPaper(CVertex(r.ctx.size.x - 2, bandTop));
        EXPECT_GT(r.RowInk(a.y(), a.x(), b.x(), Qt::black, 1), (b.x() - a.x()) * 3 / 4) << "no top line of the table";

        // The band marks each pile in the gaps between its rows, right under the pile's axis.
        if (c->tables.style == Dataset::TABLE_PILE_BAND && px > 4) {
            const double gapTop = r.ctx.margin.y, gapBottom = r.ctx.margin.y - 1;
            const QPoint tickTop = r.AtPaper(CVertex(r.ctx.WorldToPaper(CVertex(pile.x, 0)).x, gapTop - 0.2));
            const QPoint tickBottom = r.AtPaper(CVertex(r.ctx.WorldToPaper(CVertex(pile.x, 0)).x, gapBottom + 0.2));
            EXPECT_EQ(tickTop.x(), ground.x()) << "the band's tick is off the pile axis";
            EXPECT_GE(r.ColumnInk(tickTop.x(), tickTop.y(), tickBottom.y(), Qt::black, 0), tickBottom.y() - tickTop.y())
                << "no tick in the band's top gap";
            const QPoint between = r.AtPaper(r.ctx.WorldToPaper(CVertex(pile.x + 1.5, 0)) + CVertex(0, gapTop - 0.5));
            EXPECT_EQ(r.ColumnInk(between.x(), between.y(), between.y(), Qt::black, 0), 0) << "ink between the ticks";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CaseRendering,
                         testing::Values(CaseRow{"one_range", drawingcases::OneRange},
                                         CaseRow{"two_ranges_with_strata", drawingcases::TwoRangesWithStrata},
                                         CaseRow{"pile_band_with_plan", drawingcases::PileBandWithPlan}),
                         table::RowName());

// Pixels of a colour: neither white, black nor the greys of text edges.
bool IsColoured(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 20; }

struct ClipCaseRow : table::Row {
    Builder build;
    double rangeBottom;  // m; the strata reach down to 12 m, the piles to about 23 m
};

class SectionClip : public testing::TestWithParam<ClipCaseRow> {
protected:
    ScopedCaseListServices services;
};

TEST_P(SectionClip, KeepsTheBandAndTheScaleStripClean)
{
    Dataset::CCase& c = GetParam().build(services);
    c.SetDrawRange(CVertex(c.rangeMin.x, GetParam().rangeBottom), c.rangeMax);
    const Rendering r(c, SCREEN);
    EXPECT_TRUE(ink::SaveForLooking(r.image, std::string("clip_") + GetParam().name + ".png"));

    // The band with its top line, and the strip left of the section down to the band.
    const QPoint bandTop = r.AtPaper(CVertex(0, r.ctx.margin.y)), bandEnd = r.AtPaper(CVertex(r.ctx.size.x, 0));
    const QPoint stripTop = r.AtPaper(CVertex(0, r.ctx.size.y)), stripEnd = r.AtPaper(CVertex(r.ctx.margin.x - 0.5, r.ctx.margin.y));
    EXPECT_EQ(ink::Count(r.image, QRect(bandTop, bandEnd), IsColoured), 0) << "the section paints over the band";
    EXPECT_EQ(ink::Count(r.image, QRect(stripTop, stripEnd), IsColoured), 0) << "the section paints over the scale";

    // Above the band the section is drawn as before: strata and piles.
    const QPoint above = r.AtPaper(CVertex(r.ctx.margin.x, r.ctx.margin.y + 3)), aboveEnd = r.AtPaper(CVertex(r.ctx.size.x, r.ctx.margin.y + 1));
    EXPECT_GT(ink::Count(r.image, QRect(above, aboveEnd), IsColoured), (aboveEnd.x() - above.x()) / 2)
        << "the strata are cut off above the band";
    const Dataset::CPile& pile = c.placement.placements[0].piles[0];
    EXPECT_GT(r.ColumnInk(r.At(CVertex(pile.x, pile.ground)).x(), r.At(CVertex(pile.x, pile.ground)).y() + 2,
                          above.y(), CENTRE_LINE, 0),
              0)
        << "the pile is cut off above the band";
}

INSTANTIATE_TEST_SUITE_P(
    StrataBelowTheRange, SectionClip,
    testing::Values(ClipCaseRow{"quantity_table_with_strata_and_piles_below", drawingcases::TwoRangesWithStrata, 25},
                    ClipCaseRow{"pile_band_with_strata_below", drawingcases::PileBandWithPlan, 20}),
    table::RowName());

}  // namespace
