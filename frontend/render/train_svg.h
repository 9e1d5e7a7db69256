// A train's layout drawn to scale as an SVG picture: the shafts, each gear's
// teeth, the banjo's reach, and every fault in red.
#ifndef TOOTHSET_FRONTEND_RENDER_TRAIN_SVG_H_
#define TOOTHSET_FRONTEND_RENDER_TRAIN_SVG_H_

#include <string>
#include <string_view>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/train_layout.h"

namespace frontend {

/// What goes around the drawing and how it is framed.
struct train_svg_options {
  /// The title's lines as the caller writes them, any text (escaped here):
  /// the train ("20:50-40:60"), its ratio ("ratio 1:3.75"), the pitch it
  /// cuts ("cuts 1.333 mm"). An empty line is left out.
  std::string train, ratio, pitch;
  /// True: a file of its own, with the XML declaration. False: an <svg>
  /// element to be placed inside an HTML or XHTML page. Both carry the SVG
  /// namespace, which an XHTML page needs and an HTML page accepts.
  bool standalone = true;
  /// CSS lengths of the picture on its page ("40mm", "240px"); with both
  /// empty it is the drawing's own size in mm, so that it prints to scale,
  /// or, where that is more than kPagePictureWidthMm by
  /// kPagePictureHeightMm, shrunk to that, its shape kept and a line under
  /// the legend saying "drawn at N % of full size to fit on a page".
  std::string width, height;
  /// Whether the title, the legend of planes and the list of faults are
  /// drawn (a small picture in a chart row leaves them out).
  bool captions = true;
  /// Whether each shaft's gears are named by letter and teeth beside it.
  bool labels = true;
  /// How many times its own width each line of the drawing is drawn (the
  /// gears' outlines, pitch circles, shafts, arms, the labels' leads, the
  /// reach's edge and the fault lines): a picture shown much smaller than
  /// its size in mm draws them wider to stay legible. Text is unchanged.
  double stroke_scale = 1.0;
  /// Starts every id in the picture, so that pictures on one page never
  /// share one; characters not allowed in an id become '_'.
  std::string id_prefix = "train-";
};

/// The most a picture of its own size takes on paper, in mm: what one A4
/// or Letter page holds within a printer's margins.
inline constexpr double kPagePictureWidthMm = 180.0;
inline constexpr double kPagePictureHeightMm = 250.0;

/// Colours of the picture, as written in it ("#rrggbb").
inline constexpr std::string_view kFaultColour = "#d50000";
/// The colour of plane `plane` (1 to 3; others wrap around).
std::string_view plane_colour(int plane);

/// The picture of `l` on `p`, seen from the gear end: one unit a mm, the
/// layout's (x, y) drawn at (x, -y), so that the axle stands above the
/// leadscrew. Each shaft is a circle of its diameter, id
/// "<prefix>shaft-axle", "-stud1", "-stud2", "-leadscrew"; each gear a
/// polygon of its teeth, id "<prefix>gear-<position>", and a dashed pitch
/// circle, id "<prefix>pitch-<position>", in its plane's colour. Behind
/// them, faint, the band of the banjo's reach (with captions whole, else
/// clipped to the train). A check that fails is drawn in kFaultColour from
/// its subject (its gears outlined, its shafts filled, a dashed line
/// between the centres it measured) and, with captions, its fault listed
/// under the drawing; nothing else is red. No script, no link, no font but
/// the generic families; every text escaped as xml_escaped does.
std::string train_svg(const lathe_profile& p, const train_layout& l, const train_svg_options& o);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_TRAIN_SVG_H_
