#pragma once
// The modal dialog "図面の表示設定": two display switches of every case's
// drawing, the drilling-length dimensions and the scaffolds. A click shows
// the change in the active case view at once; Cancel (or the close box)
// puts the settings back as they were when the dialog opened, from a copy
// kept in memory, so a settings file that cannot be written loses nothing.

#include <QDialog>

#include "files/AppSetting.h"

class QCheckBox;

class DlgDisplaySetting : public QDialog {
    Q_OBJECT
public:
    explicit DlgDisplaySetting(QWidget* parent = nullptr);

    QCheckBox* DimensionBox() const { return dimensions_; }
    QCheckBox* ScaffoldBox() const { return scaffolds_; }

    void accept() override;
    void reject() override;

private:
    void OnShowFlag();

    CAppSetting undo_;
    QCheckBox* dimensions_ = nullptr;
    QCheckBox* scaffolds_ = nullptr;
};
