#pragma once
// Looking at step buttons and the work-flow pane in tests: their pictures
// as the screen would show them, read back as 0x00BBGGRR colours; and a host
// that records the commands the pane sends.

#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <vector>

#include "dialogs/DlgFlowCtrl.h"
#include "platform/colour/QtColour.h"
#include "util/TextUtil.h"

inline QImage Picture(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

inline COLORREF At(const QImage& image, int x, int y) { return ToColorRef(image.pixelColor(x, y)); }

// Some pixel of `area` within `tolerance` of `colour` in every component
// (antialiased strokes may never reach their full colour).
inline bool HasColour(const QImage& image, const QRect& area, COLORREF colour, int tolerance = 0)
{
    const auto near = [tolerance](COLORREF a, COLORREF b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
                return false;
        return true;
    };
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(At(image, x, y), colour))
                return true;
    return false;
}

// The box around every pixel of `area` that is not `background`.
inline QRect InkBox(const QImage& image, const QRect& area, COLORREF background)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (At(image, x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct RecordingHost : CFlowHost {
    void SendCommand(unsigned id) override
    {
        sent.push_back(id);
        if (onSend)
            onSend(id);
    }
    bool IsFlowLocked() const override { return locked; }

    std::vector<unsigned> sent;
    std::function<void(unsigned)> onSend;
    bool locked = false;
};
