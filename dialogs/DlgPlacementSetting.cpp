/*
 * Edits the name and pile numbering of one placement range, together with the steel pipe. The
 * constructor copies the range's values into members, reads the pipe table once and fills the
 * controls from those copies. Choosing a grid row overwrites the label, diameter and wall fields,
 * which can still be retyped. On OK, accept has Store check the numbers and move the fields into
 * the members, then writes name and numbering to the range; the pipe stays in the dialog until the
 * caller fetches it with GetMaterial.
 */
#include "dialogs/DlgPlacementSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "dialogs/DialogButtons.h"
#include "dialogs/GridCell.h"
#include "dialogs/NumberField.h"
#include "files/PipeTable.h"
#include "model/PlacementRules.h"
#include "model/Services.h"
#include "platform/grid/GridControl.h"

namespace {

// Shared by every instance of the dialog: the check box writes it at once, so Cancel does not undo
// it.
bool g_ShowAllPipes = false;

// A COLORREF holds blue in its high byte and red in its low one: 0xFFFFDB is red 219, green 255,
// blue 255.
constexpr COLORREF GRID_HEADER_COLOUR = 0xFFFFDB;
constexpr COLORREF GRID_LOCK_COLOUR = 0xCFFFFF;

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool DlgPlacementSetting::ShowAllPipes() { return g_ShowAllPipes; }
void DlgPlacementSetting::SetShowAllPipes(bool show) { g_ShowAllPipes = show; }

// placement_ is a reference into the case, so the case must outlive the dialog. The range index is
// fixed here; a later change of the selection does not move the dialog to another range.
DlgPlacementSetting::DlgPlacementSetting(Dataset::CCase* edited, QWidget* parent)
    : QDialog(parent), placement_(edited->placement), rangeIndex_(edited->placement.placeselect)
{
    setWindowTitle(Q("配置範囲の基本設定"));
    // Registers a control for GetControl and names it after its number: IDC_NAME, 1016, becomes
    // "c1016".
    const auto add = [this](int id, QWidget* w) {
        controls_[id] = w;
        w->setObjectName(QStringLiteral("c%1").arg(id));
    };

    auto* nameGroup = new QGroupBox(Q("配置範囲名"), this);
    nameEdit_ = new QLineEdit(nameGroup);
    add(IDC_NAME, nameEdit_);
    auto* nameLayout = new QHBoxLayout(nameGroup);
    nameLayout->addWidget(new QLabel(Q("範囲名"), nameGroup));
    nameLayout->addWidget(nameEdit_, 1);

    auto* numberGroup = new QGroupBox(Q("杭番号の表記"), this);
    continue_ = new QCheckBox(Q("前からの連続した番号"), numberGroup);
    add(IDC_CONTINUE, continue_);
    firstNumber_ = new QLineEdit(numberGroup);
    add(IDC_FIRST_NUMBER, firstNumber_);
    firstNumber_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Digits only, full-width ones from an input method included.
    firstNumber_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9０-９]{0,9}")), firstNumber_));
    firstNumber_->setFixedWidth(80);
    prefix_ = new QLineEdit(numberGroup);
    add(IDC_PREFIX, prefix_);
    prefix_->setFixedWidth(80);
    auto* numberLayout = new QGridLayout(numberGroup);
    numberLayout->addWidget(continue_, 0, 0, 1, 2);
    numberLayout->addWidget(new QLabel(Q("範囲内の最初の杭番号"), numberGroup), 1, 0);
    numberLayout->addWidget(firstNumber_, 1, 1);
    numberLayout->addWidget(new QLabel(Q("接頭文字"), numberGroup), 2, 0);
    numberLayout->addWidget(prefix_, 2, 1);
    numberLayout->setColumnStretch(2, 1);

    auto* pipeGroup = new QGroupBox(Q("杭材の設定　（全範囲に適用されます）"), this);
    label_ = new QLineEdit(pipeGroup);
    add(IDC_LABEL, label_);
    diameter_ = new QLineEdit(pipeGroup);
    add(IDC_DIAMETER, diameter_);
    wall_ = new QLineEdit(pipeGroup);
    add(IDC_WALL, wall_);
    for (QLineEdit* e : {diameter_, wall_}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFixedWidth(80);
    }
    showAll_ = new QCheckBox(Q("全鋼材を表示"), pipeGroup);
    add(IDC_SHOW_ALL, showAll_);
    grid_ = new GridControl(pipeGroup);
    add(IDC_PIPE_GRID, grid_);
    grid_->SetMaxCols(3);
    grid_->SetMaxRows(0);
    grid_->SetHeaderBackColor(GRID_HEADER_COLOUR);
    grid_->SetLockBackColor(GRID_LOCK_COLOUR);
    const char* const columns[] = {"選択", "鋼材種別", "要メーカー確認"};
    for (int col = 1; col <= 3; ++col)
        GridSetText(*grid_, col, 0, columns[col - 1]);
    grid_->SetColWidth(0, 36);
    grid_->SetColWidth(1, 44);
    grid_->SetColWidth(2, 220);
    grid_->SetColWidth(3, 110);
    grid_->SetCellType(1, -1, GridCellType::Check);
    grid_->SetLock(2, -1, true);
    grid_->SetLock(3, -1, true);
    grid_->SetAlignment(3, -1, Qt::AlignCenter);
    grid_->setMinimumSize(36 + 44 + 220 + 110 + 24, 240);
    machine_ = new QComboBox(pipeGroup);
    add(IDC_MACHINE, machine_);
    // The position in the list is the value stored in the material, 0 for the first entry and 1
    // for the second, so the order must stay. The same holds for the filling below.
    machine_->addItems({Q("大口径ボーリング"), Q("ダウンザホールハンマ")});
    fill_ = new QComboBox(pipeGroup);
    add(IDC_FILL, fill_);
    fill_->addItems({Q("モルタル"), Q("モルタル + 中詰コンクリート")});
    auto* pipeLayout = new QGridLayout(pipeGroup);
    pipeLayout->addWidget(new QLabel(Q("鋼材種別"), pipeGroup), 0, 0);
    pipeLayout->addWidget(label_, 0, 1, 1, 3);
    pipeLayout->addWidget(new QLabel(Q("外形 d (mm)"), pipeGroup), 1, 0);
    pipeLayout->addWidget(diameter_, 1, 1);
    pipeLayout->addWidget(new QLabel(Q("肉厚 t (mm)"), pipeGroup), 1, 2, Qt::AlignRight);
    pipeLayout->addWidget(wall_, 1, 3);
    pipeLayout->addWidget(new QLabel(Q("※下記のリストから代入できます"), pipeGroup), 2, 0, 1, 3);
    pipeLayout->addWidget(showAll_, 2, 3, Qt::AlignRight);
    pipeLayout->addWidget(grid_, 3, 0, 1, 4);
    pipeLayout->addWidget(new QLabel(Q("削孔機械"), pipeGroup), 4, 0);
    pipeLayout->addWidget(machine_, 4, 1, 1, 3);
    pipeLayout->addWidget(new QLabel(Q("充填材料"), pipeGroup), 5, 0);
    pipeLayout->addWidget(fill_, 5, 1, 1, 3);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    // Looked up by object name: GetControl finds these two only while MakeOkCancelButtons names
    // them "ok" and "cancel".
    controls_[IDC_OK] = buttons->findChild<QPushButton*>(QStringLiteral("ok"));
    controls_[IDC_CANCEL] = buttons->findChild<QPushButton*>(QStringLiteral("cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameGroup);
    layout->addWidget(numberGroup);
    layout->addWidget(pipeGroup, 1);
    layout->addWidget(buttons);

    connect(continue_, &QCheckBox::clicked, this, &DlgPlacementSetting::OnBnClickedContinuousNumber);
    connect(showAll_, &QCheckBox::clicked, this, &DlgPlacementSetting::OnBnClickedShowAllPipes);
    connect(grid_, &GridControl::buttonClicked, this, &DlgPlacementSetting::OnGridButtonClicked);

    if (const Dataset::CPlaceRange* range = placement_.GetRange(rangeIndex_)) {
        material_ = range->zai;
        name_ = range->name;
        // The first range is taken as not continuing whatever it has stored, in line with the
        // disabled check box.
        numcontinue_ = rangeIndex_ > 0 ? range->numcontinue : 0;
        headnumber_ = placement_.GetFirstNumber(rangeIndex_);
        headerstr_ = placement_.GetHeaderString(rangeIndex_);
    }
    // The order matters: FillPipeRows needs the table loaded and compares its names with the label
    // field, which FillFields sets.
    LoadTubeTable();
    FillFields();
    FillPipeRows();
}

DlgPlacementSetting::~DlgPlacementSetting() = default;

QWidget* DlgPlacementSetting::GetControl(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

bool DlgPlacementSetting::LoadTubeTable() { return LoadPipeTable(GetPipeTablePath(), pipes_); }

void DlgPlacementSetting::FillFields()
{
    nameEdit_->setText(Q(name_));
    continue_->setChecked(numcontinue_ != 0);
    // The first range never continues: there is nothing before it.
    continue_->setEnabled(rangeIndex_ > 0);
    // setChecked does not emit clicked, so the handler is called by hand to enable or disable the
    // number and prefix fields.
    OnBnClickedContinuousNumber();
    firstNumber_->setText(QString::number(headnumber_));
    prefix_->setText(Q(headerstr_));
    label_->setText(Q(material_.name));
    SetNumberField(diameter_, material_.d);
    SetNumberField(wall_, material_.t);
    machine_->setCurrentIndex(material_.macine);
    fill_->setCurrentIndex(material_.fill);
    showAll_->setChecked(g_ShowAllPipes);
}

void DlgPlacementSetting::FillPipeRows()
{
    const GridEventBlocker blocker(*grid_);
    listed_.clear();
    // listed_ ties grid rows to table entries. With entries 1 and 2 filtered out it begins 0, 3,
    // so row 2 stands for pipes_[3].
    for (size_t i = 0; i < pipes_.size(); ++i)
        if (g_ShowAllPipes || pipes_[i].innormal == 0)
            listed_.push_back(i);
    grid_->SetMaxRows(static_cast<int>(listed_.size()));
    // The label field is compared, not the stored material, so a label typed by hand counts too.
    // Without an exact match no row is checked.
    const std::string label = label_->text().toStdString();
    for (size_t r = 0; r < listed_.size(); ++r) {
        const Dataset::CPipeMaterial& pipe = pipes_[listed_[r]];
        const int row = static_cast<int>(r) + 1;
        GridSetText(*grid_, 1, row, pipe.name == label ? "1" : "0");
        GridSetText(*grid_, 2, row, pipe.name);
        GridSetText(*grid_, 3, row, pipe.innormal != 0 ? "*" : "");
    }
}

void DlgPlacementSetting::OnBnClickedContinuousNumber()
{
    // The same condition as in Store: number and prefix can be edited exactly when they will be
    // read.
    const bool own = !continue_->isChecked() || rangeIndex_ == 0;
    firstNumber_->setEnabled(own);
    prefix_->setEnabled(own);
}

void DlgPlacementSetting::OnBnClickedShowAllPipes()
{
    // Only the list changes: what the fields hold stays as typed.
    g_ShowAllPipes = showAll_->isChecked();
    FillPipeRows();
}

void DlgPlacementSetting::OnGridButtonClicked(int col, int row, int)
{
    // Only the check column of a listed row acts; the header, row 0, is ignored.
    if (col != 1 || row < 1 || row > static_cast<int>(listed_.size()))
        return;
    {
        // Makes the check boxes work like radio buttons. The clicked row is written as checked
        // even if the click had just cleared it, so one pipe stays chosen.
        const GridEventBlocker blocker(*grid_);
        for (int r = 1; r <= grid_->MaxRows(); ++r)
            GridSetText(*grid_, 1, r, r == row ? "1" : "0");
    }
    // Changes only the dialog's copy. The three fields must follow, because Store reads label,
    // diameter and wall back from them.
    material_.TakePipe(pipes_[listed_[row - 1]]);
    label_->setText(Q(material_.name));
    SetNumberField(diameter_, material_.d);
    SetNumberField(wall_, material_.t);
}

// Nothing reaches the members until every check has passed, so after a refusal they still hold the
// values from before the attempt.
bool DlgPlacementSetting::Store()
{
    const bool own = rangeIndex_ == 0 || !continue_->isChecked();
    int first = headnumber_;
    // A continuing range skips its disabled number field, so the content of that field cannot stop
    // OK.
    if (own && !ExchangeIntField(firstNumber_, first))
        return false;
    double d = 0, t = 0;
    if (!ExchangeNumberField(diameter_, d) || !ExchangeNumberField(wall_, t))
        return false;
    // The check runs on a copy carrying the typed sizes; the other properties come from the range
    // or the last pipe chosen.
    Dataset::CPipeMaterial pipe = material_;
    pipe.d = d;
    pipe.t = t;
    const std::string problem = Dataset::CheckPipe(pipe);
    if (!problem.empty()) {
        Services().AppMessageBox(problem, MB_OK | MB_ICONWARNING);
        // Finds the field to focus: the diameter if it breaks its own bounds, otherwise the wall,
        // which also covers a problem that is not about the diameter's bounds.
        const bool diameterWrong =
            !Dataset::CheckBounds("", d, Dataset::MIN_PIPE_DIAMETER, Dataset::MAX_PIPE_DIAMETER, false).empty();
        QLineEdit* field = diameterWrong ? diameter_ : wall_;
        field->setFocus();
        field->selectAll();
        return false;
    }
    name_ = nameEdit_->text().toStdString();
    numcontinue_ = own ? 0 : 1;
    if (own) {
        headnumber_ = first;
        headerstr_ = prefix_->text().toStdString();
    }
    material_ = pipe;
    material_.name = label_->text().toStdString();
    // An index that is not in the list leaves the combo box at -1; it is stored as 0, the first
    // entry.
    material_.macine = std::max(machine_->currentIndex(), 0);
    material_.fill = std::max(fill_->currentIndex(), 0);
    return true;
}

void DlgPlacementSetting::accept()
{
    if (!Store())
        return;
    if (Dataset::CPlaceRange* range = placement_.GetRange(rangeIndex_)) {
        range->name = name_;
        range->numcontinue = numcontinue_;
        // A continuing range keeps the number and prefix it had stored; only the flag changes.
        if (numcontinue_ == 0) {
            range->headnumber = headnumber_;
            range->headerstr = headerstr_;
        }
    }
    QDialog::accept();
}
