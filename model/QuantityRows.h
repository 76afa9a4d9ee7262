#pragma once
// The rows of the quantity table under the section and of the quantity
// workbook: one row per work item (工種), in the order both show them, with
// what each row shows for a pile. Rows are built afresh from the case every
// time; nothing refers back to it.

#include <string>
#include <vector>

#include "model/TableSetting.h"

namespace Dataset {
class CCase;
class CPile;
}  // namespace Dataset

// One row of the list; `summary` says whether the workbook's summary sheet shows it.
struct CQuantityRow {
    Dataset::CTableRow tablerow;
    bool summary = false;
};

// The drawn table has a steel row for each length class that some pile has; the
// workbook has the two longer classes whenever the case has a pile, and no others.
enum class QuantityRowsFor { DrawnTable, Workbook };

struct QuantityRowList {
    std::vector<CQuantityRow> rows;
    int headrows = 0;         // index of 上杭長, the first length row
    int segmentrows = 0;      // length rows 上杭長 … 下杭長; 杭全長 follows them
    int firststratumrow = 0;  // index of the first drilling row (削孔全長 without strata)
    int stratumcount = 0;     // drilling rows before 削孔全長
};

QuantityRowList BuildQuantityRows(const Dataset::CCase& c, QuantityRowsFor target);

// What a row of the list shows for a pile. Lengths and drilling are picked by the
// row's position, the other quantities by its title.
enum class QuantityPick {
    None,      // nothing
    Label,     // the heading row: the pile's label
    Item,      // a pile quantity (weights and volumes read g_CurrentPipeMaterial)
    Length,    // a segment length or the whole length
    Drilling,  // the drilling length in a stratum, or in all of them
};
QuantityPick PickQuantity(const QuantityRowList& list, int row, const Dataset::CPile& pile, double& value);
