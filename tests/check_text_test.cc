// A layout's checks in words: for a train of each kind of fault, placed by
// place_train, the failing check's kind, subject and fault as the fit
// report writes them, and the miss in short as a note says it.
#include "frontend/render/check_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/layout_fixture.h"

namespace frontend {
namespace {

// Drives the wording functions with layouts that testing_support builds, without drawing or
// printing a whole report. The first test pairs trains that break one rule with the expected kind,
// subject, full sentence and short miss. The second takes a single three-pair layout and lists the
// kind and subject of its checks in sequence. The expected strings carry distances worked out from
// the gears and the lathe, so a change to the fixture's profiles or to the placement can break
// these tests as well as a change of wording.
struct worded_case {
  testing_support::named_layout n;
  std::string kind, subject, fault;  // of its one failing check
  std::string miss;                  // the layout's miss_text
};

TEST(CheckText, EachKindOfFaultInWords) {
  using testing_support::mini_lathe;
  using testing_support::placed;
  // With 80 on the axle, 20 on the leadscrew and 20 between them, the stud must stand 50 mm from
  // one and 20 mm from the other. That needs centres at least 30 mm apart, so 20 mm misses by 10.
  lathe_profile close = mini_lathe();
  close.centres_mm = 20;
  // Meshing 40, 65 and 40 puts the stud 52.5 mm from both shafts, which are 82 mm apart. Its angle
  // is then acos(41 / 52.5), about 38.7 degrees, beyond the 30 allowed here; the 8.7 degrees over
  // are about 7.9 mm at that radius.
  lathe_profile narrow = mini_lathe();
  narrow.angle_min_deg = 0;
  narrow.angle_max_deg = 30;
  // Meshing gears stand half their summed teeth apart in mm here: 30-20-80 reaches 25 + 50 = 75
  // mm, short of the 82 mm centres. Each train must break exactly one rule, so changing a tooth
  // count can bring in a second fault and fail the case.
  const worded_case cases[] = {
      {placed("1 pair too far apart", mini_lathe(), {30}, {80}, 20), "meets", "stud 1",
       "30 and 80 cannot both mesh 20 on stud 1: the gears reach 75.0 mm; the axle is 82.0 mm "
       "from the leadscrew",
       "the gears reach 75.0 mm; the axle is 82.0 mm from the leadscrew"},
      {placed("1 pair too close together", close, {80}, {20}, 20), "meets", "stud 1",
       "80 and 20 cannot both mesh 20 on stud 1: the axle and the leadscrew are too close "
       "together, 20.0 mm, at least 30.0",
       "the axle and the leadscrew are 10.0 mm too close together"},
      {placed("3 pairs too far apart", mini_lathe(2), {20, 20, 20}, {20, 20, 20}), "meets",
       "studs 1 and 2",
       "the studs cannot carry 20-20 and 20-20 between 20 on the axle and 20 on the leadscrew: "
       "the gears reach 60.0 mm; the axle is 82.0 mm from the leadscrew",
       "the gears reach 60.0 mm; the axle is 82.0 mm from the leadscrew"},
      {placed("3 pairs on one stud", mini_lathe(), {20, 20, 20}, {30, 40, 80}), "studs", "studs",
       "a train of 3 pairs needs 2 studs; the banjo carries 1",
       "a train of 3 pairs needs 2 studs; the banjo carries 1"},
      {placed("too near the leadscrew", mini_lathe(), {40, 40}, {40, 45}), "reach", "stud 1",
       "stud 1 out of reach: 42.5 mm from the leadscrew, at least 44.0",
       "stud 1 out of reach by 1.5 mm: 42.5 mm from the leadscrew, at least 44.0"},
      {placed("beyond the banjo's swing", narrow, {40}, {40}, 65), "angle", "stud 1",
       "stud 1 outside the banjo's angle: 38.7 degrees, at most 30.0",
       "stud 1 outside the banjo's angle by 7.9 mm: 38.7 degrees, at most 30.0"},
      {placed("a gear against the axle", mini_lathe(), {20, 40}, {30, 80}), "shaft",
       "40 on stud 1 / the axle",
       "40 on stud 1 fouls the axle: 25.0 mm between centres, needs 30.0",
       "40 on stud 1 fouls the axle by 5.0 mm"},
      // Three planes: in two, 40 on stud 1 would foul 30 on stud 2 as well.
      {placed("a gear against stud 2", mini_lathe(2, 3), {30, 20, 30}, {40, 30, 60}), "shaft",
       "40 on stud 1 / stud 2", "40 on stud 1 fouls stud 2: 25.0 mm between centres, needs 28.0",
       "40 on stud 1 fouls stud 2 by 3.0 mm"},
      {placed("two gears of a plane", mini_lathe(), {80}, {80}, 20), "gear",
       "80 on the axle / 80 on the leadscrew",
       "80 on the axle fouls 80 on the leadscrew: 82.0 mm between centres, needs 83.0",
       "80 on the axle fouls 80 on the leadscrew by 1.0 mm"},
  };
  for (const worded_case& c : cases) {
    SCOPED_TRACE(c.n.name);
    const train_layout& l = c.n.layout;
    // The pointers refer to checks inside the case's own layout, which outlives this loop body.
    std::vector<const layout_check*> failing;
    for (const layout_check& check : l.checks) {
      if (check.ok) {
        // A check that passes has no fault to word, so its text must be empty.
        EXPECT_EQ(fault_text(l, check), "");
      } else {
        failing.push_back(&check);
      }
    }
    // Guards the indexing below; when it fails it leaves the whole test, so later cases do not
    // run.
    ASSERT_EQ(failing.size(), 1u);
    EXPECT_EQ(check_kind_text(failing[0]->kind), c.kind);
    EXPECT_EQ(subject_text(l, *failing[0]), c.subject);
    EXPECT_EQ(fault_text(l, *failing[0]), c.fault);
    // Takes the whole layout rather than one check; with a single failure, the miss can only be
    // about that one.
    EXPECT_EQ(miss_text(l), c.miss);
  }
}

// Every check of a 3-pair train names its subject, in the order place_train
// gives the checks.
TEST(CheckText, EverySubjectOfAThreePairTrain) {
  const testing_support::named_layout n = testing_support::three_pairs();
  std::vector<std::string> subjects;
  // Passing checks are listed too, since a subject does not depend on the outcome.
  for (const layout_check& c : n.layout.checks)
    subjects.push_back(check_kind_text(c.kind) + ": " + subject_text(n.layout, c));
  // Compares length and order as well as text, so an added, dropped or moved check fails. A gear
  // is not checked against its own shaft or the shaft of the gear it meshes: 20 on the axle skips
  // stud 1, where 30 sits.
  EXPECT_EQ(subjects, (std::vector<std::string>{
                          "meets: studs 1 and 2",
                          "studs: studs",
                          "bore: 20 on the axle",
                          "reach: stud 1",
                          "reach: stud 2",
                          "shaft: 20 on the axle / stud 2",
                          "shaft: 20 on the axle / the leadscrew",
                          "shaft: 30 on stud 1 / stud 2",
                          "shaft: 30 on stud 1 / the leadscrew",
                          "shaft: 20 on stud 1 / the axle",
                          "shaft: 20 on stud 1 / the leadscrew",
                          "shaft: 40 on stud 2 / the axle",
                          "shaft: 40 on stud 2 / the leadscrew",
                          "shaft: 20 on stud 2 / the axle",
                          "shaft: 20 on stud 2 / stud 1",
                          "shaft: 80 on the leadscrew / the axle",
                          "shaft: 80 on the leadscrew / stud 1",
                          // In two planes E and F stand in A's and B's.
                          "gear: 20 on the axle / 20 on stud 2",
                          "gear: 20 on the axle / 80 on the leadscrew",
                          "gear: 30 on stud 1 / 20 on stud 2",
                          "gear: 30 on stud 1 / 80 on the leadscrew",
                      }));
}

}  // namespace
}  // namespace frontend
