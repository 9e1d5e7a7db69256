// `solve`'s report: what one known setting gives, as lines and as CSV.
#include "frontend/render/csv.h"
#include "frontend/render/render.h"
#include "frontend/render/train_text.h"

namespace frontend {
namespace {

// An exact quantity as a fraction and a decimal: "8/3 = 2.666666667".
std::string quantity_text(const quantity& q) {
  const std::string d = short_number(q.value, 10);
  if (!q.exact) return d;
  const std::string f = to_text(q.exact_value);
  // Where the fraction and the decimal read the same, one is enough.
  return f == d ? f : f + " = " + d;
}

// A leadscrew in mm and in tpi: "6.35 mm = 4 tpi".
std::string leadscrew_text(const quantity& mm) {
  // An inch is 254/10 mm, given as a fraction so that no rounding enters here: 25.4 / 6.35 = 4
  // tpi.
  const quantity tpi = over(exactly({254, 10}), mm);
  return amount_text(mm) + " mm = " + amount_text(tpi) + " tpi";
}

}  // namespace

rendered text_report(const solve_report& r) {
  rendered out;
  std::string& s = out.out;
  // Every label is padded by hand to 12 characters so that the values line up; a new one must keep
  // that width.
  s = "train:      " + r.train + "\n";
  s += "ratio:      " + quantity_text(r.ratio) + "\n";
  if (!(r.fixed.exact && r.fixed.exact_value == fraction{1, 1}))
    s += "fixed:      " + amount_text(r.fixed) + "\n";
  s += "cut:        " + describe(r.cut) + "\n";
  if (!r.levers.empty()) s += "levers:     " + r.levers + "\n";
  if (r.leadscrew_mm) s += "leadscrew:  " + leadscrew_text(*r.leadscrew_mm) + "\n";
  // A report with a box ratio must also carry its leadscrew, which is dereferenced without a test.
  // The plate's ratio is shown only beside a box ratio, and r.agrees is read only when there is a
  // plate.
  if (r.box_ratio) {
    s += "leadscrew:  " + describe(*r.leadscrew) + "\n";
    s += "box ratio:  " + quantity_text(*r.box_ratio) + "\n";
    if (r.plate_ratio)
      s += "plate:      " + quantity_text(*r.plate_ratio) +
           (r.agrees ? ": the same\n" : ": not the same; check the plate and the setting\n");
  }
  return out;
}

rendered csv_report(const solve_report& r) {
  rendered out;
  out.out =
      csv_line({"train", "ratio", "cut", "levers", "leadscrew_mm", "box_ratio", "plate_ratio"});
  // The cells follow the order of the headings above. An absent value becomes an empty cell, so
  // the row keeps its seven columns.
  out.out += csv_line({r.train, full_number(r.ratio.value), compact_pitch(r.cut), r.levers,
                       r.leadscrew_mm ? full_number(r.leadscrew_mm->value) : "",
                       r.box_ratio ? full_number(r.box_ratio->value) : "",
                       r.plate_ratio ? full_number(r.plate_ratio->value) : ""});
  return out;
}

}  // namespace frontend
