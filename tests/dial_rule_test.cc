#include "frontend/core/dial/dial_rule.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/core/dial/thread_dial.h"
#include "frontend/core/threads/pitch.h"

namespace frontend {
namespace {

pitch pitch_of(const char* text) {
  const pitch_reading r = read_pitch(text);
  EXPECT_EQ(r.error, pitch_error::none) << text;
  return r.value;
}

thread_dial dial_of(const char* text) {
  const outcome<thread_dial> d = read_thread_dial(text);
  EXPECT_TRUE(d.ok()) << text;
  return d.ok() ? *d : thread_dial{{1}, 1};
}

// One entry of a published dial table: the dial as the table describes it,
// a thread, the step the rule gives on the table's wheel and where the
// half nut may close by the rule.
struct dial_case {
  const char* leadscrew;
  const char* dial;
  const char* thread;
  int wheel;           // the table's wheel
  fraction_term step;  // the rule's step on it
  half_nut use;        // the rule's verdict on the whole dial
};

using h = half_nut;

// Every entry where a published table and the rule agree, and the few
// where they do not, shown as the rule has them:
// - the 12x36 manual's 6 TPI (marks 4 and 8 only) and 19 TPI (mark 8 only)
//   are stricter than needed: the rule gives every second mark and every
//   fourth;
// - the same manual's 4 TPI, "anywhere" in its table, needs the lines by
//   the rule (and by its own text: odd multiples of 4 on the lines);
// - the 3 mm leadscrew's 1.5 mm "on marks A or E" with the 20: the lead
//   divides the leadscrew's pitch, so the half nut may close anywhere.
const dial_case kPublished[] = {
    // 8 TPI leadscrew, 16-tooth wheel, 8 marks (a 12x36 manual).
    {"8tpi", "16 teeth 8 marks", "12tpi", 16, 1, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "20tpi", 16, 1, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "28tpi", 16, 1, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "36tpi", 16, 1, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "44tpi", 16, 1, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "52tpi", 16, 1, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "10tpi", 16, 2, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "14tpi", 16, 2, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "18tpi", 16, 2, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "22tpi", 16, 2, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "26tpi", 16, 2, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "30tpi", 16, 2, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "38tpi", 16, 2, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "5tpi", 16, 4, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "6tpi", 16, 2, h::on_marks},  // the table: 4 (stricter)
    {"8tpi", "16 teeth 8 marks", "7tpi", 16, 4, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "9tpi", 16, 4, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "11tpi", 16, 4, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "13tpi", 16, 4, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "15tpi", 16, 4, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "9/2tpi", 16, 8, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "11/2tpi", 16, 8, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "13/2tpi", 16, 8, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "15/2tpi", 16, 8, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "19/2tpi", 16, 8, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "19tpi", 16, 4, h::on_marks},  // the table: 8 (stricter)
    {"8tpi", "16 teeth 8 marks", "4tpi", 16, 1, h::on_marks},   // the table: anywhere
    {"8tpi", "16 teeth 8 marks", "8tpi", 16, 1, h::anywhere},
    {"8tpi", "16 teeth 8 marks", "16tpi", 16, 1, h::anywhere},
    {"8tpi", "16 teeth 8 marks", "24tpi", 16, 1, h::anywhere},
    {"8tpi", "16 teeth 8 marks", "32tpi", 16, 1, h::anywhere},
    {"8tpi", "16 teeth 8 marks", "40tpi", 16, 1, h::anywhere},
    {"8tpi", "16 teeth 8 marks", "48tpi", 16, 1, h::anywhere},
    {"8tpi", "16 teeth 8 marks", "56tpi", 16, 1, h::anywhere},
    // An inch lathe of another maker, 8 marks: its table's lines come out
    // of 1/8 inch between marks (taken as an 8 TPI leadscrew and an 8-tooth
    // wheel; the table names neither). Marks 1 to 8: anywhere, the marks too.
    {"8tpi", "8 teeth 8 marks", "16tpi", 8, 1, h::anywhere},
    {"8tpi", "8 teeth 8 marks", "24tpi", 8, 1, h::anywhere},
    {"8tpi", "8 teeth 8 marks", "32tpi", 8, 1, h::anywhere},
    {"8tpi", "8 teeth 8 marks", "40tpi", 8, 1, h::anywhere},
    {"8tpi", "8 teeth 8 marks", "48tpi", 8, 1, h::anywhere},
    {"8tpi", "8 teeth 8 marks", "12tpi", 8, 2, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "20tpi", 8, 2, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "28tpi", 8, 2, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "36tpi", 8, 2, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "44tpi", 8, 2, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "52tpi", 8, 2, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "14tpi", 8, 4, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "18tpi", 8, 4, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "22tpi", 8, 4, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "26tpi", 8, 4, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "38tpi", 8, 4, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "13tpi", 8, 8, h::on_marks},
    {"8tpi", "8 teeth 8 marks", "19tpi", 8, 8, h::on_marks},
    // Another inch lathe: 1/4 inch between marks (taken as the 12x36's
    // dial). Odd TPI marks 1 and 5, even marks 1, 3, 5, 7, its list any mark.
    {"8tpi", "16 teeth 8 marks", "11tpi", 16, 4, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "27tpi", 16, 4, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "12tpi", 16, 1, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "20tpi", 16, 1, h::on_marks},
    {"8tpi", "16 teeth 8 marks", "44tpi", 16, 1, h::on_marks},
    // A metric dial of 40 places 0.1 mm apart, 4 mm a turn (taken as a 2 mm
    // leadscrew and a 2-tooth wheel): 0.8, 1.0 and 2.0 repeat every turn,
    // 1.25 and 1.5 do not.
    {"2mm", "2 teeth 40 marks", "0.8mm", 2, 8, h::on_marks},
    {"2mm", "2 teeth 40 marks", "1mm", 2, 10, h::anywhere},
    {"2mm", "2 teeth 40 marks", "2mm", 2, 20, h::anywhere},
    {"2mm", "2 teeth 40 marks", "1.25mm", 2, 25, h::keep_closed},
    {"2mm", "2 teeth 40 marks", "1.5mm", 2, 15, h::keep_closed},
    // The mini lathe's 2 mm leadscrew and its wheels of 40 (80 mm a turn)
    // and 42 (84 mm); its marks not given, one taken: a wheel serves a
    // pitch where its turn is a whole number of leads.
    {"2mm", "40 42 teeth 1 mark", "0.4mm", 40, 1, h::anywhere},
    {"2mm", "40 42 teeth 1 mark", "0.5mm", 40, 1, h::anywhere},
    {"2mm", "40 42 teeth 1 mark", "0.8mm", 40, 1, h::on_marks},
    {"2mm", "40 42 teeth 1 mark", "1mm", 40, 1, h::anywhere},
    {"2mm", "40 42 teeth 1 mark", "1.25mm", 40, 1, h::on_marks},
    {"2mm", "40 42 teeth 1 mark", "2mm", 40, 1, h::anywhere},
    {"2mm", "40 42 teeth 1 mark", "2.5mm", 40, 1, h::on_marks},
    {"2mm", "40 42 teeth 1 mark", "0.3mm", 42, 1, h::on_marks},
    {"2mm", "40 42 teeth 1 mark", "0.6mm", 42, 1, h::on_marks},
    {"2mm", "40 42 teeth 1 mark", "0.7mm", 42, 1, h::on_marks},
    {"2mm", "40 42 teeth 1 mark", "0.75mm", 42, 1, h::on_marks},
    {"2mm", "40 42 teeth 1 mark", "1.5mm", 42, 1, h::on_marks},
    {"2mm", "40 42 teeth 1 mark", "3mm", 42, 1, h::on_marks},
    // A 3 mm leadscrew, wheels of 20 and 21 (8 marks, A to H): 1.5 mm with
    // the 20 on A or E; the rule: anywhere, every mark of the 20 too.
    {"3mm", "20 21 teeth 8 marks", "1.5mm", 20, 1, h::anywhere},
};

TEST(DialRule, PublishedTables) {
  for (const dial_case& c : kPublished) {
    SCOPED_TRACE(std::string(c.leadscrew) + ", " + c.dial + ": " + c.thread);
    const pitch leadscrew = pitch_of(c.leadscrew), thread = pitch_of(c.thread);
    const thread_dial dial = dial_of(c.dial);
    const std::optional<wheel_step> w = step_of_wheel(
        c.wheel, dial.marks, pitch_in_mm(leadscrew).exact_value, pitch_in_mm(thread).exact_value);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->step, c.step);
    const dial_verdict v = dial_verdict_for(dial, leadscrew, thread);
    EXPECT_EQ(v.use, c.use);
    if (c.use == h::on_marks) {
      EXPECT_TRUE(w->each_turn);
      EXPECT_EQ(v.wheel, c.wheel);
      EXPECT_EQ(v.step, static_cast<int>(c.step));
    }
    if (c.use == h::keep_closed) {
      EXPECT_FALSE(w->each_turn);
    }
  }
}

TEST(DialRule, KeepClosedAndWhenTheThreadComesRound) {
  struct closed_case {
    const char* leadscrew;
    const char* thread;
    std::optional<fraction> in_step_mm;
    bool across;
    bool reverse;
  } cases[] = {
      // Metric on an inch leadscrew (the facts' 127, 158.75, 190.5 mm).
      {"8tpi", "1mm", fraction{127, 1}, true, true},
      {"8tpi", "1.25mm", fraction{635, 4}, true, true},
      {"8tpi", "1.5mm", fraction{381, 2}, true, true},
      // Inch on a metric one.
      {"2mm", "8tpi", fraction{254, 1}, true, true},
      // An inch thread whose dial turn is no whole number of its leads:
      // 16 x 1/8 inch is 9.5 leads of 4-3/4 TPI; in step after 4 inches.
      {"8tpi", "19/4tpi", fraction{508, 5}, false, false},
      // A module thread is no exact length: it never comes round.
      {"8tpi", "module1", std::nullopt, true, true},
      {"2mm", "module1", std::nullopt, false, true},
  };
  const thread_dial dial = dial_of("16 teeth 8 marks");
  for (const closed_case& c : cases) {
    SCOPED_TRACE(std::string(c.leadscrew) + ": " + c.thread);
    const dial_verdict v = dial_verdict_for(dial, pitch_of(c.leadscrew), pitch_of(c.thread));
    EXPECT_EQ(v.use, half_nut::keep_closed);
    EXPECT_EQ(v.in_step_mm, c.in_step_mm);
    EXPECT_EQ(v.across, c.across);
    EXPECT_EQ(v.reverse(), c.reverse);
  }
}

TEST(DialRule, SeveralWheelsTheLeastStepFirstGivenOfEquals) {
  // 0.8 mm on a 2 mm leadscrew, 8 marks: the 40 every second mark, the 42
  // one mark a turn; given either way round, the 40.
  for (const char* text : {"40 42 teeth 8 marks", "42 40 teeth 8 marks"}) {
    SCOPED_TRACE(text);
    const dial_verdict v = dial_verdict_for(dial_of(text), pitch_of("2mm"), pitch_of("0.8mm"));
    EXPECT_EQ(v.use, half_nut::on_marks);
    EXPECT_EQ(v.wheel, 40);
    EXPECT_EQ(v.step, 2);
    EXPECT_TRUE(v.several);
  }
  // Equal steps: the first given.
  const dial_verdict v =
      dial_verdict_for(dial_of("42 40 teeth 1 mark"), pitch_of("2mm"), pitch_of("0.8mm"));
  EXPECT_EQ(v.wheel, 42);
}

TEST(ThreadDial, ReadAndWrittenBack) {
  struct read_case {
    const char* text;
    thread_dial dial;
    const char* written;
  } cases[] = {
      {"16 teeth 8 marks", {{16}, 8}, "16 teeth 8 marks"},
      {"  40   42 TEETH 4 Marks ", {{40, 42}, 4}, "40 42 teeth 4 marks"},
      {"40 42 teeth 1 mark", {{40, 42}, 1}, "40 42 teeth 1 mark"},
      {"1 tooth 40 marks", {{1}, 40}, "1 tooth 40 marks"},
  };
  for (const read_case& c : cases) {
    SCOPED_TRACE(c.text);
    const outcome<thread_dial> d = read_thread_dial(c.text);
    ASSERT_TRUE(d.ok()) << d.error().message;
    EXPECT_EQ(*d, c.dial);
    EXPECT_EQ(thread_dial_text(*d), c.written);
    EXPECT_EQ(read_thread_dial(c.written).value(), c.dial);
  }
}

TEST(ThreadDial, Refusals) {
  struct refusal {
    const char* text;
    const char* message;
  } cases[] = {
      {"16 8", "not a dial such as 16 teeth 8 marks"},
      {"16 teeth", "not a dial such as 16 teeth 8 marks"},
      {"16 teeth 8", "not a dial such as 16 teeth 8 marks"},
      {"teeth 8 marks", "not a dial such as 16 teeth 8 marks"},
      {"16.5 teeth 8 marks", "not a dial such as 16 teeth 8 marks"},
      {"16 teeth 8 lines", "not a dial such as 16 teeth 8 marks"},
      {"40 42 tooth 8 marks", "not a dial such as 16 teeth 8 marks"},
      {"0 teeth 8 marks", "a wheel of 0 teeth: 1 to 1000"},
      {"99999999999999999999 teeth 8 marks", "a wheel of 99999999999999999999 teeth: 1 to 1000"},
      {"16 teeth 0 marks", "0 marks: 1 to 1000"},
      {"40 40 teeth 8 marks", "the wheel of 40 teeth given twice"},
      {"1 2 3 4 5 6 7 8 9 teeth 8 marks", "more than 8 wheels"},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.text);
    const outcome<thread_dial> d = read_thread_dial(c.text);
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().kind, failure::input);
    EXPECT_EQ(d.error().message, c.message);
  }
}

}  // namespace
}  // namespace frontend
