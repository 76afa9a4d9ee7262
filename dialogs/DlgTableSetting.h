#pragma once
// The modal dialog "表・帯の表示設定": which table the case draws under its
// section (the quantity table or the pile band) and the optional rows of
// each. OK stores the choice in the case and marks it modified when it
// changed; Cancel leaves the case alone.

#include <QDialog>

#include "model/Case.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;

class DlgTableSetting : public QDialog {
    Q_OBJECT
public:
    explicit DlgTableSetting(Dataset::CCase* edited, QWidget* parent = nullptr);

    // The style's radio button (0 table, 1 band) and a row switch's box (0..4).
    QAbstractButton* StyleButton(int style) const;
    QCheckBox* RowBox(int key) const { return rows_[key]; }

    void accept() override;

private:
    void LoadFromCase();
    void StoreToCase();

    Dataset::CCase* case_;
    QButtonGroup* style_ = nullptr;
    QCheckBox* rows_[5] = {};
};
