/*
 * Pins the exact text of aligned_table: columns two blanks apart, cells set to the right where the
 * flag is true, no blanks trailing an empty last cell.
 */
#include "frontend/render/text_table.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(TextTable, ColumnsAsWideAsTheirWidestCell) {
  EXPECT_EQ(aligned_table({{"rank", true}, {"train"}, {"error", true}, {"last"}},
                          {{"1", "30:48-68:90", "-0.0463 %", ""}, {"10", "68:72", "exact", "x"}}),
            "rank  train            error  last\n"
            "   1  30:48-68:90  -0.0463 %\n"
            "  10  68:72            exact  x\n");
  EXPECT_EQ(aligned_table({{"a"}, {"b", true}}, {}), "a  b\n");
}

}  // namespace
}  // namespace frontend
