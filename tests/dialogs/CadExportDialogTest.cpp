/*
 * Drives the CAD export dialog over a slope section and checks what each choice of paper, scale,
 * layer or prefix does to the drawing in its preview. The fixture fills the case and the view
 * context first, and Open then builds the dialog on top of them. User actions are real clicks and
 * keys, after which the tests read the grid, the shared context and the preview's drawing. The
 * count of renderings runs through most tests, because it shows whether a change rendered at once,
 * later or not at all.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <set>

#include "dialogs/DlgCad7Export.h"
#include "dialogs/GridCell.h"
#include "platform/cad/preview/CadPreview.h"
#include "tests/dialogs/ViewServices.h"
#include "tests/support/ImageInk.h"
#include "tests/support/SlopeSection.h"
#include "tests/support/TableRow.h"

namespace {

class CadExportDialogTest : public testing::Test {
protected:
    // The world range and the surface size must both be set before Fit, which works from them. The
    // 1000 x 700 surface is also what the opening test expects to find again after a rendering.
    CadExportDialogTest()
    {
        Dataset::CCase& c = services.Case();
        SetSlopeSection(c);
        c.title = "杭縦断図";
        c.rangeMin = {0, 0};
        c.rangeMax = {40, 35};
        services.context.SetWorldRange(c.rangeMin, c.rangeMax);
        services.context.clientSize = {1000, 700};
        services.context.Fit();
    }

    // Separate from the constructor, so a test can still change the case or the context before the
    // dialog reads them.
    void Open()
    {
        dialog = std::make_unique<DlgCad7Export>();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Returns the drawing the preview holds now, so after a change that does not render it is
    // still the old one.
    const cad::CadDrawing& Drawing() const { return dialog->Preview()->Control().Drawing(); }
    // The names of the layers that hold at least one element.
    std::set<std::string> UsedLayers() const
    {
        std::set<std::string> used;
        // Starts from the elements, so a layer that is defined but empty does not count. Elements
        // whose layer is not found are passed over.
        for (const cad::CadElement& e : Drawing().elements)
            if (const cad::CadLayer* layer = Drawing().LayerAt(e.layer))
                used.insert(layer->name);
        return used;
    }
    // Columns and rows count from 1 as in the grid's own calls, while the Qt model counts from 0:
    // cell (1, 15) is model index (14, 0).
    QPoint CellCentre(int col, int row) const
    {
        GridControl* grid = dialog->LayerGrid();
        return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
    }
    void ClickCell(int col, int row)
    {
        GridControl* grid = dialog->LayerGrid();
        // Scrolling comes before the centre is worked out, because a row outside the visible part
        // has no point that a click could hit.
        grid->scrollTo(grid->model()->index(row - 1, col - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(col, row));
        QApplication::processEvents();
    }
    void ClickOutputHeader()
    {
        QHeaderView* header = dialog->LayerGrid()->horizontalHeader();
        // The middle of the first section, in the coordinates of the header's viewport, which is
        // also the widget that takes the click.
        const QPoint at(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // One value per row from the first column, so entry 0 belongs to row 1.
    std::vector<int> Switches() const
    {
        std::vector<int> on;
        for (int row = 1; row <= dialog->LayerGrid()->MaxRows(); ++row)
            on.push_back(GridGetInt(*dialog->LayerGrid(), 1, row));
        return on;
    }
    // Steps a list down as the keyboard does, each step a choice of the user.
    static void StepDown(QComboBox* box, int steps)
    {
        box->setFocus();
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QApplication::processEvents();
    }

    ViewServices services;
    std::unique_ptr<DlgCad7Export> dialog;
};

TEST_F(CadExportDialogTest, OpeningRendersA1At250WithEveryLayerOnAndPrefixD)
{
    // A value the dialog must replace. Without it, the check for 0.8 below could pass on a value
    // that was there before.
    services.context.cadTextFactor = 5;
    Open();
    EXPECT_EQ(dialog->Renderings(), 1) << "the dialog must render once when it opens";
    EXPECT_EQ(dialog->PaperBox()->currentText().toStdString(), "A1  841 × 594");
    EXPECT_EQ(dialog->ScaleBox()->currentText().toStdString(), "1:250");
    EXPECT_EQ(dialog->ScaleBox()->count(), 7);
    EXPECT_EQ(Switches(), std::vector<int>(15, 1));
    EXPECT_TRUE(dialog->PrefixButton(1)->isChecked());
    EXPECT_EQ(GridGetText(*dialog->LayerGrid(), 2, 1), "計画地形");
    EXPECT_EQ(GridGetText(*dialog->LayerGrid(), 3, 1), "D-BGD");
    EXPECT_EQ(GridGetText(*dialog->LayerGrid(), 3, 15), "D-TTL");
    const CDrawContext& ctx = services.context;
    EXPECT_DOUBLE_EQ(ctx.cadTextFactor, 0.8);
    EXPECT_EQ(ctx.scale, 250);
    // The index counts from 0, so 1:250 is the third of the 7 scales and four Down keys reach the
    // last one.
    EXPECT_EQ(ctx.scaleIndex, 2);
    EXPECT_EQ(ctx.paper, 0);
    EXPECT_EQ(ctx.layerTable.formatCode, FORMAT_LMV) << "no export yet: the format is the control's own";
    EXPECT_EQ(Drawing().scale, 250);
    EXPECT_EQ(Drawing().paper.size, 1);
    EXPECT_EQ(Drawing().layers.size(), 10u);
    EXPECT_TRUE(UsedLayers().count("D-TTL")) << "the figure frame is missing";
    EXPECT_EQ(ctx.clientSize, (PixelSize{1000, 700})) << "the view's surface size was not put back";
    EXPECT_EQ(ctx.cadControl, nullptr);
    // Gives a rendering delayed by the first layout time to arrive, so that the count would show
    // it.
    QTest::qWait(300);
    EXPECT_EQ(dialog->Renderings(), 1) << "showing the dialog rendered it again";
}

// One path through the two lists and the values the last rendering must have.
struct ChoiceRow : table::Row {
    int paperSteps, scaleSteps;  // Down keys from A1 and 1:250
    short paperCode;
    int scale;
    double textFactor;
};

class CadExportChoice : public CadExportDialogTest, public testing::WithParamInterface<ChoiceRow> {};

TEST_P(CadExportChoice, EveryChoiceRendersWithItsPaperScaleAndTextFactor)
{
    const ChoiceRow& row = GetParam();
    Open();
    StepDown(dialog->PaperBox(), row.paperSteps);
    StepDown(dialog->ScaleBox(), row.scaleSteps);
    // A key past the end of a list chooses nothing.
    const int choices = std::min(row.paperSteps, 3) + std::min(row.scaleSteps, 4);
    EXPECT_EQ(dialog->Renderings(), 1 + choices) << "a choice did not render at once";
    EXPECT_EQ(Drawing().paper.size, row.paperCode);
    EXPECT_EQ(Drawing().scale, row.scale);
    EXPECT_DOUBLE_EQ(services.context.cadTextFactor, row.textFactor);
    EXPECT_EQ(services.context.scale, row.scale);
}

INSTANTIATE_TEST_SUITE_P(Rows, CadExportChoice,
                         testing::Values(ChoiceRow{"A3IsNotTheThirdPaper", 2, 0, 3, 250, 0.8},
                                         ChoiceRow{"OneTo25LosesItsTextFactor", 0, 4, 1, 25, 2.0},
                                         ChoiceRow{"A4At100LosesItsFactor", 3, 2, 4, 100, 1.5},
                                         ChoiceRow{"TheListStopsBeforeItsEnd", 3, 9, 4, 25, 2.0}),
                         table::RowName());

TEST_F(CadExportDialogTest, OneUncheckedRowLeavesItsElementsOut)
{
    Open();
    ClickCell(1, 15);
    EXPECT_EQ(GridGetInt(*dialog->LayerGrid(), 1, 15), 0);
    EXPECT_EQ(dialog->Renderings(), 2);
    // Grid row 15 is entry 14 of the switches in the context.
    EXPECT_EQ(services.context.layerOn[14], 0);
    EXPECT_FALSE(UsedLayers().count("D-TTL")) << "the figure frame is still written";
    EXPECT_TRUE(UsedLayers().count("D-TTL-LINE")) << "the paper frame went with it";
}

TEST_F(CadExportDialogTest, TheOutputHeaderSwitchesAllOnWhenOneIsOffAndOffWhenAllAreOn)
{
    Open();
    // One row has to be off first, since with all rows on the header would switch everything off.
    ClickCell(1, 3);
    ClickOutputHeader();
    EXPECT_EQ(Switches(), std::vector<int>(15, 1));
    ClickOutputHeader();
    EXPECT_EQ(Switches(), std::vector<int>(15, 0));
    EXPECT_TRUE(Drawing().elements.empty()) << "a layer switched off still writes";
    dialog->findChild<QPushButton*>(QStringLiteral("allOn"))->click();
    EXPECT_EQ(Switches(), std::vector<int>(15, 1));
    dialog->findChild<QPushButton*>(QStringLiteral("allOff"))->click();
    EXPECT_EQ(Switches(), std::vector<int>(15, 0));
    // One for opening, one for the cell, two for the header and two for the buttons. Switching all
    // 15 rows costs a single rendering.
    EXPECT_EQ(dialog->Renderings(), 6);
}

TEST_F(CadExportDialogTest, APrefixRenamesTheLayersAndRendersAtTheNextChange)
{
    Open();
    dialog->PrefixButton(3)->click();
    EXPECT_EQ(GridGetText(*dialog->LayerGrid(), 3, 1), "M-BGD");
    EXPECT_EQ(GridGetText(*dialog->LayerGrid(), 3, 9), "M-STR-HTXT");
    EXPECT_EQ(Switches(), std::vector<int>(15, 1)) << "the switches must stay as they were";
    EXPECT_EQ(dialog->Renderings(), 1) << "a prefix alone renders nothing";
    // The grid already shows the new names, but the drawing keeps the old prefix until something
    // renders.
    EXPECT_TRUE(UsedLayers().count("D-TTL"));
    StepDown(dialog->ScaleBox(), 1);
    EXPECT_TRUE(UsedLayers().count("M-TTL"));
    EXPECT_FALSE(UsedLayers().count("D-TTL"));
}

TEST_F(CadExportDialogTest, ItCannotShrinkAndRendersOnceAResizeSettles)
{
    Open();
    const QSize start = dialog->size();
    EXPECT_EQ(dialog->minimumSize(), start);
    EXPECT_GE(start.width(), 800);
    // Half the first size is held at the minimum, so the size stays the same and no rendering
    // follows.
    dialog->resize(start / 2);
    EXPECT_EQ(dialog->size(), start) << "the dialog shrank below its first size";
    // Five growing sizes in quick succession, up to 200 x 100 pixels more, imitate a drag. Events
    // are handled between them, so a rendering on each step would show in the count.
    for (int step = 1; step <= 5; ++step) {
        dialog->resize(start + QSize(40 * step, 20 * step));
        QApplication::processEvents();
    }
    EXPECT_EQ(dialog->Renderings(), 1) << "a drag renders before it ends";
    // Longer than the dialog waits after the last resize, so the one pending rendering has
    // happened by now.
    QTest::qWait(400);
    EXPECT_EQ(dialog->Renderings(), 2);
    const QRect preview = dialog->Preview()->geometry();
    EXPECT_GT(preview.width(), 500) << "the preview did not take the new room";
}

TEST_F(CadExportDialogTest, LooksForAPerson)
{
    // The piles must be in the case before Open, because the dialog renders as it opens.
    ASSERT_EQ(PlaceThreePiles(services.Case()), 3);
    Open();
    QApplication::processEvents();
    const QImage picture = dialog->grab().toImage();
    EXPECT_TRUE(ink::SaveForLooking(picture, "cad-export-dialog.png"));
    const QRect previewArea = dialog->Preview()->geometry();
    // A low limit that only tells a drawn preview from an empty one; the saved picture is for
    // judging the looks.
    EXPECT_GT(ink::Count(picture, previewArea), 200) << "the preview shows nothing";
}

}  // namespace
