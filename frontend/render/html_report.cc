// The chart as a page to hang by the lathe: one HTML file with its style
// and pictures inside, printed on A4 or Letter in black and white.
#include <string>
#include <string_view>

#include "frontend/core/lathe/written_train.h"
#include "frontend/render/dial_text.h"
#include "frontend/render/render.h"
#include "frontend/render/setting_lines.h"
#include "frontend/render/svg_writer.h"
#include "frontend/render/train_svg.h"
#include "frontend/render/train_text.h"
#include "frontend/render/turn_text.h"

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

// The train as written, and with a profile the gears by position as they
// go on ("A 45  B 55  C 50  D 65") and, with --fit, the room it leaves.
std::string gears_cell(const chart_report& r, const chart_row& row) {
  if (!row.pick) return "no train";
  // A gearbox lathe's row, as its plate reads: the levers, then the gears
  // where they are not the standard ones.
  if (row.box)
    return "<span class=\"at\">levers</span>" + esc(row.box->levers) +
           (row.box->standard ? std::string() : " " + esc(row.box->train));
  if (!r.placed) return esc(train_text(*row.pick));
  if (row.layout) {
    std::string g = esc(arrangement_text(row.layout->arrangement)) + "<br/>";
    for (std::size_t i = 0; i < row.layout->gears.size(); ++i) {
      const mounted_gear& m = row.layout->gears[i];
      g += std::string(i == 0 ? "" : " ") + "<span class=\"at\">" +
           (is_idler(m.position)          ? std::string("idler")
            : is_idle_partner(m.position) ? std::string("idle")
                                          : std::string(1, m.position)) +
           "</span>" + std::to_string(m.teeth);
    }
    if (r.fit) g += "<br/>room " + esc(room_text(*row.layout));
    return g;
  }
  // As drawn beside it: placed as written, its faults shown.
  const std::string written =
      row.misfit ? arrangement_text(row.misfit->arrangement) : train_text(*row.pick);
  return esc(written) + "<br/>does not fit";
}

std::string picture(const chart_report& r, const chart_row& row, std::size_t line) {
  if (!r.profile) return "";
  const train_layout* l = row.layout ? &*row.layout : row.misfit ? &*row.misfit : nullptr;
  if (!l) return "";
  train_svg_options o;
  o.train = arrangement_text(l->arrangement);
  o.standalone = false;
  o.captions = false;
  o.labels = false;
  o.width = kThumbnailWidth;
  o.height = kThumbnailHeight;
  o.stroke_scale = kThumbnailStrokeScale;
  o.id_prefix = "line" + std::to_string(line + 1) + "-";
  return train_svg(*r.profile, *l, o);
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
  std::vector<setting_line> setting =
      setting_lines(r.setting, r.accuracy, r.default_series, &r.teeth, true);
  if (r.dial) {
    setting.insert(setting.begin() + 1, {"dial", dial_setting_text(*r.dial, *r.setting.leadscrew)});
    setting.push_back({"keep closed", std::string(kKeepClosedReverse)});
  }
  if (r.hand) setting.push_back({"hand", hand_text(*r.hand, mixed_hands(r))});
  for (const setting_line& l : setting) fact(l.key, esc(l.value));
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
         std::to_string(5 + (r.dial ? 1 : 0) + (r.hand ? 1 : 0) + (r.profile ? 1 : 0)) + "\">" +
         esc(series) +
         "</th></tr>\n<tr><th>thread</th><th>pitch</th><th>gears</th><th>error</th>"
         "<th>within</th>" +
         (r.dial ? "<th>dial</th>" : "") + (r.hand ? "<th>turns</th>" : "") +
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
      if (r.dial) s += cell("dial", row.dial ? esc(dial_cell(*row.dial)) : "");
      if (r.hand) s += cell("turns", row.turn ? esc(turn_cell(*row.turn, row.left)) : "");
      if (r.profile) s += cell("picture", picture(r, row, at));
      s += "</tr>\n";
    }
    s += "</tbody>\n</table>\n";
  }
  s += "</body>\n</html>\n";
  return out;
}

}  // namespace frontend
