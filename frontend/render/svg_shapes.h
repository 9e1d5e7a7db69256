// The picture's geometry: the frame it is drawn in, a box that grows to
// take in what is drawn, and the outlines of a gear's teeth and of the
// banjo's reach.
#ifndef TOOTHSET_FRONTEND_RENDER_SVG_SHAPES_H_
#define TOOTHSET_FRONTEND_RENDER_SVG_SHAPES_H_

#include <cmath>
#include <string>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// The smallest box about the finite points added; empty until one is.
struct box {
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  /// Takes in (x, y), unless either is not finite.
  void add(double x, double y);
  /// Takes in the circle of radius `r` about `c`.
  void add_circle(point c, double r);
  /// Whether no point has been taken in.
  bool empty() const { return x0 > x1; }
};

/// `v`, or 0 when it is not finite.
double finite_or_zero(double v);

/// The layout's point `p` in the picture's frame, where y grows downwards.
point drawn(point p);

/// A point on the banjo at reach `r` and angle `a_deg` (degrees), in the
/// picture's frame: (-r sin a, r cos a) in the layout's.
point banjo_point(double r, double a_deg);

/// The outline of a gear's teeth about `c`, as an SVG polygon's points:
/// for each tooth the two corners of its root and the two of its tip, a
/// trapezoid close enough to the involute to show the teeth at any scale a
/// page gives.
std::string tooth_points(point c, int teeth, double tip, double root);

/// Takes into `b` the extent of the band of the banjo's reach between its
/// angles: its corners, and its outer arc's farthest points where the arc
/// passes them.
void add_reach_band(box& b, const lathe_profile& p);

/// The band of the banjo's reach between its angles as an SVG path, filled
/// even-odd (a whole ring when the angles go all the way round).
std::string reach_path(const lathe_profile& p);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_SVG_SHAPES_H_
