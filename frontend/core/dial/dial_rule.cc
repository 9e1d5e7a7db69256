/*
 * Decides with exact fractions whether the half nut may close anywhere, on certain dial marks, or
 * must stay closed. The overload taking a pitch converts it to mm and hands over to the one taking
 * a quantity. That one first tests whether the lead divides the leadscrew, then tries the wheels
 * through step_of_wheel, and asks in_step_after only when no wheel serves. Arithmetic that fails
 * gives an empty optional, which by itself does not let the half nut close.
 */
#include "frontend/core/dial/dial_rule.h"

namespace frontend {
namespace {

fraction_term gcd(fraction_term a, fraction_term b) {
  while (b != 0) {
    const fraction_term r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// `a` x `b` exactly; nothing past 128 bits.
std::optional<fraction> exact_times(const fraction& a, const fraction& b) {
  const quantity q = times(exactly(a), exactly(b));
  if (!q.exact) return std::nullopt;
  return q.exact_value;
}

std::optional<fraction> exact_over(const fraction& a, const fraction& b) {
  const quantity q = over(exactly(a), exactly(b));
  if (!q.exact) return std::nullopt;
  return q.exact_value;
}

fraction whole(fraction_term n) { return fraction{n, 1}; }

bool metric(pitch_unit u) { return u == pitch_unit::mm || u == pitch_unit::module; }

}  // namespace

std::optional<wheel_step> step_of_wheel(int teeth, int marks, const fraction& leadscrew_mm,
                                        const fraction& lead_mm) {
  // s / P with s = N x L / D, the travel from one mark to the next.
  const std::optional<fraction> turn =
      exact_times(whole(static_cast<fraction_term>(teeth)), leadscrew_mm);
  if (!turn) return std::nullopt;
  const std::optional<fraction> per_mark =
      exact_over(*turn, whole(static_cast<fraction_term>(marks)));
  if (!per_mark) return std::nullopt;
  const std::optional<fraction> leads = exact_over(*per_mark, lead_mm);
  if (!leads) return std::nullopt;
  wheel_step w;
  // With 16 teeth, 8 marks and a 3 mm leadscrew one mark is 6 mm of travel. A 4 mm lead gives 6/4
  // = 3/2, so the step is 2, which divides 8; a 5 mm lead gives 6/5, and 5 does not.
  w.step = leads->den;
  // N x L / P = D x (s / P) is whole where the step divides the marks,
  // s / P being in lowest terms.
  w.each_turn = static_cast<fraction_term>(marks) % leads->den == 0;
  return w;
}

std::optional<fraction> in_step_after(const fraction& leadscrew_mm, const fraction& lead_mm) {
  // lcm(a/b, c/d) = lcm(a, c) / gcd(b, d), both in lowest terms.
  const fraction_term g = gcd(leadscrew_mm.num, lead_mm.num);
  const fraction_term a = leadscrew_mm.num / g;
  // The limit is divided by `a` before multiplying, because a product that had wrapped could no
  // longer be told from a good one.
  if (a != 0 && lead_mm.num > ~fraction_term{0} / a) return std::nullopt;
  return make_fraction(a * lead_mm.num, gcd(leadscrew_mm.den, lead_mm.den));
}

dial_verdict dial_verdict_for(const thread_dial& dial, const pitch& leadscrew, const pitch& lead) {
  return dial_verdict_for(dial, leadscrew, pitch_in_mm(lead), lead.unit);
}

dial_verdict dial_verdict_for(const thread_dial& dial, const pitch& leadscrew,
                              const quantity& lead_mm, pitch_unit unit) {
  dial_verdict v;
  v.marks = dial.marks;
  v.several = dial.wheels.size() > 1;
  v.across = metric(leadscrew.unit) != metric(unit);
  const quantity l = pitch_in_mm(leadscrew), p = lead_mm;
  // Returning here leaves in_step_mm empty, so reverse() is true even when the thread is not
  // across.
  if (!l.exact || !p.exact) return v;
  if (const std::optional<fraction> r = exact_over(l.exact_value, p.exact_value);
      r && r->den == 1) {
    v.use = half_nut::anywhere;
    return v;
  }
  for (int teeth : dial.wheels) {
    const std::optional<wheel_step> w =
        step_of_wheel(teeth, dial.marks, l.exact_value, p.exact_value);
    if (!w || !w->each_turn) continue;
    if (v.use == half_nut::on_marks && static_cast<fraction_term>(v.step) <= w->step) continue;
    v.use = half_nut::on_marks;
    v.wheel = teeth;
    // The cast fits: each_turn means the step divides the marks, so it cannot exceed them.
    v.step = static_cast<int>(w->step);
  }
  if (v.use == half_nut::keep_closed) v.in_step_mm = in_step_after(l.exact_value, p.exact_value);
  return v;
}

}  // namespace frontend
