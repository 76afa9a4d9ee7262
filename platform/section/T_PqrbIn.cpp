/*
 * Free functions that forward to one CPqrbIn, built on the first call and kept until the program
 * ends, so shapes and settings carry over from call to call. Null C strings become empty ones and
 * booleans become 1 or 0 on the way. Init, Exit and the layer, limit and priority setters return 1
 * unconditionally, so their result tells a caller nothing.
 */
#include "platform/section/T_PqrbIn.h"

namespace {

Section::CPqrbIn& Library()
{
    // A local static is built at first use, so it does not depend on the order in which other
    // files initialise their globals.
    static Section::CPqrbIn library;
    return library;
}

std::string Text(const char* s)
{
    // Building a std::string from a null pointer is undefined, hence the test.
    return s ? std::string(s) : std::string();
}

}  // namespace

int T_PqrbIn_Init()
{
    Library().Init();
    return 1;
}

int T_PqrbIn_AddShape(int kind, int count, const double* x, const double* y)
{
    return Library().AddShape(kind, count, x, y) ? 1 : 0;
}

int T_PqrbIn_CreatePolygon(double bottom, int mode)
{
    return Library().CreatePolygon(bottom, mode);
}

int T_PqrbIn_GetShapeCount(int kind)
{
    return Library().GetShapeCount(kind);
}

int T_PqrbIn_GetPointCount(int kind, int index)
{
    return Library().GetPointCount(kind, index);
}

int T_PqrbIn_GetCoordinats(int kind, int index, double* x, double* y, int capacity, std::int32_t* closed)
{
    return Library().GetCoordinats(kind, index, x, y, capacity, closed);
}

int T_PqrbIn_SetLayerName(const char* kind0, const char* kind1, const char* kind2, const char* kind3, const char* kind4)
{
    Library().SetLayerName({Text(kind0), Text(kind1), Text(kind2), Text(kind3), Text(kind4)});
    return 1;
}

int T_PqrbIn_SetLimit(double minX, double maxX, double minY, double maxY)
{
    Library().SetLimit(minX, maxX, minY, maxY);
    return 1;
}

int T_PqrbIn_SetProiorityLayer(int priority)
{
    Library().SetPriorityLayer(priority);
    return 1;
}

int T_PqrbIn_OpenCadFile(const char* fileName, int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8, int s9,
                         int s10)
{
    // A null file name arrives as an empty one and so asks the file chooser.
    return Library().OpenCadFile(Text(fileName),
                                 Section::CadSwitches::FromInts({s1, s2, s3, s4, s5, s6, s7, s8, s9, s10}));
}

double T_PqrbIn_GetModelBottom()
{
    return Library().GetModelBottom();
}

int T_PqrbIn_GetSlideCoordinats(int kind, int index, double* x, double* y, int capacity, std::int32_t* entity,
                                std::int32_t* vertex)
{
    return Library().GetSlideCoordinats(kind, index, x, y, capacity, entity, vertex);
}

int T_PqrbIn_Exit()
{
    Library().Exit();
    return 1;
}

void T_PqrbIn_SetFileChooser(Section::CadFileChooser chooser)
{
    Library().SetFileChooser(std::move(chooser));
}
