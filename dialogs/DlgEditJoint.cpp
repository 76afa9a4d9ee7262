/*
 * Counts the pile segments of a case by length and lists them in a grid, one row for each length,
 * with the sum of the joints below. lengths_ is an ordered map and ties the parts together: row n
 * of the grid shows its n-th key, so FillGrid, Refresh and IsHighlighted walk the map and the rows
 * side by side. The highlight marks live only in the grid's cells, and a click on one has the view
 * redrawn.
 */
#include "dialogs/DlgEditJoint.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "dialogs/CommandIds.h"
#include "dialogs/GridCell.h"
#include "model/Services.h"
#include "platform/grid/GridControl.h"
#include "util/Geometry.h"

namespace {

constexpr COLORREF GRID_HEADER_COLOUR = 0xFFFFDB;
constexpr COLORREF EMPTY_ROW_COLOUR = 0xFFFFFF;
constexpr int LENGTH_DECIMALS = 4;

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

DlgEditJoint::DlgEditJoint(Dataset::CCase* edited, QWidget* parent)
    : CEditDialog(edited, Rules{IDD_EDIT_JOINT}, parent)
{
    setWindowTitle(Q("継手位置の調整"));

    auto* instructions = new QLabel(Q(" 画面上をマウスドラッグして継手位置を変更できます\n\n"
                                      "   継手を追加 : Ctrl + クリック\n"
                                      "   継手を削除 : Ctrl+Shift + クリック"),
                                    this);

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("c%1").arg(IDC_LENGTH_GRID));
    grid_->SetMaxCols(3);
    grid_->SetMaxRows(MIN_ROWS);
    grid_->SetHeaderBackColor(GRID_HEADER_COLOUR);
    GridSetText(*grid_, COL_LENGTH, 0, "杭長区間m");
    GridSetText(*grid_, COL_COUNT, 0, "本数");
    GridSetText(*grid_, COL_HIGHLIGHT, 0, "ハイライト");
    grid_->SetColWidth(0, 32);
    grid_->SetColWidth(COL_LENGTH, 96);
    grid_->SetColWidth(COL_COUNT, 60);
    grid_->SetColWidth(COL_HIGHLIGHT, 76);
    grid_->SetLock(COL_LENGTH, -1, true);
    grid_->SetLock(COL_COUNT, -1, true);
    grid_->SetAlignment(COL_LENGTH, -1, Qt::AlignRight | Qt::AlignVCenter);
    grid_->SetAlignment(COL_COUNT, -1, Qt::AlignRight | Qt::AlignVCenter);
    grid_->SetAlignment(COL_HIGHLIGHT, -1, Qt::AlignCenter);
    grid_->setMinimumSize(32 + 96 + 60 + 76 + 24, 300);
    connect(grid_, &GridControl::buttonClicked, this, &DlgEditJoint::OnGridButtonClicked);

    total_ = new QLineEdit(this);
    total_->setObjectName(QStringLiteral("c%1").arg(IDC_JOINT_TOTAL));
    total_->setReadOnly(true);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setFixedWidth(70);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(Q("継ぎ手総数"), this));
    totalRow->addWidget(total_);
    totalRow->addWidget(new QLabel(Q("ケ所"), this));

    auto* ok = new QPushButton(Q("OK"), this);
    auto* cancel = new QPushButton(Q("キャンセル"), this);
    ok->setObjectName(QStringLiteral("c%1").arg(IDC_OK));
    cancel->setObjectName(QStringLiteral("c%1").arg(IDC_CANCEL));
    SetButtons(ok, cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instructions);
    layout->addWidget(grid_, 1);
    layout->addLayout(totalRow);
    layout->addLayout(buttons);

    FillGrid();
}

DlgEditJoint::~DlgEditJoint() = default;

QWidget* DlgEditJoint::GetControl(int id) const
{
    switch (id) {
    case IDC_LENGTH_GRID: return grid_;
    case IDC_JOINT_TOTAL: return total_;
    // OK and Cancel have no member; they are found by object name, c1 for id 1.
    default: return findChild<QWidget*>(QStringLiteral("c%1").arg(id));
    }
}

// The bounds are tested upwards and each belongs to the class above it: 1.99 is pink, 2 light red,
// 3 yellow, 6 green. The colour values have red in the low byte.
COLORREF DlgEditJoint::LengthColour(double length)
{
    if (length < 2)
        return 0xff80ff;
    if (length < 3)
        return 0x8c8cff;
    if (length < 6)
        return 0x8cffff;
    return 0x80ff80;
}

void DlgEditJoint::FillGrid()
{
    lengths_.clear();
    long total = 0;
    if (Dataset::CCase* c = EditedCase()) {
        for (const Dataset::CPlaceRange& range : c->placement.placements) {
            for (const Dataset::CPile& pile : range.piles) {
                for (int i = 0; i < pile.GetSegmentCount(); ++i) {
                    // The length is a map key and is compared exactly: 3 and 3.00001 get separate
                    // rows though both show as 3.0000. A NaN as a key would upset the map's order.
                    const double length = pile.GetSegmentLength(i);
                    // A damaged pile's segment is no length to list.
                    if (std::isfinite(length) && length != UNSET_VALUE)
                        ++lengths_[length];
                }
                total += pile.GetJointCount();
            }
        }
    }

    const GridEventBlocker blocker(*grid_);
    const int rows = std::max(MIN_ROWS, static_cast<int>(lengths_.size()));
    grid_->SetMaxRows(rows);
    int row = 1;
    int current = 0;
    for (const auto& [length, count] : lengths_) {
        GridSetDouble(*grid_, COL_LENGTH, row, length, LENGTH_DECIMALS);
        GridSetInt(*grid_, COL_COUNT, row, count);
        grid_->SetCellType(COL_HIGHLIGHT, row, GridCellType::Check);
        GridSetText(*grid_, COL_HIGHLIGHT, row, "0");
        GridSetBackColor(*grid_, COL_LENGTH, row, LengthColour(length));
        if (length == currentLength_)
            current = row;
        ++row;
    }
    // Rows past the last length are emptied, since a longer list may have left its text, check
    // boxes and colours there. With 5 lengths these are rows 6 to 12; with 15 there are none.
    for (; row <= rows; ++row) {
        for (int col = COL_LENGTH; col <= COL_HIGHLIGHT; ++col)
            GridSetText(*grid_, col, row, "");
        grid_->SetCellType(COL_HIGHLIGHT, row, GridCellType::Static);
        GridSetBackColor(*grid_, COL_LENGTH, row, EMPTY_ROW_COLOUR);
    }
    // No length matches currentLength_ when current is 0, and the active cell is then left alone.
    if (current > 0)
        GridSetActiveCell(*grid_, COL_COUNT, current);
    total_->setText(QString::number(total));
}

// FillGrid sets every mark to 0 and may move a length to another row, so the marks are first saved
// by length and then put back. With 3 marked in row 1 and 5 in row 2, splitting 5 into 2 and 3
// leaves 2 in row 1 unmarked and 3 in row 2 marked.
void DlgEditJoint::Refresh(double length, bool changed)
{
    std::map<double, bool> marks;
    int row = 1;
    for (const auto& entry : lengths_)
        marks[entry.first] = GridGetText(*grid_, COL_HIGHLIGHT, row++) == "1";
    currentLength_ = length;
    FillGrid();
    {
        const GridEventBlocker blocker(*grid_);
        row = 1;
        for (const auto& entry : lengths_) {
            const auto mark = marks.find(entry.first);
            GridSetText(*grid_, COL_HIGHLIGHT, row++, mark != marks.end() && mark->second ? "1" : "0");
        }
    }
    if (changed)
        SetModified();
}

// The caller's length may differ from the key in its last digits, so the keys are tried in turn,
// and the first near enough decides.
bool DlgEditJoint::IsHighlighted(double length) const
{
    int row = 1;
    for (const auto& entry : lengths_) {
        if (IsNearlyEqual(entry.first, length))
            return GridGetInt(*grid_, COL_HIGHLIGHT, row) != 0;
        ++row;
    }
    return false;
}

void DlgEditJoint::OnGridButtonClicked(int col, int, int)
{
    if (col == COL_HIGHLIGHT)
        Services().InvalidateActiveView();
}
