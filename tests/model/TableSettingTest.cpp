/*
 * Checks that table rows stay hidden until their switch is set to true, and that the style starts
 * as the quantity table and takes the number given to SetMode.
 */
#include <gtest/gtest.h>

#include "model/TableSetting.h"

namespace {

TEST(TableSetting, SwitchesDefaultOffAndStyleStoredAsGiven)
{
    Dataset::CTableSetting setting;
    EXPECT_EQ(setting.style, Dataset::TABLE_QUANTITY);
    for (int key = 0; key <= 4; ++key)
        EXPECT_FALSE(setting.IsRowVisible(key));
    setting.switches[Dataset::ROW_SCAFFOLD] = true;
    setting.switches[Dataset::ROW_FILLING] = false;
    EXPECT_TRUE(setting.IsRowVisible(Dataset::ROW_SCAFFOLD));
    EXPECT_FALSE(setting.IsRowVisible(Dataset::ROW_FILLING));
    // Key 9 was never set, so it reads as off.
    EXPECT_FALSE(setting.IsRowVisible(9));
    setting.SetMode(2);
    EXPECT_EQ(setting.style, 2);
}

}  // namespace
