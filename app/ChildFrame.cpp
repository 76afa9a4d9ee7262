/*
 * Hosts the document and view of a case in an MDI window, with a stack that shows either the view
 * or a preview page. Opening the preview starts a print run on the view and closing it ends that
 * run, so real printing from the preview closes it first. When the window closes, the running
 * command is ended and the application forgets the frame before Qt destroys it.
 */
#include "app/ChildFrame.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/MainFrame.h"
#include "app/VantrellaApp.h"
#include "app/VantrellaDoc.h"
#include "app/VantrellaView.h"
#include "model/Services.h"

CChildFrame::CChildFrame(std::unique_ptr<CVantrellaDoc> doc, CMainFrame* main)
    : doc_(std::move(doc)), main_(main), stack_(new QStackedWidget)
{
    setAttribute(Qt::WA_DeleteOnClose);
    view_ = new CVantrellaView(doc_.get(), stack_);
    stack_->addWidget(view_);
    setWidget(stack_);
    doc_->SetView(view_);
    setWindowTitle(QString::fromStdString(doc_->GetTitle()));
    connect(doc_.get(), &CVantrellaDoc::titleChanged, this, &QWidget::setWindowTitle);
}

CChildFrame::~CChildFrame()
{
    // Deleting the stack also deletes the view, so the document drops its pointer first. The
    // document itself is a member and goes only after this body, so it is still there while the
    // view is destroyed.
    doc_->SetView(nullptr);
    delete stack_;
    view_ = nullptr;
}

bool CChildFrame::IsPreviewing() const { return previewPage_ && stack_->currentWidget() == previewPage_; }

void CChildFrame::ShowPreview()
{
    if (IsPreviewing())
        return;
    previewPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    view_->PreparePrinter(*previewPrinter_);
    // This print run stays open as long as the preview does and is matched by EndPrinting in
    // ClosePreview. In between, the preview widget asks for its pages through paintRequested.
    view_->BeginPrinting();

    previewPage_ = new QWidget(stack_);
    auto* print = new QPushButton(QStringLiteral("印刷"), previewPage_);
    auto* close = new QPushButton(QStringLiteral("閉じる"), previewPage_);
    print->setObjectName(QStringLiteral("previewPrint"));
    close->setObjectName(QStringLiteral("previewClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(close);
    buttons->addStretch();
    preview_ = new QPrintPreviewWidget(previewPrinter_.get(), previewPage_);
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    auto* layout = new QVBoxLayout(previewPage_);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(preview_, 1);
    connect(preview_, &QPrintPreviewWidget::paintRequested, view_, [this](QPrinter* printer) { view_->PrintPage(*printer); });
    connect(print, &QPushButton::clicked, this, &CChildFrame::PrintFromPreview);
    connect(close, &QPushButton::clicked, this, &CChildFrame::ClosePreview);

    stack_->addWidget(previewPage_);
    stack_->setCurrentWidget(previewPage_);
    emit previewStateChanged(true);
}

void CChildFrame::ClosePreview()
{
    if (!IsPreviewing())
        return;
    stack_->setCurrentWidget(view_);
    view_->EndPrinting(*previewPrinter_);
    // The page may be in the middle of its own button's click; its printer goes with it.
    QPrinter* printer = previewPrinter_.release();
    // A QWidget deletes its children before destroyed is emitted, so the preview widget no longer
    // uses the printer at that point. The connection has no receiver object, so the printer is
    // freed even if this window goes before the page.
    connect(previewPage_, &QObject::destroyed, [printer] { delete printer; });
    stack_->removeWidget(previewPage_);
    previewPage_->deleteLater();
    // The page lives on until the event loop deletes it, but the pointers are cleared now so that
    // a new preview can be opened at once.
    previewPage_ = nullptr;
    preview_ = nullptr;
    emit previewStateChanged(false);
}

void CChildFrame::PrintFromPreview()
{
    ClosePreview();
    view_->OnFilePrint();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    CVantrellaApp* app = GetApp();
    if (main_ && !main_->IsClosing()) {
        if (CChildFrame* active = main_->ActiveChildFrame(); active && active->IsPreviewing())
            active->ClosePreview();
        // Any answer other than Yes keeps the window and leaves the project's modified mark as it
        // was.
        if (Services().ShowMessage(CLOSE_CASE_QUESTION, PROGRAM_DISPLAY_NAME, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            event->ignore();
            return;
        }
        main_->projectModified = true;
    }
    // A command ends while its case is still there.
    if (main_)
        main_->EndCommandOf(this);
    if (app)
        app->ForgetFrame(this);
    QMdiSubWindow::closeEvent(event);
}
