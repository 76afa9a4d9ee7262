/*
 * Records three drawings into a CT_Lm4Gen7: a sample with elements of several kinds, one with
 * awkward input and one with numbers that overflow. A single static table feeds both the pens and
 * the layers of the sample, and a row's index doubles as its pen number. An element takes the
 * layer and pen selected before it. The tests read saved files back by position, so the order of
 * the calls is part of what they expect.
 */
#include "tests/platform/cad/SampleDrawing.h"

#include <string>
#include <vector>

#include "platform/cad/CT_Lm4Gen7.h"

namespace {

struct PenRow {
    const char* element;
    short group;
    const char* groupName;
    const char* layerCode;
    short kind;
    short number;
    double width;
    COLORREF colour;
    COLORREF colour2;
    std::vector<double> dashes;
};

// Rows of one group must stay adjacent, because RecordSampleDrawing adds a layer only where the
// group changes. Inserting a row shifts the pen numbers behind it, and the PEN_ constants have to
// move with them.
const std::vector<PenRow>& Rows()
{
    static const std::vector<PenRow> rows = {
        {"計画地形", 0, "現況地物", "BGD", 0, 3, 0.25, 0x000000, 0xFFFFFF, {}},
        {"地層境界線", 0, "現況地物", "BGD", 0, 1, 0.13, 0x808080, 0x808080, {}},
        {"すべり線", 0, "現況地物", "BGD", 1, 5, 0.5, 0x0000FF, 0x0000FF, {2.0, 0.5}},
        {"根入れ線", 0, "現況地物", "BGD", 1, 1, 0.25, 0x000000, 0xFFFFFF, {2.0, 0.5}},
        {"現況地形", 0, "現況地物", "BGD", 0, 1, 0.25, 0x3C3C3C, 0x3C3C3C, {}},
        {"すべり 補助線", 0, "現況地物", "BGD", 1, 1, 0.5, 0x0000FF, 0x0000FF, {2.0, 0.5}},
        {"鋼管杭", 1, "鋼管杭", "STR", 0, 5, 0.5, 0x0000FF, 0x0000FF, {}},
        {"杭センター線", 2, "杭センター線", "BMK", 3, 1, 0.13, 0x808080, 0x808080, {5.0, 1.0, 1.0, 1.0}},
        {"旗上げ", 3, "旗上げ", "STR-HTXT", 0, 1, 0.13, 0x000000, 0xFFFFFF, {}},
        {"足場工", 4, "足場工", "STR-STRn", 0, 1, 0.25, 0x808080, 0x808080, {}},
        {"帯・表", 5, "帯・表", "TTL-BAND", 0, 1, 0.13, 0x000000, 0xFFFFFF, {}},
        {"タイトル", 6, "タイトル", "TTL-TXT", 0, 1, 0.13, 0x000000, 0xFFFFFF, {}},
        {"土質", 7, "土質", "BGD-HTXT", 0, 1, 0.13, 0x008000, 0x008000, {}},
        {"用紙枠", 8, "用紙枠", "TTL-LINE", 0, 3, 0.25, 0x000000, 0xFFFFFF, {}},
        {"図枠", 9, "図枠", "TTL", 0, 8, 1.4, 0x00FFFF, 0x00FFFF, {}},
    };
    return rows;
}

// The layer goes by group and the pen by row: row 7 selects layer 2 and pen 7, while rows 0 to 5
// share layer 0. The row must lie inside the table, since operator[] does not check it.
void Select(CT_Lm4Gen7& c, int row)
{
    c.SelectLayer(Rows()[static_cast<size_t>(row)].group);
    c.SelectPen(static_cast<short>(row));
}

}  // namespace

void RecordPolyline(CT_Lm4Gen7& c, std::initializer_list<std::pair<double, double>> points)
{
    c.BeginPolyline();
    for (const auto& [x, y] : points)
        c.AddPoint(x, y);
    c.EndElement();
}

void RecordSampleDrawing(CT_Lm4Gen7& c, bool forDxf)
{
    c.ClearAll();
    c.SetDrawMode(1);
    c.SetPaper(1, 1, 10.0, 0.0, 0.0);
    // At 1:250 a CAD unit is 4 mm on the sheet. With the CAD origin at (15, 5), the point (0, 0)
    // lands at (0 - 15) x 4 + 420.5 = 360.5 and (0 - 5) x 4 + 297 = 277, numbers the SXF tests
    // compare.
    if (forDxf)
        c.SetOrigin(1, 841 / 2.0, 594 / 2.0, 0.0, 0.0);
    else
        c.SetOrigin(1, 841 / 2.0, 594 / 2.0, 15.0, 5.0);
    c.SetScale(250);
    c.SetTextRatio(0.83);

    c.ResetLayers();
    for (const PenRow& row : Rows())
        c.AddPen(row.element, row.kind, row.number, row.width, row.colour, row.colour2,
                 static_cast<short>(row.dashes.size()), row.dashes.empty() ? nullptr : row.dashes.data());
    // No row has group -1, so the first row adds a layer too. The 15 rows yield 10 layers.
    short lastGroup = -1;
    for (const PenRow& row : Rows()) {
        if (row.group == lastGroup)
            continue;
        lastGroup = row.group;
        c.AddLayer(row.group, row.groupName, std::string("D-") + row.layerCode);
    }

    Select(c, PEN_TERRAIN);
    RecordPolyline(c, {{0, 0}, {10, 2}, {20, 1.5}, {30, 3}});
    Select(c, PEN_SLIP);
    RecordPolyline(c, {{0, -5}, {15, -4}, {30, -2}});

    Select(c, PEN_PILE);
    RecordPolyline(c, {{9.75, 0}, {10.25, 0}, {10.25, -8}, {9.75, -8}, {9.75, 0}});
    Select(c, PEN_CENTRE);
    RecordPolyline(c, {{10, 2}, {10, -8}});

    Select(c, PEN_SCAFFOLD);
    // The hatch lists four corners without repeating the first. The polyline after it traces the
    // same corners as an element of its own and leaves the side at x = 5 open.
    c.BeginHatch(2, 2.0, 0.5, 0.0);
    for (const auto& [x, y] : {std::pair{5.0, 0.0}, {25.0, 0.0}, {25.0, 4.0}, {5.0, 4.0}})
        c.AddPoint(x, y);
    c.EndElement();
    RecordPolyline(c, {{5, 0}, {25, 0}, {25, 4}, {5, 4}});

    Select(c, PEN_TITLE);
    c.AddText("杭縦断図_ケース1", 15, 20, 10, 10, 0, 0, 14);
    c.EndElement();
    c.AddText("(A1)S=1:250", 22, 20, 5, 5, 0, 0, 8);
    c.EndElement();

    Select(c, PEN_LEADER);
    c.AddText("No.1 表ソ", 12, 5, 4, 4, 0, 0.785398163397, 8);
    c.EndElement();
    c.AddText("café €", 28, 6, 3.5, 1.75, 0, 0, 26);
    c.EndElement();
    c.AddText("上端", 3, 8, 2.5, 2.5, 0, 0, 0);
    c.EndElement();

    Select(c, PEN_SOIL);
    c.AddText("粘性土", 18, -3, 4, 4, 0, 0, 14);
    c.EndElement();

    // Back to a layer already in use, so the order of first use that the tests check does not
    // change. The pile dimension stands at x = 9.25, 0.75 from the pile's axis at x = 10.
    Select(c, PEN_LEADER);
    // A pile length: along y, 0.75 left of the pile.
    c.AddDimension(9.25, -8, 9.25, 0, 9.75, -8, 9.75, 0, 2, 1, 66, 0.2, 0.2, 1.0, 0.0, 2.4 * 0.75);
    c.SetDimensionText(1, 0, "8.0", 1, 0.0, 0);
    c.EndElement();
    // A material leader: along x, above the terrain.
    c.AddDimension(5, 9, 25, 9, 5, 1, 25, 1.5, 2, 1, 66, 2.5, 5.5, 2.0, 0.0, 3.5);
    c.SetDimensionText(1, 0, "鋼管杭 d500 t10 12本", 1, 0.0, 0);
    c.EndElement();

    Select(c, PEN_FIGURE_FRAME);
    RecordPolyline(c, {{-30, -25}, {60, -25}, {60, 35}, {-30, 35}, {-30, -25}});
    c.EndDrawing();
    c.UpdateView();
    c.SetSaveFactor(1.0);
}

void RecordDemandingDrawing(CT_Lm4Gen7& c, bool plainNames)
{
    c.SetPaper(1, 1, 10.0, 0.0, 0.0);
    c.SetOrigin(1, 841 / 2.0, 594 / 2.0, 0.0, 0.0);
    c.SetScale(1000);
    c.SetTextRatio(0.83);
    const std::vector<std::string> names = {"defpoints", "0", "a<b>c", plainNames ? "層名" : "表ソ",
                                            plainNames ? "€ ©" : "€ 😀", "", "  trailing  "};
    for (short i = 0; i < 40; ++i) {
        // Kind and dash count are both i % 5, so the pens run from no dashes to all four, one of
        // them of zero length. The colour factor keeps its three bytes apart up to i = 39, where
        // the largest is 5 x 39 = 195.
        const double dashes[4] = {2.0 + i, 0.5, 0.0, 1.0};
        c.AddPen("pen" + std::to_string(i), static_cast<short>(i % 5), 1, 0.05 * i, 0x10305u * static_cast<unsigned>(i),
                 0, static_cast<short>(i % 5), dashes);
        c.AddLayer(i, "g", i < static_cast<short>(names.size()) ? names[static_cast<size_t>(i)] : "D-層" + std::to_string(i));
    }
    const double far = 1e12;
    std::string longText(300, 'x');
    longText += "表ソ\\\t\n改行";
    for (short i = 0; i < 40; ++i) {
        c.SelectLayer(i);
        c.SelectPen(i);
        RecordPolyline(c, {{i, i}, {i, i}, {i, i}});
        RecordPolyline(c, {{-far, far}, {far, -far}});
        c.BeginHatch(static_cast<short>(i % 3), i, 0.5, 0);
        for (int k = 0; k < 3; ++k)
            c.AddPoint(1, 1);
        c.EndElement();
        c.AddText(i % 2 ? longText : "端" + std::to_string(i), far, i, 3.5, 3.5, 0, 0.1 * i, static_cast<short>(i % 32));
        c.EndElement();
        c.AddDimension(i, 0, i, 0, i, 0, i, 0, 2, 1, 66, 0.2, 0.2, 1.0, 0.0, 1.8);
        c.SetDimensionText(1, 0, "\\P{表}", i % 2, 0.0, 0);
        c.EndElement();
    }
    c.EndDrawing();
}

void RecordOverflowingDrawing(CT_Lm4Gen7& c)
{
    // Both ends are finite, but their distance of 3e308 exceeds the largest double, about 1.8e308.
    const double far = 1.5e308;
    RecordPolyline(c, {{0, 0}, {1, 1}});
    RecordPolyline(c, {{-far, 0}, {far, 0}});
    c.AddDimension(-far, 1, far, 1, -far, 0, far, 0, 2, 1, 66, 2.5, 5.5, 2.0, 0.0, 3.5);
    c.SetDimensionText(1, 0, "across", 1, 0.0, 0);
    c.EndElement();
    // Height over width is 1e310, which no double holds.
    c.AddText("narrow", 0, 0, 1e-300, 1e10, 0, 0, 14);
    c.EndElement();
    c.AddText("turned", 0, 0, 3.5, 3.5, 0, 1e300, 14);
    c.EndElement();
}
