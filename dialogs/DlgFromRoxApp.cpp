/*
 * Shows a received record for confirmation and writes the accepted values back through Store. The
 * constructor builds the controls and registers them by id, and SetRange then fills them from a
 * working copy, so it has to run before the dialog is shown. Clicking a radio changes the working
 * copy and may rewrite the position field. OK reads the fields into a second copy, which replaces
 * the first only once Store has raised no refusal.
 */
#include "dialogs/DlgFromRoxApp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/DialogButtons.h"
#include "dialogs/NumberField.h"
#include "model/PlaceRange.h"
#include "model/Placement.h"
#include "model/Services.h"

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

DlgFromRoxApp::DlgFromRoxApp(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Q("抑止杭ソフト　データ確認"));
    // Registers a control under its id for GetControl and derives its object name from it: id 1114
    // becomes "c1114".
    const auto add = [this](int id, QWidget* w) {
        controls_[id] = w;
        w->setObjectName(QStringLiteral("c%1").arg(id));
    };
    const auto field = [&](int id) {
        auto* e = new QLineEdit(this);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFixedWidth(90);
        add(id, e);
        return e;
    };

    auto* values = new QGridLayout;
    auto* pipe = new QLineEdit(this);
    pipe->setReadOnly(true);
    pipe->setMinimumWidth(220);
    add(IDC_PIPE_TEXT, pipe);
    values->addWidget(new QLabel(Q("杭材"), this), 0, 0);
    values->addWidget(pipe, 0, 1, 1, 2);
    const struct {
        int id;
        const char* label;
    } numbers[] = {{IDC_PITCH, "杭間隔"}, {IDC_EMBEDMENT, "根入れ長"}, {IDC_HEAD, "杭頭埋設深度"}};
    int row = 1;
    for (const auto& n : numbers) {
        values->addWidget(new QLabel(Q(n.label), this), row, 0);
        values->addWidget(field(n.id), row, 1, Qt::AlignLeft);
        values->addWidget(new QLabel(Q("ｍ"), this), row, 2);
        ++row;
    }
    values->setColumnStretch(2, 1);

    auto* weak = new QGroupBox(Q("弱線の検討"), this);
    auto* weakLayout = new QGridLayout(weak);
    // The group's button ids are the Dataset choice values, so checkedId and idClicked give a
    // value that can go into the record without translation.
    choice_ = new QButtonGroup(this);
    const struct {
        int id;
        int choice;
        const char* text;
    } radios[] = {{IDC_MAX_MOMENT, Dataset::WEAK_MAX_MOMENT, "最大曲げモーメント位置"},
                  {IDC_MAX_SHEAR, Dataset::WEAK_MAX_SHEAR, "最大せん断力位置"},
                  {IDC_NO_WEAK_LINE, Dataset::WEAK_NONE, "考慮しない"}};
    row = 0;
    for (const auto& r : radios) {
        auto* radio = new QRadioButton(Q(r.text), weak);
        add(r.id, radio);
        choice_->addButton(radio, r.choice);
        weakLayout->addWidget(radio, row++, 0, 1, 3);
    }
    // idClicked comes only from a user's click, not from setChecked, so filling the dialog in
    // SetRange does not run Choose and overwrite the position just shown.
    connect(choice_, &QButtonGroup::idClicked, this, [this](int choice) {
        if (choice == Dataset::WEAK_MAX_MOMENT)
            OnBnClickedMaxMoment();
        else if (choice == Dataset::WEAK_MAX_SHEAR)
            OnBnClickedMaxShear();
        else
            OnBnClickedNoWeakLine();
    });
    // Created as a child of the dialog; adding it to weakLayout moves it into the group box. The
    // radio loop leaves row at 3, so the position line comes below the three radios.
    position_ = field(IDC_WEAK_POSITION);
    weakLayout->addWidget(new QLabel(Q("弱線のすべり面からの位置"), weak), row, 0);
    weakLayout->addWidget(position_, row, 1);
    weakLayout->addWidget(new QLabel(Q("ｍ"), weak), row, 2);
    weakLayout->setColumnStretch(2, 1);

    auto* operation = new QGroupBox(Q("操作"), this);
    auto* operationLayout = new QVBoxLayout(operation);
    applyAll_ = new QCheckBox(Q("全ての設定範囲に値を適用する"), operation);
    recompute_ = new QCheckBox(Q("杭の配置を再計算する"), operation);
    add(IDC_APPLY_ALL, applyAll_);
    add(IDC_RECOMPUTE, recompute_);
    operationLayout->addWidget(applyAll_);
    operationLayout->addWidget(recompute_);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    // Found by object name; if the box holds no button of that name the entry is null, and
    // GetControl returns null for it as it does for an unknown id.
    controls_[IDC_OK] = buttons->findChild<QPushButton*>(QStringLiteral("ok"));
    controls_[IDC_CANCEL] = buttons->findChild<QPushButton*>(QStringLiteral("cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("抑止杭ソフトから転送された以下の値を採用します"), this));
    layout->addLayout(values);
    layout->addWidget(weak);
    layout->addWidget(operation);
    layout->addWidget(buttons);
}

DlgFromRoxApp::~DlgFromRoxApp() = default;

QWidget* DlgFromRoxApp::GetControl(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Keeps both pointers for accept, so both objects must outlive the dialog's run. With a null
// record nothing is filled in, and OK then ends as a cancel.
void DlgFromRoxApp::SetRange(Dataset::CPlaceRange* received, const Dataset::CPlacement* placement)
{
    received_ = received;
    placement_ = placement;
    if (!received_)
        return;
    // emplace drops an earlier working copy, so a second call starts afresh from the new record.
    confirmation_.emplace(*received_);
    const Dataset::CRoxConfirmation& c = *confirmation_;
    static_cast<QLineEdit*>(GetControl(IDC_PIPE_TEXT))->setText(QString::fromStdString(c.pipeText));
    SetNumberField(static_cast<QLineEdit*>(GetControl(IDC_PITCH)), c.pitch);
    SetNumberField(static_cast<QLineEdit*>(GetControl(IDC_EMBEDMENT)), c.len_neire);
    SetNumberField(static_cast<QLineEdit*>(GetControl(IDC_HEAD)), c.len_head);
    SetNumberField(position_, c.weakPosition);
    for (QAbstractButton* radio : choice_->buttons())
        radio->setEnabled(c.IsChoiceAvailable(choice_->id(radio)));
    // A weakChoice that belongs to no radio gives a null button and leaves the radios' marks as
    // they were.
    if (QAbstractButton* chosen = choice_->button(c.weakChoice))
        chosen->setChecked(true);
    applyAll_->setChecked(c.applyAll);
    recompute_->setChecked(c.recompute);
}

bool DlgFromRoxApp::IsApplyAll() const { return applyAll_->isChecked(); }

bool DlgFromRoxApp::IsRecompute() const { return recompute_->isChecked(); }

void DlgFromRoxApp::OnBnClickedMaxMoment() { Choose(Dataset::WEAK_MAX_MOMENT); }

void DlgFromRoxApp::OnBnClickedMaxShear() { Choose(Dataset::WEAK_MAX_SHEAR); }

void DlgFromRoxApp::OnBnClickedNoWeakLine() { Choose(Dataset::WEAK_NONE); }

// Passes the choice to the working copy and shows the position that goes with it. The copy may not
// take the choice, so weakChoice is compared afterwards, and the position is rewritten only if it
// did. Choosing no weak line leaves the position text standing.
void DlgFromRoxApp::Choose(int choice)
{
    if (!confirmation_)
        return;
    confirmation_->Choose(choice);
    // Only the position field follows; what was typed elsewhere stays.
    if (choice != Dataset::WEAK_NONE && confirmation_->weakChoice == choice)
        SetNumberField(position_, confirmation_->weakPosition);
}

// Runs in three stages: read the fields, let Store check and write, then close. A failure in
// either of the first two returns without closing, so the user can correct the entry.
void DlgFromRoxApp::accept()
{
    if (!received_ || !placement_ || !confirmation_) {
        QDialog::reject();
        return;
    }
    // The fields are read into a separate copy, so an entry refused halfway leaves confirmation_
    // unchanged.
    Dataset::CRoxConfirmation c = *confirmation_;
    // In the order the framework's exchange reads them.
    if (!ExchangeNumberField(static_cast<QLineEdit*>(GetControl(IDC_PITCH)), c.pitch) ||
        !ExchangeNumberField(static_cast<QLineEdit*>(GetControl(IDC_EMBEDMENT)), c.len_neire) ||
        !ExchangeNumberField(position_, c.weakPosition) ||
        !ExchangeNumberField(static_cast<QLineEdit*>(GetControl(IDC_HEAD)), c.len_head))
        return;
    // checkedId is -1 while no radio is marked; the choice already in the copy is then kept.
    if (choice_->checkedId() >= 0)
        c.weakChoice = choice_->checkedId();
    c.applyAll = IsApplyAll();
    c.recompute = IsRecompute();
    // An empty message means the values were accepted. Otherwise the refusal names a control by
    // the ROX_CONTROL numbers that the Control enum reuses, so GetControl can find the field to
    // return to.
    const Dataset::RuleRefusal refusal = c.Store(*received_, *placement_);
    if (!refusal.message.empty()) {
        Services().AppMessageBox(refusal.message, MB_OK | MB_ICONWARNING);
        if (QWidget* w = GetControl(refusal.control)) {
            // A refused number field also gets its text selected, so typing replaces it; a radio
            // only takes the focus.
            w->setFocus();
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->selectAll();
        }
        return;
    }
    *confirmation_ = c;
    QDialog::accept();
}
