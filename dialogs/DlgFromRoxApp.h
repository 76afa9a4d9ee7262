#pragma once
// 抑止杭ソフト　データ確認: the modal dialog that shows the values received
// from the restraining-pile design program before the placement dialog
// applies them. The user may change the pitch, the embedment, the head depth
// and the weak line, and chooses whether the values go to every range and
// whether the piles are regenerated. OK refuses a value that cannot be used
// (model/RoxRecord.h) and stays open; Cancel leaves the record as it came.

#include <QDialog>

#include <map>
#include <optional>

#include "model/RoxRecord.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace Dataset {
class CPlacement;
class CPlaceRange;
}

class DlgFromRoxApp : public QDialog {
    Q_OBJECT
public:
    enum Control : int {
        IDC_PIPE_TEXT = 1115,
        IDC_PITCH = Dataset::ROX_CONTROL_PITCH,
        IDC_EMBEDMENT = Dataset::ROX_CONTROL_EMBEDMENT,
        IDC_HEAD = Dataset::ROX_CONTROL_HEAD,
        IDC_MAX_MOMENT = Dataset::ROX_CONTROL_WEAK_CHOICE,
        IDC_MAX_SHEAR = 1089,
        IDC_NO_WEAK_LINE = 1091,
        IDC_WEAK_POSITION = Dataset::ROX_CONTROL_WEAK_POSITION,
        IDC_APPLY_ALL = 1114,
        IDC_RECOMPUTE = 1116,
        IDC_OK = 1,
        IDC_CANCEL = 2,
    };

    explicit DlgFromRoxApp(QWidget* parent = nullptr);
    ~DlgFromRoxApp() override;

    // Before the dialog runs: the record to show and, after OK, the values
    // taken (not owned), and the placement they are to go to, whose ranges
    // OK checks when the piles are to be regenerated.
    void SetRange(Dataset::CPlaceRange* received, const Dataset::CPlacement* placement);

    QWidget* GetControl(int id) const;
    // The two check boxes, after OK.
    bool IsApplyAll() const;
    bool IsRecompute() const;

    // The radios of 弱線の検討.
    void OnBnClickedMaxMoment();
    void OnBnClickedMaxShear();
    void OnBnClickedNoWeakLine();

    void accept() override;

private:
    void Choose(int choice);

    Dataset::CPlaceRange* received_ = nullptr;
    const Dataset::CPlacement* placement_ = nullptr;
    std::optional<Dataset::CRoxConfirmation> confirmation_;
    std::map<int, QWidget*> controls_;
    QButtonGroup* choice_ = nullptr;
    QLineEdit* position_ = nullptr;
    QCheckBox* applyAll_ = nullptr;
    QCheckBox* recompute_ = nullptr;
};
