#pragma once
// The strata dialog: recognises the strata from the planned terrain and the
// boundary lines, colours them automatically or one by one, names them (with
// a menu of soil names) and chooses the one stratum that absorbs the rounding
// remainder of the drilling lengths (まるめ調整). Every edit is in the case at
// once; Cancel puts back the strata and the piles' drilling lengths as they
// were when the dialog opened.

#include <QStringList>

#include "dialogs/EditDialog.h"

class GridControl;
class QMenu;

class DlgSetStratum : public CEditDialog {
    Q_OBJECT
public:
    enum Column { COL_NAME = 1, COL_COLOUR = 2, COL_ROUND = 3 };
    static const QStringList& SoilTypes();

    DlgSetStratum(Dataset::CCase* edited, QWidget* parent);

    void OnBnClickedRecognize();
    void OnBnClickedAutoColor();
    // The soil names' menu: item i names the stratum last right-clicked.
    void OnSoilType(int index);

    GridControl* Grid() const { return grid_; }
    QMenu* SoilMenu() const { return soilMenu_; }

protected:
    bool Validate() override;

private:
    void FillGrid();
    bool HasRoundAdjust() const;
    bool IsChanged();
    void RecalcDrillLengths();
    void RefreshView();

    void OnGridClick(int col, int row);
    void OnGridChange(int col, int row);
    void OnGridButtonClicked(int col, int row);
    void OnGridRightClick(int col, int row);

    int rightClicked_ = -1;  // the stratum of the row whose name was right-clicked
    bool filled_ = false;
    bool changed_ = false;
    GridControl* grid_;
    QMenu* soilMenu_;
};
