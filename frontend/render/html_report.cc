// The chart as a page to hang by the lathe: one HTML file with its style
// and pictures inside, printed on A4 or Letter in black and white.
#include <string>
#include <string_view>

#include "frontend/render/render.h"
#include "frontend/render/train_svg.h"
#include "frontend/render/train_text.h"

namespace frontend {
namespace {

// The page's style. Rows outside the accuracy stand out by weight, a mark
// and a hatched background, so that they do on a black-and-white printer.
constexpr std::string_view kStyle = R"(
@page { margin: 12mm 12mm 14mm 12mm; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; font-size: 10pt; color: #000;
  margin: 0 auto; max-width: 186mm; }
h1 { font-size: 16pt; margin: 0 0 2mm 0; }
.setting { margin: 0 0 2mm 0; }
.setting dl { margin: 0; display: grid; grid-template-columns: auto auto; gap: 0.5mm 3mm;
  align-content: start; }
.setting dt { font-weight: bold; }
.setting dd { margin: 0; }
.profile { font-size: 8.5pt; margin: 0 0 2mm 0; }
table { border-collapse: collapse; width: 100%; margin: 0 0 5mm 0; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th { text-align: left; border-bottom: 0.4mm solid #000; padding: 1mm 2mm; font-size: 9pt; }
th.series { font-size: 12pt; border-bottom: 0.6mm solid #000; padding-top: 2mm; }
td { border-bottom: 0.2mm solid #888; padding: 0.5mm 2mm; vertical-align: middle; }
td.gears { font-size: 12pt; font-weight: bold; white-space: nowrap; }
td.gears .at { font-size: 8pt; font-weight: normal; margin: 0 1mm 0 2.5mm; }
td.gears .at:first-child { margin-left: 0; }
td.thread { font-weight: bold; font-size: 11pt; }
td.number { text-align: right; white-space: nowrap; }
td.picture { width: 24mm; padding: 0.5mm; }
td.picture svg { display: block; }
tr.outside td { font-weight: bold;
  background: repeating-linear-gradient(45deg, #fff 0, #fff 1.2mm, #ccc 1.2mm, #ccc 1.6mm); }
tr.outside td.picture { background: none; }
.note { font-size: 8.5pt; margin: 0 0 3mm 0; }
)";

// A line's picture of its train: its box on the page (a train drawn tall,
// the axle above the leadscrew, fills its height), and its lines drawn this
// many times their width, so that at about a quarter of its size in mm it
// reads on a screen as on paper.
constexpr std::string_view kThumbnailWidth = "22mm";
constexpr std::string_view kThumbnailHeight = "28mm";
constexpr double kThumbnailStrokeScale = 4.0;

std::string esc(std::string_view s) { return xml_escaped(s); }

std::string cell(std::string_view cls, const std::string& body) {
  return "<td class=\"" + std::string(cls) + "\">" + body + "</td>";
}

// The gears by position, as they go on: "A 45  B 55  C 50  D 65".
std::string gears_cell(const chart_report& r, const chart_row& row) {
  if (!row.pick) return "no train";
  if (!r.placed) return esc(train_text(*row.pick));
  if (row.layout) {
    std::string g;
    for (const mounted_gear& m : row.layout->gears)
      g += std::string(g.empty() ? "" : " ") + "<span class=\"at\">" +
           (is_idler(m.position) ? std::string("idler") : std::string(1, m.position)) + "</span>" +
           std::to_string(m.teeth);
    return g;
  }
  return esc(train_text(*row.pick)) + "<br/>does not fit";
}

std::string picture(const chart_report& r, const chart_row& row, std::size_t line) {
  if (!r.profile) return "";
  const train_layout* l = row.layout ? &*row.layout : row.misfit ? &*row.misfit : nullptr;
  if (!l) return "";
  train_svg_options o;
  o.train = row.pick ? placed_train_text(*row.pick, row.layout) : "";
  o.standalone = false;
  o.captions = false;
  o.labels = false;
  o.width = kThumbnailWidth;
  o.height = kThumbnailHeight;
  o.stroke_scale = kThumbnailStrokeScale;
  o.id_prefix = "line" + std::to_string(line + 1) + "-";
  return train_svg(*r.profile, *l, o);
}

std::string gear_list(const std::vector<int>& teeth) {
  std::string s;
  for (std::size_t i = 0; i < teeth.size(); ++i) s += (i ? " " : "") + std::to_string(teeth[i]);
  return s;
}

}  // namespace

rendered html_report(const chart_report& r) {
  rendered out;
  std::string& s = out.out;
  const std::string title = r.title.empty() ? std::string("Change gear chart") : r.title;
  s = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" +
      esc(title) + "</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
  s += "<h1>" + esc(title) + "</h1>\n<div class=\"setting\">\n<dl>\n";
  auto fact = [&s](std::string_view key, const std::string& value) {
    s += "<dt>" + esc(key) + "</dt><dd>" + value + "</dd>\n";
  };
  fact("leadscrew", esc(describe(*r.setting.leadscrew)));
  if (!(r.setting.fixed.exact && r.setting.fixed.exact_value == fraction{1, 1}))
    fact("fixed", esc(amount_text(r.setting.fixed)));
  fact("gears",
       esc(gear_list(r.teeth)) + " (" + esc(trains_of(r.setting.max_pairs, r.setting.fit)) + ")");
  if (const std::string cover = cover_text(r.setting); !cover.empty()) fact("cover", esc(cover));
  if (const std::string aside = set_aside_text(r.setting.set_aside, false); !aside.empty())
    fact("profile", esc(aside));
  fact("accuracy",
       esc(short_number(r.accuracy, 6)) + " %: the fewest pairs within it, else the nearest train");
  fact("error", esc(std::string(kLeadErrorText)));
  if (!r.default_series.empty()) fact("series", esc(default_series_text(r.default_series)));
  if (!r.date.empty()) fact("made", esc(r.date));
  s += "</dl>\n";
  if (r.profile) {
    // The profile's lines run on as one paragraph, to keep the tables high on the page.
    const std::string lines = profile_text(*r.profile);
    std::string joined;
    for (std::size_t from = 0; from < lines.size();) {
      const std::size_t lf = lines.find('\n', from);
      const std::size_t end = lf == std::string::npos ? lines.size() : lf;
      joined += (joined.empty() ? "" : " \u00b7 ") + esc(lines.substr(from, end - from));
      from = end + 1;
    }
    s += "<p class=\"profile\"><b>lathe</b> " + joined + "</p>\n";
  }
  s += "</div>\n";
  if (r.placed)
    s += "<p class=\"note\">Gears by position: A on the driving axle, B and C on stud 1, "
         "D on the leadscrew (3 pairs: D and E on stud 2, F on the leadscrew); a 1-pair "
         "train as A, the idler, D.</p>\n";

  // One table per series, in the order of the lines.
  std::size_t at = 0;
  while (at < r.lines.size()) {
    const std::string& series = r.rows[r.lines[at].front()].series;
    s += "<table>\n<thead>\n<tr><th class=\"series\" colspan=\"" +
         std::string(r.profile ? "6" : "5") + "\">" + esc(series) +
         "</th></tr>\n<tr><th>thread</th><th>pitch</th><th>gears</th><th>error</th>"
         "<th>within</th>" +
         (r.profile ? "<th>train</th>" : "") + "</tr>\n</thead>\n<tbody>\n";
    for (; at < r.lines.size() && r.rows[r.lines[at].front()].series == series; ++at) {
      const std::vector<std::size_t>& line = r.lines[at];
      const chart_row& row = r.rows[line.front()];
      std::string threads;
      for (std::size_t i : line) threads += (threads.empty() ? "" : ", ") + r.rows[i].thread;
      s += row.within ? "<tr class=\"within\">" : "<tr class=\"outside\">";
      s += cell("thread", esc(threads));
      s += cell("number", esc(describe(row.value)));
      s += cell("gears", gears_cell(r, row));
      s += cell("number", row.pick ? esc(table_error(*row.pick)) : "");
      s += cell("within", row.within ? "\u2713 yes" : "\u2717 not within");
      if (r.profile) s += cell("picture", picture(r, row, at));
      s += "</tr>\n";
    }
    s += "</tbody>\n</table>\n";
  }
  s += "</body>\n</html>\n";
  return out;
}

}  // namespace frontend
