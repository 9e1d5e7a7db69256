// Reports written out: one renderer per format, chosen here.
#ifndef TOOTHSET_FRONTEND_RENDER_RENDER_H_
#define TOOTHSET_FRONTEND_RENDER_RENDER_H_

#include <string>

#include "frontend/commands/options.h"
#include "frontend/commands/report.h"

namespace frontend {

/// A report as written: `out` for standard output, `notes` for standard
/// error (whole lines with their line ends, or empty).
struct rendered {
  std::string out;
  std::string notes;
};

/// The aligned tables with their header lines (text_report.cc).
rendered text_report(const find_report& r);
rendered text_report(const chart_report& r);

/// CSV, a heading line and a line per row (csv_report.cc).
rendered csv_report(const find_report& r);
rendered csv_report(const chart_report& r);

/// The chart as one page to print, self-contained HTML that is also
/// well-formed XML: the setting, and per series a table whose rows each
/// carry a small picture of their train (html_report.cc).
rendered html_report(const chart_report& r);

/// A placed train: its checks as a table, as CSV, and as a picture drawn to
/// scale (fit_report.cc).
rendered text_report(const fit_report& r);
rendered csv_report(const fit_report& r);
rendered svg_report(const fit_report& r);

/// `buy`'s candidates as a table and as CSV (buy_report.cc).
rendered text_report(const buy_report& r);
rendered csv_report(const buy_report& r);

/// The rows as JSON, each cell as the table writes it, and the setting as
/// label and value pairs (json_report.cc).
rendered json_report(const find_report& r);
rendered json_report(const chart_report& r);
rendered json_report(const fit_report& r);
rendered json_report(const buy_report& r);
rendered json_report(const dial_report& r);
rendered json_report(const solve_report& r);

/// The shipped profiles, a line each: the name and the first line of its
/// text (profiles_report.cc).
rendered text_report(const profiles_report& r);

/// `solve`'s report as lines and as CSV (solve_report.cc).
rendered text_report(const solve_report& r);
rendered csv_report(const solve_report& r);

/// `dial`'s rows as a table and as CSV (dial_report.cc).
rendered text_report(const dial_report& r);
rendered csv_report(const dial_report& r);

/// `r` in `format`; a picture of a find or chart report is its table, and
/// so is a page of any but a chart.
rendered render(const report& r, output_format format);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_RENDER_H_
