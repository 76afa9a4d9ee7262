/*
 * Carries paper and orientation between a QPrinter and the working values held by Services().
 * Applying reads the printer into a record, lets the services change it, and writes it back only
 * if something differs; storing goes the other way. Both read through PrinterValuesOf, so the
 * units agree.
 */
#include "app/PrinterSetting.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>

namespace {

// A width of 215.9 mm becomes 2159; rounding keeps a product just below that from being cut to
// 2158.
short Tenths(double mm) { return static_cast<short>(std::lround(mm * 10)); }

}  // namespace

PrinterValues PrinterValuesOf(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    // The size of the paper itself, not turned by the orientation: landscape A4 still gives 2100
    // by 2970.
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    PrinterValues values;
    values.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    values.paperSize = static_cast<short>(layout.pageSize().windowsId());
    values.paperWidth = Tenths(mm.width());
    values.paperLength = Tenths(mm.height());
    return values;
}

void SetPrinterValues(QPrinter& printer, const PrinterValues& values)
{
    QPageSize size(QPageSize::id(values.paperSize));
    // An unknown code yields an invalid size; 2100 by 2970 then becomes 210 by 297 mm.
    if (!size.isValid() && values.paperWidth > 0 && values.paperLength > 0)
        size = QPageSize(QSizeF(values.paperWidth / 10.0, values.paperLength / 10.0), QPageSize::Millimeter);
    // With neither a code nor dimensions the printer keeps its paper, and only the orientation is
    // set.
    if (size.isValid())
        printer.setPageSize(size);
    printer.setPageOrientation(values.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void ApplyPrinterSetting(QPrinter& printer)
{
    PrinterValues values = PrinterValuesOf(printer);
    const PrinterValues before = values;
    Services().ApplyPrinterSetting(&values);
    if (values.orientation != before.orientation || values.paperSize != before.paperSize ||
        values.paperLength != before.paperLength || values.paperWidth != before.paperWidth)
        SetPrinterValues(printer, values);
}

void StorePrinterSetting(const QPrinter& printer)
{
    const PrinterValues values = PrinterValuesOf(printer);
    Services().StorePrinterSetting(&values);
}
