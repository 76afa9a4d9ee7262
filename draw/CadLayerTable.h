#pragma once
// The fixed list of the 15 element kinds that the CAD output sorts onto
// layers: each row's layer group (rows of one group share a layer), the
// group's name, the layer code that the prefixed layer name is made of, and
// the element name by which drawing routines select the row; and the pen
// that each row is drawn with. The row number is also the pen index in the
// CAD control and the index of the drawing context's layerOn switches.

#include <string>
#include <vector>

#include "platform/cad/CadDrawing.h"

inline constexpr int CAD_LAYER_COUNT = 15;

// Rows of the default table, by element.
enum CadLayerRow : int {
    LAYER_PLANNED_TERRAIN = 0,
    LAYER_STRATUM_BOUNDARY = 1,
    LAYER_SLIP = 2,
    LAYER_EMBEDMENT = 3,
    LAYER_EXISTING_TERRAIN = 4,
    LAYER_SLIP_AUXILIARY = 5,
    LAYER_PILE = 6,
    LAYER_PILE_CENTRE = 7,
    LAYER_FLAG = 8,
    LAYER_SCAFFOLD = 9,
    LAYER_TABLE = 10,
    LAYER_TITLE = 11,
    LAYER_SOIL = 12,
    LAYER_PAPER_FRAME = 13,
    LAYER_FIGURE_FRAME = 14,
};

enum CadFormat : int { FORMAT_LMV = 0, FORMAT_DWG = 1, FORMAT_DXF = 2, FORMAT_SFC = 3, FORMAT_P21 = 4 };

class CCadLayer {
public:
    int group = 0;
    std::string groupName;
    std::string layerCode;
    std::string elementName;
};

// The pen a default row is declared with, named by its element; widths and
// dashes in paper millimetres. A thin black pen outside the table.
const cad::CadPen& GetCadLayerPen(int row);

class CCadLayerTable {
public:
    std::vector<CCadLayer> rows;
    int formatCode = FORMAT_LMV;

    CCadLayerTable();

    // Writes the 15 default rows; the format code stays.
    void SetDefaults();
    // The format of a file extension or whole file name (a substring test, in
    // the order LMV, DWG, DXF, SFC, P21); no match keeps the code. Then the defaults.
    void SetFormatFromExt(const std::string& text);
    int GetCount() const { return CAD_LAYER_COUNT; }
    // "" or -1 for a row outside the table.
    std::string GetElementName(int row) const;
    int GetGroup(int row) const;
    std::string GetLayerCode(int row) const;
    // The first row of a group, -1 when none has it.
    int FindGroup(int group) const;
    // For each group in row order, a copy of its first row.
    std::vector<CCadLayer> GetGroupList() const;
    // The row of an element name, compared exactly; -1 when none.
    int FindElement(const std::string& elementName) const;

private:
    const CCadLayer* Row(int row) const;
};
