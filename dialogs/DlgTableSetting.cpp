/*
 * Offers the choice between two table styles and their optional rows, and carries it between the
 * widgets and the case's table settings. The constructor creates the radio buttons and check
 * boxes, sorts the boxes into two groups and loads the case as its last step. On OK, accept() has
 * StoreToCase build a fresh setting from the widgets, compare it with the case's and replace that
 * before the dialog closes. A row's key is the same number in the box array and in the case's
 * switches, which ties the two sides together.
 */
#include "dialogs/DlgTableSetting.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/DialogButtons.h"

namespace {

// Must agree with the size of rows_ in the class and with the captions below. Keys 0 to 2 are rows
// of the table, 3 and 4 rows of the band.
constexpr int ROW_SWITCH_COUNT = 5;

// The fixed rows of a table, then its switchable ones.
QGroupBox* RowGroup(const QString& title, const std::vector<const char*>& fixed, std::vector<QCheckBox*> boxes,
                    QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    for (const char* line : fixed)
        layout->addWidget(new QLabel(QString::fromUtf8(line), group));
    for (QCheckBox* box : boxes) {
        // The boxes are created as children of the dialog and move to the group here, which then
        // owns and deletes them.
        box->setParent(group);
        layout->addWidget(box);
    }
    // Spare height collects below the rows, so they stay packed at the top of the group.
    layout->addStretch();
    return group;
}

}  // namespace

DlgTableSetting::DlgTableSetting(Dataset::CCase* edited, QWidget* parent) : QDialog(parent), case_(edited)
{
    setWindowTitle(QStringLiteral("表・帯の表示設定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* styleBox = new QGroupBox(QStringLiteral("表示形式"), this);
    auto* styleLayout = new QVBoxLayout(styleBox);
    style_ = new QButtonGroup(this);
    // The index becomes the button's id in style_: 0 is the table, 1 the band. StyleButton,
    // LoadFromCase and StoreToCase depend on these ids.
    const char* const styles[] = {"表タイプ　（主に設計用途）", "帯タイプ 　（主に施工用途）"};
    for (int s = 0; s < 2; ++s) {
        auto* radio = new QRadioButton(QString::fromUtf8(styles[s]), styleBox);
        radio->setObjectName(s == 0 ? QStringLiteral("tableStyle") : QStringLiteral("bandStyle"));
        style_->addButton(radio, s);
        styleLayout->addWidget(radio);
    }

    const char* const captions[ROW_SWITCH_COUNT] = {"吊り穴、吊り金具", "注入管、エルボ、ソケット", "充填材料", "足場高",
                                                    "平面座標"};
    for (int key = 0; key < ROW_SWITCH_COUNT; ++key) {
        rows_[key] = new QCheckBox(QString::fromUtf8(captions[key]), this);
        rows_[key]->setObjectName(QStringLiteral("row%1").arg(key));
    }
    QGroupBox* table = RowGroup(QStringLiteral("表タイプ表示項目"), {"■　杭長", "■　杭材重量", "■　継手箇所数", "■　削孔長"},
                                {rows_[0], rows_[1], rows_[2]}, this);
    QGroupBox* band = RowGroup(QStringLiteral("帯タイプ表示項目"),
                               {"■　地盤高", "■　杭頭高", "■　継手箇所数", "■　杭長", "■　削孔長"}, {rows_[3], rows_[4]},
                               this);

    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);

    auto* groups = new QHBoxLayout;
    groups->addWidget(table);
    groups->addWidget(band);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(styleBox);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    // Comes last because it checks buttons and boxes that have to exist by then.
    LoadFromCase();
}

QAbstractButton* DlgTableSetting::StyleButton(int style) const { return style_->button(style); }

void DlgTableSetting::LoadFromCase()
{
    // Without a case, or with a style other than the band, the table is chosen, so one radio
    // button is checked from the start. The boxes are then all clear if there is no case.
    const int style = case_ && case_->tables.style == Dataset::TABLE_PILE_BAND ? 1 : 0;
    style_->button(style)->setChecked(true);
    for (int key = 0; key < ROW_SWITCH_COUNT; ++key)
        rows_[key]->setChecked(case_ && case_->tables.IsRowVisible(key));
}

void DlgTableSetting::StoreToCase()
{
    if (!case_)
        return;
    // The choice is collected in a separate setting so that the old one is still there to compare
    // with.
    Dataset::CTableSetting chosen;
    chosen.SetMode(style_->checkedId() == 1 ? Dataset::TABLE_PILE_BAND : Dataset::TABLE_QUANTITY);
    for (int key = 0; key < ROW_SWITCH_COUNT; ++key)
        chosen.switches[key] = rows_[key]->isChecked();
    Dataset::CTableSetting& tables = case_->tables;
    // Compares band against not band, as LoadFromCase does. A style that was shown as the table
    // therefore counts as unchanged when the user leaves it so.
    bool changed = (tables.style == Dataset::TABLE_PILE_BAND) != (chosen.style == Dataset::TABLE_PILE_BAND);
    // Both sides are asked through IsRowVisible, the same call that filled the boxes, so an
    // untouched box gives no difference.
    for (int key = 0; key < ROW_SWITCH_COUNT; ++key)
        changed |= tables.IsRowVisible(key) != chosen.IsRowVisible(key);
    tables = chosen;
    // The choice belongs to the document: closing must not lose it unasked.
    if (changed)
        case_->SetModified(1);
}

void DlgTableSetting::accept()
{
    StoreToCase();
    QDialog::accept();
}
