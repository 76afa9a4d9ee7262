/*
 * Shows the planned terrain's plan coordinates in a grid and writes typed ones back into the line.
 * FillGrid takes its rows from GetPlanRows and notes in rows_ which point each row stands for;
 * ReadGrid follows the same map, so it depends on the last fill. While the dialog is open the line
 * itself holds the edits, and opened_ is the snapshot from which reject restores them.
 */
#include "dialogs/DlgInputVertCoord.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogButtons.h"
#include "dialogs/GridCell.h"
#include "dialogs/GridColumns.h"
#include "dialogs/StaticHView.h"
#include "model/PlanAlignment.h"

namespace {

constexpr COLORREF LOCK_COLOUR = 0xCFFFFF;
constexpr int DECIMALS = 4;

}  // namespace

DlgInputVertCoord::DlgInputVertCoord(Dataset::CCase* edited, QWidget* parent) : QDialog(parent), case_(edited)
{
    setWindowTitle(QStringLiteral("平面座標入力"));
    auto* intro = new QLabel(
        QStringLiteral("配置縦断の 始点・終点・旗上げ点 の平面座標を入力します　（この設定は任意です）"), this);

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("grid"));
    SetUpGridColumns(*grid_, 32,
                     {{"点名・旗上げ", 96}, {"X (m) [北方向]", 112}, {"Y (m)　[東方向]", 112}, {"累加距離 (m)", 100},
                      {"偏角 (°)", 84}});
    grid_->SetLockBackColor(LOCK_COLOUR);
    for (int c = COL_NORTH; c <= COL_ANGLE; ++c)
        grid_->SetAlignment(c, -1, Qt::AlignRight | Qt::AlignVCenter);
    // These columns come from GetPlanRows; ReadGrid takes back only the two coordinates.
    for (int c : {COL_TEXT, COL_DISTANCE, COL_ANGLE})
        grid_->SetLock(c, -1, true);
    connect(grid_, &GridControl::leaveCell, this, [this](int, int, int, int, bool*) { OnGridLeaveCell(); });

    picture_ = new CStaticHView(Terrain(), this);
    picture_->setObjectName(QStringLiteral("plan"));
    picture_->setMinimumSize(300, 260);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    ok_ = buttons->findChild<QPushButton*>(QStringLiteral("ok"));
    // Enter is this dialog's own: no button presses itself on it.
    for (QPushButton* button : buttons->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 1);
    body->addWidget(picture_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    // Taken before the first edit and for every point, not only those with a row, so an index in
    // opened_ is a point index.
    if (const Dataset::CLine* terrain = Terrain())
        for (const Dataset::CVertex& p : terrain->points)
            opened_.emplace_back(p.planX, p.planY);
    FillGrid();
}

Dataset::CLine* DlgInputVertCoord::Terrain() const
{
    return case_ && !case_->lines.empty() ? &case_->lines[0] : nullptr;
}

void DlgInputVertCoord::FillGrid()
{
    GridEventBlocker quiet(*grid_);
    rows_.clear();
    const Dataset::CLine* terrain = Terrain();
    const std::vector<Dataset::PlanRow> rows = terrain ? Dataset::GetPlanRows(*terrain) : std::vector<Dataset::PlanRow>();
    grid_->SetMaxRows(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const Dataset::CVertex& p = terrain->points[rows[i].point];
        rows_.push_back(rows[i].point);
        GridSetText(*grid_, COL_TEXT, r, rows[i].text);
        // The north column, headed X, holds planY and the east column planX; ReadGrid has to cross
        // over in the same way.
        GridSetDouble(*grid_, COL_NORTH, r, p.planY, DECIMALS);
        GridSetDouble(*grid_, COL_EAST, r, p.planX, DECIMALS);
        GridSetDouble(*grid_, COL_DISTANCE, r, rows[i].distance, DECIMALS);
        GridSetDouble(*grid_, COL_ANGLE, r, rows[i].angle, DECIMALS);
    }
}

void DlgInputVertCoord::ReadGrid()
{
    Dataset::CLine* terrain = Terrain();
    if (!terrain)
        return;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        Dataset::CVertex& p = terrain->points[rows_[i]];
        // Every cell is read back at every leave: those not typed in keep their digits.
        p.planY = GridGetShownDouble(*grid_, COL_NORTH, r, p.planY, DECIMALS);
        p.planX = GridGetShownDouble(*grid_, COL_EAST, r, p.planX, DECIMALS);
    }
}

// Reading must come first, since filling overwrites the cells. The refill then shows distances and
// angles worked out from the new coordinates.
void DlgInputVertCoord::OnGridLeaveCell()
{
    ReadGrid();
    FillGrid();
    picture_->update();
}

void DlgInputVertCoord::accept()
{
    // Reads once more, in case the cell typed in last has not been left yet.
    ReadGrid();
    if (case_)
        case_->SetModified(1);
    QDialog::accept();
}

void DlgInputVertCoord::reject()
{
    // Closing comes before the restore, so a cell leave raised while the dialog closes is undone
    // too.
    QDialog::reject();
    // The cells already left went into the line; Cancel means none of it.
    if (Dataset::CLine* terrain = Terrain()) {
        const size_t n = std::min(terrain->points.size(), opened_.size());
        for (size_t i = 0; i < n; ++i) {
            terrain->points[i].planX = opened_[i].first;
            terrain->points[i].planY = opened_[i].second;
        }
    }
}

void DlgInputVertCoord::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: event->accept(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        event->accept();
        QWidget* focus = QApplication::focusWidget();
        // Inside the grid the focus may sit on a child widget, such as a cell editor, so
        // descendants are tested as well as the grid itself.
        if (focus == ok_)
            ok_->click();
        else if (!grid_->isAncestorOf(focus) && focus != grid_)
            focusNextChild();
        return;
    }
    default: QDialog::keyPressEvent(event);
    }
}
