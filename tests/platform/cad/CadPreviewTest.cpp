// The preview draws the recorded drawing fitted into the widget. Set
// VANTRELLA_PREVIEW_PNG to a file name to keep the picture for a look.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "platform/cad/preview/CadPreview.h"
#include "tests/platform/cad/SampleDrawing.h"

namespace {

// The box starts inside out, so the first coloured pixel sets all four sides. If there is none,
// right stays at -1, which the tests read as nothing drawn.
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int yellow = 0, red = 0, other = 0;
};

Extent Measure(const QImage& image)
{
    Extent e;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == Qt::white)
                continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
            // The limits accept nearly pure colours. Pixels blended with the white ground, such as
            // (255, 255, 128) at the edge of a yellow line, count as other.
            if (c.red() > 200 && c.green() > 200 && c.blue() < 60)
                ++e.yellow;
            else if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++e.red;
            else
                ++e.other;
        }
    }
    return e;
}

QImage Render(int width, int height)
{
    CCadPreview preview;
    RecordSampleDrawing(preview.Control(), false);
    preview.resize(width, height);
    // grab paints the widget without showing it. RGB32 has no transparency, so the background
    // compares equal to opaque white.
    return preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(CadPreview, DrawsTheDrawingFittedIntoTheWidget)
{
    const QImage image = Render(600, 400);
    if (const char* big = std::getenv("VANTRELLA_PREVIEW_BIG_PNG"))
        Render(1800, 1200).save(QString::fromLocal8Bit(big));
    if (const char* keep = std::getenv("VANTRELLA_PREVIEW_PNG"))
        image.save(QString::fromLocal8Bit(keep));
    const Extent e = Measure(image);
    // Without a coloured pixel left would still be 1 << 30 and the checks below would only
    // confuse, so the test stops here.
    ASSERT_GE(e.right, 0) << "nothing drawn";
    // The figure frame is the outermost element: 90 by 60 m, so the height limits the fit.
    EXPECT_GE(e.top, 10);
    EXPECT_LE(e.bottom, 390);
    // With 10 pixels free on every side, 380 / 60 = 6.33 pixels per metre is less than 580 / 90 =
    // 6.44. The frame then fills about 380 rows and 570 columns, and the spare width must be
    // shared equally left and right.
    EXPECT_GE(e.bottom - e.top, 350);
    EXPECT_NEAR((e.left + e.right) / 2.0, 300, 3);
    EXPECT_GT(e.yellow, 500) << "the frame pen is yellow and 1.4 mm wide";
    EXPECT_GT(e.red, 50) << "slip line and pile are red";
    EXPECT_GT(e.other, 500) << "texts, terrain and hatch";
}

TEST(CadPreview, EmptyDrawingIsWhite)
{
    CCadPreview preview;
    preview.resize(200, 100);
    const Extent e = Measure(preview.grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(e.right, -1);
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        // False lets the event go on to the widget, so counting does not suppress the painting.
        return false;
    }
};

TEST(CadPreview, UpdateViewRepaints)
{
    CCadPreview preview;
    preview.resize(300, 200);
    preview.show();
    // Paints caused by show are handled before the counter is installed and so are not counted.
    QApplication::processEvents();
    PaintCounter counter;
    preview.installEventFilter(&counter);
    RecordSampleDrawing(preview.Control(), false);  // ends with UpdateView
    QApplication::processEvents();
    // At least one, because the number of paint events for one request is left to Qt.
    EXPECT_GE(counter.paints, 1);
    counter.paints = 0;
    // A second round finds a repaint that painting itself might have asked for, which would keep
    // the widget busy for ever.
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "only UpdateView asks for a repaint";
}

}  // namespace
