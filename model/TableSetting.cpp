/*
 * Looks up an optional row's switch without inserting absent keys.
 */
#include "model/TableSetting.h"

namespace Dataset {

bool CTableSetting::IsRowVisible(int key) const
{
    const auto it = switches.find(key);
    return it != switches.end() && it->second;
}

}  // namespace Dataset
