#pragma once
// Looking at pixels of a rendered picture: where the ink of a colour lies,
// without comparing whole images (font hinting changes those).

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <string>

namespace ink {

// True for a pixel that is drawn on, i.e. not the white background.
inline bool IsInk(QRgb c) { return qRed(c) < 240 || qGreen(c) < 240 || qBlue(c) < 240; }

// Near one colour: within `tolerance` in each channel.
inline std::function<bool(QRgb)> Near(QColor colour, int tolerance = 40)
{
    return [=](QRgb c) {
        return std::abs(qRed(c) - colour.red()) <= tolerance && std::abs(qGreen(c) - colour.green()) <= tolerance &&
               std::abs(qBlue(c) - colour.blue()) <= tolerance;
    };
}

// Smallest rectangle around every pixel of `area` that passes; null when none does.
inline QRect Bounds(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& pass = IsInk)
{
    QRect box;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pass(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

inline int Count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& pass = IsInk)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pass(image.pixel(x, y));
    return n;
}

// A white picture of the given size, as the view's buffer starts.
inline QImage White(int width, int height, double dpi = 96)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    return image;
}

// Saves a picture for a person to look at, beside the test's build files.
inline bool SaveForLooking(const QImage& image, const std::string& name)
{
    return image.save(QString::fromStdString(std::string(VANTRELLA_TEST_OUTPUT) + "/" + name));
}

}  // namespace ink
