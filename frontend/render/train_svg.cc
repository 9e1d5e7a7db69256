#include "frontend/render/train_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "frontend/render/check_text.h"
#include "frontend/render/svg_shapes.h"
#include "frontend/render/svg_writer.h"
#include "util/portable_math.h"

namespace frontend {

std::string_view plane_colour(int plane) {
  constexpr std::array<std::string_view, 3> kColours = {"#1565c0", "#2e7d32", "#8e24aa"};
  const int i = ((plane - 1) % 3 + 3) % 3;
  return kColours[static_cast<std::size_t>(i)];
}

namespace {

constexpr double kMargin = 6.0;  // mm around the drawing
constexpr double kTitleSize = 6.0, kSubtitleSize = 4.2, kCaptionSize = 3.6;
constexpr double kLabelSize = 3.8, kShaftNameSize = 3.0;
constexpr std::string_view kShaftFill = "#d9d9d9", kShaftStroke = "#555555";
constexpr std::string_view kReachFill = "#f8f3e6", kReachStroke = "#c8b88a",
                           kTextColour = "#222222";
// The legend's swatch of the gear cover: an outline alone.
constexpr std::string_view kCoverSwatch = "#ffffff";

struct shaft_drawing {
  shaft_id id;
  std::string_view key;   // in ids
  std::string_view name;  // as a machinist reads it
  point centre;           // in the picture's frame
  double radius = 0.0;
  bool fault = false;
};

struct gear_drawing {
  const mounted_gear* gear;
  point centre;
  bool fault = false;
};

struct label_block {
  point anchor;
  std::string_view text_anchor;
  std::vector<std::string> lines;  // the first is the shaft's name
  std::vector<int> planes;         // of each gear line
  double top = 0.0;                // baseline of the first line
  point lead_from, lead_to;        // a thin line from the shaft towards it
};

// The shafts, where they stand in the picture.
std::vector<shaft_drawing> shafts_of(const lathe_profile& p, const train_layout& l) {
  std::vector<shaft_drawing> shafts;
  auto shaft_radius = [](double d) { return std::max(finite_or_zero(d) / 2.0, 1.0); };
  shafts.push_back(
      {shaft_id::axle, "axle", "axle", drawn({0.0, p.centres_mm}), shaft_radius(p.axle_shaft_mm)});
  for (std::size_t i = 0; i < l.studs.size() && i < 2; ++i)
    shafts.push_back({i == 0 ? shaft_id::stud1 : shaft_id::stud2, i == 0 ? "stud1" : "stud2",
                      l.studs.size() == 1 ? "stud" : (i == 0 ? "stud 1" : "stud 2"),
                      drawn(l.studs[i]), shaft_radius(p.stud_shaft_mm)});
  shafts.push_back({shaft_id::leadscrew, "leadscrew", "leadscrew", drawn({}),
                    shaft_radius(p.leadscrew_shaft_mm)});
  return shafts;
}

// An obstacle of the profile, where it stands in the picture.
struct obstacle_drawing {
  point centre;
  double radius = 0.0;
  bool fault = false;
};

std::vector<obstacle_drawing> obstacles_of(const lathe_profile& p) {
  std::vector<obstacle_drawing> obstacles;
  for (const lathe_obstacle& o : p.obstacles)
    obstacles.push_back(
        {drawn({o.x_mm, o.y_mm}), std::max(finite_or_zero(o.diameter_mm) / 2, 0.0)});
  return obstacles;
}

// The drawing of shaft `s`; none for a stud the layout does not hold.
shaft_drawing* find_shaft(std::vector<shaft_drawing>& shafts, shaft_id s) {
  for (shaft_drawing& d : shafts)
    if (d.id == s) return &d;
  return nullptr;
}
const shaft_drawing* find_shaft(const std::vector<shaft_drawing>& shafts, shaft_id s) {
  for (const shaft_drawing& d : shafts)
    if (d.id == s) return &d;
  return nullptr;
}

// The gears on the shafts drawn, in the order they are drawn.
std::vector<gear_drawing> gears_of(const train_layout& l,
                                   const std::vector<shaft_drawing>& shafts) {
  std::vector<gear_drawing> gears;
  for (const mounted_gear& g : l.gears)
    if (const shaft_drawing* s = find_shaft(shafts, g.shaft); s && g.teeth > 0)
      gears.push_back({&g, s->centre});
  // Plane 1 lies nearest the headstock, furthest from the eye at the gear
  // end: drawn first, so that the planes nearer the eye cover it.
  std::stable_sort(gears.begin(), gears.end(), [](const gear_drawing& a, const gear_drawing& b) {
    return a.gear->plane < b.gear->plane;
  });
  return gears;
}

// What the failing checks mark: their texts, and a line each between the
// centres it measured.
struct fault_marks {
  std::vector<std::string> texts;
  std::vector<std::pair<point, point>> lines;
};

// Marks the subject of each failing check of `l`, its shafts, its gears and
// its obstacles, as at fault; an obstacle's line runs from the gear's shaft
// to the obstacle's centre.
fault_marks mark_faults(const train_layout& l, std::vector<shaft_drawing>& shafts,
                        std::vector<gear_drawing>& gears,
                        std::vector<obstacle_drawing>& obstacles) {
  fault_marks marks;
  for (const layout_check& c : l.checks) {
    if (c.ok) continue;
    const std::string fault = fault_text(l, c);
    marks.texts.push_back(fault.empty() ? subject_text(l, c) : fault);
    for (shaft_id id : c.subject.shafts)
      if (shaft_drawing* s = find_shaft(shafts, id)) s->fault = true;
    for (char position : c.subject.gears)
      for (gear_drawing& g : gears)
        if (g.gear->position == position) g.fault = true;
    const shaft_drawing* from = find_shaft(shafts, c.between[0]);
    const shaft_drawing* to = find_shaft(shafts, c.between[1]);
    if (c.kind == check_kind::obstacle) {
      for (int o : c.subject.obstacles) {
        if (o < 0 || static_cast<std::size_t>(o) >= obstacles.size()) continue;
        obstacle_drawing& d = obstacles[static_cast<std::size_t>(o)];
        d.fault = true;
        if (from) marks.lines.push_back({from->centre, d.centre});
      }
      continue;
    }
    // The cover's and a plane's check measure one gear, on one shaft: no line.
    if (from && to && from != to && c.kind != check_kind::plane)
      marks.lines.push_back({from->centre, to->centre});
  }
  return marks;
}

// The block of a shaft's name and its gears, not yet placed.
label_block label_lines(const shaft_drawing& s, const std::vector<gear_drawing>& gears,
                        double& reach) {
  label_block b;
  b.lines.push_back(std::string(s.name));
  reach = s.radius;
  for (const gear_drawing& g : gears) {
    if (g.gear->shaft != s.id) continue;
    reach = std::max(reach, g.gear->tip_radius_mm);
    const std::string teeth = std::to_string(g.gear->teeth);
    b.lines.push_back(is_idler(g.gear->position) ? "idler " + teeth
                      : is_idle_partner(g.gear->position)
                          ? "idle " + teeth
                          : std::string(1, g.gear->position) + ' ' + teeth);
    b.planes.push_back(g.gear->plane);
  }
  return b;
}

// `score` with what a block of `width` by `height` with its top left at
// (x, top) covers of the gears, the shafts and the labels already placed.
double label_cover(double score, double x, double top, double width, double height,
                   const std::vector<shaft_drawing>& shafts, const std::vector<gear_drawing>& gears,
                   const std::vector<box>& taken) {
  for (int i = 0; i <= 6; ++i) {
    for (int j = 0; j <= 4; ++j) {
      const point q{x + width * i / 6.0, top + height * j / 4.0};
      for (const gear_drawing& g : gears)
        if (util::hypot(q.x - g.centre.x, q.y - g.centre.y) < g.gear->tip_radius_mm + 0.5)
          score += 1.0;
      for (const shaft_drawing& other : shafts)
        if (util::hypot(q.x - other.centre.x, q.y - other.centre.y) < other.radius + 0.5)
          score += 1.0;
      for (const box& placed : taken)
        if (q.x >= placed.x0 && q.x <= placed.x1 && q.y >= placed.y0 && q.y <= placed.y1)
          score += 4.0;
    }
  }
  return score;
}

// Each shaft's label block, just beyond its largest gear, each where it
// covers least; the drawing grows to take them in.
std::vector<label_block> labels_of(const std::vector<shaft_drawing>& shafts,
                                   const std::vector<gear_drawing>& gears, box& drawing) {
  std::vector<label_block> labels;
  std::vector<box> taken;
  point mid{0.0, 0.0};
  for (const shaft_drawing& s : shafts) {
    mid.x += s.centre.x / static_cast<double>(shafts.size());
    mid.y += s.centre.y / static_cast<double>(shafts.size());
  }
  for (const shaft_drawing& s : shafts) {
    double reach = 0.0;
    label_block b = label_lines(s, gears, reach);
    double out_x = s.centre.x - mid.x, out_y = s.centre.y - mid.y;
    const double len = util::hypot(out_x, out_y);
    if (len < 1e-6) {
      out_x = 1.0;
      out_y = 0.0;
    } else {
      out_x /= len;
      out_y /= len;
    }
    const double height = kShaftNameSize + kLabelSize * static_cast<double>(b.planes.size());
    double width = text_width(b.lines[0], kShaftNameSize);
    for (std::size_t i = 1; i < b.lines.size(); ++i)
      width = std::max(width, text_width(b.lines[i], kLabelSize));
    // Of sixteen places round the shaft, the one whose block covers the
    // least of any gear, shaft or label already placed, the side away
    // from the middle of the train first.
    double best_score = HUGE_VAL, left = 0.0, top = 0.0;
    for (int k = 0; k < 16; ++k) {
      const double a = util::atan2(out_y, out_x) + k * std::numbers::pi / 8.0;
      const double dx = util::cos(a), dy = util::sin(a);
      const point anchor{s.centre.x + dx * (reach + 2.5), s.centre.y + dy * (reach + 2.5)};
      const std::string_view text_anchor = dx > 0.35 ? "start" : dx < -0.35 ? "end" : "middle";
      // Below the anchor when pointing down, above when pointing up,
      // centred on it otherwise.
      const double t = dy > 0.35    ? anchor.y
                       : dy < -0.35 ? anchor.y - height
                                    : anchor.y - height / 2.0;
      const double x = text_anchor == "start" ? anchor.x
                       : text_anchor == "end" ? anchor.x - width
                                              : anchor.x - width / 2.0;
      const double score = label_cover(0.2 * (1.0 - util::cos(k * std::numbers::pi / 8.0)), x, t,
                                       width, height, shafts, gears, taken);
      if (score < best_score) {
        best_score = score;
        b.anchor = anchor;
        b.text_anchor = text_anchor;
        b.lead_from = {s.centre.x + dx * (s.radius + 0.5), s.centre.y + dy * (s.radius + 0.5)};
        b.lead_to = {s.centre.x + dx * (reach + 1.5), s.centre.y + dy * (reach + 1.5)};
        left = x;
        top = t;
      }
    }
    b.top = top + kShaftNameSize;
    box mine;
    mine.add(left - 0.5, top - 0.5);
    mine.add(left + width + 0.5, top + height + 0.5);
    taken.push_back(mine);
    drawing.add(left, top);
    drawing.add(left + width, top + height + 1.0);
    labels.push_back(std::move(b));
  }
  return labels;
}

// A swatch and its text in the legend.
struct legend_entry {
  std::string_view colour;
  std::string text;
  double width;
};

constexpr std::string_view kSeenFrom = "seen from the gear end, plane 1 nearest the headstock";

// The frame of the picture: the drawing with its margin, the title above
// it, the legend and the faults below.
struct picture_frame {
  std::vector<std::pair<std::string, double>> title;  // each line and its size
  std::vector<std::string> notes;                     // in red below the legend
  std::vector<std::vector<legend_entry>> legend;      // in rows
  double x0 = 0, y0 = 0, width = 0, height = 0;       // the viewBox
  double draw_top = 0, draw_bottom = 0;               // of the drawing
  double scale = 1.0;                                 // of full size, on paper
  std::string scale_note;                             // under the legend, when `scale` is below 1
};

std::vector<std::pair<std::string, double>> title_lines(const train_svg_options& o) {
  std::vector<std::pair<std::string, double>> title;
  if (!o.captions) return title;
  if (!o.train.empty()) title.push_back({o.train, kTitleSize});
  std::string second = o.ratio;
  if (!o.pitch.empty()) second += (second.empty() ? "" : ", ") + o.pitch;
  if (!second.empty()) title.push_back({second, kSubtitleSize});
  return title;
}

// The legend: a swatch a plane and one for the banjo, in rows no wider than
// the picture (or the first entry), which widens `width` as it needs.
std::vector<std::vector<legend_entry>> legend_rows(const lathe_profile& p,
                                                   const std::vector<gear_drawing>& gears,
                                                   double& width) {
  std::vector<int> planes;
  for (const gear_drawing& g : gears)
    if (std::find(planes.begin(), planes.end(), g.gear->plane) == planes.end())
      planes.push_back(g.gear->plane);
  std::sort(planes.begin(), planes.end());
  std::vector<legend_entry> entries;
  for (int plane : planes)
    entries.push_back({plane_colour(plane), "plane " + std::to_string(plane), 0});
  std::string reach =
      "stud reach " + svg_number(p.reach_min_mm) + " to " + svg_number(p.reach_max_mm) + " mm";
  if (p.angle_max_deg - p.angle_min_deg < 360.0)
    reach += ", " + svg_number(p.angle_min_deg) + " to " + svg_number(p.angle_max_deg) + " degrees";
  entries.push_back({kReachFill, reach, 0});
  for (const gear_drawing& g : gears)
    if (is_idle_partner(g.gear->position))
      entries.push_back({plane_colour(g.gear->plane),
                         "dashed: idle " + std::to_string(g.gear->teeth) + ", fixed to its idler",
                         0});
  // The gear cover takes no gear of more teeth than its largest.
  if (p.largest_gear > 0)
    entries.push_back(
        {kCoverSwatch, "gear cover: at most " + std::to_string(p.largest_gear) + " teeth", 0});
  for (legend_entry& e : entries)
    e.width = kCaptionSize * 2.0 + text_width(e.text, kCaptionSize) + 4.0;
  std::vector<std::vector<legend_entry>> legend;
  double row = 0.0;
  for (legend_entry& e : entries) {
    if (legend.empty() || row + e.width > width - 2.0 * kMargin) {
      legend.emplace_back();
      row = 0.0;
    }
    legend.back().push_back(e);
    row += e.width;
    width = std::max(width, row + 2.0 * kMargin);
  }
  return legend;
}

picture_frame frame_of(const lathe_profile& p, const train_layout& l, const train_svg_options& o,
                       const std::vector<gear_drawing>& gears, const box& drawing,
                       const std::vector<std::string>& fault_texts, std::string scale_note) {
  picture_frame frame;
  frame.scale_note = std::move(scale_note);
  frame.title = title_lines(o);
  if (o.captions) {
    if (!l.fits)
      frame.notes.push_back(l.placed ? "does not fit" : "cannot be placed: drawn nearest");
    for (const std::string& f : fault_texts) frame.notes.push_back(f);
  }
  frame.x0 = drawing.x0 - kMargin;
  frame.width = drawing.x1 - drawing.x0 + 2.0 * kMargin;
  double title_height = 0.0;
  for (const auto& [text, size] : frame.title) {
    title_height += size * 1.35;
    frame.width = std::max(frame.width, text_width(text, size) + 2.0 * kMargin);
  }
  if (!frame.title.empty()) title_height += 2.0;
  double below = 0.0;
  for (const std::string& n : frame.notes) {
    below += kCaptionSize * 1.4;
    frame.width = std::max(frame.width, text_width(n, kCaptionSize) + 2.0 * kMargin);
  }
  if (o.captions) {
    frame.legend = legend_rows(p, gears, frame.width);
    below += kCaptionSize * 1.5 * static_cast<double>(frame.legend.size()) + kShaftNameSize * 1.5;
    frame.width = std::max(frame.width, text_width(kSeenFrom, kShaftNameSize) + 2.0 * kMargin);
  }
  if (!frame.scale_note.empty()) {
    below += kCaptionSize * 1.4;
    frame.width = std::max(frame.width, text_width(frame.scale_note, kCaptionSize) + 2.0 * kMargin);
  }
  if (below > 0.0) below += kMargin / 2.0;
  frame.y0 = drawing.y0 - kMargin - title_height;
  frame.draw_top = drawing.y0 - kMargin;
  frame.draw_bottom = drawing.y1 + kMargin;
  frame.height = frame.draw_bottom + below - frame.y0;
  return frame;
}

// The share of full size `frame` prints at to keep within one page: 1
// when it does at full size.
double page_scale(const picture_frame& frame) {
  return std::min({1.0, kPagePictureWidthMm / frame.width, kPagePictureHeightMm / frame.height});
}

// The frame of the picture, shrunk to one page where it is larger, and
// then saying by how much.
picture_frame page_frame(const lathe_profile& p, const train_layout& l, const train_svg_options& o,
                         const std::vector<gear_drawing>& gears, const box& drawing,
                         const std::vector<std::string>& fault_texts) {
  picture_frame frame = frame_of(p, l, o, gears, drawing, fault_texts, "");
  if (!o.width.empty() || !o.height.empty() || page_scale(frame) >= 1.0) return frame;
  // The note makes the frame a line higher: the scale is found again with it.
  const std::string sample = "drawn at 99 % of full size to fit on a page";
  frame = frame_of(p, l, o, gears, drawing, fault_texts, sample);
  frame.scale = page_scale(frame);
  frame.scale_note = "drawn at " + std::to_string(static_cast<int>(frame.scale * 100.0)) +
                     " % of full size to fit on a page";
  return frame;
}

// The <svg> element's start, its title and its white ground.
void write_start(svg_writer& w, const train_svg_options& o, const picture_frame& frame) {
  if (o.standalone) w.out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  w.open("svg");
  w.attr("xmlns", "http://www.w3.org/2000/svg");
  w.attr("viewBox", svg_number(frame.x0) + ' ' + svg_number(frame.y0) + ' ' +
                        svg_number(frame.width) + ' ' + svg_number(frame.height));
  w.attr("width", o.width.empty() ? svg_number(frame.width * frame.scale) + "mm" : o.width);
  w.attr("height", o.height.empty() ? svg_number(frame.height * frame.scale) + "mm" : o.height);
  w.close_open();
  w.out += '\n';
  w.open("title");
  w.close_open();
  std::string whole = o.train;
  for (const std::string* part : {&o.ratio, &o.pitch})
    if (!part->empty()) whole += (whole.empty() ? "" : ", ") + *part;
  w.out += xml_escaped(whole.empty() ? std::string("change gear train") : whole);
  w.end("title");

  w.open("rect");
  w.attr("x", frame.x0);
  w.attr("y", frame.y0);
  w.attr("width", frame.width);
  w.attr("height", frame.height);
  w.attr("fill", "#ffffff");
  w.close_empty();
}

// The banjo's reach, faint, within the drawing only.
void write_reach(svg_writer& w, const lathe_profile& p, const picture_frame& frame,
                 const std::string& prefix) {
  w.open("clipPath");
  w.attr("id", prefix + "drawing");
  w.close_open();
  w.open("rect");
  w.attr("x", frame.x0);
  w.attr("y", frame.draw_top);
  w.attr("width", frame.width);
  w.attr("height", frame.draw_bottom - frame.draw_top);
  w.close_empty();
  w.end("clipPath");
  w.open("path");
  w.attr("id", prefix + "reach");
  w.attr("d", reach_path(p));
  w.attr("fill", kReachFill);
  w.attr("fill-rule", "evenodd");
  w.attr("stroke", kReachStroke);
  w.stroke_width(0.25);
  w.attr("clip-path", "url(#" + prefix + "drawing)");
  w.close_empty();
}

// The banjo's arms: each stud to the shafts it meshes with.
void write_arms(svg_writer& w, const std::vector<shaft_drawing>& shafts) {
  const shaft_drawing* axle = find_shaft(shafts, shaft_id::axle);
  const shaft_drawing* lead = find_shaft(shafts, shaft_id::leadscrew);
  const shaft_drawing* stud1 = find_shaft(shafts, shaft_id::stud1);
  const shaft_drawing* stud2 = find_shaft(shafts, shaft_id::stud2);
  auto arm = [&](const shaft_drawing* a, const shaft_drawing* b) {
    if (a && b) w.line(a->centre, b->centre, "#9e9e9e", 0.3, "1.5 1");
  };
  if (!stud1) return;
  arm(axle, stud1);
  arm(stud1, stud2 ? stud2 : lead);
  if (stud2) arm(stud2, lead);
}

void write_gears(svg_writer& w, const std::vector<gear_drawing>& gears, const std::string& prefix) {
  for (const gear_drawing& g : gears) {
    const mounted_gear& m = *g.gear;
    const std::string_view colour = plane_colour(m.plane);
    const double tip = std::max(finite_or_zero(m.tip_radius_mm), 0.0);
    const double pitch = std::clamp(finite_or_zero(m.pitch_radius_mm), 0.0, tip);
    const double root = std::max(pitch - 1.25 * (tip - pitch), 0.0);
    const std::string position(1, m.position);
    w.open("polygon");
    w.attr("id", prefix + "gear-" + position);
    w.attr("points", tooth_points(g.centre, m.teeth, tip, root));
    w.attr("fill", colour);
    w.attr("fill-opacity", 0.1);
    w.attr("stroke", g.fault ? kFaultColour : colour);
    w.stroke_width(g.fault ? 0.8 : 0.35);
    w.attr("stroke-linejoin", "round");
    // An idler's idle partner meshes nothing: outlined dashed.
    if (is_idle_partner(m.position)) w.attr("stroke-dasharray", "3 1.5");
    w.close_empty();
    w.circle(g.centre, pitch, prefix + "pitch-" + position, "none", colour, 0.2, "stroke-dasharray",
             "2 1");
  }
}

// Each obstacle outlined, in red where a gear fouls it: "obstacle-1" the
// profile's first.
void write_obstacles(svg_writer& w, const std::vector<obstacle_drawing>& obstacles,
                     const std::string& prefix) {
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    const obstacle_drawing& o = obstacles[i];
    w.circle(o.centre, o.radius, prefix + "obstacle-" + std::to_string(i + 1), "none",
             o.fault ? kFaultColour : kShaftStroke, o.fault ? 0.8 : 0.35, "stroke-dasharray",
             "3 1.5");
  }
}

void write_shafts(svg_writer& w, const std::vector<shaft_drawing>& shafts,
                  const std::string& prefix) {
  for (const shaft_drawing& s : shafts) {
    w.circle(s.centre, s.radius, prefix + "shaft-" + std::string(s.key),
             s.fault ? "#ffcdd2" : kShaftFill, s.fault ? kFaultColour : kShaftStroke,
             s.fault ? 0.8 : 0.3);
  }
}

void write_labels(svg_writer& w, const std::vector<label_block>& labels) {
  for (const label_block& b : labels) w.line(b.lead_from, b.lead_to, "#8a8a8a", 0.2, "");
  for (const label_block& b : labels) {
    w.text({b.anchor.x, b.top}, b.lines[0], kShaftNameSize, "#666666", b.text_anchor, false, true);
    for (std::size_t i = 0; i < b.planes.size(); ++i)
      w.text({b.anchor.x, b.top + kLabelSize * static_cast<double>(i + 1)}, b.lines[i + 1],
             kLabelSize, plane_colour(b.planes[i]), b.text_anchor, true, true);
  }
}

// The title above the drawing; the legend, how it is seen and the faults
// below it.
void write_captions(svg_writer& w, const train_svg_options& o, const picture_frame& frame,
                    bool fits) {
  double y = frame.y0;
  for (const auto& [text, size] : frame.title) {
    y += size * 1.2;
    w.text({frame.x0 + kMargin, y}, text, size, kTextColour, "start", size == kTitleSize, false);
    y += size * 0.15;
  }
  y = frame.draw_bottom;
  for (const std::vector<legend_entry>& row : frame.legend) {
    y += kCaptionSize * 1.5;
    double x = frame.x0 + kMargin;
    for (const legend_entry& e : row) {
      w.open("rect");
      w.attr("x", x);
      w.attr("y", y - kCaptionSize * 0.8);
      w.attr("width", kCaptionSize * 1.6);
      w.attr("height", kCaptionSize * 0.8);
      w.attr("fill", e.colour);
      if (e.colour == kReachFill || e.colour == kCoverSwatch) {
        w.attr("stroke", kReachStroke);
        w.attr("stroke-width", 0.25);
      }
      w.close_empty();
      w.text({x + kCaptionSize * 2.0, y}, e.text, kCaptionSize, kTextColour, "start", false, false);
      x += e.width;
    }
  }
  if (o.captions) {
    y += kShaftNameSize * 1.5;
    w.text({frame.x0 + kMargin, y}, kSeenFrom, kShaftNameSize, "#666666", "start", false, false);
  }
  if (!frame.scale_note.empty()) {
    y += kCaptionSize * 1.4;
    w.text({frame.x0 + kMargin, y}, frame.scale_note, kCaptionSize, kTextColour, "start", false,
           false);
  }
  for (std::size_t i = 0; i < frame.notes.size(); ++i) {
    y += kCaptionSize * 1.4;
    w.text({frame.x0 + kMargin, y}, frame.notes[i], kCaptionSize, kFaultColour, "start",
           i == 0 && !fits, false);
  }
}

}  // namespace

std::string train_svg(const lathe_profile& p, const train_layout& l, const train_svg_options& o) {
  const std::string prefix = xml_id(o.id_prefix);
  std::vector<shaft_drawing> shafts = shafts_of(p, l);
  std::vector<gear_drawing> gears = gears_of(l, shafts);
  std::vector<obstacle_drawing> obstacles = obstacles_of(p);
  const fault_marks faults = mark_faults(l, shafts, gears, obstacles);

  box drawing;
  for (const shaft_drawing& s : shafts) drawing.add_circle(s.centre, s.radius);
  for (const obstacle_drawing& ob : obstacles) drawing.add_circle(ob.centre, ob.radius);
  for (const gear_drawing& g : gears) drawing.add_circle(g.centre, g.gear->tip_radius_mm);
  std::vector<label_block> labels;
  if (o.labels) labels = labels_of(shafts, gears, drawing);
  // The whole band of reach, in a picture of its own; a small one keeps to
  // the train.
  if (o.captions) add_reach_band(drawing, p);
  if (drawing.empty()) drawing.add(0.0, 0.0);
  const picture_frame frame = page_frame(p, l, o, gears, drawing, faults.texts);

  svg_writer w;
  w.stroke_scale = o.stroke_scale;
  write_start(w, o, frame);
  write_reach(w, p, frame, prefix);
  write_arms(w, shafts);
  write_gears(w, gears, prefix);
  write_obstacles(w, obstacles, prefix);
  write_shafts(w, shafts, prefix);
  for (const auto& [a, b] : faults.lines) w.line(a, b, kFaultColour, 0.5, "2 1");
  write_labels(w, labels);
  write_captions(w, o, frame, l.fits);
  w.end("svg");
  return w.out;
}

}  // namespace frontend
