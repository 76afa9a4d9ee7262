/*
 * Answers questions about one range from its rules and generated piles: spacing along the section,
 * the pile under a point and the pipe's label. Only the limits are read from the current case.
 */
#include "model/PlaceRange.h"

#include <cmath>

#include "model/Case.h"
#include "util/Geometry.h"
#include "model/Services.h"

namespace Dataset {

CPlaceRange::CPlaceRange()
{
    zai.d = 500.0;
    zai.t = 10.0;
    zai.code = 1;
}

void CPlaceRange::SetLimitsFromEmbedment()
{
    const CCase* c = Services().GetCurrentCase();
    // Without an embedment line the old limits stay.
    if (!c || c->lines.size() <= LINE_EMBEDMENT || c->lines[LINE_EMBEDMENT].points.empty())
        return;
    const std::vector<CVertex>& points = c->lines[LINE_EMBEDMENT].points;
    fieldleft = points.front().x;
    fieldright = points.back().x;
}

double CPlaceRange::GetEffectivePitch() const
{
    // At 90 degrees the cosine is near zero, so the pitch is taken as it stands. At 60 degrees a
    // pitch of 2 becomes 4.
    if (std::fmod(angle, 90) < 0.1)
        return pitch;
    return std::abs(pitch / std::cos(DegToRad(angle)));
}

int CPlaceRange::HitTestPile(const CVertex& p) const
{
    // Half the diameter, from mm to m: 500 gives 0.25.
    const double radius = zai.d / 2000;
    for (size_t i = 0; i < piles.size(); ++i) {
        const CPile& pile = piles[i];
        if (std::abs(pile.x - p.x) < radius && pile.ground > p.y && p.y > pile.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

CVertex CPlaceRange::GetNearestPilePoint(const CVertex& p) const
{
    // Returned as constructed when there are no piles.
    CVertex nearest;
    double best = UNSET_MAX;
    for (const CPile& pile : piles) {
        const CVertex candidate(pile.x, pile.ground);
        const double d = PointDistance(candidate, p);
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

std::string CPlaceRange::GetMaterialText() const
{
    if (!zai.name.empty())
        return zai.name;
    return zai.GetSizeText(std::abs(std::fmod(zai.d, 1)) < 1e-5);
}

}  // namespace Dataset
