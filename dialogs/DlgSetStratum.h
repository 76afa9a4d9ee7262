#pragma once
// The strata dialog: recognises the strata from the planned terrain and the
// boundary lines, colours them automatically or one by one, names them (with
// a menu of soil names) and chooses the one stratum that absorbs the rounding
// remainder of the drilling lengths (まるめ調整). Every edit is in the case at
// once; Cancel puts back the strata as they were when the dialog opened, and
// the piles' drilling lengths through them when the dialog recomputed those.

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
    // Only the strata and the lengths through them: what other dialogs
    // changed in the case meanwhile stays.
    void RestoreCopy() override;

private:
    void FillGrid();
    bool HasRoundAdjust() const;
    bool IsChanged();
    void RecalcDrillLengths();
    // An edit is in the case: it counts as modified however the dialog ends,
    // though Cancel asks only after a refill.
    void MarkEdited();
    void RefreshView();

    void OnGridClick(int col, int row);
    void OnGridChange(int col, int row);
    void OnGridButtonClicked(int col, int row);
    void OnGridRightClick(int col, int row);

    int rightClicked_ = -1;  // the stratum of the row whose name was right-clicked
    bool filled_ = false;
    bool changed_ = false;
    bool recalculated_ = false;  // the piles' drilling lengths no longer match the copy's strata
    GridControl* grid_;
    QMenu* soilMenu_;
};
