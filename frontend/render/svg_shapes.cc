/*
 * Works out the picture's coordinates and writes outlines as SVG text. The layout's y grows
 * upwards and the picture's downwards, so drawn and banjo_point flip y, while tooth_points takes a
 * centre already in the picture's frame. add_reach_band and reach_path clean the profile's numbers
 * in the same way, so the box grown by one takes in the path written by the other; change them
 * together.
 */
#include "frontend/render/svg_shapes.h"

#include <algorithm>
#include <array>
#include <numbers>

#include "frontend/render/svg_writer.h"
#include "util/portable_math.h"

namespace frontend {

void box::add(double x, double y) {
  // An infinite coordinate would stretch the box for good, so the whole point is dropped, even if
  // its other half is finite.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  x0 = std::min(x0, x);
  y0 = std::min(y0, y);
  x1 = std::max(x1, x);
  y1 = std::max(y1, y);
}

void box::add_circle(point c, double r) {
  add(c.x - r, c.y - r);
  add(c.x + r, c.y + r);
}

double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

point drawn(point p) { return {finite_or_zero(p.x), -finite_or_zero(p.y)}; }

std::string tooth_points(point c, int teeth, double tip, double root) {
  std::string points;
  const double step = 2.0 * std::numbers::pi / teeth;
  // Corner angles as shares of a tooth's pitch, from its middle: root, tip, tip, root. With 20
  // teeth the pitch is 18 degrees, so the tip spans 0.26 of it, 4.68 degrees, and the root 10.08.
  constexpr std::array<double, 4> kShare = {-0.28, -0.13, 0.13, 0.28};
  for (int t = 0; t < teeth; ++t) {
    for (std::size_t k = 0; k < kShare.size(); ++k) {
      const double a = step * (t + kShare[k]);
      const double r = (k == 0 || k == 3) ? root : tip;
      if (!points.empty()) points += ' ';
      points += svg_number(c.x + r * util::cos(a));
      points += ',';
      points += svg_number(c.y - r * util::sin(a));
    }
  }
  return points;
}

point banjo_point(double r, double a_deg) {
  // Angle 0 points straight up and positive angles turn left: reach 100 at 90 degrees lands at
  // about (-100, 0).
  const double a = a_deg * std::numbers::pi / 180.0;
  return drawn({-r * util::sin(a), r * util::cos(a)});
}

void add_reach_band(box& b, const lathe_profile& p) {
  const double r0 = std::max(0.0, finite_or_zero(p.reach_min_mm));
  const double r1 = std::max(r0, finite_or_zero(p.reach_max_mm));
  const double a0 = finite_or_zero(p.angle_min_deg), a1 = finite_or_zero(p.angle_max_deg);
  if (r1 <= 0.0) return;
  // Equal or reversed angles count as a whole ring, as a span of 360 or more does.
  if (a1 - a0 >= 360.0 || a1 <= a0) {
    b.add_circle({}, r1);
    return;
  }
  for (double r : {r0, r1})
    for (double a : {a0, a1}) {
      const point q = banjo_point(r, a);
      b.add(q.x, q.y);
    }
  // An arc about the origin is farthest out at multiples of 90 degrees. From 30 to 200, ceil
  // starts at 90 and the loop adds 90 and 180.
  for (double a = std::ceil(a0 / 90.0) * 90.0; a <= a1; a += 90.0) {
    const point q = banjo_point(r1, a);
    b.add(q.x, q.y);
  }
}

std::string reach_path(const lathe_profile& p) {
  const double r0 = std::max(0.0, finite_or_zero(p.reach_min_mm));
  const double r1 = std::max(r0, finite_or_zero(p.reach_max_mm));
  const double a0 = finite_or_zero(p.angle_min_deg), a1 = finite_or_zero(p.angle_max_deg);
  std::string d;
  auto pt = [&](point q) { d += svg_number(q.x) + ' ' + svg_number(q.y); };
  auto ring = [&](double r) {
    if (r <= 0.0) return;
    d += 'M';
    pt({r, 0.0});
    // SVG draws nothing for an arc that ends where it starts, so a circle takes two halves.
    d += " A" + svg_number(r) + ' ' + svg_number(r) + " 0 1 0 ";
    pt({-r, 0.0});
    d += " A" + svg_number(r) + ' ' + svg_number(r) + " 0 1 0 ";
    pt({r, 0.0});
    d += 'Z';
  };
  if (a1 - a0 >= 360.0 || a1 <= a0) {
    ring(r1);
    ring(r0);
    return d;
  }
  // The angle grows counter-clockwise as the machinist sees it, which is
  // against SVG's sweep on a y axis that points down: sweep flag 0.
  const std::string large = a1 - a0 > 180.0 ? "1" : "0";
  d += 'M';
  pt(banjo_point(r0, a0));
  d += " L";
  pt(banjo_point(r1, a0));
  d += " A" + svg_number(r1) + ' ' + svg_number(r1) + " 0 " + large + " 0 ";
  pt(banjo_point(r1, a1));
  d += " L";
  pt(banjo_point(r0, a1));
  // The inner arc runs back from a1 to a0, hence sweep flag 1. With r0 at 0 both inner corners are
  // the centre and 'Z' closes a plain sector.
  if (r0 > 0.0) {
    d += " A" + svg_number(r0) + ' ' + svg_number(r0) + " 0 " + large + " 1 ";
    pt(banjo_point(r0, a0));
  }
  d += 'Z';
  return d;
}

}  // namespace frontend
