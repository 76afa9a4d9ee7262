#pragma once
// A COLORREF (0x00BBGGRR, as the model, the files and the drawing keep
// colours) to a QColor and back, for every widget and painter of the program.
// The way back drops the alpha.

#include <QColor>

#include "util/TextUtil.h"

inline QColor ToQColor(COLORREF colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

inline COLORREF ToColorRef(const QColor& colour)
{
    return static_cast<COLORREF>(colour.red()) | static_cast<COLORREF>(colour.green()) << 8 |
           static_cast<COLORREF>(colour.blue()) << 16;
}
