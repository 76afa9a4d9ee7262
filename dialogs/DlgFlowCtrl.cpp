#include "dialogs/DlgFlowCtrl.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "dialogs/CommandIds.h"
#include "dialogs/ExpButton.h"

namespace {

struct Step {
    const char* caption;
    int top;  // dialog units
    unsigned command;
};

// In the order of the work; the last two are the outputs, below the arrow.
constexpr Step STEPS[DlgFlowCtrl::STEP_COUNT] = {
    {"現場情報", 15, ID_SITE_INFO},
    {"地形座標の入力", 53, ID_INPUT_SHAPE},
    {"地層設定", 92, ID_SET_STRATUM},
    {"杭配置", 132, ID_SET_PLACEMENT},
    {"継手位置の調整", 173, ID_ADJUST_JOINT},
    {"足場配置", 214, ID_SET_SCAFFOLD},
    {"最終チェック", 255, ID_CHECK},
    {"CADファイル保存", 300, ID_SAVE_CAD},
    {"数量表出力(Excel)", 340, ID_OUTPUT_QUANTITY},
};
constexpr int STEP_LEFT = 18, STEP_WIDTH = 101, STEP_HEIGHT = 22;
constexpr int ARROW_LEFT = 54, ARROW_TOP = 282;
constexpr int TEMPLATE_WIDTH = 349, TEMPLATE_HEIGHT = 464;

constexpr QRgb BACKGROUND = qRgb(0xe1, 0xe1, 0xf0);  // 0xf0e1e1

// Dialog units of the 8-point dialog font at 96 dpi, rounded as the window
// system rounds them.
int Across(int units) { return (units * 6 + 2) / 4; }
int Down(int units) { return (units * 13 + 4) / 8; }

// A grey arrow pointing down, on the dialog's background: from the edits to the outputs.
QPixmap ArrowPicture()
{
    QPixmap picture(40, 18);
    picture.fill(QColor(BACKGROUND));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(16, 0);
    arrow.lineTo(24, 0);
    arrow.lineTo(24, 8);
    arrow.lineTo(31, 8);
    arrow.lineTo(20, 17);
    arrow.lineTo(9, 8);
    arrow.lineTo(16, 8);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawPath(arrow);
    return picture;
}

}  // namespace

DlgFlowCtrl::DlgFlowCtrl(CFlowHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(BACKGROUND));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("MS UI Gothic"));
    font.setPixelSize(11);
    setFont(font);
    resize(TemplateSize());
    setMouseTracking(true);
    installEventFilter(this);

    for (int step = 0; step < STEP_COUNT; ++step) {
        auto* button = new CExpButton(QString::fromUtf8(STEPS[step].caption), this);
        button->setGeometry(Across(STEP_LEFT), Down(STEPS[step].top), Across(STEP_WIDTH), Down(STEP_HEIGHT));
        button->SetToggleStyle();
        button->SetFaceColorC(0xc8ffff, true);
        button->SetFaceColorD(0xc8ffff, true);
        button->SetFaceColorA(0xb9f5ff, true);
        button->SetShadeColors(140, 140, 140, true);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &CExpButton::clicked, this, [this, step] { OnBnClickedStep(step); });
        buttons_[step] = button;
    }

    auto* arrow = new QLabel(this);
    arrow->setPixmap(ArrowPicture());
    arrow->setGeometry(QRect(QPoint(Across(ARROW_LEFT), Down(ARROW_TOP)), arrow->pixmap().size()));
    arrow->setMouseTracking(true);
    arrow->installEventFilter(this);
}

void DlgFlowCtrl::SetCurrentStep(int step)
{
    for (int j = 0; j < STEP_COUNT; ++j)
        buttons_[j]->SetChecked(j == step);
}

int DlgFlowCtrl::CurrentStep() const
{
    for (int j = 0; j < STEP_COUNT; ++j)
        if (buttons_[j]->IsChecked())
            return j;
    return -1;
}

unsigned DlgFlowCtrl::StepCommand(int step) { return STEPS[step].command; }

QSize DlgFlowCtrl::TemplateSize() { return {Across(TEMPLATE_WIDTH), Down(TEMPLATE_HEIGHT)}; }

bool DlgFlowCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // The highlight follows the cursor over the dialog, not out of it: a
    // button the cursor leaves the pane from keeps it until the next pass.
    // A move a button ignores comes here again from the dialog: ask what lies
    // under the cursor rather than who got the event.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        HighlightUnder(childAt(mapFromGlobal(static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint())));
    return QWidget::eventFilter(watched, event);
}

void DlgFlowCtrl::HighlightUnder(const QWidget* widget)
{
    for (CExpButton* button : buttons_)
        button->SetHighlight(button == widget);
}

void DlgFlowCtrl::OnBnClickedStep(int step)
{
    SetCurrentStep(step);
    host_.SendCommand(STEPS[step].command);
}
