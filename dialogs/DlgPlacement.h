#pragma once
// 杭配置設定: the modeless dialog of the placement command. It edits the
// placement ranges of its case: which range is selected, the range limits in
// its grid (typed, by mouse in the view, or from the embedment line), pitch
// and deflection, the allocation mode, the pile-head and length rules, the
// clearances of the joints, the weak line and the reverse numbering. 更新
// checks the rules and regenerates; OK checks them too, regenerates every
// range whose rules changed since its piles were made, and marks the case
// modified when its document would differ; Cancel puts back the case as it
// was when the dialog opened.
//
// The fields are stored into the selected range before anything reloads them
// (another range, adding, renaming or deleting a range), so nothing typed is
// lost; a field that holds no number stops the action and takes the focus.

#include <QTimer>

#include <map>
#include <string>
#include <vector>

#include "dialogs/EditDialog.h"
#include "model/Case.h"
#include "files/RoxTransfer.h"
#include "model/PlacementRules.h"

class GridControl;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

class DlgPlacement : public CEditDialog {
    Q_OBJECT
public:
    // The dialog's controls by their numbers, which the rules name too.
    enum Control : int {
        IDC_FIELD_GRID = 1037,
        IDC_RANGE_LIST = 1020,
        IDC_ADD_RANGE = 1038,
        IDC_DELETE_RANGE = 1043,
        IDC_NAME_MATERIAL = 1045,
        IDC_MATERIAL_TEXT = 1078,
        IDC_MOUSE_INPUT = 1012,
        IDC_FROM_EMBEDMENT = 1040,
        IDC_ANGLE = 1022,
        IDC_EXPLAIN = 1093,
        IDC_PITCH = 1021,
        IDC_REAL_INTERVAL = 1042,
        IDC_HOW_CENTRED = 1023,  // to 1026, one per allocation mode
        IDC_BASE_X = 1027,
        IDC_BASE_LEFT = 1028,
        IDC_BASE_RIGHT = 1029,
        IDC_FROM_FLAG = 1099,
        IDC_LEN_HEAD = 1030,
        IDC_ROUND_TOP = 1077,
        IDC_LEN_NEIRE = 1031,
        IDC_LEN_MAXIMUM = 1032,
        IDC_ROUND_VAL = 1033,
        IDC_ROUND_MODE = 1034,  // to 1036, kept hidden
        IDC_AVOID_0 = 1047,
        IDC_AVOID_1 = 1049,
        IDC_USE_WEAK = 1069,
        IDC_WEAK_DEPTH = 1053,
        IDC_AVOID_2 = 1056,
        IDC_REVERSE = 1079,
        IDC_UPDATE = 1039,
        IDC_OK = 1,
        IDC_CANCEL = 2,
    };

    // `edited` is the command's case, which has a placement range.
    DlgPlacement(Dataset::CCase* edited, QWidget* parent);
    ~DlgPlacement() override;

    QWidget* GetControl(int id) const;
    GridControl* Grid() const { return grid_; }

    // マウス指定 is checked.
    bool IsMouseInput() const;
    // A click in the view: the limit of the grid's current column (1 left,
    // 2 right) takes the point's distance, and the other limit becomes
    // current. Any other column: nothing.
    void SetMouseX(const Dataset::CVertex& p);

    // The handlers, as the controls call them.
    void OnCbnSelchangeRange(int index);
    void OnBnClickedUpdate();
    void OnBnClickedFromEmbedment();
    void OnBnClickedMode();
    void OnBnClickedAddRange();
    void OnBnClickedRangeNameMaterial();
    void OnBnClickedDeleteRange();
    void OnBnClickedExplain();
    void OnBnClickedFromFlag();
    void OnEnKillfocusPitch();
    // The poll of the design program's transfer file (files/RoxTransfer.h),
    // every second while the dialog is open. Values it applies reload the
    // fields through FillFromRange; a range it regenerates goes through
    // GeneratePiles, so that OK knows those piles stand by the new rules.
    void OnTimer();

protected:
    // OK: the checks of 更新, then regeneration and the modified mark.
    bool Validate() override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct NumberField {
        int id;
        double Dataset::CPlaceRange::*member;
        QLineEdit* edit;
    };

    void CreateControls();
    Dataset::CPlacement& Placement() const { return EditedCase()->placement; }
    // Data to controls; `FillFromRange` also counts as an edit.
    void FillFromRange();
    void FillControls();
    // Controls to data; false, with nothing stored, when a field holds no
    // number (which `report` says and focuses).
    bool StoreToRange(bool report = true);
    void UpdateControlStates();
    void FillGridElevations();
    void FillGridLimits(const Dataset::CPlaceRange& range);
    void SetLimitCell(int col, double value);
    double GetLimitCell(int col) const;
    // 更新's checks and questions: 0 stop, 1 regenerate the selected range, 2 every range.
    int ValidateUpdate();
    // Every message of the check; false, with the focus on its control, when it refused.
    bool ShowRefusals(const Dataset::PlacementCheck& check);
    // The range's rules differ from those its piles stand by.
    bool RulesChanged(int range) const;
    void UpdateRealInterval();
    void FocusControl(int id);
    // Generates range i and remembers the rules its piles now stand by.
    void GeneratePiles(int range);
    void RepaintView();
    // A record the confirmation accepted, into the selected range or every range.
    void ApplyReceived(const Dataset::CPlaceRange& received, bool applyAll, bool recompute);

    GridControl* grid_ = nullptr;
    QComboBox* rangeList_ = nullptr;
    QLineEdit* materialText_ = nullptr;
    QLineEdit* realInterval_ = nullptr;
    QCheckBox* mouseInput_ = nullptr;
    QCheckBox* useWeak_ = nullptr;
    QCheckBox* reverse_ = nullptr;
    QButtonGroup* how_ = nullptr;
    QButtonGroup* roundMode_ = nullptr;
    std::vector<NumberField> fields_;  // in the order the exchange reads them
    std::map<int, QWidget*> controls_;

    // What the two limit cells were given, to tell a retyped limit.
    struct ShownLimit {
        std::string text;
        double value = 0;
    };
    ShownLimit shownLimits_[2];
    // The neighbour-joint clearance as typed, before the range caps it.
    double enteredAvoid1_ = 0;
    // Per range: the rules its piles were generated by (or had when the
    // dialog opened), without the piles.
    std::vector<Dataset::CPlaceRange> pileRules_;
    bool exchanging_ = false;
    QTimer pollTimer_;
    CRoxTransferPoll poll_;
};
