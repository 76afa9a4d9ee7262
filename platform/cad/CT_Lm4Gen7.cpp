/*
 * Collects drawing elements into a CadDrawing and writes it in the format named by the file
 * extension. Settings, pens and layers go straight into drawing_, while an element waits in open_
 * until EndElement moves it to the list or drops it. The selected pen and layer are indexes into
 * their lists, with -1 for none, and are copied into an element as it opens, so a later selection
 * does not change it. openValid_ tells whether the numbers given for the open element can be used.
 */
#include "platform/cad/CT_Lm4Gen7.h"

#include <cmath>

#include "util/WholeFile.h"
#include "platform/cad/DwgWriter.h"
#include "platform/cad/DxfWriter.h"
#include "platform/cad/LmvFile.h"
#include "platform/cad/SxfWriter.h"

using namespace cad;

namespace {

bool Finite(double v) { return std::isfinite(v); }
bool Finite(const CadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Judges only the amount of content; the numbers are checked as they arrive, through openValid_.
bool Drawable(const CadShape& shape)
{
    if (const auto* line = std::get_if<CadPolyline>(&shape))
        return line->points.size() >= 2;
    if (const auto* hatch = std::get_if<CadHatch>(&shape))
        return hatch->points.size() >= 3;
    if (const auto* text = std::get_if<CadText>(&shape))
        return !text->text.empty();
    return true;
}

}  // namespace

void CT_Lm4Gen7::SetDrawMode(long mode) { drawing_.drawMode = mode; }

// An open element is discarded here, not recorded, and the repaint listener stays attached.
void CT_Lm4Gen7::ClearAll()
{
    drawing_ = CadDrawing();
    layer_ = -1;
    pen_ = -1;
    open_.reset();
}

void CT_Lm4Gen7::EndDrawing() { EndElement(); }

void CT_Lm4Gen7::UpdateView()
{
    if (repaint_)
        repaint_();
}

void CT_Lm4Gen7::SetPaper(short size, short orientation, double margin, double x, double y)
{
    drawing_.paper = {size, orientation, Finite(margin) ? margin : 0, Finite(x) ? x : 0, Finite(y) ? y : 0};
}

void CT_Lm4Gen7::SetOrigin(short mode, double sheetX, double sheetY, double x, double y)
{
    // An origin that is not a number keeps the last one rather than poisoning every sheet coordinate.
    if (!Finite(sheetX) || !Finite(sheetY) || !Finite(x) || !Finite(y))
        return;
    drawing_.origin = {mode, sheetX, sheetY, x, y};
}

// A denominator of zero or below is stored as 0, whereas SetTextRatio and SetSaveFactor ignore a
// bad value and keep the last one.
void CT_Lm4Gen7::SetScale(short denominator) { drawing_.scale = denominator > 0 ? denominator : 0; }

void CT_Lm4Gen7::SetTextRatio(double ratio)
{
    if (Finite(ratio) && ratio > 0)
        drawing_.textRatio = ratio;
}

void CT_Lm4Gen7::SetSaveFactor(double factor)
{
    if (Finite(factor) && factor > 0)
        drawing_.saveFactor = factor;
}

// Recorded elements keep their indexes, so pens and layers have to be declared before the elements
// that use them.
void CT_Lm4Gen7::ResetLayers()
{
    drawing_.pens.clear();
    drawing_.layers.clear();
    layer_ = -1;
    pen_ = -1;
}

short CT_Lm4Gen7::AddPen(const std::string& name, short lineKind, short penNumber, double widthMm,
                         COLORREF colour, COLORREF colour2, short dashCount, const double* dashes)
{
    // The mask keeps the low 24 bits of a colour: 0x80123456 becomes 0x123456.
    CadPen pen{name, lineKind, penNumber, Finite(widthMm) && widthMm > 0 ? widthMm : 0, colour & 0xFFFFFF,
               colour2 & 0xFFFFFF, {}};
    if (dashes != nullptr) {
        // Dashes of 3, -1, NaN and 2 are stored as 3, 0 and 2.
        for (short i = 0; i < dashCount; ++i) {
            if (Finite(dashes[i]))
                pen.dashes.push_back(std::max(0.0, dashes[i]));
        }
    }
    drawing_.pens.push_back(std::move(pen));
    return static_cast<short>(drawing_.pens.size() - 1);
}

void CT_Lm4Gen7::AddLayer(short group, const std::string& groupName, const std::string& layerName)
{
    drawing_.layers.push_back({group, groupName, layerName});
}

void CT_Lm4Gen7::SelectPen(short index)
{
    pen_ = index >= 0 && index < static_cast<int>(drawing_.pens.size()) ? index : -1;
}

void CT_Lm4Gen7::SelectLayer(short group)
{
    // Searches by group but stores the position, and the first match wins: with groups 5, 7, 7,
    // asking for 7 gives 1 and asking for 9 gives -1.
    layer_ = -1;
    for (size_t i = 0; i < drawing_.layers.size(); ++i) {
        if (drawing_.layers[i].group == group) {
            layer_ = static_cast<int>(i);
            break;
        }
    }
}

void CT_Lm4Gen7::Open(CadShape shape)
{
    // Must come first, as it judges the previous element by openValid_, which is then reset. For
    // the same reason callers set openValid_ only after Open.
    EndElement();
    open_ = CadElement{layer_, pen_, std::move(shape)};
    openValid_ = true;
}

void CT_Lm4Gen7::BeginPolyline() { Open(CadPolyline{}); }

void CT_Lm4Gen7::BeginHatch(short pattern, double level, double pitch, double angle)
{
    Open(CadHatch{pattern, level, pitch, angle, {}});
    openValid_ = Finite(level) && Finite(pitch) && Finite(angle);
}

void CT_Lm4Gen7::AddPoint(double x, double y)
{
    // A point without an open element is ignored. On an open text or dimension a finite point has
    // no effect, but one that is not finite still spoils the element.
    if (!open_)
        return;
    const CadPoint p{x, y};
    if (!Finite(p)) {
        // One point of no place spoils the whole outline.
        openValid_ = false;
        return;
    }
    if (auto* line = std::get_if<CadPolyline>(&open_->shape))
        line->points.push_back(p);
    else if (auto* hatch = std::get_if<CadHatch>(&open_->shape))
        hatch->points.push_back(p);
}

void CT_Lm4Gen7::AddText(const std::string& text, double x, double y, double height, double width,
                         double spacing, double angle, short alignment)
{
    Open(CadText{text, {x, y}, height, width, spacing, angle, alignment});
    // A width of 0 is accepted, but the height must be above 0.
    openValid_ = Finite(CadPoint{x, y}) && Finite(height) && Finite(width) && Finite(spacing) && Finite(angle) &&
                 height > 0 && width >= 0;
}

void CT_Lm4Gen7::AddDimension(double lineFromX, double lineFromY, double lineToX, double lineToY, double firstX,
                              double firstY, double secondX, double secondY, short arrowKind, short textSide,
                              short flags, double beyond, double gap, double arrow, double textGap,
                              double textHeight)
{
    CadDimension d{{lineFromX, lineFromY}, {lineToX, lineToY}, {firstX, firstY}, {secondX, secondY},
                   arrowKind, textSide, flags, {beyond, gap, arrow, textGap, textHeight}, {}};
    // Worked out before Open because d is moved away there.
    bool valid = Finite(d.lineFrom) && Finite(d.lineTo) && Finite(d.first) && Finite(d.second);
    for (double v : d.sizes)
        valid = valid && Finite(v);
    Open(std::move(d));
    openValid_ = valid;
}

void CT_Lm4Gen7::SetDimensionText(short mode, short position, const std::string& text, short visible,
                                  double offset, short flags)
{
    if (!open_)
        return;
    // Takes effect only while the dimension is still open; a bad offset becomes 0 instead of
    // dropping the dimension.
    if (auto* d = std::get_if<CadDimension>(&open_->shape))
        d->label = {mode, position, text, visible, Finite(offset) ? offset : 0, flags};
}

void CT_Lm4Gen7::EndElement()
{
    if (!open_)
        return;
    if (openValid_ && Drawable(open_->shape))
        drawing_.elements.push_back(std::move(*open_));
    open_.reset();
}

short CT_Lm4Gen7::SaveFile(const std::string& path)
{
    // Records an element still open, so that it reaches the file.
    EndElement();
    const std::string ext = GetPathExtension(path);
    std::string bytes;
    if (ext == "dxf")
        bytes = WriteDxf(drawing_);
    else if (ext == "dwg")
        bytes = WriteDwg(drawing_);
    else if (ext == "lmv")
        bytes = WriteLmv(drawing_);
    else if (ext == "sfc") {
        if (!WriteSfc(drawing_, GetPathFileName(path), bytes))
            return 0;
    } else if (ext == "p21") {
        if (!WriteP21(drawing_, GetPathFileName(path), bytes))
            return 0;
    } else {
        return 0;  // an unknown format
    }
    return WriteWholeFile(path, bytes) ? 1 : 0;
}

short CT_Lm4Gen7::LoadFile(const std::string& path)
{
    std::string text;
    CadDrawing read;
    // Parses into a separate drawing, so a failure changes nothing, not even the open element.
    if (!ReadWholeFile(path, text) || !ReadLmv(text, read))
        return 0;
    // Closes the open element into the old drawing, which is then replaced. Left open, it would
    // later join the loaded drawing with indexes from the old lists.
    EndElement();
    drawing_ = std::move(read);
    layer_ = -1;
    pen_ = -1;
    return 1;
}
