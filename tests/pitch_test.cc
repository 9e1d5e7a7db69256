/*
 * Checks how a text becomes a pitch, that is a unit with an amount, and how that pitch is turned
 * into millimetres, into a lead and back into text. A reading carries an error beside its value,
 * and the value counts only when the error is none; the later tests take it straight from texts
 * known to be readable. Amounts are kept as exact fractions, which survive the way to millimetres
 * for mm and TPI, while module and dp go through pi and end as doubles.
 */
#include "frontend/core/threads/pitch.h"

#include <gtest/gtest.h>

#include <numbers>

namespace frontend {
namespace {

TEST(ReadPitch, UnitsAfterOrBeforeTheNumber) {
  struct pitch_case {
    const char* text;
    pitch_unit unit;
    // The amount as a reduced fraction: 4.5 is 9/2, and the mixed number 3-1/4 is 3 + 1/4 = 13/4.
    fraction amount;
  } cases[] = {
      {"1.5mm", pitch_unit::mm, {3, 2}},
      {"1.5 mm", pitch_unit::mm, {3, 2}},
      {"3MM", pitch_unit::mm, {3, 1}},
      {"20tpi", pitch_unit::tpi, {20, 1}},
      {"8 TPI", pitch_unit::tpi, {8, 1}},
      {"4.5Tpi", pitch_unit::tpi, {9, 2}},
      {"module1.5", pitch_unit::module, {3, 2}},
      {"Module 2", pitch_unit::module, {2, 1}},
      {"dp16", pitch_unit::dp, {16, 1}},
      {"DP 20", pitch_unit::dp, {20, 1}},
      {"3/4mm", pitch_unit::mm, {3, 4}},
      // Mixed numbers as a gearbox plate prints them.
      {"3-1/4 tpi", pitch_unit::tpi, {13, 4}},
      {"11-1/2tpi", pitch_unit::tpi, {23, 2}},
      {"5-3/4 TPI", pitch_unit::tpi, {23, 4}},
      {"1-1/2mm", pitch_unit::mm, {3, 2}},
  };
  for (const pitch_case& c : cases) {
    SCOPED_TRACE(c.text);
    pitch_reading r = read_pitch(c.text);
    // An ASSERT, so that the value of a failed reading is not compared; the trace names the text.
    ASSERT_EQ(r.error, pitch_error::none);
    EXPECT_EQ(r.value.unit, c.unit);
    EXPECT_EQ(r.value.amount.exact_value, c.amount);
  }
}

TEST(ReadPitch, Refusals) {
  struct refusal {
    const char* text;
    pitch_error error;
    // When set, only mm and TPI are accepted: module2 and dp8 are then not_allowed, while 8tpi
    // still reads.
    bool lengths_only = false;
  } cases[] = {
      {"1.5", pitch_error::no_unit},
      {"20/3", pitch_error::no_unit},
      {"0", pitch_error::no_unit},
      {"mm", pitch_error::malformed},
      {"1.5 inch", pitch_error::malformed},
      {"abc", pitch_error::malformed},
      {"1.5  mm", pitch_error::none},
      {"0mm", pitch_error::not_positive},
      {"-2tpi", pitch_error::not_positive},
      {"module0", pitch_error::not_positive},
      {"infmm", pitch_error::not_finite},
      {"1/0mm", pitch_error::zero_divisor},
      {"module2", pitch_error::not_allowed, true},
      {"dp8", pitch_error::not_allowed, true},
      {"8tpi", pitch_error::none, true},
      {"", pitch_error::malformed},
      // A dash is a mixed number's only before a unit: "1/4-20" is a size
      // and its TPI, "2-56" a gauge size and its TPI, and neither a pitch.
      {"1/4-20", pitch_error::malformed},
      {"2-56", pitch_error::malformed},
      {"1/4-20 tpi", pitch_error::malformed},
      {"3-5/4 tpi", pitch_error::malformed},
      {"3-1 tpi", pitch_error::malformed},
      {"3.5-1/4 tpi", pitch_error::malformed},
      {"module 1-1/2", pitch_error::malformed},
  };
  // The error also shows which check comes first: "0" is no_unit, not not_positive. Of the mixed
  // numbers, 3-5/4 has a fraction above one, 3-1 has none, and 3.5-1/4 has no whole number in
  // front.
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_pitch(c.text, c.lengths_only).error, c.error);
  }
}

TEST(PitchInMm, ExactForMmAndTpi) {
  // An inch is 127/5 mm, so 8 TPI is 127/5 / 8 = 127/40, or 3.175 mm, without rounding.
  quantity q = pitch_in_mm(read_pitch("8tpi").value);
  EXPECT_TRUE(q.exact);
  EXPECT_EQ(q.exact_value, (fraction{127, 40}));
  q = pitch_in_mm(read_pitch("module1").value);
  EXPECT_FALSE(q.exact);
  EXPECT_DOUBLE_EQ(q.value, std::numbers::pi);
  // A dp pitch is pi inches divided by the number, and amount_from_mm has to lead back to 16.
  q = pitch_in_mm(read_pitch("dp16").value);
  EXPECT_DOUBLE_EQ(q.value, std::numbers::pi * 25.4 / 16);
  EXPECT_DOUBLE_EQ(amount_from_mm(pitch_unit::dp, q.value), 16.0);
  EXPECT_DOUBLE_EQ(amount_from_mm(pitch_unit::tpi, 1.27), 20.0);
  EXPECT_DOUBLE_EQ(amount_from_mm(pitch_unit::module, std::numbers::pi * 1.5), 1.5);
}

TEST(Describe, DecimalsWhereTheyAreExact) {
  EXPECT_EQ(describe(read_pitch("1.50mm").value), "1.5 mm");
  EXPECT_EQ(describe(read_pitch("20tpi").value), "20 tpi");
  EXPECT_EQ(describe(read_pitch("module1.25").value), "module 1.25");
  EXPECT_EQ(describe(read_pitch("1/3mm").value), "1/3 mm");
  EXPECT_EQ(describe(read_pitch("dp 16").value), "dp 16");
  // As many places as a number may have digits, then a fraction.
  EXPECT_EQ(describe(read_pitch("1.00000000000000000000000000003mm").value),
            "1.00000000000000000000000000003 mm");
  // 1048576 is 2 to the 20th, so the decimal ends after 20 places and is written out. The next
  // value would need 31 places and stays a fraction, as 1/3 does for having no end.
  EXPECT_EQ(describe(read_pitch("1/1048576mm").value), "0.00000095367431640625 mm");
  EXPECT_EQ(describe(read_pitch("1/" + std::string("1") + std::string(30, '0') + "0mm").value),
            "1/10000000000000000000000000000000 mm");
}

TEST(ReadPitch, TooLongOrOutOfRange) {
  EXPECT_EQ(read_pitch("1.0000000000000000000000000000001mm").error, pitch_error::too_long);
  // Longer than the text before it, yet out_of_range and not too_long: 1 with 400 zeros is beyond
  // the largest double, and the next value is below the smallest.
  EXPECT_EQ(read_pitch("1" + std::string(400, '0') + "mm").error, pitch_error::out_of_range);
  EXPECT_EQ(read_pitch("0." + std::string(330, '0') + "1tpi").error, pitch_error::out_of_range);
}

TEST(LeadOf, StartsPitchesInTheUnitOfThePitch) {
  struct lead_case {
    const char* pitch;
    int starts;
    const char* lead;
  };
  // In mm and module the amount is multiplied by the starts, in tpi and dp divided: 20 tpi with 2
  // starts is 10 tpi, and 8 tpi with 3 is 8/3, kept as a fraction.
  const lead_case cases[] = {
      {"1.5mm", 1, "1.5 mm"}, {"1.5mm", 2, "3 mm"},       {"20tpi", 2, "10 tpi"},
      {"8tpi", 3, "8/3 tpi"}, {"module1", 3, "module 3"}, {"dp16", 4, "dp 4"},
  };
  for (const lead_case& c : cases) {
    SCOPED_TRACE(c.pitch);
    const pitch lead = lead_of(read_pitch(c.pitch).value, c.starts);
    EXPECT_EQ(describe(lead), c.lead);
    EXPECT_EQ(lead.unit, read_pitch(c.pitch).value.unit);
  }
  // The length is the starts times the pitch's, exactly for mm and TPI.
  const quantity mm = pitch_in_mm(lead_of(read_pitch("8tpi").value, 3));
  EXPECT_TRUE(mm.exact);
  // Three times 127/40 mm is 381/40, or 9.525 mm.
  EXPECT_EQ(mm.exact_value, (fraction{381, 40}));
}

}  // namespace
}  // namespace frontend
