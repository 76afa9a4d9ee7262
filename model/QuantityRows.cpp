/*
 * Builds the ordered rows of the quantity table from a case and finds what a given row shows for a
 * pile. BuildQuantityRows records where the length and drilling rows begin and how many there are,
 * and PickQuantity reads those positions back, so the two must change together. Rows outside these
 * blocks are found by title, which makes the titles keys as well as display text.
 */
#include "model/QuantityRows.h"

#include "model/Case.h"
#include "util/TextUtil.h"
#include "util/Vertex.h"

namespace {

using Dataset::CTableRow;

const char* const kClassTitles[] = {"杭材(L=6.0～12.0)", "杭材(L=3.0～5.9)", "杭材(L=2.0～2.9)", "杭材(L=1.0～1.9)"};

struct TitleItem {
    const char* title;
    int item, arg;
};

// Each title must match the one given to add in BuildQuantityRows character for character, or
// PickQuantity answers None for that row.
const TitleItem kTitleItems[] = {
    {"継手", 6, -1},
    {"吊り穴加工", 8, -1},
    {"吊り金具", 9, -1},
    {kClassTitles[0], 12, 0},
    {kClassTitles[1], 12, 1},
    {kClassTitles[2], 12, 2},
    {kClassTitles[3], 12, 3},
    {"充填材料", 13, 0},
    {"充填材料（中詰）", 13, 1},
    {"注入管", 14, 1},
    {"注入管、エルボ", 15, 1},
    {"注入管、ソケット", 16, 1},
};

std::string MaterialText(const Dataset::CPipeMaterial& m)
{
    if (!m.name.empty())
        return m.name;
    return "d" + FormatDouble(m.d, 1) + " t" + FormatDouble(m.t, 1);
}

// The CPile::GetValue item and argument of a row picked by its title; none for other rows.
const TitleItem* FindTitleItem(const std::string& title)
{
    for (const TitleItem& t : kTitleItems)
        if (title == t.title)
            return &t;
    return nullptr;
}

}  // namespace

QuantityRowList BuildQuantityRows(const Dataset::CCase& c, QuantityRowsFor target)
{
    using Dataset::ROW_FILLING;
    using Dataset::ROW_HANGING;
    using Dataset::ROW_INJECTION;

    QuantityRowList list;
    auto add = [&list](std::string title, std::string spec, std::string unit, int decimals, bool summary) {
        list.rows.push_back({CTableRow(std::move(title), std::move(spec), std::move(unit), decimals), summary});
    };
    const bool hasPile = c.placement.HasPiles();
    // Every range has a material; the first one's names the rows.
    const Dataset::CPipeMaterial* first = c.placement.placements.empty() ? nullptr : &c.placement.placements[0].zai;
    const Dataset::CTableSetting& setting = c.tables;

    add("工種", "規格", "単位", 0, false);
    list.headrows = static_cast<int>(list.rows.size());
    add("上杭長", "", "m", 1, false);
    // A pile with n joints has n + 1 segments. With 2 joints the single middle one goes
    // unnumbered, with 3 there are middle rows 1 and 2, and with 0 or 1 only the upper and lower
    // rows appear.
    const int joints = c.GetMaxJointCount();
    if (joints == 2)
        add("中杭長", "", "m", 1, false);
    for (int k = 1; joints >= 3 && k <= joints - 1; ++k)
        add("中杭長 " + std::to_string(k), "", "m", 1, false);
    add("下杭長", "", "m", 1, false);
    list.segmentrows = static_cast<int>(list.rows.size()) - list.headrows;
    add("杭全長", "", "m", 1, true);

    if (hasPile) {
        const std::string material = MaterialText(*first);
        for (int k = 0; k < 4; ++k) {
            // The workbook takes classes 0 and 1 whatever their weight; the drawn table keeps
            // class 0 and adds another only when its sum is not zero.
            const bool present = target == QuantityRowsFor::Workbook ? k < 2 : k == 0 || c.SumQuantity(k) != 0;
            if (present)
                add(kClassTitles[k], material, "t", 3, true);
        }
    }
    add("継手", "", "箇所", 0, true);
    if (setting.IsRowVisible(ROW_HANGING)) {
        add("吊り穴加工", "", "箇所", 0, true);
        add("吊り金具", "", "枚", 0, true);
    }
    if (setting.IsRowVisible(ROW_INJECTION)) {
        add("注入管", "", "m", 1, true);
        add("注入管、エルボ", "", "ケ", 0, true);
        add("注入管、ソケット", "", "ケ", 0, true);
    }

    list.firststratumrow = static_cast<int>(list.rows.size());
    list.stratumcount = static_cast<int>(c.strata.size());
    // -1 means there is no bore to print, and the drilling rows then give the stratum's name
    // alone; a bore of 450 puts φ450 before the name.
    const int bore = hasPile ? first->GetBoreDiameter() : -1;
    for (const Dataset::CPolygon& stratum : c.strata)
        add("大口径ボーリング工", bore == -1 ? stratum.name : "φ" + std::to_string(bore) + " " + stratum.name, "m", 1,
            true);
    add("削孔全長", "", "m", 1, false);

    if (setting.IsRowVisible(ROW_FILLING)) {
        add("充填材料", "モルタル", "m3", 3, true);
        if (hasPile && first->fill == 1)
            add("充填材料（中詰）", "コンクリート", "m3", 3, true);
    }
    return list;
}

QuantityPick PickQuantity(const QuantityRowList& list, int row, const Dataset::CPile& pile, double& value)
{
    value = UNSET_VALUE;
    if (row == 0)
        return QuantityPick::Label;
    if (row < 0 || row >= static_cast<int>(list.rows.size()))
        return QuantityPick::None;
    const int segment = row - list.headrows;
    // The upper limit is inclusive because 杭全長 follows the segments: with two length rows, 0 and 1
    // are segments and 2 is the whole length.
    if (segment >= 0 && segment <= list.segmentrows) {
        value = pile.GetRawSegmentLength(segment, list.segmentrows);
        return QuantityPick::Length;
    }
    const int stratum = row - list.firststratumrow;
    // One past the last stratum is 削孔全長, requested with -1; without strata it is the first
    // drilling row.
    if (stratum >= 0 && stratum <= list.stratumcount) {
        value = pile.GetValue(10, stratum == list.stratumcount ? -1 : stratum);
        return QuantityPick::Drilling;
    }
    const TitleItem* t = FindTitleItem(list.rows[static_cast<size_t>(row)].tablerow.title);
    if (!t)
        return QuantityPick::None;
    value = pile.GetValue(t->item, t->arg);
    return QuantityPick::Item;
}
