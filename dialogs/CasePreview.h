#pragma once
// A small picture of one case's sheet, drawn from that case alone: a new
// drawing context fitted to the frame (never the zoom of the case's view)
// and nothing of a running command. Which case it shows is asked at every
// paint, so a case that has gone is never drawn; none gives an empty sheet.

#include <QFrame>
#include <QImage>

#include <functional>

namespace Dataset {
class CCase;
}

class CCasePreview : public QFrame {
public:
    using Source = std::function<const Dataset::CCase*()>;

    CCasePreview(Source source, QWidget* parent);

    // The picture of the frame's inside, as the next paint shows it.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Source source_;
};
