// The two CSV files of a case: the section that the slope-stability product
// exports, read into the lines, and the pile coordinates written out. Both are
// CP932 text, "," between fields, no quoting.

#include <charconv>
#include <cmath>
#include <new>
#include <string_view>

#include "model/Case.h"
#include "model/Services.h"
#include "util/Geometry.h"
#include "util/WholeFile.h"

namespace Dataset {

namespace {

// Far more strata than any slope has: each such column becomes a line of
// the case, and a header of more is not a section.
constexpr size_t MAX_BOUNDARY_COLUMNS = 1000;

// What one column of the section CSV feeds.
struct Column {
    enum Role { IGNORED, DISTANCE, POINT, PLAN_X, PLAN_Y } role = IGNORED;
    size_t line = 0;  // the line a POINT column adds to
    bool operator==(const Column&) const = default;
};

// Columns in runs of the same kind, so that a header of millions of names
// costs what its few kinds of column cost.
struct ColumnRun {
    Column column;
    size_t count;
};

// The column of a header name; a stratum column gets its boundary line, named
// with the header, appended to `lines`. 水位標高 is read and ignored like any
// other name.
Column ColumnOf(std::string_view header, std::vector<CLine>& lines)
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
    if (header.find("層") == std::string_view::npos)
        return {};
    lines.emplace_back(LINE_STRATUM_BOUNDARY, std::string(header), 0x787878);
    return {Column::POINT, lines.size() - 1};
}

// The product writes single-precision values: leading blanks, then a number,
// then anything. False for text that starts with no number, and for values
// beyond single precision.
bool ParseField(std::string_view field, double& out)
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

// Pieces of a text between delimiters, one at a time, as SplitString gives
// them: inner and leading empty pieces count, a trailing delimiter adds none.
// Lines end with CR LF, LF or CR alone.
class Pieces {
public:
    Pieces(std::string_view text, bool lines) : text_(text), lines_(lines) {}

    bool Next(std::string_view& piece)
    {
        if (pos_ >= text_.size())
            return false;
        const size_t end = lines_ ? text_.find_first_of("\r\n", pos_) : text_.find(',', pos_);
        if (end == std::string_view::npos) {
            piece = text_.substr(pos_);
            pos_ = text_.size();
            return true;
        }
        piece = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (lines_ && text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
        return true;
    }

private:
    std::string_view text_;
    bool lines_;
    size_t pos_ = 0;
};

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

// One row's points into `read`; false for a field that is no number. Only
// as many fields as there are columns are looked at: the rest of the row
// may be anything, of any length.
bool ReadRow(std::string_view row, const std::vector<ColumnRun>& columns, std::vector<CLine>& read)
{
    double distance = UNSET_VALUE, planX = UNSET_VALUE, planY = UNSET_VALUE;
    Pieces fields(row, false);
    std::string_view field;
    for (auto run = columns.begin(); run != columns.end(); ++run) {
        size_t k = 0;
        for (; k < run->count && fields.Next(field); ++k) {
            if (field == "-")
                continue;
            double value = 0;
            if (!ParseField(field, value))
                return false;
            switch (run->column.role) {
            case Column::DISTANCE: distance = value; break;
            case Column::PLAN_X: planX = value; break;
            case Column::PLAN_Y: planY = value; break;
            case Column::POINT:
                // An elevation before the row's distance has no place on the section.
                if (distance != UNSET_VALUE)
                    read[run->column.line].points.emplace_back(distance, value);
                break;
            case Column::IGNORED: break;
            }
        }
        if (k < run->count)
            break;  // a short row
    }
    std::vector<CVertex>& terrain = read[LINE_PLANNED_TERRAIN].points;
    if (planX != UNSET_VALUE && planY != UNSET_VALUE && !terrain.empty()) {
        terrain.back().planX = planX;
        terrain.back().planY = planY;
    }
    return true;
}

enum class Read { OK, BAD_FIELD, TOO_MANY_BOUNDARIES };

// The lines of the file's rows; the case is not touched.
Read ReadSection(const std::string& text, std::vector<CLine>& read)
{
    read = {CCase::MakeDefaultLine(LINE_PLANNED_TERRAIN), CCase::MakeDefaultLine(LINE_SLIP),
            CCase::MakeDefaultLine(LINE_EMBEDMENT), CCase::MakeDefaultLine(LINE_EXISTING_TERRAIN)};
    Pieces rows(text, true);
    std::vector<ColumnRun> columns;
    std::string_view row;
    if (rows.Next(row)) {
        Pieces headers(row, false);
        std::string_view header;
        while (headers.Next(header)) {
            const Column column = ColumnOf(header, read);
            if (read.size() - FIXED_LINE_COUNT > MAX_BOUNDARY_COLUMNS)
                return Read::TOO_MANY_BOUNDARIES;
            if (!columns.empty() && columns.back().column == column)
                ++columns.back().count;
            else
                columns.push_back({column, 1});
        }
    }
    if (read.size() == FIXED_LINE_COUNT)
        read.push_back(CCase::MakeDefaultLine(LINE_STRATUM_BOUNDARY));

    while (rows.Next(row))
        if (!ReadRow(row, columns, read))
            return Read::BAD_FIELD;
    LabelPlanPoints(read[LINE_PLANNED_TERRAIN]);
    return Read::OK;
}

}  // namespace

bool CCase::ImportSectionCsv(const std::string& path)
{
    std::vector<CLine> read;
    try {
        std::string raw;
        if (!ReadWholeFile(path, raw))
            return false;
        switch (ReadSection(AnsiToUtf8(raw), read)) {
        case Read::OK: break;
        case Read::BAD_FIELD: return false;
        case Read::TOO_MANY_BOUNDARIES:
            Services().AppMessageBox("地層境界の列が多すぎるため、この CSV ファイルは読み込めません（" +
                                     std::to_string(MAX_BOUNDARY_COLUMNS) + " 列まで）。");
            return false;
        }
    } catch (const std::bad_alloc&) {
        return false;  // a file too large for memory is refused like any other
    }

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
