#pragma once
// The drawing context that every drawing operation receives: the geometry of
// the sheet (drawing size in paper millimetres, the left scale strip and the
// bottom band), the mappings between world metres, paper millimetres, target
// pixels and CAD coordinates, a view's zoom and pan, the paper, scale and
// layer switches of a CAD output, and the two targets: a device context
// (always) and the CAD generator control (only while a CAD file is rendered).
// Neither target is owned; a copy draws to the same targets.
//
// Paper points have their origin at the lower-left corner of the drawing, y
// up; pixels have theirs at the top-left corner, y down; CAD points are world
// metres. Pixel results are truncated toward zero; a point with no place (a
// world range of zero width) lands far outside any surface.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "draw/CadLayerTable.h"
#include "platform/dc/DeviceContext.h"
#include "util/Vertex.h"

class CT_Lm4Gen7;

enum : int { MODE_PAPER = 0, MODE_WORLD = 1 };
enum : int { PAPER_A1 = 0, PAPER_A2 = 1, PAPER_A3 = 2, PAPER_A4 = 3 };

class CDrawContext {
public:
    double cadOriginX = 50.0;  // paper mm: x of cadOffset while a CAD target is set
    int mode = MODE_PAPER;     // how drawing operations read their points
    CT_Lm4Gen7* cadControl = nullptr;
    CCadLayerTable layerTable;
    DeviceContext* dc = nullptr;
    bool zoomed = false;  // wheel-zoomed since the last fit
    Dataset::CVertex worldMin, worldMax;  // world range shown, m
    Dataset::CVertex size{702, 440};      // drawing width and height, paper mm
    Dataset::CVertex margin{60, 140};     // left strip width and bottom band height, paper mm
    double quantityTitleWidth = 120.0;    // paper mm
    PixelSize clientSize;                 // pixel size of the target surface
    double zoom = 1.0;                    // paper mm per pixel
    Dataset::CVertex centre;              // paper point at the middle of the surface
    Dataset::CVertex panStartCentre;
    PixelPoint panStartPoint;
    bool panning = false;
    int paper = PAPER_A1;                 // CAD paper, landscape
    double scale = 10;                    // CAD scale denominator
    int scaleIndex = -1;                  // -1 none; 0..8 for 1:1000 ... 1:10
    double cadTextFactor = 1.0;           // on paper-mode text sizes in the CAD output
    std::array<int, CAD_LAYER_COUNT> layerOn{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int layerPrefix = 1;                  // 0 "S-", 1 "D-", 2 "C-", 3 "M-"
    Dataset::CVertex paperOffset;         // paper-mm shift of paper points in the CAD output
    Dataset::CVertex cadOffset;           // paper-mm shift of the sheet centre in the CAD output

    CDrawContext();
    CDrawContext(const CDrawContext&) = default;
    CDrawContext& operator=(const CDrawContext&) = default;

    // Copies the view settings, leaving cadOriginX, mode, the targets, the
    // layer table, panning and scaleIndex as they are.
    void CopySettings(const CDrawContext& source);
    void SetDC(DeviceContext* context) { dc = context; }
    void SetCadControl(CT_Lm4Gen7* control) { cadControl = control; }
    // Returns the previous mode, for putting it back.
    int SetWorldMode(int newMode);
    void SetWorldRange(const Dataset::CVertex& lowerLeft, const Dataset::CVertex& upperRight);
    bool IsZoomed() const { return zoomed; }
    bool IsPanning() const { return panning; }
    bool HasCadTarget() const { return cadControl != nullptr; }
    // Whether a layer-table row's elements go to the CAD output.
    bool IsLayerOn(int row) const;

    // Scale and layout. The drawing scale always comes from the A1 width.
    double ChooseScale(int paperIndex) const;
    void Layout();
    void Fit();
    double GetWorldPerPaper() const;
    double GetAnnotationScale() const;
    std::string GetPaperScaleLabel() const;
    double GetTextScale() const;

    Dataset::CVertex ScreenToPaper(const PixelPoint& s) const;
    PixelPoint PaperToScreen(const Dataset::CVertex& p) const;
    Dataset::CVertex PaperToWorld(const Dataset::CVertex& p) const;
    Dataset::CVertex WorldToPaper(const Dataset::CVertex& w) const;
    Dataset::CVertex PaperToCad(const Dataset::CVertex& p) const;
    Dataset::CVertex WorldToCad(const Dataset::CVertex& w) const { return w; }
    Dataset::CVertex ScreenToWorld(const PixelPoint& s) const;
    PixelPoint WorldToScreen(const Dataset::CVertex& w) const;

    // Zoom about the cursor by a wheel delta, and pan with the middle button
    // (only while zoomed).
    void ZoomAt(short delta, const PixelPoint& cursor);
    void BeginPan(const PixelPoint& cursor);
    void EndPan(const PixelPoint& cursor);
    void Pan(const PixelPoint& cursor);

    // CAD layers: declare the pens and layers to the control, and switch it
    // to the row of an element name (nothing when no row has that name).
    void SetupCadLayers();
    void SelectLayer(const std::string& elementName);
    // The row of the layer selected last in the control; -1 before any.
    int GetSelectedLayerRow() const { return selectedRow_; }
    // The prefixed layer name of a row; "" from row 15 on.
    std::string GetLayerName(int row) const;

    // Primitives: the points are read as `mode` says. Each draws on the
    // device context and, while a CAD target is set, sends the element to
    // the control (the two dimensions go to only one of them). Sizes of texts
    // are (height, half-width) in paper mm; angles in tenths of a degree.
    void DrawLine(const Dataset::CVertex& a, const Dataset::CVertex& b);
    void DrawDot(const Dataset::CVertex& c, int radius, COLORREF colour);
    void DrawRect(const Dataset::CVertex& a, const Dataset::CVertex& b);
    void DrawPolyline(std::span<const Dataset::CVertex> points, bool toCad);
    void DrawPolygon(std::span<const Dataset::CVertex> points);
    void DrawHatch(std::span<const Dataset::CVertex> points);
    void DrawText(const Dataset::CVertex& p, const std::string& text, const Dataset::CVertex& textSize, int angle,
                  unsigned alignment, bool toCad);
    void DrawNumber(const Dataset::CVertex& p, double value, int decimals, const Dataset::CVertex& textSize, int angle,
                    unsigned alignment);
    // Measured along y at x = a.x + offset.
    void DrawDimension(const Dataset::CVertex& a, const Dataset::CVertex& b, double offset, const std::string& text,
                       const Dataset::CVertex& textSize);
    // Measured along x at height y.
    void DrawDimensionW(const Dataset::CVertex& a, const Dataset::CVertex& b, double y, const std::string& text,
                        const Dataset::CVertex& textSize);

    // The sheet: a dotted outline of the drawing, band and strip on the
    // device context; and, into CAD output only, the paper frame, the figure
    // frame and the title with its paper-and-scale label.
    void DrawSheetOutline();
    void DrawPaperFrame();
    void DrawFigureFrame();
    void DrawTitle(const std::string& title);

    // The device context's state; nothing happens without one.
    DcPen SelectPen(const DcPen& pen);
    DcBrush SelectBrush(const DcBrush& brush);
    COLORREF SetTextColor(COLORREF colour);
    unsigned SetTextAlign(unsigned alignment);
    int SetBkMode(int bkMode);

private:
    PixelPoint ToScreen(const Dataset::CVertex& p) const;
    // A point of the current mode to CAD, with and without the paper offset.
    Dataset::CVertex ToCad(const Dataset::CVertex& p) const;
    Dataset::CVertex ToCadNoOffset(const Dataset::CVertex& p) const;
    std::span<const PixelPoint> ToScreen(std::span<const Dataset::CVertex> points);
    void SendPolyline(std::span<const Dataset::CVertex> cadPoints);
    void SheetCentre(Dataset::CVertex& centrePoint, double& k) const;
    void SendFrame(const Dataset::CVertex& c, double halfWidth, double halfHeight);
    void DrawFrame(int row, double insetMm);

    std::vector<PixelPoint> pixels_;
    int selectedRow_ = -1;
    DcFont textFont_, savedFont_;
};

// Puts a setting of the context back when a drawing routine leaves its
// scope: the device context's pen or brush, or the coordinate mode.
template <class Setter>
struct SetterValue;
template <class Value, class Argument>
struct SetterValue<Value (CDrawContext::*)(Argument)> {
    using Type = Value;
};

template <auto Setter>
class ScopedSetting {
public:
    using Value = typename SetterValue<decltype(Setter)>::Type;
    ScopedSetting(CDrawContext& ctx, const Value& value) : ctx_(ctx), old_((ctx.*Setter)(value)) {}
    ~ScopedSetting() { (ctx_.*Setter)(old_); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    CDrawContext& ctx_;
    Value old_;
};

// While it lives, the device context draws only right of the scale strip
// and above the band. Above and right of the drawing it stays open, for the
// leaders and flags of a terrain near its top or its end.
class ScopedSectionClip {
public:
    explicit ScopedSectionClip(CDrawContext& ctx);
    ~ScopedSectionClip();
    ScopedSectionClip(const ScopedSectionClip&) = delete;
    ScopedSectionClip& operator=(const ScopedSectionClip&) = delete;

private:
    DeviceContext* dc_;
};

using ScopedPen = ScopedSetting<&CDrawContext::SelectPen>;
using ScopedBrush = ScopedSetting<&CDrawContext::SelectBrush>;
using ScopedMode = ScopedSetting<&CDrawContext::SetWorldMode>;
