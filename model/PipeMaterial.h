#pragma once
// The steel pipe of a placement range, and the program-wide material that the
// weight and volume of a pile are computed with.

#include <string>

namespace Dataset {

class CPipeMaterial {
public:
    double d = 0;  // outer diameter, mm
    double t = 0;  // wall thickness, mm
    std::string name;  // empty: the range shows a label built from d and t
    int code = 0;      // steel grade 0..3
    int innormal = 0;  // manufacturing method 0 or 1
    int macine = 0;    // drilling machine: 0 大口径ボーリング, 1 ダウンザホールハンマ
    int fill = 0;      // 0 mortar only, 1 mortar around and concrete inside the pipe

    // Borehole diameter in mm for `d`; -1 outside the bore table.
    int GetBoreDiameter() const;
    // Sets `name` to the grade text and the dimensions, and returns it.
    std::string MakeLabel();
    // A pipe chosen from the steel-pipe table: its label, size, grade and
    // method, so that the label and the data say the same; the drilling
    // machine and the filling are the range's and stay.
    void TakePipe(const CPipeMaterial& chosen);
    // "d500 t10.0": the diameter without decimals when it is whole, else with one.
    std::string GetSizeText(bool wholeDiameter) const;
};

// Grade text of a steel grade code; empty outside 0..3.
std::string GetGradeText(int code);

void SetCurrentPipeMaterial(const CPipeMaterial& material);

}  // namespace Dataset

// Set by every caller to the range's material before it asks a pile for its
// steel weight or fill volume.
extern Dataset::CPipeMaterial g_CurrentPipeMaterial;
