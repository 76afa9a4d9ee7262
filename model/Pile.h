#pragma once
// One generated pile with its joints and drilling records, the layout and
// editing of its joints, its drilling through the strata, and every quantity
// the tables and workbooks read from it. Weight and volume use
// g_CurrentPipeMaterial, which the caller sets to the pile's range material.

#include <vector>

namespace Dataset {

class CPolygon;

// The distances a joint keeps: from the slip line, from the neighbour pile's
// nearest joint and from the weak line, m.
struct JointClearances {
    double avoid_0 = 0;
    double avoid_1 = 0;
    double avoid_2 = 0;
};

// Work limits of the joint loops. No real pile comes near them; they keep a
// damaged document from hanging the program or exhausting its memory.
inline constexpr int MAX_PILE_JOINTS = 1000;
inline constexpr int MAX_JOINT_STEPS = 10000;  // length steps tried for one joint

// True when a pipe length and a length step can lay out joints: both positive
// numbers, and no more than MAX_JOINT_STEPS steps from 1 m up to the pipe length.
bool IsJointLayoutUsable(double len_maximum, double round_val);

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
    // Upper end of segment i, numbered from the top (the head or joint i - 1);
    // its lower end is GetJointElevation(i). Unset outside the segments.
    double GetSegmentTop(int i) const;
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

    // Joint layout. `slip` is the slip-line elevation at x, unset where the line
    // does not reach; `weak` the weak line's height above it, unset for none.
    // Lengths within 1e-9 m of a rule's value meet it. The even split gives no
    // joints for a pipe length that is not a positive number; the layout leaves
    // the joints as they are for rules that fail IsJointLayoutUsable.
    void SplitJointsEvenly(double maxLen);
    void LayoutJoints(const CPile* previous, double len_maximum, double len_minimum, double round_val, double slip,
                      const JointClearances& avoid, double weak);
    // Makes one segment a whole 6 m piece where both neighbours (either may be
    // none) accept the moved joint; moves at most one joint.
    void AdjustJointsToNeighbours(const CPile* left, const CPile* right, double round_val, double slip,
                                  const JointClearances& avoid, double weak);
    bool IsJointAcceptable(double y, const JointClearances& avoid, double slip, const CPile* other, double weak) const;

    // Joint edits. Index i names a joint, or the toe when it equals the joint count.
    // Nearest joint to y, the first of equally near ones; the joint count when the
    // toe is nearer than every joint (always for a pile without joints).
    int FindNearestJoint(double y) const;
    // Distance to the nearest joint; to the toe only for a pile without joints.
    double GetDistanceToNearestJoint(double y) const;
    bool IsClearOfJoints(double y, double clearance) const;
    // Where joint i may go when dragged to y: whole steps from where it is, with
    // neither adjacent segment longer than maxLen or empty. Unset for no joint i.
    double ClampJointMove(int i, double y, double maxLen, double step) const;
    // Sets joint i (or the toe); a joint that lands on the one below it goes.
    void SetJointElevation(int i, double value);
    // Erases joint i; segments that grow past maxLen are cut to it from the top,
    // and then the drilling is recomputed against the current case's strata.
    void RemoveJoint(int i, double maxLen);

    // Replaces the drilling records by the pieces of the pile's vertical in each
    // stratum, the rounding remainder given to the adjusting stratum.
    void CalcDrillLengths(const std::vector<CPolygon>& strata);
};

}  // namespace Dataset
