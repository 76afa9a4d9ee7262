#pragma once
// The 100 m by 30 m section that the drawing tests draw on: scale 200, a
// drawing of 560 by 392 mm, 0.2 m per paper millimetre, a band 222 mm high,
// fitted into a white picture. Another range can be given.

#include <QImage>

#include "draw/DrawContext.h"
#include "tests/support/ImageInk.h"

struct SectionPicture {
    QImage image;
    DeviceContext dc;
    CDrawContext ctx;

    explicit SectionPicture(PixelSize size = {1000, 700}, Dataset::CVertex lowerLeft = {0, 0},
                            Dataset::CVertex upperRight = {100, 30})
        : image(ink::White(size.cx, size.cy)), dc(image)
    {
        ctx.SetDC(&dc);
        ctx.clientSize = size;
        ctx.SetWorldRange(lowerLeft, upperRight);
        ctx.Fit();
    }
};
