// `toothset dial` as a user meets it: the built program in a fresh
// directory, standard output, standard error and the exit status compared
// whole.
#include "frontend/commands/dial_command.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/program_runner.h"

namespace frontend {
namespace {

using testing_support::run_result;
using testing_support::run_toothset_with;
using testing_support::temp_dir;

// A gear list with nothing but its gears: the lathe comes from the profile.
constexpr const char* kGears = "STARTOFDATA\n20\n40\n";

// Threads of one series and one pitch share a line, as chart has them; a
// table too wide for 80 columns gives each series a line of its own.
TEST(DialCommand, EachThreadWithItsMarksAndTheThreadsItCannotServe) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", kGears);
  // A 16-tooth wheel on an 8 tpi leadscrew turns once in 16/8 = 2 in of carriage travel, so its 8
  // marks lie 0.25 in apart. The answers expected below follow from how many turns of the thread
  // fit into that 0.25 in.
  dir.write("lathe.profile", "leadscrew: 8 tpi\nthread-dial: 16 teeth 8 marks\n");
  // The threads are chosen for different answers. In 0.25 in 12 tpi makes 3 turns, so any mark
  // serves; 10 tpi makes 2.5, so every 2nd; 5 tpi makes 1.25, so every 4th; 9/2 tpi makes 1.125,
  // so only the starting mark. 1mm and 1.0mm are one pitch written two ways and must share a line
  // although module1 stands between them.
  const run_result r =
      run_toothset_with(dir, {"dial", "--profile", "lathe.profile", "-t", "1/2-13 UNC", "--threads",
                              "8tpi,12tpi,10tpi,5tpi,9/2tpi,19/4tpi,1mm,module1,1.0mm"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  // 19/4 tpi comes into step after 4 in, 19 of its turns against 32 leadscrew threads. That is two
  // turns of the dial, so even the starting mark is wrong every other time. 1 mm needs 127 mm, 40
  // leadscrew threads. The pitch of module1 is pi mm, which never comes into step with an inch
  // leadscrew, so its last column stays empty.
  EXPECT_EQ(
      r.console,
      "leadscrew:  8 tpi\n"
      "dial:       16 teeth, 8 marks: 2 in a turn, 0.25 in from mark to mark\n"
      "\n"
      "thread      pitch     half nut                                                 marks     in "
      "step\n"
      "thread:\n"
      "1/2-13 UNC  13 tpi    every 4th mark                                           1 5\n"
      "threads:\n"
      "8tpi        8 tpi     anywhere\n"
      "12tpi       12 tpi    any mark                                                 1 to 8\n"
      "10tpi       10 tpi    every 2nd mark                                           1 3 5 7\n"
      "5tpi        5 tpi     every 4th mark                                           1 5\n"
      "9/2tpi      4.5 tpi   one mark only                                            1\n"
      "19/4tpi     4.75 tpi  keep the half nut closed                                          "
      "101.6 mm\n"
      "1mm, 1.0mm  1 mm      keep the half nut closed; reverse the spindle to return             "
      "127 mm\n"
      "module1     module 1  keep the half nut closed; reverse the spindle to return\n"
      "\n"
      "marks: the mark the half nut first closed on is mark 1, the others\n"
      "counted on from it the way the dial turns.\n"
      "in step: the carriage travel after which the thread comes round in\n"
      "step with the leadscrew again; no mark of the dial shows it.\n");
}

// The choice of wheel rests on the lead, pitch times starts, and is made for each thread
// separately: a wheel can serve only if its travel in one turn is a whole number of leads.
TEST(DialCommand, SeveralWheelsNameTheOneToUseAndAStartedThreadItsLead) {
  temp_dir dir;
  // Neither run below names a profile, so the leadscrew and both wheels have to come from these
  // header lines.
  dir.write("TOOTHSET.DAT", "leadscrew: 2 mm\nthread-dial: 40 42 teeth 8 marks\nSTARTOFDATA\n20\n");
  const run_result r = run_toothset_with(dir, {"dial", "-t", "0.75mm", "--starts", "2", "--csv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  // 1.5 mm of lead: the 42 turns 84 mm, 56 leads, 7 from mark to mark; the
  // 40's 80 mm is no whole number of leads.
  EXPECT_EQ(r.console,
            "series,thread,pitch,lead,wheel,half_nut,step,marks,in_step_mm,reverse\n"
            "thread,0.75mm,\"0.75 mm\",\"1.5 mm\",42,marks,1,\"1 to 8\",,no\n");
  // Without --starts the lead is the pitch. For 0.8 mm both wheels turn a whole number of leads,
  // but the 40 gives 12.5 from mark to mark and so every 2nd mark, the 42 only 13.125 and so a
  // single one: the 40 wins. 1 mm goes twice into the 2 mm leadscrew, so it needs no wheel and
  // that column is empty.
  const run_result table = run_toothset_with(dir, {"dial", "--threads", "0.8mm,1mm,1.25mm"});
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.console,
            "leadscrew:  2 mm\n"
            "dial:       40 or 42 teeth, 8 marks: 80 or 84 mm a turn, 10 or 10.5 mm from mark to "
            "mark\n"
            "\n"
            "series   thread  pitch    wheel  half nut        marks\n"
            "threads  0.8mm   0.8 mm      40  every 2nd mark  1 3 5 7\n"
            "threads  1mm     1 mm            anywhere\n"
            "threads  1.25mm  1.25 mm     40  any mark        1 to 8\n"
            "\n"
            "marks: the mark the half nut first closed on is mark 1, the others\n"
            "counted on from it the way the dial turns.\n");
}

// find and chart on a lathe with a dial: a column for the lead each train
// cuts, which only a train that cuts the thread's own lead exactly can
// close on a mark for; find's header for the thread itself.
TEST(DialCommand, FindAndChartSayItForTheLeadEachTrainCuts) {
  temp_dir dir;
  // No gear list is written in this directory: the gears come from --teeth and the lathe from this
  // profile.
  dir.write("lathe.profile", "leadscrew: 8 tpi\nthread-dial: 16 teeth 8 marks\n");
  const run_result chart =
      run_toothset_with(dir, {"chart", "--teeth", "20,30,40,50,60,127", "--profile",
                              "lathe.profile", "--threads", "1mm,10tpi,13tpi,16tpi", "-p", "1"});
  EXPECT_EQ(chart.status, 0);
  EXPECT_EQ(chart.errors, "");
  // The 13 tpi row shows that the dial column follows the train. The thread itself could use every
  // 4th mark, but 30:50 cuts 8/0.6 = 13.33 tpi, which makes 26.67 turns in the dial's 2 in, so no
  // mark serves it.
  EXPECT_EQ(chart.console,
            "leadscrew:  8 tpi\n"
            "dial:       16 teeth, 8 marks: 2 in a turn, 0.25 in from mark to mark\n"
            "gears:      6, trains of 1 pair\n"
            "accuracy:   0.1 %: the fewest pairs within it, else the nearest train\n"
            "error:      of the lead (advance per turn), in mm and tpi: + longer, - shorter\n"
            "\n"
            "series   thread  pitch   train    error  within  dial\n"
            "threads  1mm     1 mm    40:127   exact  yes     keep closed\n"
            "threads  10tpi   10 tpi  40:50    exact  yes     every 2nd\n"
            "threads  13tpi   13 tpi  30:50   -2.5 %  no      keep closed\n"
            "threads  16tpi   16 tpi  20:40    exact  yes     anywhere\n"
            "\n"
            "dial keep closed: no mark of the thread dial serves the lead the train\n"
            "cuts: keep the half nut closed; reverse the spindle to return.\n");

  const run_result find =
      run_toothset_with(dir, {"find", "--teeth", "20,30,40,50,60,127", "--profile", "lathe.profile",
                              "-t", "10tpi", "-n", "2", "-p", "1", "--csv"});
  EXPECT_EQ(find.status, 0);
  EXPECT_EQ(find.errors, "");
  // 50:60 cuts 8 x 60/50 = 9.6 tpi, 19.2 turns of the thread in one turn of the dial, hence keep
  // closed beside an exact train that may use every 2nd mark.
  EXPECT_EQ(find.console,
            "rank,pairs,drivers,driven,train,ratio,pitch,error_percent,dial\n"
            "1,1,40,50,40:50,0.8,10,0,\"every 2nd\"\n"
            "2,1,50,60,50:60,0.8333333333333334,9.6,+4.166666666666667,\"keep closed\"\n");

  const run_result header =
      run_toothset_with(dir, {"find", "--teeth", "20,30,40,50,60,127", "--profile", "lathe.profile",
                              "-t", "1mm", "-n", "1", "-p", "1"});
  EXPECT_EQ(header.status, 0);
  // The header speaks for the 1 mm asked for and gives the distance back into step, 127 mm; the
  // column has just the short form, which the closing note explains.
  EXPECT_EQ(header.console,
            "target:     thread 1 mm\n"
            "leadscrew:  8 tpi\n"
            "dial:       keep the half nut closed; reverse the spindle to return (in step again "
            "after 127 mm)\n"
            "ratio:      40/127 = 0.3149606299\n"
            "gears:      6, trains of 1 pair\n"
            "\n"
            "rank  train   drivers  driven         ratio  pitch  error  dial\n"
            "   1  40:127  40       127     0.3149606299   1 mm  exact  keep closed\n"
            "\n"
            "dial keep closed: no mark of the thread dial serves the lead the train\n"
            "cuts: keep the half nut closed; reverse the spindle to return.\n");
}

// The dial works on no gears: a gear list that is not there is not asked
// for, one that is is read for its header lines, and one named that is not
// there is refused.
TEST(DialCommand, ReadsTheGearListForItsHeaderLinesWhereItIsThere) {
  temp_dir dir;
  dir.write("lathe.profile", "leadscrew: 8 tpi\nthread-dial: 16 teeth 8 marks\n");
  // One expected text serves both runs that succeed, so a lathe read from the profile and the same
  // lathe read from header lines must print alike.
  const std::string shown =
      "leadscrew:  8 tpi\n"
      "dial:       16 teeth, 8 marks: 2 in a turn, 0.25 in from mark to mark\n"
      "\n"
      "series  thread  pitch   half nut        marks\n"
      "thread  13tpi   13 tpi  every 4th mark  1 5\n"
      "\n"
      "marks: the mark the half nut first closed on is mark 1, the others\n"
      "counted on from it the way the dial turns.\n";
  // This run has to come before TOOTHSET.DAT is written, since it shows that the missing default
  // list raises no error.
  const run_result none =
      run_toothset_with(dir, {"dial", "--profile", "lathe.profile", "-t", "13tpi"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.errors, "");
  EXPECT_EQ(none.console, shown);

  dir.write("TOOTHSET.DAT", "leadscrew: 8 tpi\nthread-dial: 16 teeth 8 marks\nSTARTOFDATA\n20\n");
  // With no --profile given, the header lines are the one source of the lathe here.
  const run_result headers = run_toothset_with(dir, {"dial", "-t", "13tpi"});
  EXPECT_EQ(headers.status, 0);
  EXPECT_EQ(headers.errors, "");
  EXPECT_EQ(headers.console, shown);

  // TOOTHSET.DAT exists by now and the profile describes the whole lathe, yet neither stands in
  // for a list named with -g that cannot be opened.
  const run_result named =
      run_toothset_with(dir, {"dial", "-g", "other.dat", "--profile", "lathe.profile"});
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.console, "");
  EXPECT_EQ(named.errors,
            "toothset: cannot read the gear list \"other.dat\": No such file or directory; -g "
            "FILE names another\n");
}

// The exit status tells the two kinds of refusal apart: 2, with a pointer to --help, when the
// lathe lacks something the command needs, and 1 when a file holds a line that cannot be read.
TEST(DialCommand, RefusesALatheWithoutADialAndADialLineItCannotRead) {
  temp_dir dir;
  dir.write("TOOTHSET.DAT", "leadscrew: 8 tpi\nSTARTOFDATA\n20\n");
  const run_result none = run_toothset_with(dir, {"dial", "-t", "12tpi"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.console, "");
  EXPECT_EQ(none.errors,
            "toothset: dial: no thread dial; give --profile FILE or a \"thread-dial:\" line "
            "before STARTOFDATA in \"TOOTHSET.DAT\"\nTry 'toothset dial --help'.\n");

  // The count of marks is left out. The message must name the file and line, and the profile is
  // then refused as a whole.
  dir.write("bad.profile", "thread-dial: 16 teeth\n");
  const run_result bad = run_toothset_with(dir, {"dial", "--profile", "bad.profile"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.console, "");
  EXPECT_EQ(bad.errors,
            "toothset: bad.profile:1: thread-dial: not a dial such as 16 teeth 8 marks\n"
            "toothset: the profile \"bad.profile\" is refused: 1 line cannot be read\n");

  dir.write("nolead.profile", "thread-dial: 16 teeth 8 marks\n");
  // --teeth takes the place of the gear list, so the leadscrew line in TOOTHSET.DAT does not count
  // and the profile's dial is left without one.
  const run_result no_leadscrew =
      run_toothset_with(dir, {"dial", "--teeth", "20", "--profile", "nolead.profile"});
  EXPECT_EQ(no_leadscrew.status, 2);
  EXPECT_EQ(no_leadscrew.errors,
            "toothset: dial: no leadscrew; give --leadscrew PITCH\n"
            "Try 'toothset dial --help'.\n");
}

}  // namespace
}  // namespace frontend
