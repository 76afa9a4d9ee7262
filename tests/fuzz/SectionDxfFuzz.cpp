// Any bytes as a CAD file of the section library, read as the application
// reads one, then its lines through the area builder as a strata recognition
// after the read would use them.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/section/PqrbIn.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Section::CPqrbIn library;
    library.SetLayerName({"計画地形", "地層境界", "水位", "すべり線", "現況地形"});
    library.SetLimit(-9999.999, 9999.999, -9999.999, 9999.999);
    library.SetPriorityLayer(1);
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    if (library.ReadCadData(content, Section::CadSwitches::FromInts({1, 1, 0, 1, 1, 1, 1, 1, 1, 1})) == 0)
        return 0;
    std::vector<double> x(1000), y(1000);
    std::vector<std::int32_t> entity(1000), vertex(1000);
    for (int kind = 0; kind < 5; ++kind)
        for (int i = 0; i < library.GetShapeCount(kind); ++i)
            library.GetSlideCoordinats(kind, i, x.data(), y.data(), 1000, entity.data(), vertex.data());
    const int areas = library.CreatePolygon(library.GetModelBottom(), 1);
    for (int i = 0; i < areas; ++i)
        library.GetCoordinats(6, i, x.data(), y.data(), 1000, nullptr);
    return 0;
}
