#pragma once
// Pure numeric helpers of the section model: point tests, segment crossing,
// rounding to a step, angle and unit conversions.

#include "util/Vertex.h"

bool IsSamePoint(const Dataset::CVertex& a, const Dataset::CVertex& b);
double PointDistance(const Dataset::CVertex& a, const Dataset::CVertex& b);

// Crossing of the lines through segments A and B. Returns -1 when there is no
// single crossing, else bit 1 when it lies on A and bit 2 when it lies on B.
// `tolerance` widens the segments at their ends; 0 makes the ends exclusive.
int IntersectSegments(double tolerance, const Dataset::CVertex& a1, const Dataset::CVertex& a2,
                      const Dataset::CVertex& b1, const Dataset::CVertex& b2, Dataset::CVertex& out);

enum RoundMode { ROUND_NEAREST = 0, ROUND_UP = 1, ROUND_DOWN = 2 };

// Rounds to a multiple of `unit`. A quotient within 1e-9 of a whole number (or,
// to nearest, of a half) is taken as exact first, so that decimal inputs such as
// 10.3 - (6.3 - 3.5) do not round up a whole step.
double RoundTo(double value, double unit, int mode);

// Equality of a computed length with a rule value: binary noise of decimal inputs
// is far below this.
inline constexpr double LENGTH_EPSILON = 1e-9;
inline bool LengthLess(double a, double b) { return a < b - LENGTH_EPSILON; }
inline bool LengthLessEqual(double a, double b) { return a <= b + LENGTH_EPSILON; }

double DegToRad(double degrees);
double RadToDeg(double radians);
inline double MmToM(double mm) { return mm / 1000; }
inline double MToMm(double m) { return m * 1000; }
bool IsNearlyEqual(double a, double b);
// False for NaN, infinities and subnormal numbers.
bool IsFiniteNumber(double value);
