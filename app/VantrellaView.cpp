#include "app/VantrellaView.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>

#include "app/PrinterSetting.h"
#include "app/VantrellaDoc.h"

CVantrellaView::CVantrellaView(CVantrellaDoc* doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

CVantrellaView::~CVantrellaView() = default;

void CVantrellaView::OnInitialUpdate() {}

void CVantrellaView::SetWorldRange(const Dataset::CVertex&, const Dataset::CVertex&) {}

void CVantrellaView::OnResetZoom() { update(); }

void CVantrellaView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintDialog dialog(&printer, window());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

void CVantrellaView::OnFilePrintDirect()
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    PrintTo(printer);
}

void CVantrellaView::PreparePrinter(QPrinter& printer)
{
    ApplyPrinterSetting(printer);
    printer.setFromTo(1, 1);
}

bool CVantrellaView::PrintTo(QPrinter& printer)
{
    BeginPrinting();
    const bool printed = PrintPage(printer);
    EndPrinting(printer);
    return printed;
}

void CVantrellaView::BeginPrinting() { printing_ = true; }

bool CVantrellaView::PrintPage(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    return true;
}

void CVantrellaView::EndPrinting(const QPrinter& printer)
{
    if (!printing_)
        return;
    StorePrinterSetting(printer);
    printing_ = false;
}

void CVantrellaView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void CVantrellaView::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }
