#pragma once
// Which table a case draws under its section, with the switches of its
// optional rows, and the row description the tables and the quantity workbook
// build their row lists from.

#include <map>
#include <string>
#include <utility>

class CDrawContext;

namespace Dataset {

class CCase;

enum TableStyle { TABLE_QUANTITY = 0, TABLE_PILE_BAND = 1 };

// Keys of the optional rows.
enum TableRowSwitch {
    ROW_HANGING = 0,      // 吊り穴、吊り金具
    ROW_INJECTION = 1,    // 注入管、エルボ、ソケット
    ROW_FILLING = 2,      // 充填材料
    ROW_SCAFFOLD = 3,     // 足場高
    ROW_PLAN_COORDS = 4,  // 平面座標
};

class CTableSetting {
public:
    int style = TABLE_QUANTITY;  // anything but TABLE_PILE_BAND draws the quantity table
    std::map<int, bool> switches;  // an absent key is off

    void SetMode(int mode) { style = mode; }
    bool IsRowVisible(int key) const;

    // The elevation scale and the chosen table of the case drawn (which
    // holds this setting), in paper coordinates, which they leave set.
    void Draw(CDrawContext& ctx, const CCase& owner) const;
    void DrawScale(CDrawContext& ctx) const;
    void DrawPileTable(CDrawContext& ctx, const CCase& owner) const;
    void DrawQuantityTable(CDrawContext& ctx, const CCase& owner) const;
};

class CTableRow {
public:
    std::string title;  // heading text; the tables also pick the row's value by it
    std::string spec;   // 規格 column
    std::string unit;   // 単位 column
    int decimals = 0;

    CTableRow() = default;
    CTableRow(std::string title_, std::string spec_, std::string unit_, int decimals_)
        : title(std::move(title_)), spec(std::move(spec_)), unit(std::move(unit_)), decimals(decimals_) {}
};

}  // namespace Dataset
