#pragma once
// One generated pile with its joints and drilling records, and every quantity
// the tables and workbooks read from it. Weight and volume use
// g_CurrentPipeMaterial, which the caller sets to the pile's range material.

#include <vector>

namespace Dataset {

// Drilling through one stratum.
class CDrillLength {
public:
    int id = 0;             // index into the case's strata
    double len = 0;         // rounded to 0.1 m, remainder added to one record
    double noroundlen = 0;  // exact length, m
};

enum LengthClass { CLASS_6_TO_12 = 0, CLASS_3_TO_6 = 1, CLASS_2_TO_3 = 2, CLASS_1_TO_2 = 3 };

class CPile {
public:
    double x = 0;       // distance of the axis along the section, m
    double ground = 0;  // planned terrain at x, m
    double top = 0;     // head elevation, m
    double bottom = 0;  // toe elevation, m
    std::vector<double> joint;          // joint elevations, strictly descending
    std::vector<CDrillLength> sakuko;   // drilling records, top to bottom

    CPile() = default;
    CPile(double x_, double ground_, double top_, double bottom_) : x(x_), ground(ground_), top(top_), bottom(bottom_) {}

    int GetJointCount() const { return static_cast<int>(joint.size()); }
    double GetLength() const { return top - bottom; }
    int GetSegmentCount() const { return GetJointCount() + 1; }
    // Joint i; the toe for i equal to the joint count; unset below 0 and beyond.
    double GetJointElevation(int i) const;
    // Upper and lower ends of segment i, numbered from the top; unset outside.
    double GetSegmentTop(int i) const;
    double GetSegmentBottom(int i) const;
    // Rounded to 0.1 m; unset outside the segments.
    double GetSegmentLength(int i) const;
    // Unrounded length of the i-th of n pieces as a table shows them.
    double GetRawSegmentLength(int i, int n) const;
    static int GetLengthClass(double length);
    double GetClassLength(int lengthClass) const;
    double GetSteelWeight(int lengthClass) const;  // t
    double GetFillVolume(int kind) const;          // m3: 0 mortar, else inner concrete
    double GetDrillLength(int stratum) const;      // -1: ground to toe
    double GetValue(int item, int arg) const;
    int GetCount(int item) const;
};

}  // namespace Dataset
