/*
 * Lets the user edit a case's strata in a grid, with the case itself as the one store. Each
 * handler writes into the case first, then marks it modified and has the view repainted. Edits
 * that can touch several rows end in FillGrid, which rebuilds the grid from the case, while a
 * single name or colour is written to its own cell. Grid rows count from 1 and strata from 0, so
 * row r is stratum r - 1. The copy taken by the base class serves both to put the strata back and
 * to find out on OK whether anything differs.
 */
#include "dialogs/DlgSetStratum.h"

#include <QColorDialog>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/CommandIds.h"
#include "dialogs/GridCell.h"
#include "dialogs/GridColumns.h"
#include "model/Services.h"
#include "platform/colour/QtColour.h"

namespace {

// The Qt colour dialog has this many custom colour slots, and OnGridClick sets every one of them.
constexpr int CUSTOM_COLOURS = 16;

}  // namespace

// The position in this list is the index that a menu item hands to OnSoilType, which looks the
// name up here again. Menu and lookup therefore cannot disagree when the list is reordered.
const QStringList& DlgSetStratum::SoilTypes()
{
    static const QStringList names{"レキ質土", "砂", "砂質土", "粘性土", "軟岩(Ⅰ)", "軟岩(Ⅱ)", "岩塊", "玉石", "硬岩"};
    return names;
}

DlgSetStratum::DlgSetStratum(Dataset::CCase* edited, QWidget* parent) : CEditDialog(edited, {.dialogId = IDD_SET_STRATUM, .swallowCtrl = true}, parent)
{
    setWindowTitle(QStringLiteral("地層設定"));
    auto* recognize = new QPushButton(QStringLiteral("地層認識"), this);
    recognize->setObjectName(QStringLiteral("recognize"));
    auto* autoColour = new QPushButton(QStringLiteral("おまかせ配色"), this);
    autoColour->setObjectName(QStringLiteral("autoColor"));

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("grid"));
    SetUpGridColumns(*grid_, 32, {{"地層名", 150}, {"表示色", 70}, {"まるめ調整", 90}});
    grid_->SetCellType(COL_COLOUR, -1, GridCellType::Static);
    grid_->SetCellType(COL_ROUND, -1, GridCellType::Check);
    grid_->SetAlignment(COL_ROUND, -1, Qt::AlignCenter);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumHeight(240);

    auto* note = new QLabel(QStringLiteral("「まるめ調整」は、削孔長のまるめ誤差を調整する層を選択します"), this);
    note->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));

    soilMenu_ = new QMenu(this);
    soilMenu_->setObjectName(QStringLiteral("soilMenu"));
    for (int i = 0; i < SoilTypes().size(); ++i)
        soilMenu_->addAction(SoilTypes()[i], this, [this, i] { OnSoilType(i); });

    auto* top = new QHBoxLayout;
    top->addWidget(recognize);
    top->addWidget(autoColour);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addWidget(note);
    layout->addLayout(bottom);
    SetButtons(ok, cancel);

    connect(recognize, &QPushButton::clicked, this, &DlgSetStratum::OnBnClickedRecognize);
    connect(autoColour, &QPushButton::clicked, this, &DlgSetStratum::OnBnClickedAutoColor);
    connect(grid_, &GridControl::cellClicked, this, &DlgSetStratum::OnGridClick);
    connect(grid_, &GridControl::textChanged, this, &DlgSetStratum::OnGridChange);
    connect(grid_, &GridControl::buttonClicked, this, [this](int col, int row, int) { OnGridButtonClicked(col, row); });
    connect(grid_, &GridControl::rightClicked, this,
            [this](int, int col, int row, int, int) { OnGridRightClick(col, row); });

    // The first fill comes last, when the grid and its columns exist. It sets filled_, so that
    // later fills can be told from this one.
    FillGrid();
}

void DlgSetStratum::FillGrid()
{
    const Dataset::CCase* c = EditedCase();
    {
        // Keeps the writes below from being taken for the user's typing, which OnGridChange would
        // store and mark as an edit. The inner braces end the block on events as soon as the rows
        // are filled.
        GridEventBlocker quiet(*grid_);
        const int n = c ? static_cast<int>(c->strata.size()) : 0;
        grid_->SetMaxRows(n);
        for (int i = 0; i < n; ++i) {
            const Dataset::CPolygon& stratum = c->strata[i];
            GridSetText(*grid_, COL_NAME, i + 1, stratum.name);
            GridSetBackColor(*grid_, COL_COLOUR, i + 1, stratum.fill);
            GridSetText(*grid_, COL_ROUND, i + 1, stratum.roundAdjust ? "1" : "0");
        }
    }
    // After a refill the remembered row may stand for another stratum. With -1, OnSoilType does
    // nothing until the next right click.
    rightClicked_ = -1;
    // The constructor's fill passes by here; a later one follows an edit by button or check box,
    // and from then on Cancel asks first.
    if (filled_)
        SetAskBeforeCancel();
    filled_ = true;
}

void DlgSetStratum::RefreshView() { Services().InvalidateActiveView(); }

void DlgSetStratum::MarkEdited()
{
    if (EditedCase())
        EditedCase()->SetModified(1);
}

// Needs a case, and must run after the strata have their final state, since each pile computes its
// lengths from them. The flag tells RestoreCopy to do the same once the old strata are back.
void DlgSetStratum::RecalcDrillLengths()
{
    Dataset::CCase* c = EditedCase();
    for (Dataset::CPlaceRange& range : c->placement.placements)
        for (Dataset::CPile& pile : range.piles)
            pile.CalcDrillLengths(c->strata);
    recalculated_ = true;
}

void DlgSetStratum::RestoreCopy()
{
    if (!EditedCase())
        return;
    // The strata go back before the lengths are computed, because RecalcDrillLengths reads them
    // from the case. The other way round the piles would keep lengths from the cancelled strata.
    EditedCase()->strata = Copy().strata;
    // The remainder of a まるめ調整 the user cancelled must not stay in the piles.
    if (recalculated_)
        RecalcDrillLengths();
    RestoreModifiedMark();
}

void DlgSetStratum::OnBnClickedRecognize()
{
    Dataset::CCase* c = EditedCase();
    if (!c)
        return;
    // A terrain needs at least two points to form a line. The test for an empty list comes first,
    // as indexing into one would be undefined.
    if (c->lines.empty() || c->lines[Dataset::LINE_PLANNED_TERRAIN].points.size() < 2) {
        Services().AppMessageBox("「地形座標の入力」から、計画地形を入力してください");
        return;
    }
    Services().AppMessageBox("地層認識を行います");
    c->RecognizeStrata();
    // The piles' drilling lengths name strata by index: new strata, new lengths.
    RecalcDrillLengths();
    MarkEdited();
    RefreshView();
    FillGrid();
    // IsChanged compares only the number of strata and their flag, colour and name. A recognition
    // that leaves all of these alike would go unnoticed without this.
    changed_ = true;
}

void DlgSetStratum::OnBnClickedAutoColor()
{
    if (!EditedCase())
        return;
    EditedCase()->AutoColorStrata();
    MarkEdited();
    RefreshView();
    FillGrid();
    changed_ = true;
}

void DlgSetStratum::OnGridClick(int col, int row)
{
    const int n = EditedCase() ? static_cast<int>(EditedCase()->strata.size()) : 0;
    if (col != COL_COLOUR || row < 1 || row > n)
        return;
    // After the grid has finished with the click: the colour dialog runs a loop of its own.
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            std::vector<Dataset::CPolygon>& strata = EditedCase()->strata;
            // The call was queued, so the strata may have become fewer since the click; the row is
            // checked again.
            if (row > static_cast<int>(strata.size()))
                return;
            // Offers the colours already in use for picking again: with 3 strata, slots 0 to 2
            // hold theirs and slots 3 to 15 are white.
            for (int i = 0; i < CUSTOM_COLOURS; ++i)
                QColorDialog::setCustomColor(i, ToQColor(i < static_cast<int>(strata.size()) ? strata[i].fill : 0xFFFFFF));
            QColorDialog dialog(ToQColor(strata[row - 1].fill), this);
            dialog.setObjectName(QStringLiteral("colourDialog"));
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            // Events are handled while the dialog is up, so the row is checked once more and the
            // strata are fetched anew from the case afterwards.
            if (dialog.exec() != QDialog::Accepted || row > static_cast<int>(EditedCase()->strata.size()))
                return;
            EditedCase()->strata[row - 1].fill = ToColorRef(dialog.selectedColor());
            GridSetBackColor(*grid_, COL_COLOUR, row, EditedCase()->strata[row - 1].fill);
            MarkEdited();
            RefreshView();
        },
        Qt::QueuedConnection);
}

void DlgSetStratum::OnGridChange(int col, int row)
{
    std::vector<Dataset::CPolygon>& strata = EditedCase()->strata;
    if (col != COL_NAME || row < 1 || row > static_cast<int>(strata.size()))
        return;
    strata[row - 1].name = GridGetText(*grid_, COL_NAME, row);
    MarkEdited();
    RefreshView();
}

// Moves the flag to the clicked row and clears it everywhere else, so at most one stratum carries
// it. If stratum 2 had it and row 1 is clicked, stratum 0 gets it, before is 2, and the lengths
// are computed again. Having no flag counts as stratum 0: a click on row 1 then marks the case but
// leaves the lengths alone.
void DlgSetStratum::OnGridButtonClicked(int col, int row)
{
    if (col != COL_ROUND)
        return;
    std::vector<Dataset::CPolygon>& strata = EditedCase()->strata;
    const auto first = std::find_if(strata.begin(), strata.end(), [](const Dataset::CPolygon& s) { return s.roundAdjust; });
    const int before = first == strata.end() ? 0 : static_cast<int>(first - strata.begin());
    bool flagsChanged = false;
    if (row >= 1 && row <= static_cast<int>(strata.size()))
        for (int i = 0; i < static_cast<int>(strata.size()); ++i) {
            // Compared before the flag is overwritten, so that a click on the row already chosen
            // does not mark the case.
            flagsChanged |= strata[i].roundAdjust != (i == row - 1);
            strata[i].roundAdjust = i == row - 1;
        }
    if (flagsChanged)
        MarkEdited();
    // The clicked box stays on even when it was clicked to clear it.
    FillGrid();
    if (row - 1 == before)
        return;
    RecalcDrillLengths();
    RefreshView();
}

void DlgSetStratum::OnGridRightClick(int col, int row)
{
    if (col != COL_NAME)
        return;
    GridSetActiveCell(*grid_, COL_NAME, row);
    // The menu opens without waiting for a choice, and its items know only the soil. The stratum
    // has to be remembered here for OnSoilType; row 0 gives -1, which is refused there.
    rightClicked_ = row - 1;
    soilMenu_->popup(QCursor::pos());
}

void DlgSetStratum::OnSoilType(int index)
{
    std::vector<Dataset::CPolygon>& strata = EditedCase()->strata;
    if (rightClicked_ < 0 || rightClicked_ >= static_cast<int>(strata.size()) || index < 0 ||
        index >= SoilTypes().size())
        return;
    // Only this cell is written, without a refill, so rightClicked_ stays valid.
    strata[rightClicked_].name = SoilTypes()[index].toStdString();
    GridSetText(*grid_, COL_NAME, rightClicked_ + 1, strata[rightClicked_].name);
    MarkEdited();
    // The view writes the names: it shows the new one at once.
    RefreshView();
}

// Without strata there is nothing to choose and the check passes. Otherwise one must carry the
// flag, or the user is told to pick one.
bool DlgSetStratum::HasRoundAdjust() const
{
    const std::vector<Dataset::CPolygon>& strata = EditedCase()->strata;
    if (strata.empty() ||
        std::any_of(strata.begin(), strata.end(), [](const Dataset::CPolygon& s) { return s.roundAdjust; }))
        return true;
    Services().AppMessageBox("「まるめ調整」する地層を選択してください");
    return false;
}

// Sets changed_ but does not clear it, so what the buttons recorded stays even if the values match
// the copy again. When the counts differ, say 2 now and 3 before, that alone is a change, and only
// the first 2 are compared, which keeps both indexes in range.
bool DlgSetStratum::IsChanged()
{
    const std::vector<Dataset::CPolygon>& now = EditedCase()->strata;
    const std::vector<Dataset::CPolygon>& before = Copy().strata;
    if (now.size() != before.size())
        changed_ = true;
    for (size_t i = 0; i < std::min(now.size(), before.size()); ++i)
        if (now[i].roundAdjust != before[i].roundAdjust || now[i].fill != before[i].fill || now[i].name != before[i].name)
            changed_ = true;
    return changed_;
}

bool DlgSetStratum::Validate()
{
    if (!EditedCase())
        return true;
    // A refusal returns before the case is marked here. Without a case there is nothing to check
    // or mark.
    if (!HasRoundAdjust())
        return false;
    if (IsChanged())
        EditedCase()->SetModified(1);
    return true;
}
