#pragma once
// One case (ケース): one section of one site with its lines, strata,
// placement, table setting and scaffolds. Lines 0 to 3 always exist and keep
// their meaning (planned terrain, slip line, embedment line, existing
// terrain); stratum boundaries follow from index 4.

#include <string>
#include <vector>

#include "model/Line.h"
#include "model/Placement.h"
#include "model/Scaffold.h"
#include "model/TableSetting.h"

class CDrawContext;

namespace Dataset {

inline constexpr int FIXED_LINE_COUNT = 4;

enum CheckResult { CHECK_OK = 0, CHECK_NG = 1, CHECK_NONE = 2 };

class CCase {
public:
    int modified = 0;
    std::string site;
    std::string place;
    std::string section;
    std::string title;
    std::string caseName;
    std::string remarks;
    CVertex rangeMin{0, 100};
    CVertex rangeMax{100, 150};
    std::vector<CLine> lines;
    std::vector<CPolygon> strata;
    CPlacement placement;
    CTableSetting tables;
    CScaffoldSet scaffolds;

    CCase() = default;
    // Copying keeps the source's modified flag; assignment keeps the target's.
    CCase(const CCase&) = default;
    CCase& operator=(const CCase& other);

    // The five default lines, and the name "ケース n" after the open cases.
    void InitLines();
    // The default line of a fixed or first boundary index.
    static CLine MakeDefaultLine(int index);
    void SetDrawRange(const CVertex& min, const CVertex& max);
    void SetModified(int flag) { modified = flag; }
    // False, after telling the user what is missing, when placement cannot start.
    bool CheckPlacementInput() const;
    // Plan position (easting, northing) of a section distance; unset where none.
    CVertex GetPlanPoint(double x) const;
    // The same for many distances, the alignment built once.
    std::vector<CVertex> GetPlanPoints(const std::vector<double>& xs) const;
    std::string GetPileName(int range, int pile);
    std::string GetPileName(int range, int pile) const;
    std::string MakeFileName(const std::string& base) const;
    // Removes every placement range, and the scaffold spans and areas on them.
    void ClearRanges();
    // Removes the selected range as the placement does, and keeps the
    // scaffold naming only ranges and piles that remain.
    void RemoveSelectedRange();
    // Elevation of line `line` at x, the lower one where it is vertical; unset
    // where the line does not reach x or does not exist.
    double GetLineElevation(int line, double x);
    // The largest joint count of any pile; 0 without piles or joints.
    int GetMaxJointCount() const;
    // The summed rounded lengths of every pile's segments of a length class.
    double SumQuantity(int lengthClass) const;
    // The highest elevation of the scaffold areas at x; unset where none spans x.
    double GetScaffoldTop(double x) const;

    // Final check of one pile against its range's rules: out holds embedment,
    // joint to slip line, joint to neighbour joints, joint to weak line, each
    // CHECK_OK, CHECK_NG or CHECK_NONE. Returns the first NG index, or -1. A
    // range or pile that does not exist is not checked: out stays as it is.
    int CheckPile(int range, int pile, int out[4]);

    // Strata recognition: rebuilds the strata from line 0 and the boundary
    // lines, keeping names, colours and the rounding flag of the old stratum
    // each new one lies in. The number of areas built; 0 leaves the strata.
    int RecognizeStrata();
    void CalcStratumLabelPoints();
    // Indices of the other strata that stratum i contains.
    std::vector<int> GetContainedStrata(int i) const;
    // The last polygon of the list (the strata when none) that holds p.
    const CPolygon* FindStratumAt(const CVertex& p, const std::vector<CPolygon>* list = nullptr) const;
    bool HasStrata() const { return !strata.empty(); }
    void AutoColorStrata();

    // Draws the whole case with its sheet onto a drawing context, taking
    // every value from this case; defined with the drawing (draw/), which
    // the model never calls.
    void Draw(CDrawContext& ctx) const;
    // The clearance lines of the selected range's slip line and weak line.
    void DrawAuxLines(CDrawContext& ctx) const;

    // The two CSV formats live with the other files (files/SectionCsv.cpp).
    // The section CSV of the slope-stability product becomes the lines of the
    // case; false, with the case unchanged, on a file it cannot read.
    bool ImportSectionCsv(const std::string& path);
    // One CSV line per pile; false when the file cannot be written.
    bool WritePileCsv(const std::string& path);
};

// Lines longer than this are not handed to the section library.
inline constexpr size_t MAX_STRATA_LINE_POINTS = 2000;

}  // namespace Dataset
