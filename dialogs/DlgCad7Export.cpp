/*
 * Lets the user choose paper, scale and layers, shows the resulting drawing in the CAD control and
 * saves it from that same control. A change of paper, scale or layer switch runs through
 * UpdatePreview, which stores the grid in the drawing context, clears the control and renders
 * again. Saving clears and renders once more with the chosen file's extension and then writes the
 * control's contents. The counter filling_ and the grid's event blocker keep the code's own
 * changes to the grid from starting renderings.
 */
#include "dialogs/DlgCad7Export.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/FileChooser.h"
#include "dialogs/GridCell.h"
#include "draw/DrawContext.h"
#include "files/AppSetting.h"
#include "model/Case.h"
#include "model/Services.h"
#include "platform/cad/preview/CadPreview.h"
#include "util/TextUtil.h"

namespace {

constexpr COLORREF HEADER_COLOUR = 0xFFFFDB;
constexpr COLORREF NAME_COLOUR = 0xCFFFFF;
constexpr int COL_OUTPUT = 1, COL_ELEMENT = 2, COL_LAYER = 3;
// The dialog's size in dialog units, as pixels of an 8-point dialog font.
constexpr int INITIAL_WIDTH = 583 * 3 / 2, INITIAL_HEIGHT = 356 * 8 / 5;
// A drag's last size renders; the ones before it would only make it stutter.
constexpr int RESIZE_SETTLE_MS = 200;

const char* const SAVED_MESSAGE = "CAD出力が完了しました。";

}  // namespace

const std::vector<CadFileFormat>& CadFileFormats()
{
    // Built at the first call and kept, so the returned reference stays valid. The order matters:
    // a position here is the filter's index in the save dialog.
    static const std::vector<CadFileFormat> formats = {
        {"Lumis4 ﾌｧｲﾙ (*.lmv)", "lmv"},
        {"DWG ﾌｧｲﾙ (*.dwg)", "dwg"},
        {"DXF ﾌｧｲﾙ (*.dxf)", "dxf"},
        {"SXF ﾌｧｲﾙ (*.sfc)", "sfc"},
        {"STEP AP202 ﾌｧｲﾙ (*.p21)", "p21"},
    };
    return formats;
}

const char* ProposedCadExtension() { return "dwg"; }

// The context is taken once, at opening, and may be null; the case is asked for again at each
// rendering.
DlgCad7Export::DlgCad7Export(QWidget* parent) : QDialog(parent), ctx_(Services().GetActiveDrawContext())
{
    setWindowTitle(QStringLiteral("CAD出力"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("paper"));
    scale_ = new QComboBox(this);
    scale_->setObjectName(QStringLiteral("scale"));
    auto* allOn = new QPushButton(QStringLiteral("全ON"), this);
    auto* allOff = new QPushButton(QStringLiteral("全OFF"), this);
    allOn->setObjectName(QStringLiteral("allOn"));
    allOff->setObjectName(QStringLiteral("allOff"));
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("layers"));
    preview_ = new CCadPreview(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setMinimumSize(320, 240);
    output_ = new QPushButton(QStringLiteral("CAD出力"), this);
    output_->setObjectName(QStringLiteral("cadOutput"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    for (QPushButton* b : {allOn, allOff, output_, close})
        b->setAutoDefault(false);

    auto* prefixBox = new QGroupBox(QStringLiteral("レイヤ名の頭文字"), this);
    auto* prefixLayout = new QGridLayout(prefixBox);
    prefixGroup_ = new QButtonGroup(this);
    const char* const prefixes[] = {"S- 測量", "D- 設計", "C- 施工", "M- 維持管理"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(prefixes[i]), prefixBox);
        prefixGroup_->addButton(radio, i);
        prefixLayout->addWidget(radio, i / 2, i % 2);
    }
    // Checked before InitControls runs, because FillLayerGrid makes the layer names from the
    // checked id.
    prefixGroup_->button(1)->setChecked(true);

    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(QStringLiteral("用紙サイズ"), this), 0, 0);
    choices->addWidget(paper_, 0, 1);
    choices->addWidget(new QLabel(QStringLiteral("スケール"), this), 1, 0);
    choices->addWidget(scale_, 1, 1);
    auto* switches = new QHBoxLayout;
    switches->addWidget(allOn);
    switches->addWidget(allOff);
    switches->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(choices);
    left->addLayout(switches);
    left->addWidget(grid_, 1);
    left->addWidget(prefixBox);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(preview_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(output_);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // The activated signal comes only from the user's choice, so setting the index in InitControls
    // renders nothing.
    connect(paper_, &QComboBox::activated, this, &DlgCad7Export::UpdatePreview);
    connect(scale_, &QComboBox::activated, this, &DlgCad7Export::UpdatePreview);
    // A new prefix rewrites the layer names and leaves the output checks as the user set them.
    connect(prefixGroup_, &QButtonGroup::idClicked, this, [this] { FillLayerGrid(false); });
    // 全ON passes over locked rows, while 全OFF clears locked ones too.
    connect(allOn, &QPushButton::clicked, this, [this] { SetAllLayers(1, true); });
    connect(allOff, &QPushButton::clicked, this, [this] { SetAllLayers(0, false); });
    connect(grid_, &GridControl::buttonClicked, this, &DlgCad7Export::OnGridButtonClicked);
    connect(grid_, &GridControl::cellClicked, this, &DlgCad7Export::OnGridClick);
    connect(output_, &QPushButton::clicked, this, &DlgCad7Export::OnCadOutput);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resizeTimer_.setSingleShot(true);
    resizeTimer_.setInterval(RESIZE_SETTLE_MS);
    connect(&resizeTimer_, &QTimer::timeout, this, &DlgCad7Export::UpdatePreview);

    // The order counts from here: the combo boxes and the grid must be filled and the window sized
    // before the first rendering reads them.
    InitControls();
    // The integer arithmetic gives 874 x 569 pixels, which is also the smallest size; dragging can
    // add up to 2000 each way.
    resize(INITIAL_WIDTH, INITIAL_HEIGHT);
    setMinimumSize(size());
    setMaximumSize(size() + QSize(2000, 2000));
    // Lays the controls out at once, without waiting for the window to show, so that the first
    // rendering measures the preview's real area.
    layout->activate();
    UpdatePreview();
}

// Ids run from 0 to 3 in the order of the prefix labels; another id gives null.
QAbstractButton* DlgCad7Export::PrefixButton(int prefix) const { return prefixGroup_->button(prefix); }

CadExportChoice DlgCad7Export::Choice() const
{
    CadExportChoice choice;
    // A combo box without a selection reports -1, as does a button group with nothing checked;
    // each becomes the first choice, 0.
    choice.paper = std::max(paper_->currentIndex(), 0);
    choice.scaleIndex = std::max(scale_->currentIndex(), 0);
    choice.prefix = std::max(prefixGroup_->checkedId(), 0);
    choice.extension = extension_;
    return choice;
}

void DlgCad7Export::InitControls()
{
    paper_->clear();
    for (const CadExportPaper& p : CAD_EXPORT_PAPERS)
        paper_->addItem(QString::fromUtf8(p.label));
    paper_->setCurrentIndex(0);
    scale_->clear();
    for (short denominator : CAD_EXPORT_SCALES)
        scale_->addItem(QStringLiteral("1:%1").arg(denominator));
    // The third scale of the list is the one selected at opening.
    scale_->setCurrentIndex(2);

    grid_->SetMaxCols(3);
    grid_->SetRowHeaderVisible(false);
    GridSetText(*grid_, COL_OUTPUT, 0, "出力");
    GridSetText(*grid_, COL_ELEMENT, 0, "項目");
    GridSetText(*grid_, COL_LAYER, 0, "レイヤ名");
    grid_->SetColWidth(COL_OUTPUT, 40);
    grid_->SetColWidth(COL_ELEMENT, 110);
    grid_->SetColWidth(COL_LAYER, 100);
    // The three column widths plus 24 for the rest of the frame, 274 pixels in all.
    grid_->setMinimumWidth(40 + 110 + 100 + 24);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->SetCellType(COL_OUTPUT, -1, GridCellType::Check);
    grid_->SetCellType(COL_ELEMENT, -1, GridCellType::Static);
    grid_->SetCellType(COL_LAYER, -1, GridCellType::Static);
    grid_->SetHeaderBackColor(HEADER_COLOUR);
    grid_->SetLockBackColor(NAME_COLOUR);
    FillLayerGrid(true);
}

// Layer i stands in grid row i + 1, row 0 being the header. With allOn false only the names are
// rewritten, which is how a change of prefix keeps the checks.
void DlgCad7Export::FillLayerGrid(bool allOn)
{
    // Without a case window the names still show, from a context of its own.
    CDrawContext unattached;
    CDrawContext& ctx = ctx_ ? *ctx_ : unattached;
    // GetLayerName is asked of this context below, so the prefix has to be in it before the loop.
    ctx.layerPrefix = std::max(prefixGroup_->checkedId(), 0);
    GridEventBlocker quiet(*grid_);
    ++filling_;
    const int rows = ctx.layerTable.GetCount();
    grid_->SetMaxRows(rows);
    for (int i = 0; i < rows; ++i) {
        if (allOn)
            GridSetInt(*grid_, COL_OUTPUT, i + 1, 1);
        GridSetText(*grid_, COL_ELEMENT, i + 1, ctx.layerTable.GetElementName(i));
        GridSetText(*grid_, COL_LAYER, i + 1, ctx.GetLayerName(i));
    }
    GridSetBlockBackColor(*grid_, COL_ELEMENT, 1, COL_LAYER, rows, NAME_COLOUR);
    --filling_;
}

// Copies the prefix and the output checks into the view's context, where the rendering finds them.
// Without a context there is nothing to store.
void DlgCad7Export::StoreSettings()
{
    if (!ctx_)
        return;
    ctx_->layerPrefix = std::max(prefixGroup_->checkedId(), 0);
    // Bounded by both the grid's rows and the size of layerOn, so a longer grid cannot write past
    // the array.
    for (int i = 0; i < grid_->MaxRows() && i < CAD_LAYER_COUNT; ++i)
        ctx_->layerOn[i] = GridGetInt(*grid_, COL_OUTPUT, i + 1);
}

void DlgCad7Export::UpdatePreview()
{
    // Stored first, because the rendering is handed the context and not the grid. The control is
    // cleared even when Render then finds no case, which leaves an empty preview.
    StoreSettings();
    preview_->Control().ClearAll();
    Render();
}

void DlgCad7Export::Render()
{
    const Dataset::CCase* c = Services().GetCurrentCase();
    // Both are needed: the context carries the CAD settings and the case the drawing. Without
    // either the counter stays as it was.
    if (!ctx_ || !c)
        return;
    const QSize area = preview_->contentsRect().size();
    RenderCadExport(*ctx_, *c, preview_->Control(), {area.width(), area.height()}, Choice());
    ++renderings_;
}

void DlgCad7Export::OnCadOutput()
{
    // The preview stays disabled while the file is chosen and written; the cancelled path and the
    // normal end both enable it again.
    preview_->setEnabled(false);
    const Dataset::CCase* c = Services().GetCurrentCase();
    CAppSetting* setting = Services().GetAppSetting();
    SaveFileRequest request;
    request.folder = setting ? setting->path_output_cad : std::string();
    // The case builds the proposed name from the drawing's title; without a case the bare title is
    // proposed.
    request.proposedName = c ? c->MakeFileName("杭縦断図") : std::string("杭縦断図");
    const std::vector<CadFileFormat>& formats = CadFileFormats();
    for (size_t i = 0; i < formats.size(); ++i) {
        request.filters << QString::fromUtf8(formats[i].filter);
        // Compared as strings, not as pointers. With \"dwg\" proposed, the second entry matches
        // and selectedFilter becomes 1.
        if (std::string(formats[i].extension) == ProposedCadExtension())
            request.selectedFilter = static_cast<int>(i);
    }
    request.defaultSuffix = QString::fromLatin1(ProposedCadExtension());
    const QString chosen = ChooseSaveFile(this, request);
    if (chosen.isEmpty()) {
        preview_->setEnabled(true);
        return;
    }
    const std::string path = chosen.toStdString();
    CT_Lm4Gen7& control = preview_->Control();
    control.ClearAll();
    // Set before Render, since Choice hands the extension on to the drawing. It stays set, so
    // later previews are drawn with it too.
    extension_ = GetPathExtension(path);
    // The layer switches are those the last UpdatePreview stored in the context; only paper,
    // scale, prefix and extension are read from the dialog again.
    Render();
    control.SetSaveFactor(1.0);
    // A result other than 0 means that the file was written.
    if (control.SaveFile(path) != 0)
        Services().ShowMessage(SAVED_MESSAGE, PROGRAM_DISPLAY_NAME, MB_OK);
    else
        ReportNotWritten(path);
    if (setting)
        setting->path_output_cad = GetPathFolderOrEmpty(path);
    preview_->setEnabled(true);
}

void DlgCad7Export::SetAllLayers(int on, bool unlockedOnly)
{
    // Raised until the preview is done, so that no button event of the grid starts a second
    // rendering on top of the one below.
    ++filling_;
    {
        GridEventBlocker quiet(*grid_);
        for (int row = 1; row <= grid_->MaxRows(); ++row)
            if (!unlockedOnly || !GridIsLocked(*grid_, COL_OUTPUT, row))
                GridSetInt(*grid_, COL_OUTPUT, row, on);
    }
    UpdatePreview();
    --filling_;
}

void DlgCad7Export::OnGridButtonClicked(int col, int, int)
{
    // Only a click on an output check renders, and not while the code itself is changing the grid.
    if (filling_ == 0 && col == COL_OUTPUT)
        UpdatePreview();
}

void DlgCad7Export::OnGridClick(int col, int row)
{
    // Only the header cell of the output column acts, as a switch for the whole column.
    if (col != COL_OUTPUT || row != 0)
        return;
    int on = 0;
    // One unlocked layer that is off is enough to turn all on; otherwise all go off. Unlocked rows
    // 1, 0, 1 become 1, 1, 1 at the first click and 0, 0, 0 at the next.
    for (int r = 1; r <= grid_->MaxRows(); ++r)
        if (GridGetInt(*grid_, COL_OUTPUT, r) == 0 && !GridIsLocked(*grid_, COL_OUTPUT, r))
            on = 1;
    SetAllLayers(on, false);
}

void DlgCad7Export::showEvent(QShowEvent* event)
{
    // Showing delivers the first size, which the opening has rendered already.
    QDialog::showEvent(event);
    initialising_ = false;
}

void DlgCad7Export::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Starting a running timer begins its wait anew. Sizes arriving at 0, 50 and 120 ms give one
    // rendering, at about 320 ms.
    if (!initialising_)
        resizeTimer_.start();
}
