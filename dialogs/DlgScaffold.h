#pragma once
// 足場配置: the scaffold spans of one case, one grid row per span (start pile,
// end pile, elevation), and the two extensions beyond the first and last
// span. The end of every span but the last is chosen from the piles that lie
// between its start and the next span's end, in the grid or by a click on a
// pile in the view (SelectPile); each span starts at the pile after the
// previous span's end. Edits go into the case at once; any edit that
// changes the scaffold marks the case modified, and Cancel puts back the
// case as it was when the dialog opened.

#include <string>
#include <utility>
#include <vector>

#include "dialogs/EditDialog.h"

class GridControl;
class QLineEdit;

class DlgScaffold : public CEditDialog {
    Q_OBJECT
public:
    enum Column { COL_START = 1, COL_TILDE = 2, COL_END = 3, COL_ELEVATION = 4 };

    DlgScaffold(Dataset::CCase* edited, QWidget* parent);
    ~DlgScaffold() override;

    // Spans that name piles the placement no longer has cannot stay: they
    // all go, after the copy for Cancel was taken, and the user is told
    // which they were. Called once the dialog shows.
    void ResetSpansThatNoLongerFit();
    // A pile picked in the view becomes the end of the active row's span,
    // when it lies between that span's start and the next span's end.
    void SelectPile(int range, int pile);
    // The command is ending: the dialog no longer touches its case.
    void Detach();
    void setVisible(bool visible) override;

    GridControl* Grid() const { return grid_; }
    QPushButton* InsertButton() const { return insert_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* UpdateButton() const { return update_; }
    QLineEdit* LeftExtensionEdit() const { return left_; }
    QLineEdit* RightExtensionEdit() const { return right_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

protected:
    // OK computes the areas from the spans as they stand.
    bool Validate() override;

private:
    // One choice of an end-pile cell: its label and flat pile index.
    using Choices = std::vector<std::pair<int, std::string>>;

    Dataset::CScaffoldSet& Set() const { return edited_->scaffolds; }
    Dataset::CPlacement& Placement() const { return edited_->placement; }
    // Runs an edit of the scaffold set; when it changed anything, the case
    // is marked modified and the view repainted.
    template <class Edit>
    void Apply(Edit edit);

    void Reload();
    void FillGrid();
    void ReadGrid();
    void UpdateButtons();
    // The extension fields into the members. A field that holds no number,
    // a value past the planned terrain (refused) and one below the smallest
    // extension (raised) are said so or mended in the field.
    void ReadControls();
    void TakeExtension(bool left, bool quiet);
    // The scaffold would reach past the planned terrain's end on that side.
    bool IsPastTerrain(bool left, double extension) const;
    void WriteControls();
    Choices ChoicesBefore(const Dataset::CScaffold& span, const Dataset::PileIndex& limit) const;
    bool RowHasChoice(int row) const;

    void OnInsert();
    void OnDelete();
    void OnUpdate();
    // The focus left an extension field: its value goes into the case.
    void OnExtensionEdited();

    Dataset::CCase* edited_;  // none once detached
    GridControl* grid_;
    QPushButton* insert_;
    QPushButton* delete_;
    QPushButton* update_;
    QLineEdit* left_;
    QLineEdit* right_;
    QPushButton* ok_;
    QPushButton* cancel_;
    double extensionLeft_ = 2.5;
    double extensionRight_ = 2.5;
    std::vector<Choices> rowChoices_;
    bool checking_ = false;  // a message of a field is up
    bool hiding_ = false;
};

inline constexpr const char* EXTENSION_PAST_TERRAIN_MESSAGE = "計画地形を超える足場延長は入力できません。";
