#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// Without a Japanese font Qt draws boxes and says nothing; these fail instead.
TEST(Fonts, WindowsGothicFaceHasJapaneseGlyphs)
{
    QFont font(QStringLiteral("ＭＳ ゴシック"), 12);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QStringLiteral("IPAGothic"));
    const QFontMetrics metrics(font);
    for (QChar c : QStringLiteral("抑止杭縦断図ケース①㎡"))
        EXPECT_TRUE(metrics.inFont(c)) << "no glyph for U+" << std::hex << static_cast<unsigned>(c.unicode());
}

TEST(Fonts, JapaneseTextLeavesInk)
{
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 20));
    painter.drawText(5, 30, QStringLiteral("杭"));
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    // A box glyph is an outline of a few dozen pixels; the kanji has far more ink.
    EXPECT_GT(dark, 60);
}

}  // namespace
