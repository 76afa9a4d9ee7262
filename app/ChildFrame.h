#pragma once
// The window of one case, a tab of the main frame. It owns the case's
// document and its view, and shows either the view or the print preview of
// the view's picture (with 印刷 and 閉じる). Closing it asks before the case
// leaves the project, unless the whole program is closing.

#include <QMdiSubWindow>

#include <memory>

class CMainFrame;
class CVantrellaDoc;
class CVantrellaView;
class QPrintPreviewWidget;
class QPrinter;
class QStackedWidget;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(std::unique_ptr<CVantrellaDoc> doc, CMainFrame* main);
    // The view goes before its document.
    ~CChildFrame() override;

    CVantrellaDoc* GetDocument() const { return doc_.get(); }
    CVantrellaView* GetView() const { return view_; }

    // The print preview inside the window.
    bool IsPreviewing() const;
    void ShowPreview();
    void ClosePreview();
    QPrintPreviewWidget* PreviewWidget() const { return preview_; }

signals:
    void previewStateChanged(bool previewing);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PrintFromPreview();

    std::unique_ptr<CVantrellaDoc> doc_;
    CMainFrame* main_;
    QStackedWidget* stack_;
    CVantrellaView* view_;
    QWidget* previewPage_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
    std::unique_ptr<QPrinter> previewPrinter_;
};

inline constexpr const char* CLOSE_CASE_QUESTION = "ケースを削除します。\nよろしいですか？";
