/*
 * Maps a pipe diameter to a borehole and builds the text that describes a pipe. The program-wide
 * material is a copy, so a later change to a range's pipe reaches it only when it is set again.
 */
#include "model/PipeMaterial.h"

#include <array>
#include <cmath>

#include "util/TextUtil.h"

Dataset::CPipeMaterial g_CurrentPipeMaterial;

namespace Dataset {

int CPipeMaterial::GetBoreDiameter() const
{
    // Each upper bound belongs to its own row: 510 gives 550, while 510.1 gives 600.
    if (d > 510 && d <= 580) return 600;
    if (d > 430 && d <= 510) return 550;
    if (d > 360 && d <= 430) return 500;
    if (d > 320 && d <= 360) return 450;
    if (d > 270 && d <= 320) return 400;
    if (d > 220 && d <= 270) return 350;
    if (d >= 170 && d <= 220) return 300;
    return -1;
}

std::string GetGradeText(int code)
{
    // The order is the grade code, which indexes this array.
    static const std::array<const char*, 4> grades = {"SKK 400材", "SKK 490材", "SKK 520材", "SKK 570材"};
    if (code < 0 || code >= static_cast<int>(grades.size()))
        return {};
    return grades[code];
}

std::string CPipeMaterial::MakeLabel()
{
    // A diameter of 500 is written without decimals, 318.5 with one.
    const std::string dims = GetSizeText(std::fmod(d, 1) < 1e-9);
    const std::string grade = GetGradeText(code);
    // An unknown grade gives the dimensions alone.
    name = grade.empty() ? dims : grade + " " + dims;
    return name;
}

void CPipeMaterial::TakePipe(const CPipeMaterial& chosen)
{
    d = chosen.d;
    t = chosen.t;
    name = chosen.name;
    code = chosen.code;
    innormal = chosen.innormal;
}

std::string CPipeMaterial::GetSizeText(bool wholeDiameter) const
{
    return "d" + FormatDouble(d, wholeDiameter ? 0 : 1) + " t" + FormatDouble(t, 1);
}

void SetCurrentPipeMaterial(const CPipeMaterial& material) { g_CurrentPipeMaterial = material; }

}  // namespace Dataset
