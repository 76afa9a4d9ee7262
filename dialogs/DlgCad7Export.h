#pragma once
// The modal dialog "CAD出力": paper, scale, the layers to write and their
// name prefix, the current case drawn by the CAD control as it will be
// written, and "CAD出力", which saves it in the format of the chosen file's
// extension. It draws the case of the active case window through that
// view's drawing context, whose CAD settings it rewrites at every rendering
// and leaves as the last one set them. Resizing renders once the drag ends.

#include <QDialog>
#include <QTimer>

#include <string>
#include <vector>

#include "output/CadExport.h"

class CCadPreview;
class CDrawContext;
class GridControl;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QPushButton;

// The formats the save dialog offers, in its filter's order.
struct CadFileFormat {
    const char* filter;
    const char* extension;
};
const std::vector<CadFileFormat>& CadFileFormats();
// The extension the save dialog proposes.
const char* ProposedCadExtension();

class DlgCad7Export : public QDialog {
    Q_OBJECT
public:
    explicit DlgCad7Export(QWidget* parent = nullptr);

    // The controls, for the windows and tests around it.
    QComboBox* PaperBox() const { return paper_; }
    QComboBox* ScaleBox() const { return scale_; }
    GridControl* LayerGrid() const { return grid_; }
    CCadPreview* Preview() const { return preview_; }
    QAbstractButton* PrefixButton(int prefix) const;
    QPushButton* OutputButton() const { return output_; }
    // What the next rendering takes from the controls.
    CadExportChoice Choice() const;
    int Renderings() const { return renderings_; }

    void UpdatePreview();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitControls();
    void FillLayerGrid(bool allOn);
    void StoreSettings();
    void Render();
    void OnCadOutput();
    void SetAllLayers(int on, bool unlockedOnly);
    void OnGridButtonClicked(int col, int row, int state);
    void OnGridClick(int col, int row);

    CDrawContext* ctx_;
    QComboBox* paper_ = nullptr;
    QComboBox* scale_ = nullptr;
    GridControl* grid_ = nullptr;
    CCadPreview* preview_ = nullptr;
    QButtonGroup* prefixGroup_ = nullptr;
    QPushButton* output_ = nullptr;
    int filling_ = 0;
    std::string extension_;
    bool initialising_ = true;
    int renderings_ = 0;
    QTimer resizeTimer_;
};
