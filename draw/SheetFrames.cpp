/*
 * Draws the sheet itself rather than its content: a dotted outline on screen, and for CAD the
 * paper frame, the figure frame and the underlined title with its scale label. The CAD parts share
 * SheetCentre, which gives the middle of the sheet and the factor from paper millimetres to CAD
 * units. They do nothing without a CAD control or with their layer off.
 */
#include "draw/DrawContext.h"
#include "platform/cad/CT_Lm4Gen7.h"

using Dataset::CVertex;

namespace {

struct PaperSheet {
    double width, height;  // mm, landscape
    double titleFactor;
};

constexpr PaperSheet kSheets[] = {{841, 594, 1.0}, {594, 420, 0.7067}, {420, 297, 0.5}, {297, 210, 0.353}};

// An unknown paper number falls back to the first sheet.
const PaperSheet& SheetOf(int paper) { return kSheets[paper >= 0 && paper < 4 ? paper : 0]; }

// Paper millimetres between the paper frame and the figure frame.
double FrameInset(int paper) { return paper == PAPER_A1 ? 20 : 10; }

size_t CharacterCount(const std::string& text)
{
    // NextUtf8CodePoint moves i on, the loop itself only counts: 杭長 is 6 bytes but gives 2.
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count)
        NextUtf8CodePoint(text, i);
    return count;
}

}  // namespace

void CDrawContext::DrawSheetOutline()
{
    if (!dc)
        return;
    const DcPen old = dc->SelectPen({PS_DOT, 1, 0x808080});
    // Three rectangles: the whole sheet, the band below margin.y, and the strip left of margin.x
    // above that band.
    const PixelPoint a = PaperToScreen(CVertex(0, 0)), b = PaperToScreen(size),
                     c = PaperToScreen(CVertex(size.x, margin.y)), d = PaperToScreen(margin);
    dc->Rectangle(a.x, a.y, b.x + 1, b.y + 1);
    dc->Rectangle(a.x, a.y + 1, c.x + 1, c.y + 1);
    dc->Rectangle(a.x, b.y, d.x + 1, d.y + 1);
    dc->SelectPen(old);
}

void CDrawContext::SheetCentre(CVertex& c, double& k) const
{
    c = PaperToCad(centre + cadOffset);
    // At scale 100 a paper millimetre is 0.1 units, so the 841 mm sheet is 84.1 wide.
    k = scale / 1000;
}

void CDrawContext::SendFrame(const CVertex& c, double hw, double hh)
{
    // The first corner is repeated at the end to close the frame.
    const CVertex corners[] = {CVertex(c.x + hw, c.y + hh), CVertex(c.x - hw, c.y + hh), CVertex(c.x - hw, c.y - hh),
                               CVertex(c.x + hw, c.y - hh), CVertex(c.x + hw, c.y + hh)};
    SendPolyline(corners);
}

void CDrawContext::DrawFrame(int row, double insetMm)
{
    if (!cadControl || !IsLayerOn(row))
        return;
    CVertex c;
    double k;
    SheetCentre(c, k);
    const PaperSheet& sheet = SheetOf(paper);
    SelectLayer(layerTable.GetElementName(row));
    SendFrame(c, k * sheet.width / 2 - k * insetMm, k * sheet.height / 2 - k * insetMm);
}

void CDrawContext::DrawPaperFrame() { DrawFrame(LAYER_PAPER_FRAME, 0); }

void CDrawContext::DrawFigureFrame() { DrawFrame(LAYER_FIGURE_FRAME, FrameInset(paper)); }

void CDrawContext::DrawTitle(const std::string& title)
{
    if (!cadControl || !IsLayerOn(LAYER_TITLE) || title.empty())
        return;
    CVertex c;
    double k;
    SheetCentre(c, k);
    const PaperSheet& sheet = SheetOf(paper);
    const double f = sheet.titleFactor;
    const double inset = k * FrameInset(paper);
    // On the largest sheet at k = 0.1 this is (297 - 17.5) x 0.1 - 2 = 25.95 above the centre.
    // Positions carry k, while the text sizes passed below do not.
    const CVertex t(c.x, c.y + (sheet.height / 2 - 3.5 * 5 * f) * k - inset);

    SelectLayer("タイトル");
    cadControl->AddText(title, t.x, t.y, 10 * f, 10 * f, 0, 0, TA_BOTTOM | TA_CENTER);
    cadControl->EndElement();

    // Widths are estimated from the character counts, as the control cannot measure.
    const std::string label = GetPaperScaleLabel();
    const double titleWidth = static_cast<double>(CharacterCount(title)) * 10 * f * 1.1;
    const double labelWidth = static_cast<double>(CharacterCount(label)) * 10 * f * 0.5 * 1.1;
    const CVertex underline[] = {CVertex(t.x - k * titleWidth / 2, t.y - 1.8 * k),
                                 CVertex(t.x + k * titleWidth / 2 + k * labelWidth / 2, t.y - 1.8 * k)};
    SendPolyline(underline);
    cadControl->AddText(label, t.x + k * titleWidth / 2, t.y, 5 * f, 5 * f, 0, 0, TA_BOTTOM | TA_LEFT);
    cadControl->EndElement();
}
