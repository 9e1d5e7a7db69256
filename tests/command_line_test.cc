/*
 * Feeds argument lists to parse_command_line and checks either the options that come back or the
 * exact words of the refusal. The parse helper is the common path: it flattens the outcome into a
 * plain struct, in which an empty error means success and a failure leaves nothing but default
 * options. That is why a test that goes on to read options asserts the empty error first. The
 * limits test also draws on option_table and help_text, so the table, the parser and the printed
 * help are held to the same numbers.
 */
#include "frontend/cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/cli/help.h"
#include "frontend/cli/option_table.h"
#include "tests/many_gears.h"

namespace frontend {
namespace {

// The command line read, and the usage error as the front end writes it
// (its line and the hint that follows), for a table of cases.
struct parsed {
  // Default-constructed when the parse failed, so it says nothing about the arguments unless error
  // is empty.
  options value;
  // Empty on success; otherwise the message with the "toothset: " prefix already in front, ready
  // to compare with a whole expected line.
  std::string error;
  // Empty on success, and kept apart from the error because it depends on the command rather than
  // on the mistake.
  std::string hint;
};

// Success gives the options with two empty strings; failure gives default options with the two
// texts. The message has no program name of its own, so the prefix is put on here.
parsed parse(std::vector<std::string> args) {
  const outcome<options> p = parse_command_line(args);
  if (p.ok()) return {*p, "", ""};
  // Has to be an EXPECT: gtest's ASSERT macros return without a value, which a function returning
  // parsed can't do. The text is still returned after a wrong kind, so the caller's comparison
  // reports it too.
  EXPECT_EQ(p.error().kind, failure::usage);
  // usage_hint gets the same arguments as the parser, since the hint names the command when one
  // was recognised ("toothset find --help") and the bare program otherwise.
  return {options{}, "toothset: " + p.error().message, usage_hint(args)};
}

// The rows cover a value after "=", as the next argument, after a short letter and joined to that
// letter, then long names cut short, where "--pa" is long enough to tell pairs from profile. The
// last row gives -p twice, 2 and then 3, and expects 3: for this option the later value wins,
// while options such as --profile refuse a second one. Its closing "--" has nothing after it and
// is accepted.
TEST(CommandLine, OptionForms) {
  // Every way of giving a value means the same.
  const std::vector<std::vector<std::string>> forms = {
      {"find", "--ratio=127/60", "--pairs=3", "--best=4", "--gears=G.DAT"},
      {"find", "--ratio", "127/60", "--pairs", "3", "--best", "4", "--gears", "G.DAT"},
      {"find", "-r", "127/60", "-p", "3", "-n", "4", "-g", "G.DAT"},
      {"find", "-r127/60", "-p3", "-n4", "-gG.DAT"},
      {"find", "--rat", "127/60", "--pa=3", "--be", "4", "--g", "G.DAT"},
      {"find", "-p", "2", "-r", "127/60", "-p", "3", "-n4", "-gG.DAT", "--"},
  };
  for (const auto& args : forms) {
    parsed p = parse(args);
    // args[1] is the first option as written, which tells the rows apart when one fails.
    ASSERT_EQ(p.error, "") << args[1];
    EXPECT_EQ(p.value.what, command::find);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(p.value.ratio);
    // Compared as a fraction, so 127/60 must survive exactly and not as a rounded decimal.
    EXPECT_EQ(p.value.ratio->exact_value, (fraction{127, 60}));
    EXPECT_EQ(p.value.pairs, 3);
    EXPECT_EQ(p.value.best, 4u);
    EXPECT_EQ(p.value.gears, "G.DAT");
    // No row names a format, so this is the default.
    EXPECT_EQ(p.value.format, output_format::text);
  }
}

// The same variable takes one parse after another; each assignment replaces the whole result, so
// nothing carries over from the command line before.
TEST(CommandLine, Defaults) {
  // The thread is here because find refuses to run without a target; everything else is left to
  // its default.
  parsed p = parse({"find", "-t", "1.5mm"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.value.gears, "TOOTHSET.DAT");
  EXPECT_EQ(p.value.pairs, 2);
  EXPECT_EQ(p.value.best, 10u);
  // An unset optional means the option was not given. For find that holds for the accuracy too,
  // where buy and chart start from 0.1.
  EXPECT_FALSE(p.value.accuracy);
  EXPECT_FALSE(p.value.leadscrew);
  EXPECT_FALSE(p.value.fixed);
  EXPECT_EQ(p.value.thread_text, "1.5mm");

  // Mixes the forms on purpose: lists parted by commas, a value joined to its letter (-a0.5), and
  // a flag without a value between options that take one.
  p = parse({"chart", "-s", "unc,metric-fine", "--threads=0.5mm,module1", "-a0.5", "--csv", "-l",
             "3mm", "--fixed", "1/2"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.value.series, (std::vector<std::string>{"unc", "metric-fine"}));
  // Fatal, since the lines below index the second entry.
  ASSERT_EQ(p.value.threads.size(), 2u);
  EXPECT_EQ(p.value.threads[1].text, "module1");
  // "module1" carries its unit in front of the number, unlike "0.5mm", and must still come out
  // with the module unit.
  EXPECT_EQ(p.value.threads[1].value.unit, pitch_unit::module);
  EXPECT_EQ(*p.value.accuracy, 0.5);
  EXPECT_EQ(p.value.format, output_format::csv);
  EXPECT_EQ(p.value.fixed->exact_value, (fraction{1, 2}));
  EXPECT_EQ(p.value.leadscrew->unit, pitch_unit::mm);

  // A chart with neither series nor threads is the default series' chart.
  p = parse({"chart"});
  ASSERT_EQ(p.error, "");
  // The parser leaves the list empty instead of filling in the default series, so code that uses
  // these options has to treat empty as the default chart.
  EXPECT_TRUE(p.value.series.empty());
  EXPECT_FALSE(p.value.wide);
  EXPECT_EQ(p.value.format, output_format::text);
  // --title is accepted here because --html is given as well; without it the title is refused, as
  // the error table shows.
  p = parse({"chart", "--wide", "--html", "--title", "By the lathe", "-o", "chart.html"});
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.value.wide);
  EXPECT_EQ(p.value.format, output_format::html);
  EXPECT_EQ(p.value.title, "By the lathe");
  EXPECT_EQ(p.value.output_file, "chart.html");
}

// The same field can start from a different value under each command, so a default changed for one
// must not leak into another. For example, best starts at 5 for buy and at 10 for find.
TEST(CommandLine, EachCommandStartsFromItsTablesDefaults) {
  parsed p = parse({"buy", "-s", "ba"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.value.best, 5u);  // where find's is 10
  EXPECT_EQ(p.value.pairs, 2);
  // The candidate range and the count come from buy's defaults; the command line gives only a
  // series.
  EXPECT_EQ(p.value.buy_from, 18);
  EXPECT_EQ(p.value.buy_to, 130);
  EXPECT_EQ(p.value.buy_count, 1);
  // Comparing the optional itself with 0.1 also fails when it is unset, so no separate check is
  // needed before it.
  EXPECT_EQ(p.value.accuracy, 0.1);
  EXPECT_EQ(p.value.gears, "TOOTHSET.DAT");
  p = parse({"fit", "-t", "1mm", "30:60"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.value.starts, 1);
  // The train is an argument without an option name, and is kept as typed.
  EXPECT_EQ(p.value.train_text, "30:60");
  p = parse({"chart"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.value.accuracy, 0.1);
}

// Walks the option table rather than a list of its own, so a numeric option added to one of these
// commands is tested without a change here. With --pairs, which runs from 1 to 10, the values
// tried are 1, 10, 11 and 0.
TEST(CommandLine, NumbersAreCheckedAgainstTheLimitsTheHelpShows) {
  // Each number within the limits of its table's entry is taken, one
  // beyond either is refused, as the help lists them.
  const struct {
    command what;
    std::vector<std::string> args;  // a command line that needs nothing more
  } commands[] = {
      {command::find, {"find", "-t", "1mm"}},
      {command::buy, {"buy", "-s", "ba"}},
      {command::fit, {"fit", "-t", "1mm", "30:60"}},
  };
  for (const auto& c : commands) {
    for (const option_spec& o : option_table(c.what)) {
      // An entry with a max of 0 is taken as having no numeric limits, so there is nothing to try.
      if (o.max == 0) continue;
      SCOPED_TRACE(std::string(c.args[0]) + " --" + std::string(o.name));
      // The command line with the option at `n` (a range n-n for one).
      const auto with = [&](long n) {
        // Works on a copy, so each number is tried on the bare command line and not on top of the
        // one before.
        std::vector<std::string> args = c.args;
        const std::string number = std::to_string(n);
        // The name and the number go in as two arguments, so a negative number has to be read as
        // the value and not as another option. Candidates takes a range, so 18 becomes "18-18" and
        // both of its ends sit on the limit being tried.
        args.insert(args.end(), {"--" + std::string(o.name),
                                 o.id == option_id::candidates ? number + "-" + number : number});
        return parse(args).error;
      };
      EXPECT_EQ(with(o.min), "");
      EXPECT_EQ(with(o.max), "");
      // Only a refusal is asked for here; the wording for each option is pinned in the table of
      // usage errors.
      EXPECT_NE(with(o.max + 1), "");
      EXPECT_NE(with(o.min - 1), "");
      const std::string help = help_text(c.what);
      // A meaning with the {max} placeholder promises the reader the limit, so the finished help
      // must hold the actual number. Options without the placeholder are not held to this.
      if (o.meaning.find("{max}") != std::string::npos) {
        EXPECT_NE(help.find(std::to_string(o.max)), std::string::npos);
      }
    }
  }
}

// A request for help succeeds as a parse of its own kind, with no error. Once -h is read, what
// follows is not judged: the row with "--bogus" after it still gives find's help. "--he" shows
// that names cut short work before a command as well.
TEST(CommandLine, HelpAndVersion) {
  struct help_case {
    std::vector<std::string> args;
    command what;
    // Unset stands for the general help; otherwise it is the command that came before the help
    // option.
    std::optional<command> help_for;
  } cases[] = {
      {{"-h"}, command::help, std::nullopt},
      {{"--help"}, command::help, std::nullopt},
      {{"--he"}, command::help, std::nullopt},
      {{"--version"}, command::version, std::nullopt},
      {{"find", "--help"}, command::help, command::find},
      {{"find", "-r", "2", "-h", "--bogus"}, command::help, command::find},
      {{"chart", "-h"}, command::help, command::chart},
  };
  for (const help_case& c : cases) {
    parsed p = parse(c.args);
    ASSERT_EQ(p.error, "") << c.args[0];
    EXPECT_EQ(p.value.what, c.what);
    EXPECT_EQ(p.value.help_for, c.help_for);
  }
  // One telling phrase from each help: the general one shows how find is called, find's lists its
  // options, and chart's names the series.
  EXPECT_NE(help_text(std::nullopt).find("toothset find"), std::string::npos);
  EXPECT_NE(help_text(command::find).find("--thread PITCH"), std::string::npos);
  EXPECT_NE(help_text(command::chart).find("metric-coarse"), std::string::npos);
}

// Whole lines are compared, so a change of wording in the parser must be made here too. A known
// option is reported by its long name even when given by its letter ("-p" becomes --pairs), while
// an unknown one is repeated as typed. Several rows sit just past a limit: 100001 trains, 11
// pairs, 101 starts, a ratio of 31 significant digits where 30 are allowed.
TEST(CommandLine, UsageErrorsNameTheOptionAndTheValue) {
  struct error_case {
    std::vector<std::string> args;
    // Long values are expected cut to 60 characters and then "...". The cut counts everything
    // typed, so "1" is followed by 59 zeros, "0." by 58, and "1/4-" by 56 nines.
    std::string error;
    // Rows for find leave this out and get the default; a row for another command, or for none,
    // has to give its own.
    std::string hint = "Try 'toothset find --help'.";
  } cases[] = {
      {{"grind"}, "toothset: unknown command \"grind\"", "Try 'toothset --help'."},
      {{"--bogus"}, "toothset: unknown option \"--bogus\"", "Try 'toothset --help'."},
      {{"-g", "X", "find"}, "toothset: unknown option \"-g\"", "Try 'toothset --help'."},
      {{"find", "-t", "1.5mm", "--bogus"}, "toothset: unknown option \"--bogus\" for find"},
      {{"find", "-t", "1.5mm", "-x"}, "toothset: unknown option \"-x\" for find"},
      {{"find", "-r", "2", "--series", "unc"}, "toothset: unknown option \"--series\" for find"},
      {{"chart", "-s", "unc", "-t", "2mm"},
       "toothset: unknown option \"-t\" for chart",
       "Try 'toothset chart --help'."},
      {{"find", "-r", "2", "-p"}, "toothset: --pairs needs a value"},
      {{"find", "-r", "2", "--best"}, "toothset: --best needs a value"},
      {{"find", "-r", "2", "--csv=yes"}, "toothset: --csv \"yes\": takes no value"},
      {{"find", "-r", "2", "extra"}, "toothset: unexpected argument \"extra\""},
      {{"find", "-r", "2", "--", "-p"}, "toothset: unexpected argument \"-p\""},
      {{"find", "-t", "1.5"},
       "toothset: --thread \"1.5\": the pitch needs its unit (such as 1.5mm, 20tpi, module1.5, "
       "dp16)"},
      {{"find", "-t", "1.5 furlong"},
       "toothset: --thread \"1.5 furlong\": not a pitch (such as 1.5mm, 20tpi, module1.5, dp16)"},
      {{"find", "-t", "0mm"}, "toothset: --thread \"0mm\": the pitch must be above 0"},
      {{"find", "-t", "-2tpi"}, "toothset: --thread \"-2tpi\": the pitch must be above 0"},
      {{"find", "-t", "nan mm"},
       "toothset: --thread \"nan mm\": the pitch must be a finite number"},
      {{"find", "-t", "3/0mm"}, "toothset: --thread \"3/0mm\": a fraction over 0"},
      {{"find", "-r", "0"}, "toothset: --ratio \"0\": the ratio must be above 0"},
      {{"find", "-r", "-0.5"}, "toothset: --ratio \"-0.5\": the ratio must be above 0"},
      {{"find", "-r", "inf"}, "toothset: --ratio \"inf\": the ratio must be a finite number"},
      {{"find", "-r", "127/0"}, "toothset: --ratio \"127/0\": a fraction over 0"},
      {{"find", "-r", "x"},
       "toothset: --ratio \"x\": not a ratio (a decimal such as 0.472441 or a fraction such as "
       "127/60)"},
      {{"find", "-r", "2", "-l", "module2"},
       "toothset: --leadscrew \"module2\": a leadscrew's pitch is in mm or tpi"},
      {{"find", "-r", "2", "-l", "8"},
       "toothset: --leadscrew \"8\": the pitch needs its unit (such as 3mm, 8tpi)"},
      {{"find", "-r", "2", "-l", "eight"},
       "toothset: --leadscrew \"eight\": not a pitch (such as 3mm, 8tpi)"},
      {{"find", "-r", "2", "-t", "8"},
       "toothset: --thread \"8\": the pitch needs its unit (such as 1.5mm, 20tpi, module1.5, "
       "dp16)"},
      {{"find", "-r", "2", "--fixed", "0"}, "toothset: --fixed \"0\": the ratio must be above 0"},
      {{"find", "-r", "2", "-p", "0"}, "toothset: --pairs \"0\": a train has 1 to 10 pairs"},
      {{"find", "-r", "2", "-p", "11"}, "toothset: --pairs \"11\": a train has 1 to 10 pairs"},
      {{"find", "-r", "2", "-p", "two"}, "toothset: --pairs \"two\": a train has 1 to 10 pairs"},
      {{"find", "-r", "2", "-n", "0"}, "toothset: --best \"0\": N must be at least 1"},
      {{"find", "-r", "2", "-n", "99999999999999999999999"},
       "toothset: --best \"99999999999999999999999\": N is too large"},
      // The search keeps at most 100000 trains: more is no quiet cut.
      {{"find", "-r", "2", "-n", "100001"}, "toothset: --best \"100001\": N is at most 100000"},
      {{"find", "-r", "2", "-n", "-3"},
       "toothset: --best \"-3\": N must be a whole number of at least 1"},
      {{"find", "-r", "2", "-a", "-0.1"},
       "toothset: --accuracy \"-0.1\": the accuracy must not be negative"},
      {{"find", "-r", "2", "-a", "lots"},
       "toothset: --accuracy \"lots\": not an accuracy in percent (such as 0.1)"},
      {{"find", "-r", "2", "-g", ""}, "toothset: --gears \"\": the gear list needs a file name"},
      {{"find", "-r", "2", "-t", "1mm"},
       "toothset: --ratio \"2\": give --thread or --ratio, not both"},
      {{"find"}, "toothset: find needs a target: --thread PITCH or --ratio R"},
      {{"chart", "--csv", "--html"},
       "toothset: --html: give --csv or --html, not both",
       "Try 'toothset chart --help'."},
      {{"chart", "-o", ""},
       "toothset: --output \"\": the output needs a file name",
       "Try 'toothset chart --help'."},
      {{"chart", "-s", "unc,whit"},
       "toothset: --series \"whit\": no such series (metric-coarse, metric-fine, unc, unf, bsw, "
       "bsf, bsp, npt, ba, me)",
       "Try 'toothset chart --help'."},
      {{"chart", "--threads", "0.5mm,,1mm"},
       "toothset: --threads \"\": not a pitch (such as 1.5mm, 20tpi, module1.5, dp16)",
       "Try 'toothset chart --help'."},
      {{"find", "-t", "1mm", "-t", "2mm"},
       "toothset: --thread \"2mm\": the thread is given twice, also as --thread \"1mm\""},
      {{"find", "-r", "1", "--ratio=2"},
       "toothset: --ratio \"2\": the ratio is given twice, also as --ratio \"1\""},
      // An option of one value, given twice, is not the second one quietly.
      {{"find", "-r", "2", "--profile", "a", "--profile=b"},
       "toothset: --profile \"b\": given twice, also as --profile \"a\""},
      {{"chart", "-o", "a.txt", "-o", "-"},
       "toothset: --output \"-\": given twice, also as --output \"a.txt\"",
       "Try 'toothset chart --help'."},
      {{"chart", "--html", "--title", "Mine", "--title", "Yours"},
       "toothset: --title \"Yours\": given twice, also as --title \"Mine\"",
       "Try 'toothset chart --help'."},
      {{"find", "-r", "2", "--teeth", "20,30", "--teeth", "40"},
       "toothset: --teeth \"40\": given twice, also as --teeth \"20,30\""},
      {{"chart", "--title", "Mine"},
       "toothset: --title \"Mine\": the title is a page's: give --html",
       "Try 'toothset chart --help'."},
      // What the command line gives is shown as text from a file is: a
      // control byte as "?", never sent to the terminal.
      {{"find", "-t", "\x1b[2J1mm\x7f"},
       "toothset: --thread \"?[2J1mm?\": not a pitch (such as 1.5mm, 20tpi, module1.5, dp16)"},
      {{"fit", "-t", "M6", "-t", "M8", "30:60"},
       "toothset: --thread \"M8\": the thread is given twice, also as --thread \"M6\"",
       "Try 'toothset fit --help'."},
      {{"find", "-t", "M9"},
       "toothset: --thread \"M9\": no such thread; the nearest are M8 and M10"},
      {{"find", "-t", "11ba"}, "toothset: --thread \"11ba\": no such thread; the nearest is 10BA"},
      {{"draw", "-t", "3/16 UNC", "30:60"},
       "toothset: --thread \"3/16 UNC\": no such thread; the nearest are #8 UNC and #10 UNC",
       "Try 'toothset draw --help'."},
      {{"find", "-t", "1,5,0mm"},
       "toothset: --thread \"1,5,0mm\": not a pitch (such as 1.5mm, 20tpi, module1.5, dp16)"},
      {{"find", "-r", "0.4724409448818897637795275590551"},
       "toothset: --ratio \"0.4724409448818897637795275590551\": more than 30 significant digits"},
      {{"find", "-r", "1" + std::string(309, '0')},
       "toothset: --ratio \"1" + std::string(59, '0') + "...\": the ratio is out of range"},
      {{"find", "-r", "0." + std::string(329, '0') + "1"},
       "toothset: --ratio \"0." + std::string(58, '0') + "...\": the ratio is out of range"},
      {{"find", "-t", "1" + std::string(400, '0') + "mm"},
       "toothset: --thread \"1" + std::string(59, '0') + "...\": the pitch is out of range"},
      {{"find", "-t", "1mm", "--starts", "0"},
       "toothset: --starts \"0\": a thread has 1 to 100 starts"},
      {{"find", "-t", "1mm", "--starts", "101"},
       "toothset: --starts \"101\": a thread has 1 to 100 starts"},
      {{"find", "-r", "2", "--starts", "2"},
       "toothset: --starts \"2\": starts are a thread's: give --thread"},
      {{"draw", "--starts", "3", "30:60"},
       "toothset: --starts \"3\": starts are a thread's: give --thread",
       "Try 'toothset draw --help'."},
      {{"find", "-t", "1mm", "--starts", "two"},
       "toothset: --starts \"two\": a thread has 1 to 100 starts"},
      {{"chart", "--threads", "1,5mm"},  // the comma parts the list
       "toothset: --threads \"1\": the pitch needs its unit (such as 1.5mm, 20tpi, module1.5, "
       "dp16)",
       "Try 'toothset chart --help'."},
      {{"chart", "--threads", "0.5mm,M9"},
       "toothset: --threads \"M9\": no such thread; the nearest are M8 and M10",
       "Try 'toothset chart --help'."},
      {{"chart", "--threads", "0.5mm,20"},
       "toothset: --threads \"20\": the pitch needs its unit (such as 1.5mm, 20tpi, module1.5, "
       "dp16)",
       "Try 'toothset chart --help'."},
      {{"find", "-t", "1/4-28 UNC"},
       "toothset: --thread \"1/4-28 UNC\": 1/4 UNC is 20 tpi; another pitch is given without "
       "the series, as 1/4-28"},
      {{"find", "-t", "#1"},
       "toothset: --thread \"#1\": a size without its series: give it as a chart names it (#1 "
       "UNC, #1 UNF), or a pitch with its unit (such as 1.5mm, 20tpi, module1.5, dp16)"},
      {{"find", "-t", "3/32"},
       "toothset: --thread \"3/32\": a size without its series: give it as a chart names it "
       "(3/32 BSW), or a pitch with its unit (such as 1.5mm, 20tpi, module1.5, dp16)"},
      // A value of megabytes (a list pasted whole on the page) is repeated
      // up to 60 characters, not whole.
      {{"find", "-t", std::string(1 << 20, '1')},
       "toothset: --thread \"" + std::string(60, '1') +
           "...\": the pitch needs its unit (such as 1.5mm, 20tpi, module1.5, dp16)"},
      {{"find", "-r", "2", "--teeth", std::string(5 << 20, '3')},
       "toothset: --teeth \"" + std::string(60, '3') +
           "...\": not a tooth count from 1 to 32767 (two gears of 20: 2x20; a compound part: "
           "127/120)"},
      {{"find", "-t", "1/4-" + std::string(100, '9') + " UNC"},
       "toothset: --thread \"1/4-" + std::string(56, '9') +
           "...\": not a pitch (such as 1.5mm, 20tpi, module1.5, dp16)"},
  };
  for (const error_case& c : cases) {
    parsed p = parse(c.args);
    // Not fatal, so one wrong row doesn't hide the rest of the table.
    EXPECT_EQ(p.error, c.error);
    // The expected error is printed with a wrong hint, since many rows share the same hint and it
    // would not tell which row failed.
    EXPECT_EQ(p.hint, c.hint) << c.error;
  }
}

// A thread may be a size, a size with its series, or a plain pitch, and the comma may stand for
// the decimal point. Each is checked three ways: the pitch found, the name it is known by, and the
// text as typed.
TEST(CommandLine, ThreadsAsPeopleWriteThem) {
  struct thread_case {
    std::vector<std::string> args;
    // The spelling is normalised, whatever was typed: "2ba" gives 2BA and "M10x1,25" gives
    // M10x1.25. It is empty for a plain pitch such as 1,5mm, which names no thread.
    const char* name;
    // Written as describe gives it, with a space before the unit.
    const char* pitch;
  };
  const thread_case cases[] = {
      {{"find", "-t", "M6"}, "M6", "1 mm"},
      {{"find", "-t", "M10x1.25"}, "M10x1.25", "1.25 mm"},
      {{"find", "-t", "M10x1,25"}, "M10x1.25", "1.25 mm"},
      {{"find", "-t", "1/4-20"}, "1/4-20", "20 tpi"},
      {{"find", "-t", "1/4 UNC"}, "1/4 UNC", "20 tpi"},
      {{"find", "-t", "2ba"}, "2BA", "0.81 mm"},
      {{"find", "-t", "1/2 BSW"}, "1/2 BSW", "12 tpi"},
      {{"find", "-t", "1,5mm"}, "", "1.5 mm"},
      {{"find", "-t", "1,5 mm"}, "", "1.5 mm"},
      {{"fit", "-t", "M6", "30:60"}, "M6", "1 mm"},
      {{"draw", "-t", "1/4 unc", "30:60"}, "1/4 UNC", "20 tpi"},
  };
  for (const thread_case& c : cases) {
    // args[2] is the thread as typed and is read below, so a shorter row must stop the test here.
    ASSERT_GE(c.args.size(), 3u);
    SCOPED_TRACE(c.args[2]);
    const parsed p = parse(c.args);
    ASSERT_EQ(p.error, "");
    // Fatal, because the pitch is dereferenced on the next line.
    ASSERT_TRUE(p.value.thread);
    EXPECT_EQ(describe(*p.value.thread), c.pitch);
    EXPECT_EQ(p.value.thread_name, c.name);
    EXPECT_EQ(p.value.thread_text, c.args[2]);  // as given
  }
  // A ratio with a decimal comma, shown as given.
  parsed p = parse({"find", "-r", "0,472441"});
  ASSERT_EQ(p.error, "");
  // Six decimals give 472441 over 1000000, which is already in lowest terms. The comma can be a
  // decimal point here because --ratio takes a single value; in --threads it parts the list, so
  // "1,5mm" is refused there.
  EXPECT_EQ(p.value.ratio->exact_value, (fraction{472441, 1000000}));
  EXPECT_EQ(p.value.ratio_text, "0,472441");
  // Starts.
  p = parse({"find", "-t", "1.5mm", "--starts", "3"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.value.starts, 3);
  // Without --starts the thread has a single start.
  EXPECT_EQ(parse({"find", "-t", "1.5mm"}).value.starts, 1);
}

// For list options a repeat adds to the list instead of replacing it or being refused. Series come
// out in lower case, in the order first named and without repeats: me, then BA and Unc, then me
// again gives me, ba, unc.
TEST(CommandLine, ListOptionsAddUp) {
  parsed p = parse({"chart", "-s", "me", "-s", "BA,Unc", "--series=me"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.value.series, (std::vector<std::string>{"me", "ba", "unc"}));

  p = parse({"chart", "--threads", "1mm", "--threads", "2mm,M6", "--threads=1/4-20"});
  ASSERT_EQ(p.error, "");
  // Fatal, because the loop below indexes four entries.
  ASSERT_EQ(p.value.threads.size(), 4u);
  const char* const texts[] = {"1mm", "2mm", "M6", "1/4-20"};
  // "1mm" and "M6" come to the same pitch and both stay, so threads are not merged by pitch as
  // series are by name.
  const char* const pitches[] = {"1 mm", "2 mm", "1 mm", "20 tpi"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p.value.threads[i].text, texts[i]);
    EXPECT_EQ(describe(p.value.threads[i].value), pitches[i]);
  }
}

// The highest count accepted; 100001 is refused in the table of usage errors.
TEST(CommandLine, AsManyTrainsAsTheSearchKeeps) {
  parsed p = parse({"find", "-r", "2", "-n", "100000"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.value.best, 100000u);
}

// The sign is optional and changes nothing: the value stays in percent, so "0.05%" is 0.05 and not
// 0.0005.
TEST(CommandLine, AccuracyMayCarryAPercentSign) {
  parsed p = parse({"find", "-r", "2", "-a", "0.05%"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(*p.value.accuracy, 0.05);
  // Zero is a real setting, distinct from an accuracy not given; only negative values are refused.
  p = parse({"find", "-r", "2", "-a", "0"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(*p.value.accuracy, 0.0);
}

// Spaces are allowed around the whole range and on either side of the dash, but the dash itself is
// required, so "18 130" is refused.
TEST(CommandLine, CandidatesAsPeopleWriteARange) {
  // "18 - 130" was refused as no range.
  for (const char* range : {"18-130", "18 - 130", " 18 -130 "}) {
    SCOPED_TRACE(range);
    const parsed p = parse({"buy", "--candidates", range});
    // 18 and 130 are also buy's defaults, so it is the empty error that shows the text was
    // accepted as a range.
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.value.buy_from, 18);
    EXPECT_EQ(p.value.buy_to, 130);
  }
  EXPECT_EQ(parse({"buy", "--candidates", "18 130"}).error,
            "toothset: --candidates \"18 130\": not a range of tooth counts such as 18-130");
}

// The list may hold repeats written as 2x20 and spaces after its commas. It comes out expanded and
// in ascending order: "35,2x20, 30" becomes 20, 20, 30, 35.
TEST(CommandLine, TeethInPlaceOfAGearList) {
  for (const char* cmd : {"find", "chart", "fit", "draw"}) {
    SCOPED_TRACE(cmd);
    std::vector<std::string> args = {cmd, "--teeth", "35,2x20, 30", "--lenient"};
    // The shared arguments are not a full command line for each command, so find gets a target
    // here and chart a series.
    if (std::string(cmd) == "find") args.insert(args.end(), {"-r", "2"});
    if (std::string(cmd) == "chart") args.insert(args.end(), {"-s", "me"});
    // Four is the size of the shared arguments alone, so only fit and draw, which the lines above
    // left untouched, get a train. The check has to come after those two lines, and the number
    // must follow if the shared list changes.
    if (args.size() == 4) args.push_back("20:30");
    const parsed p = parse(args);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.value.teeth, (std::vector<int>{20, 20, 30, 35}));
    EXPECT_TRUE(p.value.lenient);
  }
  // Unset, not an empty list, so later code can tell that no teeth were given and turn to the gear
  // list.
  EXPECT_FALSE(parse({"find", "-r", "2"}).value.teeth);
  EXPECT_FALSE(parse({"find", "-r", "2"}).value.lenient);

  // The 1001 gears are one past the limit of 1000. --teeth and --gears exclude each other in
  // either order, and the last such row names TOOTHSET.DAT, the default file: what counts is that
  // the option was given, not that its value differs from the default.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"find", "-r", "2", "--teeth", "20,forty"},
       "toothset: --teeth \"forty\": not a tooth count from 1 to 32767 (two gears of 20: 2x20; a "
       "compound part: 127/120)"},
      {{"find", "-r", "2", "--teeth="},
       "toothset: --teeth \"\": not a tooth count from 1 to 32767 (two gears of 20: 2x20; a "
       "compound part: 127/120)"},
      {{"find", "-r", "2", "--teeth", testing_support::many_gears(1001, 20, ",")},
       "toothset: --teeth: more than 1000 gears"},
      {{"find", "-r", "2", "-g", "G.DAT", "--teeth", "20"},
       "toothset: --teeth: give --teeth or --gears, not both"},
      {{"find", "-r", "2", "--teeth", "20", "-g", "TOOTHSET.DAT"},
       "toothset: --teeth: give --teeth or --gears, not both"},
      {{"find", "-r", "2", "--lenient=yes"}, "toothset: --lenient \"yes\": takes no value"},
  };
  for (const auto& c : cases) {
    const parsed p = parse(c.args);
    EXPECT_EQ(p.error, c.error);
    // One hint serves the whole table because each row is a find command; a row for another
    // command would need a hint of its own.
    EXPECT_EQ(p.hint, "Try 'toothset find --help'.") << c.error;
  }
}

}  // namespace
}  // namespace frontend
