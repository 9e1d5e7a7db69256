// `profiles`' report: the shipped profiles as an aligned table.
#include "frontend/render/render.h"
#include "frontend/render/text_table.h"

namespace frontend {

rendered text_report(const profiles_report& r) {
  std::vector<std::vector<std::string>> rows;
  for (const profile_row& row : r.rows) rows.push_back({row.name, row.remark});
  rendered out;
  out.out = aligned_table({{"name"}, {"lathe"}}, rows) +
            "\nEach is --profile NAME where no file NAME is there; measure your own lathe.\n";
  return out;
}

}  // namespace frontend
