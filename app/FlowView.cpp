/*
 * Hosts the work-flow steps in a dock pane that can be locked without disabling its widgets. The
 * pane installs itself as event filter on itself and its whole widget tree, and eventFilter
 * swallows input while the host reports a lock. The same filter picks up widgets added later and
 * fits the step dialog when the client is resized. The host is kept by reference and must outlive
 * the pane.
 */
#include "app/FlowView.h"

#include <QChildEvent>
#include <QEvent>

namespace {

// The pane's client: 200 x 200 when first docked.
class FlowClient : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {200, 200}; }
};

// Enter, leave and hover count as input too, since they would change the highlight of a locked
// pane. Paint and resize are not listed and still get through.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

}  // namespace

// client_ is declared before steps_, so it already exists when the step dialog takes it as parent.
CFlowView::CFlowView(CFlowHost& host, QWidget* parent)
    : QDockWidget(QStringLiteral("作業フロー"), parent), host_(host), client_(new FlowClient(this)),
      steps_(new DlgFlowCtrl(host, client_))
{
    // QMainWindow saves and restores a dock's place under its object name.
    setObjectName(QStringLiteral("FlowPane"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setWidget(client_);
    // Filters installed last run first: the lock sees the input before the
    // dialog's highlight does.
    WatchTree(this);
    AdjustLayout();
}

// Watching a widget twice is harmless: Qt keeps one entry per filter object and moves it to the
// front.
void CFlowView::WatchTree(QObject* object)
{
    object->installEventFilter(this);
    for (QWidget* widget : object->findChildren<QWidget*>())
        widget->installEventFilter(this);
}

// ChildAdded may arrive while the child is still being constructed, so only its widget flag is
// asked before it is watched.
bool CFlowView::eventFilter(QObject* watched, QEvent* event)
{
    if (IsInput(event->type()) && host_.IsFlowLocked())
        return true;
    // A widget put into the pane later is locked with it.
    if (event->type() == QEvent::ChildAdded)
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            WatchTree(child);
    if (watched == client_ && event->type() == QEvent::Resize)
        AdjustLayout();
    return QDockWidget::eventFilter(watched, event);
}

void CFlowView::AdjustLayout()
{
    steps_->setGeometry(client_->rect());
    steps_->show();
}
