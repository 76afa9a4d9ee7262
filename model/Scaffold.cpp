#include "model/Scaffold.h"

namespace Dataset {

CScaffoldSet& CScaffoldSet::operator=(const CScaffoldSet& other)
{
    scaffold_extension_left = other.scaffold_extension_left;
    scaffold_extension_right = other.scaffold_extension_right;
    scaffolds = other.scaffolds;
    scaffold_hatch = other.scaffold_hatch;
    return *this;
}

void CScaffoldSet::Clear()
{
    scaffolds.clear();
    scaffold_hatch.clear();
}

}  // namespace Dataset

namespace Dataset {

bool CScaffoldSet::Validate(const CPlacement& placement) const
{
    if (placement.placements.empty() || scaffolds.empty())
        return true;
    const auto names = [&](const PileIndex& index) {
        const CPlaceRange* range = placement.GetRange(index.first);
        return range && index.second >= 0 && index.second < static_cast<int>(range->piles.size());
    };
    for (const CScaffold& span : scaffolds)
        if (!names(span.start) || !names(span.end))
            return false;
    return true;
}

}  // namespace Dataset
