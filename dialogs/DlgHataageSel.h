#pragma once
// 旗上げ位置より代入: the modal choice of one labelled point (旗上げ) of the
// planned terrain, whose distance the placement dialog takes as its base X.
// A terrain without labels says so and the dialog returns as cancelled
// without showing.

#include <QDialog>

#include <vector>

#include "model/Case.h"

class QComboBox;
class QLabel;

class DlgHataageSel : public QDialog {
    Q_OBJECT
public:
    enum Control : int { IDC_FLAG_LIST = 1101, IDC_FLAG_X = 1102, IDC_OK = 1, IDC_CANCEL = 2 };

    DlgHataageSel(Dataset::CCase* c, QWidget* parent);

    QComboBox* FlagList() const { return list_; }
    QLabel* XText() const { return x_; }
    // The chosen point's distance, m; valid after OK.
    double GetResult() const { return result_; }

    int exec() override;
    void accept() override;

private:
    void FillFlags();
    void ShowX();

    Dataset::CCase* case_;
    std::vector<int> points_;  // the terrain point of each list entry
    double result_ = 0;
    QComboBox* list_;
    QLabel* x_;
};
