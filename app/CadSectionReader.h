#pragma once
// The section read from a CAD file that the user chooses (the section
// library asks for it): the planned terrain, the stratum boundaries, the slip
// line and the existing terrain replace those of the case, each only when the
// file holds it; the water level is not read and the embedment line stays.
// The drawing range grows to the points read and down to the model's bottom.
// Strata made for the old lines are dropped, and every pile's drilling is
// recomputed against what remains, so no table reads a stratum that is gone.

namespace Dataset {
class CCase;
}

struct CadSectionRead {
    bool read = false;           // a file was chosen and read; else nothing changed
    bool changed = false;        // lines, range or strata of the case changed
    bool strataCleared = false;  // the case had strata, now it has none
};

CadSectionRead ReadSectionFromCad(Dataset::CCase& c);
