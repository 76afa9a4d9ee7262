/*
 * Builds the stratum polygons of a case from its planned terrain and boundary lines by means of
 * the section library. Recognition replaces the whole list, places a label point in each new
 * polygon, and then uses that point to find the old polygon whose look and name it takes over.
 * Label placement and lookup share the containment and hit tests below, so the label points must
 * be current before anything is matched by them.
 */
#include <algorithm>

#include "model/Case.h"
#include "platform/section/PqrbIn.h"

namespace Dataset {

namespace {

enum { SHAPE_GROUND = 0, SHAPE_BOUNDARY = 1, SHAPE_AREA = 6 };

void AddShape(Section::CPqrbIn& library, int kind, const std::vector<CVertex>& points)
{
    std::vector<double> x, y;
    for (const CVertex& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    library.AddShape(kind, static_cast<int>(points.size()), x.data(), y.data());
}

}  // namespace

int CCase::RecognizeStrata()
{
    // Each early return of 0 comes before strata is touched, so a failed recognition keeps the
    // previous polygons.
    if (lines.empty() || lines[LINE_PLANNED_TERRAIN].points.size() > MAX_STRATA_LINE_POINTS)
        return 0;
    for (size_t i = FIXED_LINE_COUNT; i < lines.size(); ++i)
        if (lines[i].points.size() > MAX_STRATA_LINE_POINTS)
            return 0;

    Section::CPqrbIn library;
    AddShape(library, SHAPE_GROUND, lines[LINE_PLANNED_TERRAIN].points);
    for (size_t i = FIXED_LINE_COUNT; i < lines.size(); ++i)
        AddShape(library, SHAPE_BOUNDARY, lines[i].points);
    library.CreatePolygon(rangeMin.y, 1);
    const int n = library.GetShapeCount(SHAPE_AREA);
    if (n < 1)
        return 0;

    // Kept alive to the end of the function because FindStratumAt returns pointers into it. The
    // clear that follows is needed since a moved-from vector has no guaranteed content.
    const std::vector<CPolygon> old = std::move(strata);
    strata.clear();
    for (int i = 0; i < n; ++i) {
        // An area ring may hold more points than any line it was built from.
        const int capacity = library.GetPointCount(SHAPE_AREA, i);
        // At least one element, so that the library gets a real buffer even for an area reporting
        // no points.
        std::vector<double> x(std::max(capacity, 1)), y(std::max(capacity, 1));
        const int count = library.GetCoordinats(SHAPE_AREA, i, x.data(), y.data(), capacity, nullptr);
        if (count < 3)
            continue;
        // Numbered by the library's index, not by position in strata: if the second of three areas
        // is skipped, the names end in 1 and 3.
        CPolygon stratum(LINE_STRATUM_POLYGON, "地層" + std::to_string(i + 1), 0);
        stratum.SetRandomColor();
        for (int k = 0; k < count; ++k)
            stratum.points.emplace_back(x[k], y[k]);
        strata.push_back(std::move(stratum));
    }
    CalcStratumLabelPoints();

    if (!old.empty()) {
        for (CPolygon& stratum : strata) {
            // When an old stratum has been split in two, both label points fall inside it and both
            // parts inherit its fill, name and flag.
            if (const CPolygon* before = FindStratumAt(stratum.labelPoint, &old)) {
                stratum.fill = before->fill;
                stratum.name = before->name;
                stratum.roundAdjust = before->roundAdjust;
            }
        }
    }
    if (!strata.empty()) {
        // Searches from the back, so the last flagged stratum is chosen; with none flagged the
        // first one gets the flag. A non-empty list thus ends with at least one flagged.
        auto flagged = std::find_if(strata.rbegin(), strata.rend(), [](const CPolygon& s) { return s.roundAdjust; });
        (flagged != strata.rend() ? *flagged : strata.front()).roundAdjust = true;
    }
    return n;
}

void CCase::CalcStratumLabelPoints()
{
    for (size_t i = 0; i < strata.size(); ++i) {
        CPolygon& stratum = strata[i];
        CVertex top, bottom;
        stratum.GetLabelProbe(top, bottom);
        // The probe's crossings with the stratum and with the strata it
        // encloses, so that a ring's label stays above what it encloses.
        std::vector<CVertex> crossings;
        const auto addCrossings = [&](const CPolygon& polygon) {
            // The first and last entries are dropped, so the result must hold at least two points;
            // of four, the middle two are kept.
            const std::vector<CVertex> found = polygon.IntersectSegment(top, bottom).points;
            crossings.insert(crossings.end(), found.begin() + 1, found.end() - 1);
        };
        addCrossings(stratum);
        for (int j : GetContainedStrata(static_cast<int>(i)))
            addCrossings(strata[j]);
        stratum.labelPoint = LabelBetweenTopCrossings(top, std::move(crossings));
    }
}

std::vector<int> CCase::GetContainedStrata(int i) const
{
    std::vector<int> contained;
    if (i < 0 || i >= static_cast<int>(strata.size()))
        return contained;
    for (int j = 0; j < static_cast<int>(strata.size()); ++j)
        if (j != i && strata[i].Contains(strata[j]))
            contained.push_back(j);
    return contained;
}

const CPolygon* CCase::FindStratumAt(const CVertex& p, const std::vector<CPolygon>* list) const
{
    const std::vector<CPolygon>& polygons = list ? *list : strata;
    // Later polygons win where several cover the point. The pointer returned is valid only until
    // the searched list changes.
    for (auto it = polygons.rbegin(); it != polygons.rend(); ++it)
        if (it->IsPointInside(p))
            return &*it;
    return nullptr;
}

void CCase::AutoColorStrata()
{
    for (CPolygon& stratum : strata)
        stratum.SetRandomColor();
}

}  // namespace Dataset
