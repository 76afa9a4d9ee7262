// The two CSV files of a case: the section that the slope-stability product
// exports, read into the lines, and the pile coordinates written out. Both are
// CP932 text, "," between fields, no quoting.

#include <charconv>
#include <cmath>

#include "util/WholeFile.h"
#include "model/Case.h"
#include "util/Geometry.h"

namespace Dataset {

namespace {

// What one column of the section CSV feeds.
struct Column {
    enum Role { IGNORED, DISTANCE, POINT, PLAN_X, PLAN_Y } role = IGNORED;
    size_t line = 0;  // the line a POINT column adds to
};

// The column of a header name; a stratum column gets its boundary line, named
// with the header, appended to `lines`. 水位標高 is read and ignored like any
// other name.
Column ColumnOf(const std::string& header, std::vector<CLine>& lines)
{
    if (header == "距離")
        return {Column::DISTANCE};
    if (header == "地形標高")
        return {Column::POINT, LINE_PLANNED_TERRAIN};
    if (header == "すべり面標高")
        return {Column::POINT, LINE_SLIP};
    if (header == "平面x座標")
        return {Column::PLAN_X};
    if (header == "平面y座標")
        return {Column::PLAN_Y};
    if (header.find("層") == std::string::npos)
        return {};
    lines.emplace_back(LINE_STRATUM_BOUNDARY, header, 0x787878);
    return {Column::POINT, lines.size() - 1};
}

// The product writes single-precision values: leading blanks, then a number,
// then anything. False for text that starts with no number, and for values
// beyond single precision.
bool ParseField(const std::string& field, double& out)
{
    const char* p = field.data();
    const char* end = p + field.size();
    // The C white space, whatever the process locale.
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    // from_chars takes a minus sign but no plus; one sign in all.
    if (p + 1 < end && *p == '+' && *(p + 1) != '-')
        ++p;
    float value = 0;
    const auto [stop, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines = SplitString(text, "\n");
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

void LabelPlanPoints(CLine& terrain)
{
    std::vector<CVertex*> planned;
    for (CVertex& p : terrain.points)
        if (p.HasPlan())
            planned.push_back(&p);
    int middle = 0;
    for (CVertex* p : planned) {
        if (p == &terrain.points.front())
            p->label = "始点";
        else if (p == &terrain.points.back())
            p->label = "終点";
        else
            p->label = "中点" + std::to_string(++middle);
    }
}

}  // namespace

bool CCase::ImportSectionCsv(const std::string& path)
{
    std::string raw;
    if (!ReadWholeFile(path, raw))
        return false;
    const std::vector<std::string> rows = SplitLines(AnsiToUtf8(raw));

    std::vector<CLine> read{MakeDefaultLine(LINE_PLANNED_TERRAIN), MakeDefaultLine(LINE_SLIP),
                            MakeDefaultLine(LINE_EMBEDMENT), MakeDefaultLine(LINE_EXISTING_TERRAIN)};
    std::vector<Column> columns;
    if (!rows.empty())
        for (const std::string& header : SplitString(rows[0], ","))
            columns.push_back(ColumnOf(header, read));
    if (read.size() == FIXED_LINE_COUNT)
        read.push_back(MakeDefaultLine(LINE_STRATUM_BOUNDARY));

    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> fields = SplitString(rows[r], ",");
        double distance = UNSET_VALUE, planX = UNSET_VALUE, planY = UNSET_VALUE;
        const size_t n = std::min(fields.size(), columns.size());
        for (size_t k = 0; k < n; ++k) {
            if (fields[k] == "-")
                continue;
            double value = 0;
            if (!ParseField(fields[k], value))
                return false;
            switch (columns[k].role) {
            case Column::DISTANCE: distance = value; break;
            case Column::PLAN_X: planX = value; break;
            case Column::PLAN_Y: planY = value; break;
            case Column::POINT:
                // An elevation before the row's distance has no place on the section.
                if (distance != UNSET_VALUE)
                    read[columns[k].line].points.emplace_back(distance, value);
                break;
            case Column::IGNORED: break;
            }
        }
        std::vector<CVertex>& terrain = read[LINE_PLANNED_TERRAIN].points;
        if (planX != UNSET_VALUE && planY != UNSET_VALUE && !terrain.empty()) {
            terrain.back().planX = planX;
            terrain.back().planY = planY;
        }
    }
    LabelPlanPoints(read[LINE_PLANNED_TERRAIN]);

    lines = std::move(read);
    CVertex low(UNSET_MAX, UNSET_MAX), high(UNSET_VALUE, UNSET_VALUE);
    for (const CLine& line : lines) {
        if (line.points.empty())
            continue;
        CVertex min, max;
        line.GetBoundingBox(min, max);
        low = CVertex(std::min(low.x, min.x), std::min(low.y, min.y));
        high = CVertex(std::max(high.x, max.x), std::max(high.y, max.y));
    }
    // Without any point the drawing keeps its range.
    if (low.x != UNSET_MAX)
        SetDrawRange(CVertex(low.x, RoundTo(low.y - 10, 10, ROUND_DOWN)), CVertex(high.x, RoundTo(high.y + 10, 10, ROUND_UP)));
    strata.clear();
    ClearRanges();
    return true;
}

bool CCase::WritePileCsv(const std::string& path)
{
    std::string text = "名前,X,Y,Z,直径,深度,地上高,壁厚\r\n";
    for (int r = 0; r < placement.GetRangeCount(); ++r) {
        const CPlaceRange& range = placement.placements[r];
        for (int p = 0; p < static_cast<int>(range.piles.size()); ++p) {
            const CPile& pile = range.piles[p];
            const CVertex plan = GetPlanPoint(pile.x);
            const bool placed = plan.IsValid();
            text += GetPileName(r, p);
            text += ',' + (placed ? FormatDouble(plan.x, 3) : std::string());
            text += ',' + (placed ? FormatDouble(plan.y, 3) : std::string());
            text += ',' + FormatDouble(pile.top, 3);
            text += ',' + FormatDouble(range.zai.d / 1000, 3);
            text += ',' + FormatDouble(pile.top - pile.bottom, 3);
            text += ',' + FormatDouble(pile.top - pile.ground, 3);
            text += ',' + FormatDouble(range.zai.t, 3);
            text += "\r\n";
        }
    }
    return WriteWholeFile(path, Utf8ToAnsi(text));
}

}  // namespace Dataset
