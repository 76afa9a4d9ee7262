/*
 * Paints a terrain line in plan. Each paint copies the points that have plan coordinates into a
 * temporary line, finds one scale that fits its bounding box into the frame, then draws the
 * segments, markers and texts in a single pass. Nothing is kept between paints, so a changed line
 * shows at the next repaint.
 */
#include "dialogs/StaticHView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "model/PlanAlignment.h"
#include "platform/dc/DeviceContext.h"
#include "util/TextUtil.h"

namespace {

constexpr COLORREF LABEL_COLOUR = 0x006400;

}  // namespace

CStaticHView::CStaticHView(const Dataset::CLine* terrain, QWidget* parent) : QFrame(parent), terrain_(terrain)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(240, 180);
}

void CStaticHView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect client = contentsRect();
    painter.setClipRect(client);
    DeviceContext dc(painter);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 for the far edges.
    dc.Rectangle(client.left(), client.top(), client.right() + 1, client.bottom() + 1);
    if (!terrain_)
        return;

    // Plan coordinates move into x and y, which the box and the scaling work on. Points without
    // them drop out, so their neighbours are joined directly and the indices below count only the
    // points kept.
    Dataset::CLine plan;
    for (const Dataset::CVertex& p : terrain_->points) {
        if (!p.HasPlan())
            continue;
        Dataset::CVertex q(p.planX, p.planY);
        q.label = p.label;
        plan.points.push_back(q);
    }
    if (plan.points.empty())
        return;
    Dataset::CVertex min, max;
    plan.GetBoundingBox(min, max);
    // Division by a zero extent gives infinity, which the next step sorts out.
    const double kx = client.width() / (max.x - min.x), ky = client.height() / (max.y - min.y);
    // A box without width or height scales by the other side alone; a single
    // place has no scale at all.
    double k = std::min(std::isfinite(kx) ? kx : HUGE_VAL, std::isfinite(ky) ? ky : HUGE_VAL);
    if (!std::isfinite(k))
        return;
    // Leaves a border for markers and texts. A client of 200 by 100 and a box of 50 by 50 give 4
    // and 2; the smaller one becomes 1.74.
    k *= 0.87;
    const QPointF centre = QRectF(client).center();
    const double mx = (min.x + max.x) / 2, my = (min.y + max.y) / 2;
    const auto toScreen = [&](const Dataset::CVertex& p) {
        // Screen y grows downwards, so the plan's y is subtracted.
        return PixelPoint{static_cast<int>(centre.x() + (p.x - mx) * k), static_cast<int>(centre.y() - (p.y - my) * k)};
    };

    dc.SetTextAlign(TA_BOTTOM + TA_CENTER);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(LABEL_COLOUR);
    const int last = static_cast<int>(plan.points.size()) - 1;
    for (int j = 0; j <= last; ++j) {
        const Dataset::CVertex& p = plan.points[j];
        const PixelPoint s = toScreen(p);
        if (j == 0)
            dc.MoveTo(s.x, s.y);
        else
            dc.LineTo(s.x, s.y);
        dc.Ellipse(s.x - 3, s.y - 3, s.x + 3, s.y + 3);
        std::string text = p.label;
        if (text.empty())
            text = j == 0 ? "始点" : j == last ? "終点" : "";
        dc.TextOut(s.x, s.y - 10, text);
        // A deflection needs a neighbour on both sides, so the two ends have none.
        if (j > 0 && j < last)
            dc.TextOut(s.x, s.y + 30, FormatDouble(Dataset::GetPlanDeflection(plan, j), 5) + "°");
    }
}
