/*
 * Reverses a shape's points and their origins together, so index i means the same point in all
 * three arrays.
 */
#include "platform/section/Shape.h"

#include <algorithm>

namespace Section {

void Shape::Reverse()
{
    std::reverse(points.begin(), points.end());
    std::reverse(entity.begin(), entity.end());
    std::reverse(vertex.begin(), vertex.end());
}

}  // namespace Section
