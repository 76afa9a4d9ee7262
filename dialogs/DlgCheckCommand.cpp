/*
 * Runs the final check on each pile of the edited case and shows the outcome as one grid row per
 * pile, with a row of totals below. FillGrid numbers the rows through all placement ranges, so row
 * minus one is the flat pile index that GetSelectedRows and SendPileToRox work with. The selection
 * handlers store that index range in first_ and last_ and have the active view redrawn. Writing
 * the workbook lets events through, so writing_ guards the dialog: while it is set, closing, keys,
 * a second output and a deferred delete are held back.
 */
#include "dialogs/DlgCheckCommand.h"

#include <QCloseEvent>
#include <QEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/CommandIds.h"
#include "dialogs/GridCell.h"
#include "files/RoxTransfer.h"
#include "model/Services.h"
#include "output/CheckReport.h"
#include "platform/grid/GridControl.h"
#include "util/TextUtil.h"

namespace {

// COLORREF holds blue in its high byte and red in its low one, so 0xFFFFDB is a pale cyan and
// 0xCFFFFF a pale yellow.
constexpr COLORREF GRID_HEADER_COLOUR = 0xFFFFDB;
constexpr COLORREF GRID_LOCK_COLOUR = 0xCFFFFF;
constexpr int RESULT_COUNT = 4;
constexpr int LENGTH_DECIMALS = 4;
// Pixels.
constexpr int ROW_HEADER_WIDTH = 40;
// Both grids are sized from these widths. The totals grid has no label or length column, so its
// row header takes their place: 40 + 80 + 72 = 192 pixels, which is where the first result column
// starts in the grid above.
constexpr int LABEL_WIDTH = 80;
constexpr int LENGTH_WIDTH = 72;
constexpr int RESULT_WIDTH = 96;
constexpr int SEND_WIDTH = 110;

const char* const COLUMN_HEADERS[] = {"杭番号", "杭長", "根入れ長の　確保", "継手-すべり線の離れ", "継手-隣杭の継手の離れ",
                                      "継手-弱線の離れ", "抑止杭ソフトで計算"};

QString Q(const char* text) { return QString::fromUtf8(text); }

// A sheet of a workbook: a page with a coloured header row and cells.
QPixmap WorkbookPicture()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1e, 0x5e, 0x3a), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 2.5, 19, 19));
    p.fillRect(QRectF(3, 3, 18, 5), QColor(0x2e, 0x8b, 0x57));
    p.setPen(QPen(QColor(0x7a, 0xa8, 0x8c), 1));
    for (double y : {12.5, 16.5})
        p.drawLine(QPointF(3, y), QPointF(21, y));
    for (double x : {9.5, 15.5})
        p.drawLine(QPointF(x, 8), QPointF(x, 21));
    return pixmap;
}

// A contiguous selection is what lets the selected piles be kept as just a first and a last row.
void SetUpGrid(GridControl& grid)
{
    grid.SetHeaderBackColor(GRID_HEADER_COLOUR);
    grid.SetLockBackColor(GRID_LOCK_COLOUR);
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
}

}  // namespace

DlgCheckCommand::DlgCheckCommand(Dataset::CCase* edited, QWidget* parent)
    : CEditDialog(edited, Rules{IDD_CHECK_COMMAND, false, true, false, true}, parent)
{
    setWindowTitle(Q("配置の最終チェック"));

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("c%1").arg(IDC_CHECK_GRID));
    grid_->SetMaxCols(COL_SEND);
    SetUpGrid(*grid_);
    // The wide space of a title is where its second line starts.
    for (int col = COL_LABEL; col <= COL_SEND; ++col)
        grid_->SetText(col, 0, Q(COLUMN_HEADERS[col - 1]).replace(QChar(0x3000), QLatin1Char('\n')));
    const int widths[] = {LABEL_WIDTH, LENGTH_WIDTH, RESULT_WIDTH, RESULT_WIDTH, RESULT_WIDTH, RESULT_WIDTH, SEND_WIDTH};
    grid_->SetColWidth(0, ROW_HEADER_WIDTH);
    for (int col = COL_LABEL; col <= COL_SEND; ++col)
        grid_->SetColWidth(col, widths[col - 1]);
    for (int col = COL_LABEL; col < COL_SEND; ++col)
        grid_->SetLock(col, -1, true);
    grid_->SetCellType(COL_SEND, -1, GridCellType::Button);
    grid_->SetAlignment(COL_LENGTH, -1, Qt::AlignRight | Qt::AlignVCenter);
    for (int col = COL_FIRST_RESULT; col <= COL_SEND; ++col)
        grid_->SetAlignment(col, -1, Qt::AlignCenter);
    // The long check names take two lines.
    grid_->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    grid_->horizontalHeader()->setFixedHeight(2 * grid_->fontMetrics().height() + 10);
    int gridWidth = ROW_HEADER_WIDTH + 4;
    for (int w : widths)
        gridWidth += w;
    grid_->setMinimumSize(gridWidth + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent), 320);

    // The totals stand under the four check columns.
    totals_ = new GridControl(this);
    totals_->setObjectName(QStringLiteral("c%1").arg(IDC_TOTAL_GRID));
    totals_->SetMaxCols(RESULT_COUNT);
    totals_->SetMaxRows(1);
    SetUpGrid(*totals_);
    totals_->SetColHeaderVisible(false);
    GridSetText(*totals_, 0, 1, "総合");
    totals_->SetColWidth(0, ROW_HEADER_WIDTH + LABEL_WIDTH + LENGTH_WIDTH);
    for (int col = 1; col <= RESULT_COUNT; ++col) {
        totals_->SetColWidth(col, RESULT_WIDTH);
        totals_->SetLock(col, -1, true);
        totals_->SetAlignment(col, -1, Qt::AlignCenter);
    }
    totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totals_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totals_->setFixedHeight(totals_->verticalHeader()->defaultSectionSize() + 2 * totals_->frameWidth());
    totals_->setFixedWidth(ROW_HEADER_WIDTH + LABEL_WIDTH + LENGTH_WIDTH + RESULT_COUNT * RESULT_WIDTH +
                           2 * totals_->frameWidth());

    excel_ = new QPushButton(Q(" Excel \n 出力 "), this);
    excel_->setObjectName(QStringLiteral("c%1").arg(IDC_EXCEL));
    excel_->setIcon(QIcon(WorkbookPicture()));
    excel_->setIconSize(QSize(24, 24));
    QFont big = font();
    big.setPixelSize(12);
    excel_->setFont(big);
    adjust_ = new QPushButton(Q("継ぎ手位置の調整"), this);
    adjust_->setObjectName(QStringLiteral("c%1").arg(IDC_ADJUST_JOINT));
    close_ = new QPushButton(Q("閉じる"), this);
    close_->setObjectName(QStringLiteral("c%1").arg(IDC_CLOSE));
    close_->setDefault(true);
    // A push button in a dialog takes Enter when it has the focus unless autoDefault is off; with
    // it off here, Enter stays with the close button.
    for (QPushButton* b : {excel_, adjust_})
        b->setAutoDefault(false);
    SetButtons(close_, nullptr);

    auto* lower = new QHBoxLayout;
    lower->addWidget(totals_, 0, Qt::AlignTop);
    lower->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(excel_);
    buttons->addStretch();
    buttons->addWidget(adjust_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(lower);
    layout->addLayout(buttons);

    connect(grid_, &GridControl::buttonClicked, this, &DlgCheckCommand::SendPileToRox);
    connect(grid_, &GridControl::blockSelectionChanged, this, &DlgCheckCommand::OnGridSelChange);
    connect(grid_, &GridControl::leaveCell, this, &DlgCheckCommand::OnGridLeaveCell);
    connect(excel_, &QPushButton::clicked, this, &DlgCheckCommand::OnBnClickedExcelOutput);
    connect(adjust_, &QPushButton::clicked, this, &DlgCheckCommand::OnBnClickedAdjustJoint);

    FillGrid();
}

DlgCheckCommand::~DlgCheckCommand() = default;

QWidget* DlgCheckCommand::GetControl(int id) const
{
    switch (id) {
    case IDC_CHECK_GRID: return grid_;
    case IDC_TOTAL_GRID: return totals_;
    case IDC_EXCEL: return excel_;
    case IDC_ADJUST_JOINT: return adjust_;
    case IDC_CLOSE: return close_;
    default: return nullptr;
    }
}

const char* DlgCheckCommand::ResultText(int result)
{
    switch (result) {
    case Dataset::CHECK_OK: return "OK";
    case Dataset::CHECK_NG: return "NG";
    default: return "-";
    }
}

// Blue is the high byte here too: OK is dark blue, NG red, and whatever else, like the dash of
// ResultText, grey.
COLORREF DlgCheckCommand::ResultColour(int result)
{
    switch (result) {
    case Dataset::CHECK_OK: return 0x800000;
    case Dataset::CHECK_NG: return 0x0000FF;
    default: return 0x808080;
    }
}

void DlgCheckCommand::SetResult(GridControl& grid, int col, int row, int result)
{
    GridSetText(grid, col, row, ResultText(result));
    GridSetForeColor(grid, col, row, ResultColour(result));
}

void DlgCheckCommand::FillGrid()
{
    Dataset::CCase* c = EditedCase();
    int overall[RESULT_COUNT] = {Dataset::CHECK_NONE, Dataset::CHECK_NONE, Dataset::CHECK_NONE, Dataset::CHECK_NONE};
    const GridEventBlocker blocker(*grid_);
    const GridEventBlocker totalsBlocker(*totals_);
    grid_->SetMaxRows(c ? c->placement.GetPileCount() : 0);
    int row = 0;
    for (int r = 0; c && r < c->placement.GetRangeCount(); ++r) {
        const int piles = static_cast<int>(c->placement.placements[r].piles.size());
        for (int p = 0; p < piles; ++p) {
            // Counts on through the ranges: with three piles in the first range, the first pile of
            // the second range gets row 4, flat index 3.
            ++row;
            const Dataset::CPlacement& placement = c->placement;
            GridSetText(*grid_, COL_LABEL, row, placement.GetPileLabel(r, p));
            GridSetDouble(*grid_, COL_LENGTH, row, placement.placements[r].piles[p].GetLength(), LENGTH_DECIMALS);
            // Preset so that a result CheckPile does not write shows as a dash instead of an
            // undefined value.
            int results[RESULT_COUNT] = {Dataset::CHECK_NONE, Dataset::CHECK_NONE, Dataset::CHECK_NONE,
                                         Dataset::CHECK_NONE};
            c->CheckPile(r, p, results);
            // NG wins and stays, OK replaces only a dash, and a dash changes nothing. For one
            // check, piles with -, OK, NG, OK take the total from - to OK to NG, where it stays;
            // -, OK, - ends as OK.
            for (int k = 0; k < RESULT_COUNT; ++k) {
                SetResult(*grid_, COL_FIRST_RESULT + k, row, results[k]);
                if (results[k] == Dataset::CHECK_NG)
                    overall[k] = Dataset::CHECK_NG;
                else if (overall[k] == Dataset::CHECK_NONE)
                    overall[k] = results[k];
            }
            GridSetText(*grid_, COL_SEND, row, "・・・");
        }
    }
    for (int k = 0; k < RESULT_COUNT; ++k) {
        SetResult(*totals_, k + 1, 1, overall[k]);
        GridSetActiveCell(*totals_, 0, 0);
    }
}

void DlgCheckCommand::GetSelectedRows(int& first, int& last) const
{
    first = first_;
    last = last_;
}

void DlgCheckCommand::SendPileToRox(int col, int row, int)
{
    Dataset::CCase* c = EditedCase();
    if (col != COL_SEND || !c)
        return;
    std::string message;
    // The leading :: picks the free function of the same name; without it the lookup would find
    // this member. The text in message is shown only when the call reports failure.
    if (!::SendPileToRox(*c, row - 1, Services().GetSiblingFolder(), message))
        Services().AppMessageBox(message, MB_OK | MB_ICONWARNING);
}

// Grid rows count from 1 and pile indices from 0. The view is redrawn because the outlined piles
// depend on the stored range.
void DlgCheckCommand::OnGridSelChange(int, int row1, int, int row2, int, int)
{
    first_ = row1 - 1;
    last_ = row2 - 1;
    Services().InvalidateActiveView();
}

void DlgCheckCommand::OnGridLeaveCell(int, int row, int newCol, int newRow, bool*)
{
    // A new column or row of -1 names no cell to move to, so the stored range stays, as it does
    // for a move within the same row.
    if (newCol == -1 || newRow == -1 || newRow == row)
        return;
    first_ = last_ = newRow - 1;
    Services().InvalidateActiveView();
}

// Uses EditedCase() without a test, so the caller must have made sure there is a case, as
// OnBnClickedExcelOutput does.
std::string DlgCheckCommand::ChooseWorkbookPath()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setWindowTitle(Q("名前を付けて保存"));
    dialog.setNameFilters({Q("Excel ブック(*.xlsx)"), Q("すべて (*)")});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    const std::string projectFolder = GetPathFolderOrEmpty(Services().GetCurrentPath());
    if (!projectFolder.empty())
        dialog.setDirectory(QString::fromStdString(projectFolder));
    dialog.selectFile(QString::fromStdString(EditedCase()->MakeFileName("最終チェック")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}

void DlgCheckCommand::EnableControls(bool enable)
{
    for (QWidget* w : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(excel_), static_cast<QWidget*>(adjust_),
                       static_cast<QWidget*>(close_)})
        w->setEnabled(enable);
}

void DlgCheckCommand::OnBnClickedExcelOutput()
{
    // writing_ is tested because a second call can arrive while the first is still inside
    // report.Run().
    if (!EditedCase() || writing_)
        return;
    const std::string path = ChooseWorkbookPath();
    if (path.empty())
        return;

    // The writer lets events through between its steps. Meanwhile the
    // dialog neither closes nor starts another output, and when its command
    // ends it goes only after the writer is done.
    QPointer<DlgCheckCommand> alive(this);
    writing_ = true;
    EnableControls(false);
    Services().LockUI(true);
    bool written = false;
    std::string error;
    {
        // The block ends the report's life before the UI is unlocked and the workbook is opened;
        // the error text is copied out first because it is needed later.
        CCheckReport report;
        report.SetFolder(GetPathFolder(path));
        report.SetFileName(GetPathFileName(path));
        written = report.Run();
        error = report.GetErrorText();
    }
    // Unlocked before the test of alive: the lock belongs to the services and must be released
    // even when the dialog is gone. From there on no member may be touched without that test.
    Services().LockUI(false);
    if (!alive)
        return;
    if (!written) {
        Services().AppMessageBox(error.empty() ? "Excel出力に失敗しました。" : error, MB_OK | MB_ICONWARNING);
    } else {
        std::string shown = path;
        AppendSuffixNoCase(shown, ".xlsx");
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(shown))))
            Services().ShowMessage("ファイルを開くプログラムを起動できませんでした。\n" + shown, "エラー",
                                   MB_OK | MB_ICONINFORMATION);
    }
    // The message boxes above can let events through as well, so the dialog is looked for again
    // before its members are used.
    if (!alive)
        return;
    // Cleared before deleteLater(), as event() holds back a deferred delete while it is set.
    writing_ = false;
    if (deleteWhenDone_) {
        deleteLater();
        return;
    }
    EnableControls(true);
}

// A deferred delete that comes while the workbook is written would destroy the dialog under
// OnBnClickedExcelOutput, which is still on the call stack. It is taken here without being passed
// on, and deleteWhenDone_ remembers it for the end of that handler.
bool DlgCheckCommand::event(QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete && writing_) {
        deleteWhenDone_ = true;
        return true;
    }
    return CEditDialog::event(event);
}

void DlgCheckCommand::OnBnClickedAdjustJoint()
{
    // Queued: this command ends, and its dialog goes, after this handler.
    Services().PostCommand(ID_ADJUST_JOINT);
}

void DlgCheckCommand::closeEvent(QCloseEvent* event)
{
    if (writing_) {
        event->ignore();
        return;
    }
    CEditDialog::closeEvent(event);
}

void DlgCheckCommand::keyPressEvent(QKeyEvent* event)
{
    // Accepted, so that the key neither reaches the base class, where Esc or Enter could close the
    // dialog, nor moves on to the parent widget.
    if (writing_) {
        event->accept();
        return;
    }
    CEditDialog::keyPressEvent(event);
}
