/*
 * Edits the placement ranges of a case, the limits and rules from which piles are generated.
 * FillControls copies the selected range into the controls and StoreToRange copies them back, so a
 * step that refills the controls has to store first if typed values are to survive. pileRules_
 * runs parallel to the ranges and holds the rules each had at opening, when added or when its
 * piles were last brought up to date; Validate regenerates the ranges that differ from it. A timer
 * polls for transferred records, which are merged into the ranges after a confirmation.
 */
#include "dialogs/DlgPlacement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/CommandIds.h"
#include "dialogs/DlgFromRoxApp.h"
#include "dialogs/DlgHataageSel.h"
#include "dialogs/DlgInputName.h"
#include "dialogs/DlgPlacementSetting.h"
#include "dialogs/DlgSetumei1.h"
#include "dialogs/GridCell.h"
#include "dialogs/NumberField.h"
#include "files/CaseJson.h"
#include "files/JsonWriter.h"
#include "model/PlacementRules.h"
#include "model/RoxRecord.h"
#include "model/Services.h"
#include "platform/grid/GridControl.h"
#include "util/Geometry.h"

namespace {

// A COLORREF keeps blue in its high byte and red in its low one: 0xFFFFDB is red DB, green FF and
// blue FF, a pale cyan.
constexpr COLORREF GRID_HEADER_COLOUR = 0xFFFFDB;
// The cells the dialog fills.
constexpr COLORREF GRID_COMPUTED_COLOUR = 0xF2F2F2;
constexpr int POLL_INTERVAL_MS = 1000;
constexpr int LIMIT_DECIMALS = 4;

QString Q(const char* text) { return QString::fromUtf8(text); }

// The rules of a range without its piles, to compare later ones with.
Dataset::CPlaceRange RulesOf(const Dataset::CPlaceRange& range)
{
    Dataset::CPlaceRange rules = range;
    rules.piles.clear();
    return rules;
}

// The case as its document would hold it: what differs here is a change.
std::string DocumentText(const Dataset::CCase& c)
{
    // Comparing the written text spares a comparison field by field, but a value that
    // WriteCaseJson leaves out would go unnoticed.
    JsonWriter w;
    WriteCaseJson(w, c);
    return w.Output();
}

// These five fields must stay the ones that ValidateUpdate copies between ranges. A field compared
// here but not copied there would bring the question back at each update. Exact comparison of the
// numbers works because the copies are identical.
bool SameAvoidance(const Dataset::CPlaceRange& a, const Dataset::CPlaceRange& b)
{
    return a.avoid_0 == b.avoid_0 && a.avoid_1 == b.avoid_1 && a.avoid_2 == b.avoid_2 &&
           a.useWeakdepth == b.useWeakdepth && a.weakdepth == b.weakdepth;
}

// A field the dialog fills looks unlike one the user types into.
void ShowAsReadOnly(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

void CheckButtonOf(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // A value no button stands for: none is checked, and the value stays.
    group->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so exclusiveness is off during the
    // loop. Afterwards checkedId() is -1, which StoreToRange takes as the sign to leave the stored
    // value alone.
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

DlgPlacement::DlgPlacement(Dataset::CCase* edited, QWidget* parent)
    : CEditDialog(edited, Rules{IDD_PLACEMENT, true, true, false, false}, parent), pollTimer_(this)
{
    setWindowTitle(Q("杭配置設定"));
    CreateControls();
    // The piles in the case are taken to fit the rules they come with, so opening the dialog and
    // pressing OK regenerates nothing by itself.
    for (const Dataset::CPlaceRange& range : Placement().placements)
        pileRules_.push_back(RulesOf(range));
    FillControls();
    // SetMouseX writes to the active column, so starting in column 1 makes the first picked point
    // the left limit.
    GridSetActiveCell(*grid_, 1, 1);
    pollTimer_.setInterval(POLL_INTERVAL_MS);
    connect(&pollTimer_, &QTimer::timeout, this, &DlgPlacement::OnTimer);
    pollTimer_.start();
}

DlgPlacement::~DlgPlacement() = default;

void DlgPlacement::CreateControls()
{
    // Enters a control in controls_ under its id. UpdateControlStates and FocusControl find
    // controls that way, so one created without this call could be neither enabled nor focused by
    // id.
    const auto add = [this](int id, QWidget* w) {
        controls_[id] = w;
        w->setObjectName(QStringLiteral("c%1").arg(id));
        return w;
    };
    const auto button = [&](int id, const char* text) {
        auto* b = new QPushButton(Q(text), this);
        add(id, b);
        return b;
    };
    const auto edit = [&](int id) {
        auto* e = new QLineEdit(this);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFixedWidth(80);
        add(id, e);
        return e;
    };
    // Ties an edit field to a member of CPlaceRange. FillControls and StoreToRange loop over
    // fields_, so a field made here is shown and stored without further code.
    const auto numberField = [&](int id, double Dataset::CPlaceRange::*member) {
        QLineEdit* e = edit(id);
        fields_.push_back({id, member, e});
        return e;
    };
    // A label, the field and its unit on one row of a grid layout.
    const auto fieldRow = [this](QGridLayout* grid, int row, int column, const char* label, QLineEdit* e,
                                 const char* unit) {
        grid->addWidget(new QLabel(Q(label), this), row, column, Qt::AlignRight);
        grid->addWidget(e, row, column + 1);
        grid->addWidget(new QLabel(Q(unit), this), row, column + 2);
    };

    // Ranges.
    auto* addRange = button(IDC_ADD_RANGE, "範囲追加");
    rangeList_ = new QComboBox(this);
    add(IDC_RANGE_LIST, rangeList_);
    rangeList_->setMinimumWidth(160);
    auto* deleteRange = button(IDC_DELETE_RANGE, "削除");
    auto* nameMaterial = button(IDC_NAME_MATERIAL, "範囲名・杭材");
    materialText_ = new QLineEdit(this);
    add(IDC_MATERIAL_TEXT, materialText_);
    materialText_->setReadOnly(true);
    materialText_->setFocusPolicy(Qt::NoFocus);
    ShowAsReadOnly(materialText_);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(addRange);
    rangeRow->addWidget(rangeList_, 1);
    rangeRow->addWidget(deleteRange);
    auto* materialRow = new QHBoxLayout;
    materialRow->addWidget(nameMaterial);
    materialRow->addWidget(materialText_, 1);

    // 横配置条件.
    auto* across = new QGroupBox(Q("横配置条件"), this);
    grid_ = new GridControl(across);
    add(IDC_FIELD_GRID, grid_);
    grid_->SetMaxCols(3);
    grid_->SetMaxRows(2);
    grid_->SetHeaderBackColor(GRID_HEADER_COLOUR);
    grid_->SetLockBackColor(GRID_COMPUTED_COLOUR);
    const char* const columns[] = {"①左端 X", "②右端 X", "幅 ②-①"};
    for (int col = 1; col <= 3; ++col) {
        GridSetText(*grid_, col, 0, columns[col - 1]);
        grid_->SetColWidth(col, 90);
    }
    GridSetText(*grid_, 0, 1, "範囲 X");
    GridSetText(*grid_, 0, 2, "地表の Y");
    grid_->SetColWidth(0, 70);
    for (int col = 1; col <= 3; ++col)
        for (int row = 1; row <= 2; ++row) {
            grid_->SetAlignment(col, row, Qt::AlignRight | Qt::AlignVCenter);
            // Only the two limits are typed; the dialog fills the rest.
            grid_->SetLock(col, row, !(row == 1 && col <= 2));
        }
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, the fixed size has to show everything: the heading and two rows
    // in height, and 70 + 3 * 90 + 4 = 344 pixels in width.
    grid_->setFixedHeight(grid_->horizontalHeader()->sizeHint().height() + 2 * grid_->verticalHeader()->defaultSectionSize() + 4);
    grid_->setFixedWidth(70 + 3 * 90 + 4);
    // Keeps the width in step while a limit is typed. The condition also ends the chain: a signal
    // raised by writing the width comes from column 3 and is passed over.
    connect(grid_, &GridControl::textChanged, this, [this](int col, int row) {
        if (row == 1 && col <= 2)
            GridSetDouble(*grid_, 3, 1, GetLimitCell(2) - GetLimitCell(1), LIMIT_DECIMALS);
    });

    mouseInput_ = new QCheckBox(Q("マウス指定 (Shift+左クリック で折れ点にスナップできます)"), across);
    add(IDC_MOUSE_INPUT, mouseInput_);
    auto* fromEmbedment = button(IDC_FROM_EMBEDMENT, "根入れ線の範囲から代入");

    auto* pitchGrid = new QGridLayout;
    QLineEdit* angle = numberField(IDC_ANGLE, &Dataset::CPlaceRange::angle);
    fieldRow(pitchGrid, 0, 0, "偏角=", angle, "°");
    auto* explain = button(IDC_EXPLAIN, "説明");
    pitchGrid->addWidget(explain, 0, 3);
    QLineEdit* pitch = numberField(IDC_PITCH, &Dataset::CPlaceRange::pitch);
    fieldRow(pitchGrid, 1, 0, "杭間隔（平行距離）=", pitch, "ｍ");
    realInterval_ = edit(IDC_REAL_INTERVAL);
    realInterval_->setReadOnly(true);
    realInterval_->setFocusPolicy(Qt::NoFocus);
    ShowAsReadOnly(realInterval_);
    fieldRow(pitchGrid, 2, 0, "実間隔", realInterval_, "ｍ");
    pitchGrid->setColumnStretch(4, 1);

    how_ = new QButtonGroup(this);
    auto* howGrid = new QGridLayout;
    const char* const modes[] = {"範囲内で中央割付", "任意の X 座標から割付", "左端側から割付", "右端側から割付"};
    // The button ids 0 to 3 are the very values stored in the range's how, so the order of the
    // texts must follow the allocation modes. The control ids have to run on from IDC_HOW_CENTRED
    // without a gap. Modes 1 to 3 share their layout row with the distance field that belongs to
    // them.
    for (int mode = 0; mode < 4; ++mode) {
        auto* radio = new QRadioButton(Q(modes[mode]), across);
        add(IDC_HOW_CENTRED + mode, radio);
        how_->addButton(radio, mode);
        howGrid->addWidget(radio, mode, 0);
    }
    QLineEdit* baseX = numberField(IDC_BASE_X, &Dataset::CPlaceRange::base_x);
    fieldRow(howGrid, 1, 1, "基準のX座標=", baseX, "ｍ");
    auto* fromFlag = button(IDC_FROM_FLAG, "旗上げ位置より");
    howGrid->addWidget(fromFlag, 1, 4);
    fieldRow(howGrid, 2, 1, "左端からの離れ=", numberField(IDC_BASE_LEFT, &Dataset::CPlaceRange::base_left), "ｍ");
    fieldRow(howGrid, 3, 1, "右端からの離れ=", numberField(IDC_BASE_RIGHT, &Dataset::CPlaceRange::base_right), "ｍ");
    howGrid->setColumnStretch(5, 1);

    auto* acrossLayout = new QVBoxLayout(across);
    acrossLayout->addWidget(grid_);
    acrossLayout->addWidget(mouseInput_);
    auto* embedmentRow = new QHBoxLayout;
    embedmentRow->addWidget(fromEmbedment);
    embedmentRow->addStretch(1);
    acrossLayout->addLayout(embedmentRow);
    acrossLayout->addLayout(pitchGrid);
    acrossLayout->addLayout(howGrid);
    acrossLayout->addStretch(1);

    // 杭長条件.
    auto* length = new QGroupBox(Q("杭長条件"), this);
    auto* lengthGrid = new QGridLayout(length);
    lengthGrid->addWidget(new QLabel(Q("杭頭高"), length), 0, 0);
    fieldRow(lengthGrid, 0, 1, "地表面からの深さ=", numberField(IDC_LEN_HEAD, &Dataset::CPlaceRange::len_head), "ｍ");
    fieldRow(lengthGrid, 1, 1, "杭頭標高 丸め単位=", numberField(IDC_ROUND_TOP, &Dataset::CPlaceRange::round_top), "ｍ 切下げ");
    lengthGrid->addWidget(new QLabel(Q("根入れ長"), length), 2, 0);
    fieldRow(lengthGrid, 2, 1, "根入れ線からの深さ=", numberField(IDC_LEN_NEIRE, &Dataset::CPlaceRange::len_neire), "ｍ");
    lengthGrid->addWidget(new QLabel(Q("杭長"), length), 3, 0);
    fieldRow(lengthGrid, 3, 1, "杭材の定尺長=", numberField(IDC_LEN_MAXIMUM, &Dataset::CPlaceRange::len_maximum), "ｍ");
    fieldRow(lengthGrid, 4, 1, "杭長 丸め単位=", numberField(IDC_ROUND_VAL, &Dataset::CPlaceRange::round_val), "ｍ 切上げ");
    // The rounding choice is carried through unchanged and never shown.
    roundMode_ = new QButtonGroup(this);
    const char* const roundModes[] = {"杭全長 丸め", "根入長 丸め", "丸めない"};
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = new QRadioButton(Q(roundModes[mode]), length);
        add(IDC_ROUND_MODE + mode, radio);
        roundMode_->addButton(radio, mode);
        radio->hide();
    }
    lengthGrid->setColumnStretch(4, 1);

    // 継ぎ手　弱線の忌避条件.
    auto* avoid = new QGroupBox(Q("継ぎ手　弱線の忌避条件"), this);
    auto* avoidGrid = new QGridLayout(avoid);
    fieldRow(avoidGrid, 0, 0, "すべり線から =", numberField(IDC_AVOID_0, &Dataset::CPlaceRange::avoid_0), "ｍ 以上離す");
    fieldRow(avoidGrid, 1, 0, "隣の杭の継ぎ手から =", numberField(IDC_AVOID_1, &Dataset::CPlaceRange::avoid_1),
             "ｍ 以上離す");
    useWeak_ = new QCheckBox(Q("最大モーメント位置など計算上の弱線位置を考慮"), avoid);
    add(IDC_USE_WEAK, useWeak_);
    avoidGrid->addWidget(useWeak_, 2, 0, 1, 3);
    fieldRow(avoidGrid, 3, 0, "すべり線と弱線との比高=", numberField(IDC_WEAK_DEPTH, &Dataset::CPlaceRange::weakdepth),
             "ｍ");
    fieldRow(avoidGrid, 4, 0, "弱線から =", numberField(IDC_AVOID_2, &Dataset::CPlaceRange::avoid_2), "ｍ 以上離す");
    avoidGrid->setColumnStretch(3, 1);

    reverse_ = new QCheckBox(Q("杭番号の反転"), this);
    add(IDC_REVERSE, reverse_);
    auto* update = button(IDC_UPDATE, "更新");
    auto* ok = button(IDC_OK, "OK");
    auto* cancel = button(IDC_CANCEL, "キャンセル");
    SetButtons(ok, cancel);

    auto* left = new QVBoxLayout;
    left->addLayout(rangeRow);
    left->addLayout(materialRow);
    left->addWidget(across, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(length);
    right->addWidget(avoid);
    right->addWidget(reverse_);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    // activated is emitted for a choice by the user and not for setCurrentIndex, so code that
    // moves the selection does not come back through this slot.
    connect(rangeList_, &QComboBox::activated, this, &DlgPlacement::OnCbnSelchangeRange);
    connect(update, &QPushButton::clicked, this, &DlgPlacement::OnBnClickedUpdate);
    connect(fromEmbedment, &QPushButton::clicked, this, &DlgPlacement::OnBnClickedFromEmbedment);
    // setChecked does not emit the clicked signals. FillControls therefore calls
    // UpdateControlStates itself once it has set the buttons.
    connect(how_, &QButtonGroup::idClicked, this, &DlgPlacement::OnBnClickedMode);
    connect(useWeak_, &QCheckBox::clicked, this, &DlgPlacement::OnBnClickedMode);
    connect(addRange, &QPushButton::clicked, this, &DlgPlacement::OnBnClickedAddRange);
    connect(nameMaterial, &QPushButton::clicked, this, &DlgPlacement::OnBnClickedRangeNameMaterial);
    connect(deleteRange, &QPushButton::clicked, this, &DlgPlacement::OnBnClickedDeleteRange);
    connect(explain, &QPushButton::clicked, this, &DlgPlacement::OnBnClickedExplain);
    connect(fromFlag, &QPushButton::clicked, this, &DlgPlacement::OnBnClickedFromFlag);
    // Leaving the pitch or the angle shows the real interval.
    pitch->installEventFilter(this);
    angle->installEventFilter(this);
}

QWidget* DlgPlacement::GetControl(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

bool DlgPlacement::IsMouseInput() const { return mouseInput_->isChecked(); }

// Puts a picked x into the limit of the active column and then moves to the other column, so that
// two picks set both limits. From column 1, picks at 12.5 and 40 give the left limit 12.5, the
// right limit 40 and a width of 27.5; a third pick replaces the left limit again. The pick is
// ignored without a selected range or with another column active.
void DlgPlacement::SetMouseX(const Dataset::CVertex& p)
{
    Dataset::CPlaceRange* range = Placement().GetSelectedRange();
    const int col = grid_->ActiveCol();
    if (!range || (col != 1 && col != 2))
        return;
    (col == 1 ? range->fieldleft : range->fieldright) = p.x;
    // Range and cell are written together. SetLimitCell also remembers the unrounded x, so a later
    // StoreToRange does not cut it to four decimals.
    SetLimitCell(col, p.x);
    GridSetDouble(*grid_, 3, 1, GetLimitCell(2) - GetLimitCell(1), LIMIT_DECIMALS);
    GridSetActiveCell(*grid_, col == 1 ? 2 : 1, 1);
}

// For changes of the selection or of its range, which count as edits. The constructor calls
// FillControls directly, because merely showing the case must not mark it modified.
void DlgPlacement::FillFromRange()
{
    FillControls();
    SetModified();
}

void DlgPlacement::FillControls()
{
    {
        const QSignalBlocker blocker(rangeList_);
        rangeList_->clear();
        for (const Dataset::CPlaceRange& range : Placement().placements)
            rangeList_->addItem(QString::fromStdString(range.name));
        // placeselect is used as an index only when it leads to a range; otherwise the list shows
        // no choice.
        rangeList_->setCurrentIndex(Placement().GetSelectedRange() ? Placement().placeselect : -1);
    }
    reverse_->setChecked(Placement().place_num_reverseflg);
    const Dataset::CPlaceRange* range = Placement().GetSelectedRange();
    if (!range)
        return;
    materialText_->setText(QString::fromStdString(range->GetMaterialText()));
    FillGridLimits(*range);
    FillGridElevations();
    for (const NumberField& field : fields_)
        SetNumberField(field.edit, range->*field.member);
    // Rounded to the nearest 0.0001 for display only: 1.41421 becomes 1.4142, while the range
    // keeps its own pitch and angle.
    realInterval_->setText(NumberFieldText(RoundTo(range->GetEffectivePitch(), 0.0001, ROUND_NEAREST)));
    CheckButtonOf(how_, range->how);
    CheckButtonOf(roundMode_, range->roundMode);
    useWeak_->setChecked(range->useWeakdepth != 0);
    // Starts out as the stored clearance. StoreToRange replaces it with the number typed, before
    // the cap, and the placement checks are given that number.
    enteredAvoid1_ = range->avoid_1;
    UpdateControlStates();
}

void DlgPlacement::FillGridLimits(const Dataset::CPlaceRange& range)
{
    SetLimitCell(1, range.fieldleft);
    SetLimitCell(2, range.fieldright);
    GridSetDouble(*grid_, 3, 1, range.fieldright - range.fieldleft, LIMIT_DECIMALS);
}

// Limits have to enter the cells through here. The text is read back from the grid and kept with
// the exact value, and GetLimitCell compares against that text to tell whether the user has
// retyped the cell. The column must be 1 or 2, as it indexes shownLimits_.
void DlgPlacement::SetLimitCell(int col, double value)
{
    GridSetDouble(*grid_, col, 1, value, LIMIT_DECIMALS);
    shownLimits_[col - 1] = {GridGetText(*grid_, col, 1), value};
}

double DlgPlacement::GetLimitCell(int col) const
{
    // The cell shows four decimals; a limit nobody retyped keeps all of its own.
    const ShownLimit& shown = shownLimits_[col - 1];
    // A limit of 12.345678 shows as 12.3457: as long as that text stands, 12.345678 comes back;
    // once 12.35 is typed, 12.35 does.
    return GridGetText(*grid_, col, 1) == shown.text ? shown.value : GridGetDouble(*grid_, col, 1, 0);
}

// Looks up the planned terrain at the limits held by the range, not at those in the cells, so new
// limits have to be in the range before this is called.
void DlgPlacement::FillGridElevations()
{
    const Dataset::CPlaceRange* range = Placement().GetSelectedRange();
    if (!range)
        return;
    Dataset::CCase& c = *EditedCase();
    GridSetDouble(*grid_, 1, 2, c.GetLineElevation(Dataset::LINE_PLANNED_TERRAIN, range->fieldleft), LIMIT_DECIMALS);
    GridSetDouble(*grid_, 2, 2, c.GetLineElevation(Dataset::LINE_PLANNED_TERRAIN, range->fieldright), LIMIT_DECIMALS);
}

// Reads every number field into a local list before writing anything, so a field that cannot be
// read leaves the case untouched and gives false. The report flag chooses between the reading that
// may tell the user about a bad field and the quiet one.
bool DlgPlacement::StoreToRange(bool report)
{
    std::vector<double> values(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
        // While exchanging_ is set, eventFilter ignores the focus change that a message box
        // causes. The earlier value is put back instead of false, so a nested call does not lift
        // the guard of the outer one.
        const bool guard = exchanging_;
        exchanging_ = true;
        const bool read = report ? ExchangeNumberField(fields_[i].edit, values[i])
                                 : ReadNumberField(fields_[i].edit, values[i]);
        exchanging_ = guard;
        if (!read)
            return false;
    }
    // The numbering direction belongs to the whole placement, so it is stored even when no range
    // is selected. Having no range is not a failure: there is simply nothing more to store.
    Placement().place_num_reverseflg = reverse_->isChecked();
    Dataset::CPlaceRange* range = Placement().GetSelectedRange();
    if (!range)
        return true;
    range->fieldleft = GetLimitCell(1);
    range->fieldright = GetLimitCell(2);
    for (size_t i = 0; i < fields_.size(); ++i) {
        // The range's own avoid_1 is capped below, so the number as typed is kept apart for the
        // checks.
        if (fields_[i].id == IDC_AVOID_1)
            enteredAvoid1_ = values[i];
        range->*fields_[i].member = values[i];
    }
    // A joint keeps at most this far from anything, or no segment could hold it.
    const double cap = range->len_maximum / 2 - 0.5;
    // The cap uses the len_maximum just stored by the loop above, so this has to follow it. With a
    // length of 12 the cap is 12 / 2 - 0.5 = 5.5: a clearance of 6 becomes 5.5 and one of 3 stays.
    for (double* clearance : {&range->avoid_0, &range->avoid_1, &range->avoid_2})
        *clearance = std::min(*clearance, cap);
    // An id of -1 means that the stored value matches no button; it is kept, not overwritten.
    if (how_->checkedId() >= 0)
        range->how = how_->checkedId();
    if (roundMode_->checkedId() >= 0)
        range->roundMode = roundMode_->checkedId();
    // Written only when the box disagrees with the range, so a nonzero value other than 1 survives
    // as long as the user leaves the box checked.
    if (useWeak_->isChecked() != (range->useWeakdepth != 0))
        range->useWeakdepth = useWeak_->isChecked() ? 1 : 0;
    return true;
}

// Enables the fields that the chosen allocation mode and the weak line option use. Disabled fields
// keep their text and are still read by StoreToRange, so switching modes back and forth loses no
// number.
void DlgPlacement::UpdateControlStates()
{
    const int mode = how_->checkedId();
    GetControl(IDC_BASE_X)->setEnabled(mode == Dataset::ALLOCATE_FROM_BASE);
    GetControl(IDC_BASE_LEFT)->setEnabled(mode == Dataset::ALLOCATE_FROM_LEFT);
    GetControl(IDC_BASE_RIGHT)->setEnabled(mode == Dataset::ALLOCATE_FROM_RIGHT);
    GetControl(IDC_FROM_FLAG)->setEnabled(mode == Dataset::ALLOCATE_FROM_BASE);
    GetControl(IDC_WEAK_DEPTH)->setEnabled(useWeak_->isChecked());
    GetControl(IDC_AVOID_2)->setEnabled(useWeak_->isChecked());
}

void DlgPlacement::FocusControl(int id)
{
    QWidget* w = GetControl(id);
    if (!w)
        return;
    w->setFocus();
    // With the text selected, the next key typed replaces the refused value.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
}

// Gives 0 when the checks refuse, 1 to regenerate the selected range and 2 to regenerate all of
// them. Ranges that already agree on the joint clearances raise no question and give 1. The second
// question follows whatever the first answer was: Yes and then No spreads the clearances but
// regenerates the selected range alone, leaving the others to the comparison in Validate.
int DlgPlacement::ValidateUpdate()
{
    if (!ShowRefusals(Dataset::CheckPlacementUpdate(*EditedCase(), enteredAvoid1_)))
        return 0;
    Dataset::CPlacement& placement = Placement();
    const Dataset::CPlaceRange& selected = *placement.GetSelectedRange();
    const bool same = std::all_of(placement.placements.begin(), placement.placements.end(),
                                  [&](const Dataset::CPlaceRange& r) { return SameAvoidance(r, selected); });
    if (same)
        return 1;
    if (Services().AppMessageBox("継ぎ手 忌避条件を全範囲に共通適用しますか", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // selected refers into the list that the loop writes to, so the values are taken from a
        // copy.
        const Dataset::CPlaceRange rules = selected;
        for (Dataset::CPlaceRange& r : placement.placements) {
            r.avoid_0 = rules.avoid_0;
            r.avoid_1 = rules.avoid_1;
            r.avoid_2 = rules.avoid_2;
            r.useWeakdepth = rules.useWeakdepth;
            r.weakdepth = rules.weakdepth;
        }
    }
    return Services().AppMessageBox("全範囲の配置を再計算しますか？", MB_YESNO | MB_ICONQUESTION) == IDYES ? 2 : 1;
}

// Piles and baseline move together. Without the new copy in pileRules_, RulesChanged would go on
// reporting the range and Validate would generate its piles again.
void DlgPlacement::GeneratePiles(int range)
{
    Dataset::CPlaceRange* r = Placement().GetRange(range);
    if (!r)
        return;
    r->GeneratePiles();
    if (range < static_cast<int>(pileRules_.size()))
        pileRules_[range] = RulesOf(*r);
}

void DlgPlacement::RepaintView() { Services().InvalidateActiveView(); }

// Stores all the controls, not just the pitch and the angle, because the effective pitch is worked
// out from the range.
void DlgPlacement::UpdateRealInterval()
{
    // Leaving a field is no action: a field without a number waits for the
    // button that follows to say so.
    if (!StoreToRange(false))
        return;
    if (const Dataset::CPlaceRange* range = Placement().GetSelectedRange())
        realInterval_->setText(NumberFieldText(RoundTo(range->GetEffectivePitch(), 0.0001, ROUND_NEAREST)));
}

// The list already shows the new entry while placeselect still names the old one, so StoreToRange
// writes the fields into the range being left. Only then may the selection move. If a field cannot
// be read, the list is set back to the old entry and the fields stay as typed.
void DlgPlacement::OnCbnSelchangeRange(int index)
{
    const int previous = Placement().placeselect;
    if (!StoreToRange()) {
        const QSignalBlocker blocker(rangeList_);
        rangeList_->setCurrentIndex(Placement().GetSelectedRange() ? previous : -1);
        return;
    }
    Placement().placeselect = index;
    FillFromRange();
    RepaintView();
}

void DlgPlacement::OnBnClickedUpdate()
{
    // The checks look at the case, not at the controls, so the fields have to be stored before
    // ValidateUpdate runs.
    if (!StoreToRange())
        return;
    const int result = ValidateUpdate();
    if (result == 0)
        return;
    if (result == 1) {
        GeneratePiles(Placement().placeselect);
    } else {
        for (int i = 0; i < Placement().GetRangeCount(); ++i)
            GeneratePiles(i);
    }
    RepaintView();
    SetModified();
}

// Works in stages: store the fields, check the selected range, check the other changed ranges, and
// only then generate piles. A refusal at any stage therefore leaves all piles as they were.
bool DlgPlacement::Validate()
{
    if (!StoreToRange())
        return false;
    Dataset::CPlacement& placement = Placement();
    if (placement.GetSelectedRange() && !ShowRefusals(Dataset::CheckPlacementUpdate(*EditedCase(), enteredAvoid1_)))
        return false;
    // A range edited earlier gets the same checks before its piles move.
    for (int i = 0; i < placement.GetRangeCount(); ++i) {
        // The selected range has been checked above. Ranges whose rules match their baseline are
        // passed over, since their piles will not be regenerated.
        if (i == placement.placeselect || !RulesChanged(i))
            continue;
        const Dataset::CPlaceRange& range = placement.placements[i];
        // The number as typed is known for the selected range alone; for the others the stored
        // avoid_1 stands in.
        Dataset::RuleRefusal refusal = Dataset::CheckRangeRules(range, range.avoid_1);
        if (refusal.control == Dataset::CONTROL_NONE)
            continue;
        // The refused range is selected and shown before the message, so that the control
        // ShowRefusals focuses holds the value in question.
        placement.placeselect = i;
        FillFromRange();
        RepaintView();
        Dataset::PlacementCheck check;
        check.refusals.push_back(std::move(refusal));
        return ShowRefusals(check);
    }
    bool regenerated = false;
    for (int i = 0; i < placement.GetRangeCount(); ++i) {
        // GeneratePiles renews the baseline, so a range handled here no longer counts as changed.
        if (RulesChanged(i)) {
            GeneratePiles(i);
            regenerated = true;
        }
    }
    if (regenerated)
        RepaintView();
    // StoreToRange marks nothing as modified by itself. The comparison with the copy catches
    // values that went into the case that way; it is skipped when the dialog is already marked.
    if (IsModified() || DocumentText(*EditedCase()) != DocumentText(Copy()))
        SetModified();
    return true;
}

bool DlgPlacement::ShowRefusals(const Dataset::PlacementCheck& check)
{
    // The messages are shown even when the check passes, so a list may hold mere warnings;
    // Passed() alone decides the result.
    for (const Dataset::RuleRefusal& refusal : check.refusals)
        Services().AppMessageBox(refusal.message, MB_OK | MB_ICONWARNING);
    if (check.Passed())
        return true;
    FocusControl(check.FocusControl());
    return false;
}

// A range without an entry in pileRules_ counts as unchanged, so the list has to grow and shrink
// along with the ranges.
bool DlgPlacement::RulesChanged(int range) const
{
    const Dataset::CPlaceRange* r = Placement().GetRange(range);
    return r && range < static_cast<int>(pileRules_.size()) && !Dataset::SamePlacementRules(*r, pileRules_[range]);
}

void DlgPlacement::OnBnClickedFromEmbedment()
{
    Dataset::CPlaceRange* range = Placement().GetSelectedRange();
    if (!range)
        return;
    // Only the limits and elevations are shown afresh. A full FillControls would overwrite numbers
    // typed in the other fields but not stored yet.
    range->SetLimitsFromEmbedment();
    FillGridLimits(*range);
    FillGridElevations();
    RepaintView();
}

void DlgPlacement::OnBnClickedMode() { UpdateControlStates(); }

void DlgPlacement::OnBnClickedAddRange()
{
    // The typed values go into the current range first, because FillFromRange below replaces what
    // the controls show.
    if (!StoreToRange())
        return;
    DlgInputName question(this);
    question.SetName("範囲 " + std::to_string(Placement().GetRangeCount() + 1), "配置範囲");
    if (question.exec() != QDialog::Accepted)
        return;
    const int added = Placement().AddRange();
    Placement().placements[added].name = question.GetName();
    // Keeps pileRules_ parallel to the ranges, provided that AddRange puts the new one at the end.
    // The new range starts out as unchanged, so OK generates piles for it only once its rules
    // differ from this copy.
    pileRules_.push_back(RulesOf(Placement().placements[added]));
    FillFromRange();
    RepaintView();
}

void DlgPlacement::OnBnClickedRangeNameMaterial()
{
    Dataset::CPlaceRange* range = Placement().GetSelectedRange();
    if (!range || !StoreToRange())
        return;
    DlgPlacementSetting dialog(EditedCase(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran an event loop of its own, so the range is looked up again and the earlier
    // pointer is not used. The name goes to this range alone, the material to every range.
    range = Placement().GetSelectedRange();
    range->name = dialog.GetName();
    for (Dataset::CPlaceRange& r : Placement().placements)
        r.zai = dialog.GetMaterial();
    FillFromRange();
    RepaintView();
}

void DlgPlacement::OnBnClickedDeleteRange()
{
    const Dataset::CPlaceRange* range = Placement().GetSelectedRange();
    if (!range)
        return;
    if (Services().AppMessageBox("「" + range->name + "」を削除します\nよろしいですか？", MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK)
        return;
    // The fields belong to the range that goes; the numbering direction stays.
    Placement().place_num_reverseflg = reverse_->isChecked();
    // The position is noted before the removal can move the selection. The same entry then leaves
    // pileRules_: with range 1 of 0, 1 and 2 deleted, old range 2 becomes range 1 and its baseline
    // moves down with it. Otherwise it would be compared with the rules of the deleted range.
    const int removed = Placement().placeselect;
    EditedCase()->RemoveSelectedRange();
    if (removed < static_cast<int>(pileRules_.size()))
        pileRules_.erase(pileRules_.begin() + removed);
    FillFromRange();
    RepaintView();
}

void DlgPlacement::OnBnClickedExplain()
{
    DlgSetumei1 dialog(this);
    dialog.exec();
}

void DlgPlacement::OnBnClickedFromFlag()
{
    DlgHataageSel dialog(EditedCase(), this);
    // Only the field is filled here; the range receives the number at the next StoreToRange. The
    // cast holds because numberField created this control as a QLineEdit.
    if (dialog.exec() == QDialog::Accepted)
        SetNumberField(static_cast<QLineEdit*>(GetControl(IDC_BASE_X)), dialog.GetResult());
}

void DlgPlacement::OnEnKillfocusPitch() { UpdateRealInterval(); }

void DlgPlacement::OnTimer()
{
    // The timer fires inside every nested modal loop too (a question, the
    // range settings, a case copy): values must not change beneath them.
    if (QApplication::activeModalWidget() || !isVisible())
        return;
    // Stopped while a result is handled, as the boxes below run event loops in which it could fire
    // again. The early return above comes before the stop, so polling goes on once the other
    // window has closed.
    pollTimer_.stop();
    // The dialog may be destroyed while a box is open. The pointer is then null, and no member may
    // be touched after that point.
    QPointer<DlgPlacement> alive(this);
    CRoxTransferPoll::Result result = poll_.Poll(Services().GetSiblingFolder());
    switch (result.outcome) {
    case CRoxTransferPoll::RECEIVED: {
        // Typed fields go into the range first, so that the confirmation
        // checks the range as it stands and nothing typed is lost.
        StoreToRange(false);
        DlgFromRoxApp confirmation(this);
        confirmation.SetRange(&result.record, &Placement());
        const bool accepted = confirmation.exec() == QDialog::Accepted;
        if (!alive)
            return;
        if (accepted)
            ApplyReceived(result.record, confirmation.IsApplyAll(), confirmation.IsRecompute());
        break;
    }
    case CRoxTransferPoll::REJECTED:
    case CRoxTransferPoll::STUCK:
        Services().AppMessageBox(result.message, MB_OK | MB_ICONWARNING);
        if (!alive)
            return;
        break;
    case CRoxTransferPoll::NOTHING: break;
    }
    // A dialog hidden in the meantime stays without polling, since hideEvent has stopped the timer
    // for it.
    if (isVisible())
        pollTimer_.start();
}

void DlgPlacement::ApplyReceived(const Dataset::CPlaceRange& received, bool applyAll, bool recompute)
{
    Dataset::CPlacement& placement = Placement();
    // Noted before the record is applied, so the baseline below is renewed for the range that was
    // selected at that time.
    const int selected = placement.placeselect;
    const Dataset::RuleRefusal refusal = Dataset::ApplyReceivedRecord(placement, received, applyAll, recompute);
    if (!refusal.message.empty()) {
        Services().AppMessageBox(refusal.message, MB_OK | MB_ICONWARNING);
        return;
    }
    // With recompute, the piles are taken to follow the new rules, so the baselines do too: for
    // every range with applyAll, otherwise for the selected one. Without it the old baselines
    // stay, and Validate can find the difference and regenerate the piles on OK.
    if (recompute) {
        for (int i = 0; i < placement.GetRangeCount() && i < static_cast<int>(pileRules_.size()); ++i)
            if (applyAll || i == selected)
                pileRules_[i] = RulesOf(placement.placements[i]);
    }
    FillFromRange();
    RepaintView();
}

void DlgPlacement::hideEvent(QHideEvent* event)
{
    // A hidden dialog must not take in records or put up boxes.
    pollTimer_.stop();
    CEditDialog::hideEvent(event);
}

bool DlgPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == GetControl(IDC_PITCH) || watched == GetControl(IDC_ANGLE))) {
        // Not while a box of ours is up or the dialog is going: the box's own
        // focus change would ask again.
        if (!exchanging_ && isVisible() && !QApplication::activeModalWidget())
            OnEnKillfocusPitch();
        // Returning false lets the field go on to handle its own loss of focus; the filter only
        // listens.
        return false;
    }
    return CEditDialog::eventFilter(watched, event);
}
