/*
 * Words a threading dial's verdicts and its setting. One verdict can be given at length, as a
 * short cell, as a list of marks or as the travel that brings the thread back in step, each chosen
 * by how the half nut is used. The setting line works out the carriage travel per turn and per
 * mark with exact quantities, turned into text only at the end.
 */
#include "frontend/render/dial_text.h"

namespace frontend {
namespace {

// "2nd", "3rd", "4th", "11th", "21st".
std::string ordinal(int n) {
  // The last two digits are tested first, so 11 to 13 take "th" whatever their last digit: 112
  // gives "112th", 122 gives "122nd".
  const int tens = n % 100, ones = n % 10;
  const char* end = tens >= 11 && tens <= 13 ? "th"
                    : ones == 1              ? "st"
                    : ones == 2              ? "nd"
                    : ones == 3              ? "rd"
                                             : "th";
  return std::to_string(n) + end;
}

// The most marks listed one by one; more are said as a range of steps.
constexpr int kMostListed = 12;

// One turn of a dial with the wheel `teeth`, and its travel from mark to
// mark, in the leadscrew's own unit: inches for TPI.
struct dial_travel {
  std::string turn, mark;
};

dial_travel travel_of(int teeth, int marks, const pitch& leadscrew) {
  // One leadscrew turn: 1/TPI inch, or the pitch in mm.
  const quantity per_turn = leadscrew.unit == pitch_unit::tpi
                                ? over(exactly({1, 1}), leadscrew.amount)
                                : leadscrew.amount;
  // Each tooth of the wheel is one leadscrew turn: 16 teeth on 8 TPI give 16 x 1/8 = 2 in a turn,
  // and with 4 marks 0.5 in from mark to mark.
  const quantity turn = times(exactly({static_cast<fraction_term>(teeth), 1}), per_turn);
  return {amount_text(turn),
          amount_text(over(turn, exactly({static_cast<fraction_term>(marks), 1})))};
}

}  // namespace

std::string half_nut_text(const dial_verdict& v) {
  switch (v.use) {
    case half_nut::anywhere:
      return "anywhere";
    case half_nut::on_marks:
      // Tested before the single-mark case, so a dial with one mark and step 1 reads "any mark".
      if (v.step == 1) return "any mark";
      if (v.step == v.marks) return "one mark only";
      return "every " + ordinal(v.step) + " mark";
    case half_nut::keep_closed:
      break;
  }
  return v.reverse() ? std::string(kKeepClosedReverse) : "keep the half nut closed";
}

std::string dial_cell(const dial_verdict& v) {
  std::string s;
  switch (v.use) {
    case half_nut::anywhere:
      return "anywhere";
    case half_nut::on_marks:
      s = v.step == 1 ? "any mark" : v.step == v.marks ? "one mark" : "every " + ordinal(v.step);
      // The wheel is named only when the verdict says there are several to choose from, as in
      // "every 2nd, 16T".
      return v.several ? s + ", " + std::to_string(v.wheel) + "T" : s;
    case half_nut::keep_closed:
      break;
  }
  return "keep closed";
}

std::string marks_text(const dial_verdict& v) {
  if (v.use != half_nut::on_marks) return {};
  if (v.step == 1) return v.marks == 1 ? "1" : "1 to " + std::to_string(v.marks);
  // With 32 marks and step 2 there are 16 to list, over the limit, giving "1, 3, ... 31". The last
  // figure is right only if the step divides the marks.
  if (v.marks / v.step > kMostListed)
    return "1, " + std::to_string(1 + v.step) + ", ... " + std::to_string(v.marks - v.step + 1);
  std::string s;
  // Counts from mark 1, so 8 marks with step 2 give "1 3 5 7".
  for (int m = 1; m <= v.marks; m += v.step) s += (s.empty() ? "" : " ") + std::to_string(m);
  return s;
}

std::string in_step_text(const dial_verdict& v) {
  if (v.use != half_nut::keep_closed || !v.in_step_mm) return {};
  return amount_text(exactly(*v.in_step_mm)) + " mm";
}

std::string dial_setting_text(const thread_dial& d, const pitch& leadscrew) {
  const std::string unit = leadscrew.unit == pitch_unit::tpi ? " in" : " mm";
  std::string wheels, turns, steps;
  for (std::size_t i = 0; i < d.wheels.size(); ++i) {
    // Gives "14, 15 or 16"; the same separator goes into all three lists, so their entries match
    // by place.
    const std::string sep = i == 0 ? "" : i + 1 == d.wheels.size() ? " or " : ", ";
    const dial_travel t = travel_of(d.wheels[i], d.marks, leadscrew);
    wheels += sep + std::to_string(d.wheels[i]);
    turns += sep + t.turn;
    steps += sep + t.mark;
  }
  std::string s =
      wheels + (d.wheels.size() == 1 && d.wheels.front() == 1 ? " tooth, " : " teeth, ") +
      std::to_string(d.marks) + (d.marks == 1 ? " mark: " : " marks: ") + turns + unit + " a turn";
  // With one mark the travel between marks equals the whole turn, so it is not repeated.
  if (d.marks > 1) s += ", " + steps + unit + " from mark to mark";
  return s;
}

}  // namespace frontend
