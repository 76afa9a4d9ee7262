#pragma once
// The dockable work-flow pane (作業フロー). Its client is the step dialog at
// the dialog's own size from the upper left corner, never scaled: a smaller
// pane shows the upper left part, without scroll bars. While the host says
// the pane is locked, every input to the pane (its title, its buttons) is
// dropped and nothing of its look changes; its widgets stay enabled, since a
// disabled widget would paint differently.

#include <QDockWidget>

#include "dialogs/DlgFlowCtrl.h"

class CFlowView : public QDockWidget {
public:
    CFlowView(CFlowHost& host, QWidget* parent = nullptr);

    DlgFlowCtrl* Steps() const { return steps_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AdjustLayout();
    void WatchTree(QObject* object);

    CFlowHost& host_;
    QWidget* client_;
    DlgFlowCtrl* steps_;
};
