// A chart's narrow table as chart and dial lay it out: lines of threads of
// one series and one pitch, their names wrapped in the thread column, the
// series column folded into the header where the table would be too wide.
#ifndef TOOTHSET_FRONTEND_RENDER_CHART_LAYOUT_H_
#define TOOTHSET_FRONTEND_RENDER_CHART_LAYOUT_H_

#include <string>
#include <vector>

#include "frontend/render/text_table.h"

namespace frontend {

/// A chart's narrow table, and the series it names once in the header when
/// it leaves the series column out.
struct chart_table {
  std::string series;
  std::string text;
};

/// `rows` under `columns` (the first the series, one headed "thread"), a
/// row a line whose threads' names are `names`: the series column folded
/// where the table would pass 80 characters, the names wrapped, and each
/// line's note of `notes` (one a line, or none at all) under its last row.
chart_table laid_out(std::vector<column> columns, std::vector<std::vector<std::string>> rows,
                     const std::vector<std::vector<std::string>>& names,
                     const std::vector<std::string>& notes);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_CHART_LAYOUT_H_
