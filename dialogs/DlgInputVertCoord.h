#pragma once
// The modal dialog of the plan coordinates (northing, easting) of the planned
// terrain's start point, end point and flag points, with the running plan
// distance and deflection of each row and a picture of the alignment. Every
// cell left is written into the line at once; Cancel puts the coordinates
// back as they were when the dialog opened, OK marks the case modified.
//
// Keys: Esc does not close it; Enter moves to the next control except on OK
// and in the grid.

#include <QDialog>

#include <utility>
#include <vector>

#include "model/Case.h"

class CStaticHView;
class GridControl;
class QPushButton;

class DlgInputVertCoord : public QDialog {
    Q_OBJECT
public:
    // `edited` is the case whose line 0 the dialog edits (not owned).
    explicit DlgInputVertCoord(Dataset::CCase* edited, QWidget* parent = nullptr);

    enum Column { COL_TEXT = 1, COL_NORTH = 2, COL_EAST = 3, COL_DISTANCE = 4, COL_ANGLE = 5 };

    GridControl* Grid() const { return grid_; }
    CStaticHView* Picture() const { return picture_; }
    // The point of line 0 that each grid row shows, in order.
    const std::vector<int>& RowPoints() const { return rows_; }

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Dataset::CLine* Terrain() const;
    void FillGrid();
    void ReadGrid();
    void OnGridLeaveCell();

    Dataset::CCase* case_;
    // (planX, planY) of every point of line 0 when the dialog opened.
    std::vector<std::pair<double, double>> opened_;
    std::vector<int> rows_;
    GridControl* grid_;
    CStaticHView* picture_;
    QPushButton* ok_;
};
