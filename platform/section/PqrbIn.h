#pragma once
// The state of one use of the section library: the shapes of each kind,
// registered by the caller or read from a CAD file, and the areas built from
// them. Coordinates are section metres: x along the section, y elevation.
//
// Kinds: 0 planned terrain, 1 stratum boundary, 2 water level, 3 slip line,
// 4 existing terrain (the layers of a CAD file), 6 the built areas; 5 is
// unused. Shapes of a kind are numbered from 0.
//
// Every call that writes points takes the capacity of the caller's arrays
// (points, not bytes) and writes at most that many; GetPointCount tells how
// many a shape has, so a caller can size its arrays first.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/section/DxfReader.h"
#include "platform/section/Shape.h"

namespace Section {

enum ShapeKind {
    KIND_PLANNED_TERRAIN = 0,
    KIND_STRATUM_BOUNDARY = 1,
    KIND_WATER_LEVEL = 2,
    KIND_SLIP = 3,
    KIND_EXISTING_TERRAIN = 4,
    KIND_AREA = 6,
};
inline constexpr int kKindCount = 7;

// The ten switches of OpenCadFile in their order; non-zero is on. The
// application passes 1, 1, 0, 1, 1, 1, 1, 1, 1, 1.
//  1 LWPOLYLINE entities are read.
//  2 POLYLINE entities (2D and 3D) are read.
//  3 entities flagged as paper space are read too (off: the model space only).
//  4 LINE entities are read, joined end to end into one shape per chain.
//  5..9 the layer of kind 0..4 is read.
// 10 every open shape is stored from its left end to its right one.
struct CadSwitches {
    DxfFilter filter;  // without layer names
    bool leftToRight = true;

    static CadSwitches FromInts(const std::array<int, 10>& values);
};

// Shows the user a file chooser; returns the chosen path, empty on cancel.
using CadFileChooser = std::function<std::string()>;

class CPqrbIn {
public:
    CPqrbIn() { Init(); }

    // Forgets every shape and setting but the file chooser.
    void Init();

    // Appends a shape of `kind` (0..6) from two arrays of `count` values; a
    // shape of no points is kept, so that numbering follows the caller's.
    // False for a bad kind, a negative count or missing arrays.
    bool AddShape(int kind, int count, const double* x, const double* y);

    // Builds the areas (kind 6) from the first shape of kind 0 as the ground's
    // surface, every shape of kind 1 as a boundary and the level `bottom`
    // (see BuildAreas). `mode` is reserved; callers pass 1. Returns the number
    // of areas.
    int CreatePolygon(double bottom, int mode);

    int GetShapeCount(int kind) const;
    int GetPointCount(int kind, int index) const;

    // Writes up to `capacity` points of shape `index` of `kind` and returns how
    // many it wrote (0 for a shape that does not exist). `closed`, when given,
    // receives 1 for a closed shape (its last point repeats its first).
    int GetCoordinats(int kind, int index, double* x, double* y, int capacity, std::int32_t* closed) const;

    // As GetCoordinats; `entity` and `vertex`, when given, receive for each
    // point the number of the entity of the shape it was read from and its
    // number within that entity (up to `capacity` values each).
    int GetSlideCoordinats(int kind, int index, double* x, double* y, int capacity, std::int32_t* entity,
                           std::int32_t* vertex) const;

    // The CAD layer names (UTF-8) of kinds 0..4. Until set, no layer is read.
    void SetLayerName(const std::array<std::string, kCadKindCount>& names);

    // A shape is read from a CAD file only when every point of it lies within
    // minX <= x <= maxX and minY <= y <= maxY. Until set, there is no limit.
    void SetLimit(double minX, double maxX, double minY, double maxY);

    // 0: the shapes of each kind in the order of the file; 1: the widest shape
    // (by its extent in x) first, then the order of the file, so that a kind
    // read as one line (terrain, slip line) gets its main line.
    void SetPriorityLayer(int priority);

    // Reads the shapes of kinds 0..4 from a DXF file, replacing those read
    // before. An empty name asks the file chooser. Returns 1 when a file was
    // read, 0 when none was chosen, it cannot be read, or it is not a sound
    // DXF file; shapes are then unchanged.
    int OpenCadFile(const std::string& fileName, const CadSwitches& switches);
    // The same for a file's content.
    int ReadCadData(std::string_view content, const CadSwitches& switches);

    // The lowest y of every shape read from the CAD file (all five kinds); 0
    // when none was read.
    double GetModelBottom() const { return bottom_; }

    void SetFileChooser(CadFileChooser chooser) { chooser_ = std::move(chooser); }

    // Releases the shapes; settings stay until the next Init.
    void Exit();

private:
    const Shape* GetShape(int kind, int index) const;

    std::array<std::vector<Shape>, kKindCount> shapes_;
    std::array<std::string, kCadKindCount> layers_;
    double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    int priority_ = 0;
    double bottom_ = 0;
    CadFileChooser chooser_;
};

}  // namespace Section
