#pragma once
// The nine step buttons of the work-flow pane, in the order of the work, at
// the fixed places of their dialog (no layout: a pane narrower than the
// dialog cuts it off). A click marks its step as the current one and sends
// the step's command id to the host, which runs it exactly like its menu
// item and returns when it has been handled. The mark is only what the last
// click set. The dialog holds nothing of the case.

#include <QWidget>

#include <array>

class CExpButton;

// What the work-flow pane asks of the main window.
class CFlowHost {
public:
    virtual ~CFlowHost() = default;
    // Runs a command as its menu item would; a disabled one does nothing.
    virtual void SendCommand(unsigned id) = 0;
    // A print preview or a long output: the pane takes no input meanwhile.
    virtual bool IsFlowLocked() const = 0;
};

class DlgFlowCtrl : public QWidget {
public:
    static constexpr int STEP_COUNT = 9;

    DlgFlowCtrl(CFlowHost& host, QWidget* parent = nullptr);

    // Marks one step; a step outside 0 to 8 marks none.
    void SetCurrentStep(int step);
    // The marked step, -1 for none.
    int CurrentStep() const;
    CExpButton* Button(int step) const { return buttons_[step]; }
    static unsigned StepCommand(int step);
    // The dialog's own size, which it keeps in any pane.
    static QSize TemplateSize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnBnClickedStep(int step);
    void HighlightUnder(const QWidget* widget);

    CFlowHost& host_;
    std::array<CExpButton*, STEP_COUNT> buttons_{};
};
