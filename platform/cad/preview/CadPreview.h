#pragma once
// The CAD generator control as a widget: it owns the control, and shows the
// recorded drawing fitted into its client area with the pens' colours,
// widths and dashes, on white. The control's UpdateView repaints it.

#include <QWidget>

#include "platform/cad/CT_Lm4Gen7.h"

class QPainter;

class CCadPreview : public QWidget {
public:
    explicit CCadPreview(QWidget* parent = nullptr);
    ~CCadPreview() override;

    CT_Lm4Gen7& Control() { return control_; }
    const CT_Lm4Gen7& Control() const { return control_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CT_Lm4Gen7 control_;
};

// Draws a drawing fitted into `area` (with a small margin), the CAD y axis up.
void PaintCadDrawing(QPainter& painter, const cad::CadDrawing& drawing, const QRectF& area);
