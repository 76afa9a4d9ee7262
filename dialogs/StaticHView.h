#pragma once
// The plan picture of the plan-coordinate dialog: the planned-terrain points
// that carry plan coordinates, north up, fitted to the picture, with the
// start and end named and the deflection written under every inner point.
// It reads the line each time it paints; the line is not owned.

#include <QFrame>

namespace Dataset {
class CLine;
}

class CStaticHView : public QFrame {
public:
    explicit CStaticHView(const Dataset::CLine* terrain, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Dataset::CLine* terrain_;
};
