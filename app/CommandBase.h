#pragma once
// An interactive edit of a case. The main frame holds at most one running
// command; it receives the input of its case view, draws its overlay after
// the case, and owns its modeless dialog (created by Begin, deleted by End).
//
// A command belongs to the case and view it started on: the main frame ends
// it before that case window closes or another one becomes active, so
// GetCase and GetView always answer the command's own case and view.

#include <QPoint>

#include "model/Case.h"

class CDrawContext;
class CMainFrame;
class CVantrellaView;
class QWidget;

namespace Command {

// The mouse as the view hands it on: the point in view pixels.
struct MouseInput {
    QPoint point;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

struct KeyInput {
    int key;  // Qt::Key
    int repeatCount;
    Qt::KeyboardModifiers modifiers;
};

class CommandBase {
public:
    CommandBase() = default;
    virtual ~CommandBase() = default;
    CommandBase(const CommandBase&) = delete;
    CommandBase& operator=(const CommandBase&) = delete;

    virtual void Begin() {}
    virtual void End() {}
    virtual void OnLButtonDown(const MouseInput&) {}
    virtual void OnLButtonUp(const MouseInput&) {}
    virtual void OnMouseMove(const MouseInput&) {}
    // True: the command has set the view's cursor (or keeps the one shown);
    // false: the view shows its default cursor.
    virtual bool OnSetCursor(QWidget* /*view*/) { return true; }
    virtual void OnKeyDown(const KeyInput&) {}
    virtual void OnKeyUp(const KeyInput&) {}
    // The overlay, drawn after the case and before the picture reaches the screen.
    virtual void Draw(CDrawContext&) {}

    // The id that started the command (set by the switcher).
    unsigned id = 0;

    CVantrellaView* GetView() const { return view_; }
    Dataset::CCase* GetCase() const { return case_; }
    // The owner of the command's modeless dialog.
    QWidget* GetMainWindow() const;
    // The case's picture is to be drawn again; or only this command's overlay.
    void InvalidateView() const;
    void InvalidateOverlay() const;
    // The vertex of the case's lines, or the ground point of a pile, nearest
    // to p (model coordinates); earlier lines and ranges win ties. Unset
    // when the case has no points and no piles.
    Dataset::CVertex SnapToVertex(const Dataset::CVertex& p) const;
    // Ends and deletes this command; call it as the very last action, the
    // object is gone when it returns.
    void Finish();

protected:
    // How End lets its dialog go: hidden now, deleted from the event loop,
    // since the command may end from inside one of the dialog's own handlers.
    static void ReleaseDialog(QWidget* dialog);

private:
    friend class ::CMainFrame;
    CMainFrame* frame_ = nullptr;
    CVantrellaView* view_ = nullptr;
    Dataset::CCase* case_ = nullptr;
};

}  // namespace Command
