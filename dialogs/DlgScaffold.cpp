/*
 * Edits the scaffold spans of a case, one grid row per span, and the extensions beyond both ends.
 * The spans form a chain: each start follows the previous span's end, and the last end is shown
 * but cannot be chosen. User edits run inside Apply, which compares the set before and after and
 * marks the case modified only when it differs. ReadGrid carries the controls into the set and
 * FillGrid carries the set back, so an edit reads first and refills afterwards, or typed values
 * would be lost. rowChoices_ links each combo entry to a pile's flat index, and the extensions
 * pass through members that hold the last accepted values.
 */
#include "dialogs/DlgScaffold.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

#include "dialogs/CommandIds.h"
#include "dialogs/GridCell.h"
#include "model/Services.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

using Dataset::CScaffold;
using Dataset::CScaffoldSet;
using Dataset::PileIndex;

namespace {

constexpr COLORREF HEADER_COLOUR = 0xFFFFDB;
constexpr COLORREF LOCKED_COLOUR = 0xCFFFFF;
constexpr int ELEVATION_DECIMALS = 4;

const char* const NOT_A_NUMBER = "数値を入力してください。";

// Exact comparison, point by point in order: the same shape with an additional point counts as
// different.
bool SameLine(const Dataset::CLine& a, const Dataset::CLine& b)
{
    if (a.points.size() != b.points.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
            return false;
    return true;
}

// Decides for Apply whether an edit changed anything. The hatch lines are included, so an update
// that only recalculates the areas also counts. A new field of the set that the dialog edits has
// to be added here, or changes to it go unmarked.
bool SameScaffolds(const CScaffoldSet& a, const CScaffoldSet& b)
{
    if (a.scaffold_extension_left != b.scaffold_extension_left ||
        a.scaffold_extension_right != b.scaffold_extension_right || a.scaffolds.size() != b.scaffolds.size() ||
        a.scaffold_hatch.size() != b.scaffold_hatch.size())
        return false;
    for (size_t i = 0; i < a.scaffolds.size(); ++i) {
        const CScaffold& s = a.scaffolds[i];
        const CScaffold& t = b.scaffolds[i];
        if (s.y != t.y || s.start != t.start || s.end != t.end || s.x_start != t.x_start || s.x_end != t.x_end)
            return false;
    }
    for (size_t i = 0; i < a.scaffold_hatch.size(); ++i)
        if (!SameLine(a.scaffold_hatch[i], b.scaffold_hatch[i]))
            return false;
    return true;
}

// Where a span stood, for the user: the positions of its piles, which may be gone.
std::string SpanText(const CScaffold& span, int number)
{
    const auto at = [](double x) {
        return x == UNSET_VALUE ? std::string("杭なし") : "x = " + FormatDouble(x, 3) + " m";
    };
    const std::string level =
        span.y == UNSET_VALUE ? std::string("未設定") : FormatDouble(span.y, ELEVATION_DECIMALS) + " m";
    return "足場 " + std::to_string(number) + "：" + at(span.x_start) + " ～ " + at(span.x_end) + "、標高 " + level;
}

QString NumberText(double value) { return QString::fromStdString(FormatShortest(value)); }

// The field's value is checked when the focus leaves it, as the user moves on;
// a menu over the field leaves it in use.
class FocusOutFilter : public QObject {
public:
    FocusOutFilter(QObject* parent, std::function<void()> left) : QObject(parent), left_(std::move(left)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Opening the context menu moves the focus with the popup reason; checking then would
        // interrupt the user in the middle of an entry.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            left_();
        // The event goes on to the field, which needs it for its own focus handling.
        return false;
    }

private:
    std::function<void()> left_;
};

}  // namespace

DlgScaffold::DlgScaffold(Dataset::CCase* edited, QWidget* parent)
    : CEditDialog(edited, Rules{IDD_SCAFFOLD, false, false}, parent), edited_(edited)
{
    setWindowTitle(QStringLiteral("足場配置"));

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("spans"));
    grid_->SetMaxCols(4);
    grid_->SetMaxRows(0);
    GridSetText(*grid_, COL_START, 0, "杭No.");
    GridSetText(*grid_, COL_TILDE, 0, "");
    GridSetText(*grid_, COL_END, 0, "杭No.");
    GridSetText(*grid_, COL_ELEVATION, 0, "標高");
    grid_->SetColWidth(0, 32);
    grid_->SetColWidth(COL_START, 64);
    grid_->SetColWidth(COL_TILDE, 24);
    grid_->SetColWidth(COL_END, 76);
    grid_->SetColWidth(COL_ELEVATION, 76);
    // The start and the tilde follow from the other spans: nobody types them.
    for (int col : {COL_START, COL_TILDE}) {
        grid_->SetCellType(col, -1, GridCellType::Static);
        grid_->SetLock(col, -1, true);
    }
    grid_->SetAlignment(COL_TILDE, -1, Qt::AlignCenter);
    grid_->SetAlignment(COL_ELEVATION, -1, Qt::AlignRight | Qt::AlignVCenter);
    grid_->SetHeaderBackColor(HEADER_COLOUR);
    grid_->SetLockBackColor(LOCKED_COLOUR);
    grid_->SetComboVisibleItems(10);
    grid_->setMinimumSize(grid_->verticalHeader()->width() + 64 + 24 + 76 + 76 + 24, 160);

    insert_ = new QPushButton(QStringLiteral("挿入"), this);
    delete_ = new QPushButton(QStringLiteral("削除"), this);
    update_ = new QPushButton(QStringLiteral("更新"), this);
    insert_->setObjectName(QStringLiteral("insert"));
    delete_->setObjectName(QStringLiteral("delete"));
    update_->setObjectName(QStringLiteral("update"));

    left_ = new QLineEdit(this);
    right_ = new QLineEdit(this);
    left_->setObjectName(QStringLiteral("extensionLeft"));
    right_->setObjectName(QStringLiteral("extensionRight"));
    for (QLineEdit* edit : {left_, right_}) {
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(90);
        // The field is the filter's parent and deletes it, so the captured dialog pointer is used
        // only while the field exists.
        edit->installEventFilter(new FocusOutFilter(edit, [this] { OnExtensionEdited(); }));
    }

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    SetButtons(ok_, cancel_);

    auto* side = new QVBoxLayout;
    side->addWidget(insert_);
    side->addWidget(delete_);
    side->addStretch();
    side->addWidget(update_);
    auto* top = new QHBoxLayout;
    top->addWidget(grid_, 1);
    top->addLayout(side);

    auto* extensions = new QGridLayout;
    extensions->addWidget(new QLabel(QStringLiteral("足場左端延長"), this), 0, 0);
    extensions->addWidget(left_, 0, 1);
    extensions->addWidget(new QLabel(QStringLiteral("m"), this), 0, 2);
    extensions->addWidget(new QLabel(QStringLiteral("足場右端延長"), this), 1, 0);
    extensions->addWidget(right_, 1, 1);
    extensions->addWidget(new QLabel(QStringLiteral("m"), this), 1, 2);
    extensions->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(extensions);
    layout->addLayout(buttons);

    connect(insert_, &QPushButton::clicked, this, &DlgScaffold::OnInsert);
    connect(delete_, &QPushButton::clicked, this, &DlgScaffold::OnDelete);
    connect(update_, &QPushButton::clicked, this, &DlgScaffold::OnUpdate);
    // A new end moves the start of the next row and the choices of its neighbours, so the whole
    // grid is rebuilt after reading.
    connect(grid_, &GridControl::comboChosen, this, [this](int, int) {
        Apply([this] {
            ReadGrid();
            Reload();
        });
    });
    // Only the elevation is typed as text; row 0 is the header.
    connect(grid_, &GridControl::textChanged, this, [this](int col, int row) {
        if (row > 0 && col == COL_ELEVATION)
            Apply([this] {
                ReadGrid();
                Reload();
            });
    });
    // Every move of the active cell, the first one too, sets what may be inserted.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateButtons(); });

    // Without a case the dialog is built with an empty grid.
    if (edited_)
        Reload();
}

DlgScaffold::~DlgScaffold() = default;

// From here on Apply, FillGrid, ReadGrid, ReadControls and SelectPile return before they touch the
// case, so events that still arrive do no harm to it.
void DlgScaffold::Detach() { edited_ = nullptr; }

void DlgScaffold::setVisible(bool visible)
{
    // The window system takes the focus from a field while the dialog hides,
    // before the dialog counts as hidden.
    hiding_ = !visible && isVisible();
    CEditDialog::setVisible(visible);
    hiding_ = false;
}

template <class Edit>
void DlgScaffold::Apply(Edit edit)
{
    if (!edited_)
        return;
    // A full copy, since the edit works on the set in place.
    const CScaffoldSet before = Set();
    edit();
    // edited_ is tested again because the edit may show a message box, during which Detach can be
    // called.
    if (!edited_ || SameScaffolds(before, Set()))
        return;
    SetModified();
    Services().InvalidateActiveView();
}

void DlgScaffold::ResetSpansThatNoLongerFit()
{
    if (!edited_ || Set().Validate(Placement()))
        return;
    // The text is put together before Clear, which removes the spans it describes. The message
    // comes after the reset, so the grid behind it already shows the new state.
    std::string text = "杭の配置に変更があったため、足場配置をリセットしました。\n"
                       "次の足場は「キャンセル」で元に戻せます。\n";
    for (size_t i = 0; i < Set().scaffolds.size(); ++i)
        text += "\n" + SpanText(Set().scaffolds[i], static_cast<int>(i) + 1);
    Apply([this] {
        Set().Clear();
        FillGrid();
    });
    Services().ShowMessage(text, PROGRAM_DISPLAY_NAME, MB_OK | MB_ICONINFORMATION);
}

// --- the grid ---------------------------------------------------------------

void DlgScaffold::Reload()
{
    // The members are set from the case before FillGrid, which begins by reading the fields back;
    // stale text in a field would otherwise replace the case's values.
    extensionLeft_ = Set().scaffold_extension_left;
    extensionRight_ = Set().scaffold_extension_right;
    WriteControls();
    FillGrid();
}

// Lists the piles at which the span can end so that the next span, ending at the limit, keeps at
// least one pile. With the limit at flat index 5 the list runs from the span's start to index 4.
DlgScaffold::Choices DlgScaffold::ChoicesBefore(const CScaffold& span, const PileIndex& limit) const
{
    Dataset::CPlacement& placement = Placement();
    // Up to the pile before the limit's, or to the last pile when the limit names none.
    PileIndex to = Dataset::NO_PILE;
    const int limitFlat = placement.IndexToFlat(limit.first, limit.second);
    // The limit is the very first pile: none lies before it, so there is nothing to choose.
    if (limitFlat == 0)
        return {};
    if (limitFlat > 0)
        to = placement.FlatToIndex(limitFlat - 1);
    return placement.GetPileLabels(span.start.first, span.start.second, to.first, to.second);
}

// Rows count from 1. The last row has a fixed end and therefore no list, and row 0 or a row past
// the end gives false.
bool DlgScaffold::RowHasChoice(int row) const
{
    return row >= 1 && row <= grid_->MaxRows() && grid_->CellType(COL_END, row) == GridCellType::Combo;
}

void DlgScaffold::FillGrid()
{
    if (!edited_)
        return;
    // Takes a number still being typed in an extension field before WriteControls rewrites both
    // fields below.
    ReadControls();
    {
        // Filling cells must not raise the grid's change signals: their handlers would read
        // half-filled rows back into the set.
        GridEventBlocker quiet(*grid_);
        CScaffoldSet& set = Set();
        Dataset::CPlacement& placement = Placement();
        const int n = static_cast<int>(set.scaffolds.size());
        grid_->SetMaxRows(n);
        // The ends are noted before the loop, because SetEnd and Relink work on the spans while
        // the rows are being filled.
        std::vector<int> endFlat(n);
        for (int j = 0; j < n; ++j)
            endFlat[j] = placement.IndexToFlat(set.scaffolds[j].end.first, set.scaffolds[j].end.second);

        rowChoices_.assign(n, {});
        for (int j = 0; j < n; ++j) {
            const int row = j + 1;
            grid_->ClearComboItems(COL_END, row);
            GridSetText(*grid_, COL_END, row, "");
            if (j < n - 1) {
                grid_->SetCellType(COL_END, row, GridCellType::Combo);
                rowChoices_[j] = ChoicesBefore(set.scaffolds[j], set.scaffolds[j + 1].end);
                QStringList items;
                // Stays -1 when the present end is not among the choices. The combo box then shows
                // no selection, and UpdateButtons withholds inserting at that row.
                int chosen = -1;
                for (size_t k = 0; k < rowChoices_[j].size(); ++k) {
                    items << QString::fromStdString(rowChoices_[j][k].second);
                    if (rowChoices_[j][k].first == endFlat[j])
                        chosen = static_cast<int>(k);
                }
                grid_->SetComboItems(COL_END, row, items);
                grid_->SetComboIndex(COL_END, row, chosen);
                // A listed end is set again and the chain relinked, so filling the grid can itself
                // alter the set.
                if (chosen >= 0) {
                    const PileIndex end = placement.FlatToIndex(endFlat[j]);
                    set.scaffolds[j].SetEnd(placement, end.first, end.second);
                    set.Relink(placement);
                }
            } else {
                grid_->SetCellType(COL_END, row, GridCellType::Static);
                const PileIndex end = set.scaffolds[j].end;
                if (endFlat[j] >= 0)
                    GridSetText(*grid_, COL_END, row, placement.GetPileLabel(end.first, end.second));
            }
            // With three spans, rows 1 and 2 can be chosen and row 3 is locked.
            grid_->SetLock(COL_END, row, j == n - 1);
        }
        // A second pass, because the starts are settled only after the last Relink of the first
        // one.
        for (int j = 0; j < n; ++j) {
            const int row = j + 1;
            const CScaffold& span = set.scaffolds[j];
            GridSetText(*grid_, COL_START, row,
                        placement.GetPile(span.start.first, span.start.second)
                            ? placement.GetPileLabel(span.start.first, span.start.second)
                            : std::string());
            GridSetText(*grid_, COL_TILDE, row, "～");
            GridSetDouble(*grid_, COL_ELEVATION, row, span.y, ELEVATION_DECIMALS);
        }
        // As the spreadsheet grid has it, some cell is always active.
        if (n > 0 && grid_->ActiveRow() == 0)
            grid_->SetActiveCell(COL_END, 1);
    }
    WriteControls();
    UpdateButtons();
}

void DlgScaffold::ReadGrid()
{
    if (!edited_)
        return;
    ReadControls();
    CScaffoldSet& set = Set();
    Dataset::CPlacement& placement = Placement();
    // The only place where the accepted extensions go from the members into the set.
    set.scaffold_extension_left = extensionLeft_;
    set.scaffold_extension_right = extensionRight_;
    const int n = static_cast<int>(set.scaffolds.size());
    // -1 stands for no choice: the last row, a row without a list, or a list with nothing
    // selected.
    std::vector<int> chosenFlat(n, -1);
    for (int j = 0; j + 1 < n && j < static_cast<int>(rowChoices_.size()); ++j) {
        const int k = RowHasChoice(j + 1) ? grid_->ComboIndex(COL_END, j + 1) : -1;
        if (k >= 0 && k < static_cast<int>(rowChoices_[j].size()))
            chosenFlat[j] = rowChoices_[j][k].first;
    }
    // Runs from the first span on, since each start is derived from the end just set on the span
    // before it.
    for (int j = 0; j < n; ++j) {
        CScaffold& span = set.scaffolds[j];
        if (j < n - 1) {
            const PileIndex end = placement.FlatToIndex(chosenFlat[j]);
            span.SetEnd(placement, end.first, end.second);
        }
        if (j > 0) {
            const CScaffold& previous = set.scaffolds[j - 1];
            // The start is asked for as the next pile in the range of the previous end: after an
            // end at pile 4 of range 0 it is pile 5 of range 0.
            span.SetStart(placement, previous.end.first, previous.end.second + 1);
        }
        // An elevation cell without a usable number falls back to UNSET_VALUE.
        span.y = GridGetDouble(*grid_, COL_ELEVATION, j + 1, UNSET_VALUE);
    }
}

void DlgScaffold::UpdateButtons()
{
    const int rows = grid_->MaxRows();
    insert_->setText(rows == 0 ? QStringLiteral("配置") : QStringLiteral("挿入"));
    // A cell that is no choice list counts as chosen.
    const auto chosen = [this](int row) { return !RowHasChoice(row) || grid_->ComboIndex(COL_END, row) >= 0; };
    const int a = grid_->ActiveRow();
    // With several rows, inserting needs an active row from 2 on, and both it and the row above
    // must have their ends chosen. With three rows, row 1 disables the button; row 2 enables it
    // once rows 1 and 2 are chosen. With no row or one, the position does not matter.
    bool insertable = chosen(a) && (a > 1 || rows <= 1);
    if (a > 1)
        insertable = insertable && chosen(a - 1);
    insert_->setEnabled(insertable);
    delete_->setEnabled(rows > 0);
}

// --- the buttons ------------------------------------------------------------

void DlgScaffold::OnInsert()
{
    Apply([this] {
        ReadGrid();
        // Grid rows count from 1 and spans from 0, hence the subtraction. ReadGrid has run before,
        // so typed values are in the set when the indexes shift.
        Set().InsertAt(grid_->ActiveRow() - 1, Placement());
        FillGrid();
    });
}

void DlgScaffold::OnDelete()
{
    // Checked before Apply, because Set needs a case.
    if (!edited_ || Set().scaffolds.empty())
        return;
    Apply([this] {
        ReadGrid();
        Set().RemoveAt(grid_->ActiveRow() - 1);
        FillGrid();
    });
}

void DlgScaffold::OnUpdate()
{
    Apply([this] {
        ReadGrid();
        Set().CalcAreas(edited_->lines[Dataset::LINE_PLANNED_TERRAIN]);
    });
    // Repaints even when Apply found no difference and so did not ask for it.
    Services().InvalidateActiveView();
}

bool DlgScaffold::Validate()
{
    // OK takes over the controls and recalculates the areas just as the update button does. An
    // extension that was refused has been put back to its last accepted value by then, so it does
    // not hold the dialog open.
    OnUpdate();
    return true;
}

// A pile picked outside the grid becomes the end of the active row's span, provided it is among
// that row's choices; otherwise the span keeps its end.
void DlgScaffold::SelectPile(int range, int pile)
{
    if (!edited_)
        return;
    Apply([&] {
        ReadGrid();
        const int a = grid_->ActiveRow();
        const int rows = grid_->MaxRows();
        // The last row is excluded because its end is fixed: with three rows only 1 and 2 accept a
        // pile.
        if (a < 1 || a > rows - 1 || rows < 2 || !RowHasChoice(a) || range < 0 || pile < 0)
            return;
        CScaffoldSet& set = Set();
        Dataset::CPlacement& placement = Placement();
        // The next span's end, as ReadGrid has just taken it from its row.
        const PileIndex limit = set.scaffolds[a].end;
        if (!placement.GetPile(limit.first, limit.second))
            return;
        const int clicked = placement.IndexToFlat(range, pile);
        GridEventBlocker quiet(*grid_);
        // The list is worked out anew, since ReadGrid may just have moved the span's start or the
        // limit.
        rowChoices_[a - 1] = ChoicesBefore(set.scaffolds[a - 1], limit);
        for (const auto& [flat, label] : rowChoices_[a - 1]) {
            if (flat != clicked)
                continue;
            set.scaffolds[a - 1].SetEnd(placement, range, pile);
            set.Relink(placement);
            FillGrid();
            return;
        }
    });
}

// --- the extensions ---------------------------------------------------------

void DlgScaffold::ReadControls()
{
    if (!edited_)
        return;
    // A dialog on its way out takes what it can without questions.
    const bool quiet = hiding_ || !isVisible();
    TakeExtension(true, quiet);
    TakeExtension(false, quiet);
}

void DlgScaffold::WriteControls()
{
    left_->setText(NumberText(extensionLeft_));
    right_->setText(NumberText(extensionRight_));
}

// Takes one extension field into its member. Text that is no finite number, or a value reaching
// past the terrain, leaves the member as it was and is reported; a value below the minimum is
// raised to it without a message.
void DlgScaffold::TakeExtension(bool left, bool quiet)
{
    QLineEdit* edit = left ? left_ : right_;
    double& member = left ? extensionLeft_ : extensionRight_;
    const auto say = [&](const char* text, const char* caption) {
        // The message box takes the focus and so can trigger the focus-out check again; checking_
        // prevents a second message on top of the first.
        if (quiet || checking_)
            return;
        checking_ = true;
        Services().ShowMessage(text, caption, MB_OK | MB_ICONWARNING);
        checking_ = false;
    };
    double value = 0;
    if (!ParseDouble(NormalizeNumberText(edit->text().toStdString()), value) || !std::isfinite(value)) {
        say(NOT_A_NUMBER, APP_TITLE);
    } else if (value < Set().minExtension) {
        member = Set().minExtension;
    } else if (IsPastTerrain(left, value)) {
        say(EXTENSION_PAST_TERRAIN_MESSAGE, PROGRAM_DISPLAY_NAME);
    } else {
        member = value;
    }
    // The field shows what the scaffold takes.
    if (edit->text() != NumberText(member))
        edit->setText(NumberText(member));
}

// Needs a case. Takes the first and last terrain points as its left and right ends. With the
// terrain starting at x = 0 and the first pile at 2.5, an extension of 3 reaches -0.5 and is past
// it, while 2.5 just fits. Without terrain or piles there is no limit.
bool DlgScaffold::IsPastTerrain(bool left, double extension) const
{
    const Dataset::CLine& terrain = edited_->lines[Dataset::LINE_PLANNED_TERRAIN];
    const Dataset::CPlacement& placement = Placement();
    const int piles = placement.GetPileCount();
    if (terrain.points.empty() || piles == 0)
        return false;
    if (left) {
        const PileIndex first = placement.FlatToIndex(0);
        return terrain.points.front().x > placement.GetPile(first.first, first.second)->x - extension;
    }
    const PileIndex last = placement.FlatToIndex(piles - 1);
    return terrain.points.back().x < placement.GetPile(last.first, last.second)->x + extension;
}

void DlgScaffold::OnExtensionEdited()
{
    // Ignored while a message is open. No refill is needed, since TakeExtension corrects the
    // field's text itself.
    if (!checking_)
        Apply([this] { ReadGrid(); });
}
