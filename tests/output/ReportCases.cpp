/*
 * Fills new documents from the case services with known geometry, so that report tests can state
 * exact numbers. The two case builders return a reference to the case that the services hold.
 * Piles for the flat case are made separately and moved into a range, which is added to that case
 * afterwards.
 */
#include "tests/output/ReportCases.h"

#include <gtest/gtest.h>

#include "tests/support/SlopeSection.h"

namespace reportcases {

Dataset::CCase& GeneratedThreePiles(CCaseListServices& services)
{
    Dataset::CCase& c = *services.NewCaseDocument();
    SetSlopeSection(c);
    // A wrong count is reported here, near its cause, but EXPECT does not stop the test and the
    // case is still returned.
    EXPECT_EQ(PlaceThreePiles(c), 3);
    return c;
}

Dataset::CCase& FlatSection(CCaseListServices& services, const std::vector<std::string>& strata)
{
    Dataset::CCase& c = *services.NewCaseDocument();
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = {{0, 30}, {200, 30}};
    c.lines[Dataset::LINE_SLIP].points = {{0, 22}, {200, 22}};
    c.lines[Dataset::LINE_EMBEDMENT].points = {{0, 20}, {200, 20}};
    for (const std::string& name : strata) {
        c.strata.emplace_back();
        c.strata.back().name = name;
    }
    return c;
}

Dataset::CPile HandPile(double x, double top, double bottom, const std::vector<double>& jointDepths,
                        const std::vector<Dataset::CDrillLength>& drilling)
{
    Dataset::CPile p(x, top, top, bottom);
    // Joints are stored as elevations, not depths: with the head at 30, a depth of 3 becomes 27.
    for (double depth : jointDepths)
        p.joint.push_back(top - depth);
    p.sakuko = drilling;
    return p;
}

Dataset::CPlaceRange& AddRange(Dataset::CCase& c, std::vector<Dataset::CPile> piles, const std::string& prefix,
                               int first)
{
    const int index = c.placement.AddRange();
    Dataset::CPlaceRange& r = c.placement.placements[static_cast<size_t>(index)];
    r.piles = std::move(piles);
    r.headerstr = prefix;
    r.headnumber = first;
    r.numcontinue = 0;
    return r;
}

}  // namespace reportcases
