#pragma once
// 配置範囲の基本設定: the modal dialog of the selected range's name, its pile
// numbering and the steel pipe. The pipe is typed, or chosen from the
// steel-pipe table beside the program (files/PipeTable.h), and then brings
// its label, size, grade and method. OK stores the name and the numbering
// into the range; the caller gives the name to the range and the material to
// every range. Cancel leaves everything as it was.

#include <QDialog>

#include <map>
#include <string>
#include <vector>

#include "model/Case.h"

class GridControl;
class QCheckBox;
class QComboBox;
class QLineEdit;

class DlgPlacementSetting : public QDialog {
    Q_OBJECT
public:
    enum Control : int {
        IDC_PIPE_GRID = 1000,
        IDC_NAME = 1016,
        IDC_CONTINUE = 1059,
        IDC_FIRST_NUMBER = 1060,
        IDC_PREFIX = 1061,
        IDC_LABEL = 1062,
        IDC_DIAMETER = 1063,
        IDC_WALL = 1064,
        IDC_SHOW_ALL = 1065,
        IDC_MACHINE = 1085,
        IDC_FILL = 1086,
        IDC_OK = 1,
        IDC_CANCEL = 2,
    };

    // The selected range of `edited`'s placement; the table is read now.
    DlgPlacementSetting(Dataset::CCase* edited, QWidget* parent);
    ~DlgPlacementSetting() override;

    QWidget* GetControl(int id) const;
    GridControl* Grid() const { return grid_; }

    // After OK.
    std::string GetName() const { return name_; }
    const Dataset::CPipeMaterial& GetMaterial() const { return material_; }

    // 全鋼材を表示 lasts while the program runs.
    static bool ShowAllPipes();
    static void SetShowAllPipes(bool show);

    void OnBnClickedContinuousNumber();
    void OnBnClickedShowAllPipes();
    void OnGridButtonClicked(int col, int row, int buttonDown);

    void accept() override;

private:
    bool LoadTubeTable();
    void FillFields();
    // One row per pipe shown, checked where its label is the label field's.
    void FillPipeRows();
    // The fields into the dialog's values; false (after the message, with the
    // field focused) when one cannot be taken.
    bool Store();

    Dataset::CPlacement& placement_;
    int rangeIndex_;
    std::vector<Dataset::CPipeMaterial> pipes_;
    std::vector<size_t> listed_;  // the pipe of each grid row
    Dataset::CPipeMaterial material_;
    std::string name_;
    int numcontinue_ = 0;
    int headnumber_ = 0;
    std::string headerstr_;

    GridControl* grid_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QCheckBox* continue_ = nullptr;
    QLineEdit* firstNumber_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QLineEdit* label_ = nullptr;
    QLineEdit* diameter_ = nullptr;
    QLineEdit* wall_ = nullptr;
    QCheckBox* showAll_ = nullptr;
    QComboBox* machine_ = nullptr;
    QComboBox* fill_ = nullptr;
    std::map<int, QWidget*> controls_;
};
