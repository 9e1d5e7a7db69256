/*
 * Checks that csv_field quotes a field holding a blank, comma, quote, CR or LF, doubling inner
 * quotes, and that csv_line joins fields by commas.
 */
#include "frontend/render/csv.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(Csv, QuotesOnlyWhereNeeded) {
  const struct {
    const char* field;
    const char* written;
  } cases[] = {
      {"M10", "M10"},
      {"", ""},
      {"30:48-68:90", "30:48-68:90"},
      {"-0.0463", "-0.0463"},
      {"1 1/8", "\"1 1/8\""},
      {"30 68", "\"30 68\""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
  };
  for (const auto& c : cases) EXPECT_EQ(csv_field(c.field), c.written) << c.field;
  // The empty last field keeps its comma, and the line ends in LF alone.
  EXPECT_EQ(csv_line({"unc", "1 1/8", "7tpi", ""}), "unc,\"1 1/8\",7tpi,\n");
}

}  // namespace
}  // namespace frontend
