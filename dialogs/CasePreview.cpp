/*
 * Paints one case by rendering it off screen into an image and copying that to the widget. Render
 * asks the source callback itself, so a paint and a direct caller get their picture by the same
 * path.
 */
#include "dialogs/CasePreview.h"

#include <QPainter>

#include <algorithm>

#include "draw/DrawContext.h"
#include "model/Case.h"

namespace {

const QColor FRAME_GREY(128, 128, 128);

}  // namespace

CCasePreview::CCasePreview(Source source, QWidget* parent) : QFrame(parent), source_(std::move(source))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(300, 256);
}

QImage CCasePreview::Render() const
{
    const QSize size = contentsRect().size();
    // A collapsed frame still gives a 1 x 1 image, since a painter cannot open on an empty one.
    QImage image(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
    const Dataset::CCase* shown = source_ ? source_() : nullptr;
    CDrawContext ctx;
    if (shown)
        ctx.SetWorldRange(shown->rangeMin, shown->rangeMax);
    ctx.clientSize = {image.width(), image.height()};
    if (!ctx.IsZoomed())
        ctx.Fit();
    {
        DeviceContext dc(image);
        ctx.SetDC(&dc);
        dc.FillSolidRect(0, 0, image.width(), image.height(), 0xFFFFFF);
        ctx.DrawSheetOutline();
        if (shown)
            shown->Draw(ctx);
        ctx.SetDC(nullptr);
    }
    QPainter frame(&image);
    frame.setPen(FRAME_GREY);
    // A one-pixel pen covers one pixel more than the size given, so 299 x 255 outlines a 300 x 256
    // image.
    frame.drawRect(0, 0, image.width() - 1, image.height() - 1);
    return image;
}

void CCasePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), Render());
}
