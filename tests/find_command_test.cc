// find's output on a fake search: the header, the table, the CSV and the
// accuracy filter, whatever the real search would rank.
#include "frontend/commands/find_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/command_text.h"
#include "tests/train_fixture.h"

namespace frontend {
namespace {

using testing_support::chart_text;
using testing_support::command_text;
using testing_support::find_text;

// Runs the find command's text layer against canned trains and compares what it writes. Arguments
// pass through the real command-line parser, then go with a job and a set of search functions to
// find_text, whose result carries the output, the notes and a stopped flag. The trains' errors are
// worked out here, against a target each test states, so that target must agree with the ratio the
// command asks for or the printed error will not match the rest of the row. Most expectations are
// whole strings, so a change of spacing or rounding breaks them.
train make(std::vector<int> drivers, std::vector<int> driven, double target) {
  train t = testing_support::train_of(std::move(drivers), std::move(driven));
  t.error_percent = (t.ratio - target) * 100 / target;
  t.exact = t.error_percent == 0;
  return t;
}

// A search that hands back `trains` and notes what it was asked.
struct fake_find {
  std::vector<train> trains;
  target_ratio asked;
  split_query query;
  search_functions functions() {
    search_functions s;
    // The lambda holds a pointer to this fake, so the fake must outlive the functions made from
    // it. It reads the trains when it is called, which lets a test replace them between runs, and
    // each call overwrites the recorded target and query.
    s.find = [this](const std::vector<int>&, const target_ratio& t, const split_query& q,
                    const progress_fn&, const split_rules&) {
      asked = t;
      query = q;
      // The false says the search ran to its end; the stopped case further down returns true here.
      return split_result{trains, false};
    };
    return s;
  }
};

options find_options(std::vector<std::string> args) {
  outcome<options> p = parse_command_line(args);
  // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function that returns void.
  // A failed parse is therefore reported here and the test goes on with default options.
  EXPECT_EQ(p.error().message, "");
  return p.ok() ? *p : options{};
}

job lathe_job() {
  job j;
  j.teeth = {30, 48, 68, 90};
  j.leadscrew = read_pitch("8tpi").value;
  return j;
}

// A leadscrew of 8 tpi has a pitch of 25.4 / 8 = 3.175 mm, and 1.5 / 3.175 = 60/127.
const double k15on8 = 60.0 / 127.0;

TEST(FindCommand, TheSettingSaysTheAxleGearAndWhereTheStudsCutThePairs) {
  job j = lathe_job();
  j.teeth = {30, 48, 54, 68, 90};
  j.axle_gear = 54;
  j.profile = lathe_profile{};
  j.profile->studs = 1;
  report_setting s = setting_of(j, 3, true);
  EXPECT_EQ(s.gears, 5u);
  EXPECT_EQ(s.axle_gear, 54);
  EXPECT_EQ(s.studs, 1);
  // One stud carries at most 2 pairs, so the 3 asked for are cut to 2. Zero means that nothing was
  // cut, not that no pair fits.
  EXPECT_EQ(s.pairs_on_studs, 2);
  // Nothing cut: 2 pairs on one stud, or no profile.
  EXPECT_EQ(setting_of(j, 2, true).pairs_on_studs, 0);
  EXPECT_EQ(setting_of(j, 3, false).pairs_on_studs, 2);
  j.profile->studs = 2;
  EXPECT_EQ(setting_of(j, 3, true).pairs_on_studs, 0);
  // Two studs carry one pair more than there are studs: 3 pairs pass uncut above, 4 are cut to 3.
  EXPECT_EQ(setting_of(j, 4, true).pairs_on_studs, 3);
  j.profile.reset();
  EXPECT_EQ(setting_of(j, 4, true).pairs_on_studs, 0);
  // An axle gear left out under the cover is no gear of the list.
  j.teeth = {30, 48, 68};
  // The job still names 54 as its axle gear, but the list no longer holds one, so the setting
  // reports 0.
  EXPECT_EQ(setting_of(j, 2, false).axle_gear, 0);
}

TEST(FindCommand, TableForAThread) {
  fake_find fake;
  // 30:48-68:90 is 2040/4320 = 0.47222, or 1.499306 mm on this leadscrew. 30:48 is 0.625, which is
  // 32.29 % over the target.
  fake.trains = {make({30, 68}, {48, 90}, k15on8), make({30}, {48}, k15on8)};
  const command_text r = find_text(find_options({"find", "-t", "1.5mm", "-n", "5", "-p", "3"}),
                                   lathe_job(), fake.functions(), nullptr);
  EXPECT_EQ(fake.asked.num, 60u);
  EXPECT_EQ(fake.asked.den, 127u);
  EXPECT_EQ(fake.query.best, 5u);
  EXPECT_EQ(fake.query.max_pairs, 3);
  EXPECT_EQ(r.notes, "");
  EXPECT_EQ(r.out,
            "target:     thread 1.5 mm\n"
            "leadscrew:  8 tpi\n"
            "ratio:      60/127 = 0.4724409449\n"
            "gears:      4, trains of 1 to 3 pairs\n"
            "\n"
            "rank  train        drivers  driven         ratio        pitch      error\n"
            "   1  30:48-68:90  30 68    48 90   0.4722222222  1.499306 mm  -0.0463 %\n"
            "   2  30:48        30       48             0.625  1.984375 mm   +32.29 %\n");
}

TEST(FindCommand, CsvForAThreadAndForARatio) {
  fake_find fake;
  fake.trains = {make({30, 68}, {48, 90}, k15on8), make({60}, {127}, k15on8)};
  command_text r =
      find_text(find_options({"find", "-t", "1.5mm", "--csv"}), lathe_job(), fake.functions(), {});
  // The exact error is -1/2160, or -0.0462962... %. The last digits come from rounding in the
  // order of operations in make, so rearranging that formula changes this text.
  EXPECT_EQ(r.out,
            "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n"
            "1,2,\"30 68\",\"48 90\",30:48-68:90,0.4722222222222222,1.4993055555555554,"
            "-0.04629629629629752\n"
            "2,1,60,127,60:127,0.47244094488188976,1.5,0\n");
  fake.trains = {make({48}, {30}, 1.6)};
  r = find_text(find_options({"find", "-r", "8/5", "--csv"}), lathe_job(), fake.functions(), {});
  // A ratio target has no pitch, so the field stays empty between its commas and the columns keep
  // their places.
  EXPECT_EQ(r.out,
            "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n"
            "1,1,48,30,48:30,1.6,,0\n");
}

TEST(FindCommand, RatioTargetBehindAFixedGearing) {
  fake_find fake;
  fake.trains = {make({48}, {30}, 3.2)};
  job j = lathe_job();
  // The train has to make up for the fixed 1:2, so the search is asked for 1.6 / 0.5 = 3.2, and
  // the canned train's error is taken against 3.2.
  j.fixed = exactly({1, 2});
  const command_text r =
      find_text(find_options({"find", "-r", "1.6"}), j, fake.functions(), nullptr);
  EXPECT_EQ(fake.asked.num, 16u);
  EXPECT_EQ(fake.asked.den, 5u);
  // The ratio column is the train's own 48/30 = 1.6. It only looks like the target: behind the
  // fixed 0.5 it yields 0.8, hence -50 %.
  EXPECT_EQ(r.out,
            "target:     ratio 1.6\n"
            "fixed:      0.5\n"
            "ratio:      16/5 = 3.2\n"
            "gears:      4, trains of 1 to 2 pairs\n"
            "accuracy:   none given (-a PERCENT): the nearest trains, the best 50 % off\n"
            "\n"
            "rank  train  drivers  driven  ratio  error\n"
            "   1  48:30  48       30        1.6  -50 %\n");
  // With no accuracy given, a train 50 % off is said to be so; CSV says
  // it on standard error; an accuracy given says the rest.
  const command_text csv =
      find_text(find_options({"find", "-r", "1.6", "--csv"}), j, fake.functions(), nullptr);
  // The warning is kept out of the CSV rows. The thread table above has no -a either and gets no
  // such line, its best train being only 0.0463 % off.
  EXPECT_EQ(csv.notes,
            "toothset: no accuracy was given (-a PERCENT): the nearest trains, the best 50 % "
            "off\n");
  const command_text given =
      find_text(find_options({"find", "-r", "1.6", "-a", "60"}), j, fake.functions(), nullptr);
  EXPECT_EQ(given.out.find("none given"), std::string::npos) << given.out;
}

TEST(FindCommand, AccuracyFilters) {
  fake_find fake;
  fake.trains = {make({30, 68}, {48, 90}, k15on8), make({30}, {48}, k15on8)};
  const command_text r = find_text(find_options({"find", "-t", "1.5mm", "-a", "0.1"}), lathe_job(),
                                   fake.functions(), nullptr);
  // The limit applies to the size of the error, whatever its sign: -0.0463 % stays within 0.1 %,
  // +32.29 % is dropped.
  EXPECT_EQ(r.out,
            "target:     thread 1.5 mm\n"
            "leadscrew:  8 tpi\n"
            "ratio:      60/127 = 0.4724409449\n"
            "gears:      4, trains of 1 to 2 pairs\n"
            "accuracy:   0.1 %\n"
            "\n"
            "rank  train        drivers  driven         ratio        pitch      error\n"
            "   1  30:48-68:90  30 68    48 90   0.4722222222  1.499306 mm  -0.0463 %\n");
}

TEST(FindCommand, NoneWithinShowsTheNearestAndSaysSo) {
  fake_find fake;
  fake.trains = {make({30, 68}, {48, 90}, k15on8)};
  command_text r = find_text(find_options({"find", "-t", "1.5mm", "-a", "0.01"}), lathe_job(),
                             fake.functions(), nullptr);
  EXPECT_EQ(r.out,
            "target:     thread 1.5 mm\n"
            "leadscrew:  8 tpi\n"
            "ratio:      60/127 = 0.4724409449\n"
            "gears:      4, trains of 1 to 2 pairs\n"
            "accuracy:   0.01 %\n"
            "\n"
            "No train is within 0.01 %; the nearest:\n"
            "\n"
            "rank  train        drivers  driven         ratio        pitch      error\n"
            "   1  30:48-68:90  30 68    48 90   0.4722222222  1.499306 mm  -0.0463 %\n");
  // The table already carries the message in its output, so nothing is noted; with --csv below it
  // is the other way round.
  EXPECT_EQ(r.notes, "");
  r = find_text(find_options({"find", "-t", "1.5mm", "-a", "0.01", "--csv"}), lathe_job(),
                fake.functions(), nullptr);
  EXPECT_EQ(r.out,
            "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n"
            "1,2,\"30 68\",\"48 90\",30:48-68:90,0.4722222222222222,1.4993055555555554,"
            "-0.04629629629629752\n");
  EXPECT_EQ(r.notes, "toothset: no train is within 0.01 %; the nearest is shown\n");
}

TEST(FindCommand, NoTrainAtAll) {
  fake_find fake;
  command_text r =
      find_text(find_options({"find", "-r", "2"}), lathe_job(), fake.functions(), nullptr);
  // The job has a leadscrew, but a ratio target prints no line for it. With no train there is no
  // best error to quote either, so the accuracy line is absent.
  EXPECT_EQ(r.out,
            "target:     ratio 2\n"
            "ratio:      2\n"
            "gears:      4, trains of 1 to 2 pairs\n"
            "\n"
            "No train can be made from these gears.\n");
  r = find_text(find_options({"find", "-r", "2", "--csv"}), lathe_job(), fake.functions(), nullptr);
  // The header stands even without rows, so a reader of the CSV still finds its columns.
  EXPECT_EQ(r.out, "rank,pairs,drivers,driven,train,ratio,pitch,error_percent\n");
}

TEST(FindCommand, InexactTargetAndAStoppedSearch) {
  fake_find fake;
  // The target of 1 only fills in an error that this test does not look at.
  fake.trains = {make({30}, {48}, 1)};
  command_text r =
      find_text(find_options({"find", "-t", "module1"}), lathe_job(), fake.functions(), nullptr);
  EXPECT_FALSE(fake.asked.exact);
  // Module 1 is a pitch of pi mm, and pi / 3.175 = 0.98947801 is irrational, so the fraction asked
  // for can only be close.
  EXPECT_NE(r.out.find("ratio:      0.9894780011 (not exact)\n"), std::string::npos) << r.out;
  // The pitch is given in the target's own unit: 0.625 * 3.175 / pi = 0.6316462.
  EXPECT_NE(r.out.find("module 0.6316462"), std::string::npos) << r.out;

  search_functions stopping;
  stopping.find = [](const std::vector<int>&, const target_ratio&, const split_query&,
                     const progress_fn&, const split_rules&) {
    return split_result{{}, true};
  };
  r = find_text(find_options({"find", "-r", "2"}), lathe_job(), stopping, nullptr);
  EXPECT_TRUE(r.stopped);
  // The same command with an empty but finished search prints a header and a message; a stopped
  // one prints nothing at all, so it cannot pass for an answer.
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace frontend
