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
