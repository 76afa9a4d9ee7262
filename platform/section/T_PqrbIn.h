#pragma once
// The section library's calls as the program makes them, on one library-wide
// instance of Section::CPqrbIn (see there for kinds, capacities and results).
// Single-threaded: the program calls it from its user-interface thread.
//
// Strata:   Init, AddShape(0, terrain), AddShape(1, boundary) per boundary,
//           CreatePolygon(bottom, 1), GetShapeCount(6), then per area
//           GetPointCount(6, i) and GetCoordinats(6, i, ...).
// CAD file: Init, SetLayerName, SetLimit, SetProiorityLayer, OpenCadFile,
//           GetModelBottom, GetCoordinats / GetShapeCount /
//           GetSlideCoordinats by kind, Exit.

#include <cstdint>

#include "platform/section/PqrbIn.h"

int T_PqrbIn_Init();
int T_PqrbIn_AddShape(int kind, int count, const double* x, const double* y);
int T_PqrbIn_CreatePolygon(double bottom, int mode);
int T_PqrbIn_GetShapeCount(int kind);
int T_PqrbIn_GetPointCount(int kind, int index);
int T_PqrbIn_GetCoordinats(int kind, int index, double* x, double* y, int capacity, std::int32_t* closed);
// UTF-8 names of the layers of kinds 0..4; a null name is an empty one.
int T_PqrbIn_SetLayerName(const char* kind0, const char* kind1, const char* kind2, const char* kind3,
                          const char* kind4);
int T_PqrbIn_SetLimit(double minX, double maxX, double minY, double maxY);
int T_PqrbIn_SetProiorityLayer(int priority);
// The ten switches of Section::CadSwitches, in their order.
int T_PqrbIn_OpenCadFile(const char* fileName, int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8, int s9,
                         int s10);
double T_PqrbIn_GetModelBottom();
// `entity` and `vertex` take up to `capacity` values each, like the points.
int T_PqrbIn_GetSlideCoordinats(int kind, int index, double* x, double* y, int capacity, std::int32_t* entity,
                                std::int32_t* vertex);
int T_PqrbIn_Exit();

// Asked by OpenCadFile for an empty file name; the application installs a
// file dialog once at start-up. It outlives Init and Exit.
void T_PqrbIn_SetFileChooser(Section::CadFileChooser chooser);
