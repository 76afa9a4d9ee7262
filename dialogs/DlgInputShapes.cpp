/*
 * Edits the lines of a case as rows of points in one grid, with the tabs and the boundary combo
 * choosing the line. Edits go straight into the edited case, and RestoreCopy brings the lines back
 * from the base class's copy. shownLine_ tells which line the cells belong to, which can differ
 * for a moment from the line chosen by the controls. Handlers that switch lines or change their
 * structure therefore call ReadGrid first, act, and then call FillGrid if other points are to be
 * shown.
 */
#include "dialogs/DlgInputShapes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/CommandIds.h"
#include "dialogs/DlgInputName.h"
#include "dialogs/DlgInputVertCoord.h"
#include "dialogs/GridCell.h"
#include "dialogs/GridColumns.h"
#include "model/Services.h"

namespace {

// A grey with three equal components, so the byte order of COLORREF makes no difference.
constexpr COLORREF BOUNDARY_COLOUR = 0x787878;
constexpr int DECIMALS = 3;

QPushButton* Button(const char* text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

DlgInputShapes::DlgInputShapes(Dataset::CCase* edited, QWidget* parent) : CEditDialog(edited, {.dialogId = IDD_INPUT_SHAPES, .enterOnCancel = true}, parent)
{
    setWindowTitle(QStringLiteral("地形座標の入力"));

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setExpanding(false);
    for (const char* caption : {"計画地形", "地層境界", "すべり線", "根入れ線", "現況地形"})
        tabs_->addTab(QString::fromUtf8(caption));

    // Each tab's own buttons: the stack is as wide as the widest, so the dialog keeps its size.
    tools_ = new QStackedWidget(this);
    // Adds one page with an empty button row to the stack. Pages must be made in tab order,
    // because FillGrid uses the tab index as the page index; tabs without buttons of their own
    // still need an empty page.
    const auto page = [this] {
        auto* widget = new QWidget(tools_);
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        tools_->addWidget(widget);
        return row;
    };
    QHBoxLayout* terrainTools = page();
    QHBoxLayout* boundaryTools = page();
    page();
    QHBoxLayout* embedmentTools = page();
    page();
    auto* planCoord = Button("平面座標設定（任意設定）", "planCoord", this);
    terrainTools->addWidget(planCoord);
    terrainTools->addStretch(1);
    auto* addLine = Button("地層線追加", "addStratum", this);
    strata_ = new QComboBox(this);
    strata_->setObjectName(QStringLiteral("strata"));
    strata_->setMinimumWidth(160);
    auto* rename = Button("変更", "rename", this);
    auto* deleteLine = Button("削除", "deleteStratum", this);
    rename_ = rename;
    deleteLine_ = deleteLine;
    boundaryTools->addWidget(addLine);
    boundaryTools->addWidget(strata_, 1);
    boundaryTools->addWidget(rename);
    boundaryTools->addWidget(deleteLine);
    auto* copySlip = Button("すべり線座標からコピー", "copySlip", this);
    embedmentTools->addWidget(copySlip);
    embedmentTools->addStretch(1);

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("grid"));
    SetUpGridColumns(*grid_, 44, {{"X  水平距離", 110}, {"Y　高さ", 110}, {"旗上げ", 150}});
    grid_->SetMaxRows(GRID_ROWS);
    grid_->SetAlignment(COL_X, -1, Qt::AlignRight | Qt::AlignVCenter);
    grid_->SetAlignment(COL_Y, -1, Qt::AlignRight | Qt::AlignVCenter);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumHeight(360);
    // Ctrl+C and Ctrl+V are this dialog's: a paste is read into the line.
    grid_->SetAutoClipboard(false);

    longLine_ = new QLabel(this);
    longLine_->setObjectName(QStringLiteral("longLine"));
    longLine_->setWordWrap(true);
    longLine_->setStyleSheet(QStringLiteral("color: #b40000"));
    longLine_->hide();

    mouse_ = new QCheckBox(QStringLiteral("マウス入力"), this);
    mouse_->setObjectName(QStringLiteral("mouseInput"));
    auto* ok = Button("OK", "ok", this);
    auto* cancel = Button("キャンセル", "cancel", this);

    rowMenu_ = new QMenu(this);
    rowMenu_->setObjectName(QStringLiteral("rowMenu"));
    rowMenu_->addAction(QStringLiteral("挿入"), this, &DlgInputShapes::OnInsertRow)->setObjectName("insertRow");
    rowMenu_->addAction(QStringLiteral("削除"), this, &DlgInputShapes::DeleteRows)->setObjectName("deleteRows");
    rowMenu_->addAction(QStringLiteral("コピー"), this, &DlgInputShapes::OnCopy)->setObjectName("copy");
    rowMenu_->addAction(QStringLiteral("貼り付け"), this, &DlgInputShapes::Paste)->setObjectName("paste");

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(mouse_);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(tools_);
    layout->addWidget(grid_, 1);
    layout->addWidget(longLine_);
    layout->addLayout(bottom);
    SetButtons(ok, cancel);

    // Connected only after the tabs were added: adding the first tab already emits currentChanged,
    // when the grid did not exist yet.
    connect(tabs_, &QTabBar::currentChanged, this, [this] { OnTabChanged(); });
    // activated comes only from the user, so selecting an entry in code does not run
    // OnStratumChosen; such code calls FillGrid itself.
    connect(strata_, &QComboBox::activated, this, &DlgInputShapes::OnStratumChosen);
    connect(addLine, &QPushButton::clicked, this, &DlgInputShapes::OnAddStratum);
    connect(rename, &QPushButton::clicked, this, &DlgInputShapes::OnRename);
    connect(deleteLine, &QPushButton::clicked, this, &DlgInputShapes::OnDeleteStratum);
    connect(copySlip, &QPushButton::clicked, this, &DlgInputShapes::OnCopySlip);
    connect(planCoord, &QPushButton::clicked, this, &DlgInputShapes::OnPlanCoord);
    // Only the rows are passed on, since a row is read as a whole whichever cell is left.
    connect(grid_, &GridControl::leaveCell, this,
            [this](int, int row, int, int newRow, bool* cancelMove) { OnGridLeaveCell(row, newRow, cancelMove); });
    connect(grid_, &GridControl::keyDown, this, &DlgInputShapes::OnGridKeyDown);
    connect(grid_, &GridControl::rightClicked, this, [this] { OnGridRightClick(); });

    FillGrid();
}

int DlgInputShapes::GetLineIndexOfTab(int tab)
{
    static constexpr int lineOfTab[TAB_COUNT] = {0, Dataset::FIXED_LINE_COUNT, 1, 2, 3};
    return tab >= 0 && tab < TAB_COUNT ? lineOfTab[tab] : -1;
}

// On the boundary tab the combo entry is added to the first boundary index, so entry 2 is line
// FIXED_LINE_COUNT + 2. The result is -1 when no entry is chosen or the case has no such line.
int DlgInputShapes::GetCurrentLineIndex() const
{
    const Dataset::CCase* c = EditedCase();
    if (!c)
        return -1;
    int index = GetLineIndexOfTab(tabs_->currentIndex());
    if (tabs_->currentIndex() == TAB_BOUNDARY)
        index = strata_->currentIndex() < 0 ? -1 : index + strata_->currentIndex();
    return index >= 0 && index < static_cast<int>(c->lines.size()) ? index : -1;
}

// Points into the case's vector of lines, so it must be fetched again after a line has been added
// or erased.
Dataset::CLine* DlgInputShapes::GetCurrentLine() const
{
    const int index = GetCurrentLineIndex();
    return index < 0 ? nullptr : &EditedCase()->lines[index];
}

// Grid row 1 holds vertex 0. On the entry row below the last point the result equals the number of
// points and names no vertex yet.
int DlgInputShapes::GetSelectedVertex() const { return grid_->ActiveRow() - 1; }

// Rebuilds the combo from the lines and keeps the selection by position, not by name. A remembered
// entry 3 becomes 2 when three entries are left, and -1 becomes 0 once there is an entry. Needs an
// edited case.
void DlgInputShapes::FillStratumCombo()
{
    const int remembered = strata_->currentIndex();
    QSignalBlocker quiet(strata_);
    strata_->clear();
    const std::vector<Dataset::CLine>& lines = EditedCase()->lines;
    for (size_t i = Dataset::FIXED_LINE_COUNT; i < lines.size(); ++i)
        strata_->addItem(QString::fromStdString(lines[i].name));
    if (strata_->count() > 0)
        strata_->setCurrentIndex(std::clamp(remembered, 0, strata_->count() - 1));
}

// Shows the current line from scratch and makes it the one that later reads write to. Cell
// contents not yet read are lost, so callers run ReadGrid first.
void DlgInputShapes::FillGrid()
{
    if (!EditedCase())
        return;
    FillStratumCombo();
    {
        // Filling and moving the active cell must not count as the user leaving a row, or
        // half-filled rows could be read into the line.
        GridEventBlocker quiet(*grid_);
        grid_->ClearBlock(COL_X, 1, COL_LABEL, GRID_ROWS);
        // From here on ReadRow and ShowRow work on this line, even after the tab or combo has
        // moved on.
        shownLine_ = GetCurrentLineIndex();
        const Dataset::CLine* line = GetCurrentLine();
        const int n = line ? static_cast<int>(line->points.size()) : 0;
        for (int r = 1; r <= std::min(n, GRID_ROWS); ++r)
            ShowRow(r);
        // The cursor goes to the row where the next point is typed: with 5 points row 6, in a full
        // grid the last row.
        grid_->SetActiveCell(COL_X, std::min(n + 1, GRID_ROWS));
        // A boundary tab without a line has nothing to edit.
        grid_->setEnabled(line != nullptr);
        if (n > GRID_ROWS) {
            longLine_->setText(QStringLiteral("この線には %1 点あります。表に表示して編集できるのは最初の %2 点だけで、"
                                              "残りの点はそのまま残ります。")
                                   .arg(n)
                                   .arg(GRID_ROWS));
        }
        longLine_->setVisible(n > GRID_ROWS);
    }
    tools_->setCurrentIndex(tabs_->currentIndex());
    rename_->setEnabled(strata_->count() > 0);
    deleteLine_->setEnabled(strata_->count() > 0);
    // A refill is no edit of its own (a tab shown): OK marks the case for it,
    // the handlers that change a line mark it at once.
    if (filled_)
        SetAskBeforeCancel();
    // Set only at the end, so the constructor's own fill does not call SetAskBeforeCancel.
    filled_ = true;
}

// Needs a valid shownLine_ and a row from 1 to the number of points; neither is checked here.
void DlgInputShapes::ShowRow(int r)
{
    const Dataset::CVertex& p = EditedCase()->lines[shownLine_].points[r - 1];
    GridSetDouble(*grid_, COL_X, r, p.x, DECIMALS);
    GridSetDouble(*grid_, COL_Y, r, p.y, DECIMALS);
    GridSetText(*grid_, COL_LABEL, r, p.label);
}

// Takes one grid row into the shown line and returns true only if the line changed. A row within
// the points updates its vertex, and the row right after them can append one. With 4 points only
// row 5 can add a point; row 7 is ignored until the rows before it are filled.
bool DlgInputShapes::ReadRow(int r)
{
    Dataset::CCase* c = EditedCase();
    if (!c || shownLine_ < 0 || shownLine_ >= static_cast<int>(c->lines.size()) || r < 1 || r > GRID_ROWS)
        return false;
    std::vector<Dataset::CVertex>& points = c->lines[shownLine_].points;
    const int n = static_cast<int>(points.size());
    const std::string label = GridGetText(*grid_, COL_LABEL, r);
    if (r <= n) {
        Dataset::CVertex& p = points[r - 1];
        // The plan coordinates stay: only the grid's three values change.
        const double x = GridGetShownDouble(*grid_, COL_X, r, p.x, DECIMALS);
        const double y = GridGetShownDouble(*grid_, COL_Y, r, p.y, DECIMALS);
        // A row equal to what is stored returns false, so passing through it does not mark the
        // case as changed.
        if (x == p.x && y == p.y && label == p.label)
            return false;
        p.x = x;
        p.y = y;
        p.label = label;
        return true;
    }
    // UNSET_VALUE stands for a cell without a number. A new row needs both x and y before it
    // becomes a point, so a half-typed one stays in the grid only.
    const double x = GridGetDouble(*grid_, COL_X, r, UNSET_VALUE), y = GridGetDouble(*grid_, COL_Y, r, UNSET_VALUE);
    if (r != n + 1 || x == UNSET_VALUE || y == UNSET_VALUE)
        return false;
    Dataset::CVertex p(x, y);
    p.label = label;
    points.push_back(p);
    return true;
}

// Reads the rows downwards so that each appended point makes the next row eligible. With 4 points
// and rows 5 and 6 filled, both are appended and the empty row 7 stops the loop.
void DlgInputShapes::ReadGrid()
{
    if (shownLine_ < 0)
        return;
    bool changed = false;
    for (int r = 1; r <= GRID_ROWS; ++r) {
        // Taken before ReadRow, which may lengthen the line. An unchanged point also returns false
        // and must not end the loop, so the two cases are told apart here.
        const bool point = r <= static_cast<int>(EditedCase()->lines[shownLine_].points.size());
        const bool read = ReadRow(r);
        changed |= read;
        // The first row past the points that is no point ends the reading.
        if (!read && !point)
            break;
    }
    if (changed)
        SetModified();
}

void DlgInputShapes::RefreshView() { Services().InvalidateActiveView(); }

bool DlgInputShapes::Validate()
{
    // However OK comes, the rows typed last are in the line before it closes.
    ReadGrid();
    // Comes after ReadGrid, which may itself be what sets the modified flag.
    if (IsModified() && EditedCase())
        EditedCase()->SetModified(1);
    return true;
}

// Puts back the lines only, with the plan coordinates their vertices carry; the case's other data
// is not touched. The modified mark is restored after them.
void DlgInputShapes::RestoreCopy()
{
    if (!EditedCase())
        return;
    EditedCase()->lines = Copy().lines;
    RestoreModifiedMark();
}

void DlgInputShapes::hideEvent(QHideEvent* event)
{
    // A command that ends without OK keeps the edits made so far, the row
    // being typed too; Cancel puts the copy back after this.
    ReadGrid();
    CEditDialog::hideEvent(event);
}

void DlgInputShapes::OnTabChanged()
{
    // Qt tells of a tab change only afterwards: the grid still shows the line of the tab left.
    ReadGrid();
    FillGrid();
    RefreshView();
}

void DlgInputShapes::OnStratumChosen()
{
    // The combo already shows the new choice, but shownLine_ still names the old line, so the
    // cells go back where they came from.
    ReadGrid();
    FillGrid();
    RefreshView();
}

// Stores the row being left and shows it again as stored. It then refuses a move that would leave
// a gap: with 5 points row 6 may be entered, row 7 may not.
void DlgInputShapes::OnGridLeaveCell(int row, int newRow, bool* cancel)
{
    if (shownLine_ < 0)
        return;
    if (ReadRow(row)) {
        ShowRow(row);
        SetModified();
    }
    // Counted after the read, so completing the entry row at once opens the one below it.
    const int n = static_cast<int>(EditedCase()->lines[shownLine_].points.size());
    if (newRow > n + 1) {
        *cancel = true;
        return;
    }
    RefreshView();
}

// While a cell is being edited the keys belong to its editor. A key handled here is set to 0 so
// that the grid does not act on it too. Copy and paste need Ctrl alone, so Ctrl+Shift+V passes
// through.
void DlgInputShapes::OnGridKeyDown(int* key, Qt::KeyboardModifiers modifiers)
{
    if (grid_->IsEditing())
        return;
    // Delete whatever the modifiers: the keypad's Delete comes with one.
    if (*key == Qt::Key_Delete) {
        *key = 0;
        DeleteRows();
    } else if (*key == Qt::Key_V && modifiers == Qt::ControlModifier) {
        *key = 0;
        Paste();
    } else if (*key == Qt::Key_C && modifiers == Qt::ControlModifier) {
        *key = 0;
        OnCopy();
    }
}

void DlgInputShapes::OnGridRightClick()
{
    // popup returns at once; the chosen action calls its handler later.
    if (GetCurrentLine())
        rowMenu_->popup(QCursor::pos());
}

// Puts an empty vertex before the active row, where the user can then type its values.
void DlgInputShapes::OnInsertRow()
{
    ReadGrid();
    Dataset::CLine* line = GetCurrentLine();
    const int r = grid_->ActiveRow();
    if (!line || r < 1)
        return;
    // FillGrid moves the active cell to the end of the line, so the scroll position is kept here
    // and restored with the row afterwards.
    const int top = grid_->TopRow();
    // Row 3 inserts at index 2. A row beyond the points is limited to their number, so on row 9 of
    // a 5-point line the vertex is appended.
    const int at = std::min(r - 1, static_cast<int>(line->points.size()));
    line->points.insert(line->points.begin() + at, Dataset::CVertex());
    SetModified();
    FillGrid();
    grid_->SetActiveCell(COL_X, r);
    grid_->SetTopRow(top);
    RefreshView();
}

void DlgInputShapes::DeleteRows()
{
    ReadGrid();
    Dataset::CLine* line = GetCurrentLine();
    if (!line)
        return;
    int col1 = 0, r1 = 0, col2 = 0, r2 = 0;
    GridGetSelection(*grid_, col1, r1, col2, r2);
    // Only the points the grid shows: the rest of a longer line stays.
    const int shown = std::min(static_cast<int>(line->points.size()), GRID_ROWS);
    // Both row bounds negative stand for the whole grid, that is every point shown.
    if (r1 < 0 && r2 < 0) {
        r1 = 1;
        r2 = shown;
    }
    // The bounds are inclusive: rows 2 to 4 erase indices 1 to 3. A selection reaching past the
    // last shown point deletes nothing, and an empty line fails the test too, as r2 is then 0.
    if (1 <= r1 && r1 <= r2 && r2 <= shown) {
        line->points.erase(line->points.begin() + (r1 - 1), line->points.begin() + r2);
        SetModified();
    }
    FillGrid();
    RefreshView();
}

void DlgInputShapes::OnCopy() { grid_->CopyBlock(); }

void DlgInputShapes::Paste()
{
    if (!GetCurrentLine())
        return;
    // Taken before the paste, so the refresh below starts at the row where pasting began even if
    // the active cell moves.
    const int first = std::max(grid_->ActiveRow(), 1);
    grid_->PasteBlock();
    ReadGrid();
    // What was read shows as it is stored, so no cell holds a number the line does not.
    const int n = std::min(static_cast<int>(GetCurrentLine()->points.size()), GRID_ROWS);
    {
        GridEventBlocker quiet(*grid_);
        for (int r = first; r <= n; ++r)
            ShowRow(r);
    }
    SetModified();
    RefreshView();
}

// Takes a point clicked in the view while mouse input is on. It replaces the vertex of the active
// row, or is appended when that row lies past the points.
void DlgInputShapes::AddPoint(const Dataset::CVertex& point)
{
    Dataset::CLine* line = GetCurrentLine();
    if (!mouse_->isChecked() || !line)
        return;
    int r = std::max(grid_->ActiveRow(), 1);
    if (r > static_cast<int>(line->points.size())) {
        line->points.push_back(point);
        // The row is set to the vertex just added: with 4 points and row 9 active, the point
        // becomes row 5.
        r = static_cast<int>(line->points.size());
    } else {
        Dataset::CVertex& p = line->points[r - 1];
        const Dataset::CVertex old = p;
        p = point;
        // A point clicked over keeps the plan coordinates it was given, unless
        // the point it snapped to brings its own.
        if (!point.HasPlan()) {
            p.planX = old.planX;
            p.planY = old.planY;
        }
    }
    {
        GridEventBlocker quiet(*grid_);
        GridSetDouble(*grid_, COL_X, r, point.x, DECIMALS);
        GridSetDouble(*grid_, COL_Y, r, point.y, DECIMALS);
        // Moving one row down lets successive clicks walk along the line, replacing points up to
        // its end and appending after it.
        grid_->SetActiveCell(COL_X, std::min(r + 1, GRID_ROWS));
    }
    SetModified();
    RefreshView();
}

void DlgInputShapes::OnAddStratum()
{
    ReadGrid();
    Dataset::CCase* c = EditedCase();
    DlgInputName dialog(this);
    // The proposed number follows the count of lines: with five lines in the case the name ends in
    // 2.
    dialog.SetName("地層境界-" + std::to_string(c->lines.size() - 3), "地層境界線");
    if (dialog.exec() != QDialog::Accepted)
        return;
    c->lines.emplace_back(Dataset::LINE_STRATUM_BOUNDARY, dialog.GetName(), BOUNDARY_COLOUR);
    SetModified();
    // The combo is refilled first so that the new line has an entry to select; FillGrid then shows
    // whatever is selected.
    FillStratumCombo();
    strata_->setCurrentIndex(strata_->count() - 1);
    FillGrid();
    RefreshView();
}

void DlgInputShapes::OnRename()
{
    ReadGrid();
    if (strata_->count() == 0)
        return;
    const int index = std::max(strata_->currentIndex(), 0);
    // The reference stays valid through the modal dialog only as long as no line is added or
    // erased meanwhile.
    Dataset::CLine& line = EditedCase()->lines[Dataset::FIXED_LINE_COUNT + index];
    DlgInputName dialog(this);
    dialog.SetName(line.name, "地層名の設定");
    if (dialog.exec() != QDialog::Accepted)
        return;
    line.name = dialog.GetName();
    // Only the name has changed, so the combo is rebuilt and the grid keeps its cells.
    FillStratumCombo();
    strata_->setCurrentIndex(index);
    SetModified();
    RefreshView();
}

// Deletes the chosen boundary line, or empties it if it is the only one, after asking in either
// case.
void DlgInputShapes::OnDeleteStratum()
{
    ReadGrid();
    if (strata_->count() == 0)
        return;
    Dataset::CCase* c = EditedCase();
    const int index = std::max(strata_->currentIndex(), 0);
    const int lineIndex = Dataset::FIXED_LINE_COUNT + index;
    const std::string name = c->lines[lineIndex].name;
    // At least one boundary line remains: the last one only loses its points.
    if (strata_->count() == 1) {
        if (Services().AppMessageBox(name + "の座標を削除します", MB_OKCANCEL) != IDOK)
            return;
        c->lines[lineIndex].points.clear();
    } else {
        if (Services().AppMessageBox(name + "を削除します", MB_OKCANCEL) != IDOK)
            return;
        c->lines.erase(c->lines.begin() + lineIndex);
        FillStratumCombo();
        // The entry before the deleted one is selected: deleting entry 2 selects 1, deleting entry
        // 0 selects the new 0. shownLine_ is out of date from the erase until FillGrid, so the
        // grid must not be read in between.
        strata_->setCurrentIndex(std::max(index - 1, 0));
    }
    SetModified();
    FillGrid();
    RefreshView();
}

void DlgInputShapes::OnCopySlip()
{
    ReadGrid();
    if (Services().AppMessageBox("すべり線座標を根入れ線にコピーします", MB_OKCANCEL) != IDOK)
        return;
    std::vector<Dataset::CLine>& lines = EditedCase()->lines;
    // Replaces all points of the embedment line with a copy of their own, so later edits to one
    // line do not reach the other. Its name and colour stay.
    lines[Dataset::LINE_EMBEDMENT].points = lines[Dataset::LINE_SLIP].points;
    SetModified();
    FillGrid();
    RefreshView();
}

void DlgInputShapes::OnPlanCoord()
{
    // The rows typed last must be in the case before the other dialog opens on it. No refill
    // follows, as the grid shows no plan coordinates.
    ReadGrid();
    DlgInputVertCoord dialog(EditedCase(), this);
    // Plan coordinates set there are edits of this dialog too: Cancel asks before it drops them.
    if (dialog.exec() == QDialog::Accepted)
        SetModified();
    RefreshView();
}
