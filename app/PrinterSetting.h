#pragma once
// The working printer values of the running program (orientation, paper
// size code and paper dimensions, as a Windows printer set-up keeps them)
// moved into and out of a Qt printer.

#include "model/Services.h"

class QPrinter;

PrinterValues PrinterValuesOf(const QPrinter& printer);
// Orientation 1 portrait, 2 landscape; the paper by its Windows code, or by
// its length and width (tenths of a millimetre) when Qt knows no such code.
void SetPrinterValues(QPrinter& printer, const PrinterValues& values);

// The working values into the printer, only when they are complete.
void ApplyPrinterSetting(QPrinter& printer);
// The printer's values become the working ones.
void StorePrinterSetting(const QPrinter& printer);
