#pragma once
// The CAD generator control: the drawing context declares pens and layers to
// it, sends every element, and saves the result in the format that the file
// extension chooses (.dwg, .dxf, .sfc, .p21, .lmv).
//
// The control owns its drawing (CadDrawing.h tells the units). An element is
// opened by BeginPolyline, BeginHatch, AddText or AddDimension and recorded
// by EndElement, on the layer and with the pen selected when it was opened;
// opening another element first records the open one. Elements that cannot
// be drawn are dropped when they close: a polyline of fewer than 2 points, a
// hatch of fewer than 3, an empty text, and anything with a number that is
// not finite (the drawing context produces those for a world range of zero
// width). The view, when one is attached, is told to repaint by UpdateView.

#include <functional>
#include <optional>
#include <string>

#include "util/TextUtil.h"
#include "platform/cad/CadDrawing.h"

class CT_Lm4Gen7 {
public:
    CT_Lm4Gen7() = default;

    void SetDrawMode(long mode);
    void ClearAll();  // a fresh control: no elements, pens, layers or settings
    void EndDrawing();
    void UpdateView();

    void SetPaper(short size, short orientation, double margin, double x, double y);
    void SetOrigin(short mode, double sheetX, double sheetY, double x, double y);
    void SetScale(short denominator);
    void SetTextRatio(double ratio);
    void SetSaveFactor(double factor);

    void ResetLayers();
    // Returns the pen's index, the order of declaration.
    short AddPen(const std::string& name, short lineKind, short penNumber, double widthMm, COLORREF colour,
                 COLORREF colour2, short dashCount, const double* dashes);
    void AddLayer(short group, const std::string& groupName, const std::string& layerName);
    // A pen index or group that was not declared selects none.
    void SelectPen(short index);
    void SelectLayer(short group);

    void BeginPolyline();
    void BeginHatch(short pattern, double level, double pitch, double angle);
    void AddPoint(double x, double y);
    void AddText(const std::string& text, double x, double y, double height, double width, double spacing,
                 double angle, short alignment);
    void AddDimension(double lineFromX, double lineFromY, double lineToX, double lineToY, double firstX,
                      double firstY, double secondX, double secondY, short arrowKind, short textSide,
                      short flags, double beyond, double gap, double arrow, double textGap, double textHeight);
    void SetDimensionText(short mode, short position, const std::string& text, short visible, double offset,
                          short flags);
    void EndElement();

    // Nonzero when the whole file was written; on failure nothing is left
    // behind and an existing file of that name is untouched.
    short SaveFile(const std::string& path);
    // Reads a file written as ".lmv"; on failure the drawing stays as it was.
    short LoadFile(const std::string& path);

    const cad::CadDrawing& Drawing() const { return drawing_; }
    void SetViewListener(std::function<void()> repaint) { repaint_ = std::move(repaint); }

private:
    void Open(cad::CadShape shape);

    cad::CadDrawing drawing_;
    int layer_ = -1;
    int pen_ = -1;
    std::optional<cad::CadElement> open_;
    bool openValid_ = true;
    std::function<void()> repaint_;
};
