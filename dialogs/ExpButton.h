#pragma once
// The owner-drawn step button of the work-flow pane. After SetToggleStyle it
// paints a flat face in a one-pixel frame, a lighter face under the cursor,
// a three-pixel frame for the owner's mark (the current step) and embossed
// text while disabled; a button never given that look paints as Qt's own.
// The mark and the highlight change only the look: a click is reported the
// same in every state. In toggle mode a double click is a second press, so
// it reports two clicks.

#include <QPushButton>

#include "util/TextUtil.h"

class CExpButton : public QPushButton {
    Q_OBJECT

public:
    // Colours are 0x00BBGGRR; the shades run from the bevel's light to its dark.
    struct Colours {
        COLORREF textColor;
        COLORREF faceColorA;  // face
        COLORREF faceColorB;  // frame
        COLORREF faceColorC;  // face when marked (looks not drawn here)
        COLORREF faceColorD;  // face under the cursor
        COLORREF shadeColor1;  // disabled face
        COLORREF shadeColor2;  // disabled text, its light offset
        COLORREF shadeColor3;  // disabled text
        COLORREF shadeColor4;  // disabled frame
    };

    explicit CExpButton(const QString& text = {}, QWidget* parent = nullptr);

    // The look and colours of the work-flow steps, in toggle mode; no repaint.
    void SetToggleStyle();
    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    // Repaints only when the value changes.
    void SetHighlight(bool highlight);
    bool IsHighlighted() const { return highlight_; }
    void SetFaceColorA(COLORREF colour, bool repaint);
    void SetFaceColorC(COLORREF colour, bool repaint);
    void SetFaceColorD(COLORREF colour, bool repaint);
    // The four shades from one base colour (components 0 to 255): halfway and
    // three quarters of the way to white, then a half and a quarter of it.
    void SetShadeColors(int r, int g, int b, bool repaint);
    const Colours& GetColours() const { return colours_; }
    // Line breaks in the text start new lines; otherwise it is one line.
    void SetMultiLine(bool multiLine) { multiLine_ = multiLine; }
    bool IsToggle() const { return toggle_; }

signals:
    // A double click outside toggle mode; it is no press.
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintStep(QPainter& painter);
    void DrawText(QPainter& painter, QRect box);

    bool stepStyle_ = false;
    bool toggle_ = false;
    bool checked_ = false;
    bool highlight_ = false;
    bool multiLine_ = false;
    Colours colours_;
};
