// The help made from the command table and the option tables: each help
// whole, and held against the man page: every option of a command is in
// both, with the same letter and value name.
#include "frontend/cli/help.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "frontend/cli/option_table.h"

namespace frontend {
namespace {

// An option as the help's first column writes it: "-g, --gears FILE".
std::string option_head(const option_spec& o) {
  // Starting from std::string makes each + append text. A letter of zero means there is no short
  // form, so the text starts at the two hyphens, as in "--fit".
  std::string s = o.letter ? std::string("-") + o.letter + ", " : "";
  s += "--" + std::string(o.name);
  // An option without a value gets no trailing blank. The heads are compared as whole strings, so
  // one extra blank would make "--fit" differ from the man page's "--fit".
  if (!o.argument.empty()) s += " " + std::string(o.argument);
  return s;
}

// The options that the man page's OPTIONS section lists under each of its
// subsections ("Every command", "find", "chart", ...), each as option_head
// writes it: the line after a .TP, its font macro, escapes and quotes
// taken away.
std::map<std::string, std::set<std::string>> man_page_options() {
  // The path is one literal, joined at compile time to the macro's text. If the page cannot be
  // opened, the loop below never runs and the map stays empty, which the caller must check for.
  std::ifstream in(TOOTHSET_SOURCE_DIR "/doc/toothset.1");
  std::map<std::string, std::set<std::string>> by_section;
  std::string line, section;
  bool in_options = false, after_tp = false;
  int nested = 0;  // a list within an option's text (.RS to .RE) holds no options
  while (std::getline(in, line)) {
    // Each .SH line decides anew: the exact OPTIONS heading turns collecting on, and the next
    // section's heading turns it off. The lines of other sections then go no further than the test
    // below.
    if (line.rfind(".SH ", 0) == 0) in_options = line == ".SH OPTIONS";
    if (!in_options) continue;
    // Dropping the four characters of ".SS " leaves the map's key, so ".SS find" becomes "find".
    // Quotes around a title would stay in the key, and the lookups by plain name would then miss
    // it.
    if (line.rfind(".SS ", 0) == 0) section = line.substr(4);
    // Only a bare .RS or .RE changes the depth, so the page has to write them without an indent
    // argument. The depth returns to 0 when each list opened inside an option's text has been
    // closed.
    if (line == ".RS") ++nested;
    if (line == ".RE") --nested;
    // At this point after_tp still speaks of the line before, so exactly one line after each .TP
    // is taken as an option's head. The option's text that follows is passed over.
    if (after_tp && !section.empty() && nested == 0) {
      // A font macro's arguments are joined without blanks; a quoted one
      // keeps its blanks.
      std::string clean;
      bool quote = false;
      // The search for the first blank skips the macro's name. Traced on `.BR \-g ", " \-\-gears "
      // " FILE`: the backslashes and the blanks between arguments go, the quoted ", " and " "
      // stay, and the result is "-g, --gears FILE". A line with no blank is read from its start,
      // since npos + 1 wraps to 0.
      for (char c : line.substr(line.find(' ') + 1)) {
        if (c == '"')
          quote = !quote;
        else if (c != '\\' && (c != ' ' || quote))
          clean += c;
      }
      // The first option makes the section's entry, so a subsection without options has no key at
      // all. Listing an option twice in one subsection leaves one element.
      by_section[section].insert(clean);
    }
    // This must come last in the loop. Set before the check above, the flag would make the .TP
    // line itself be read as an option.
    after_tp = line == ".TP";
  }
  return by_section;
}

// The commands are listed by hand, so a new command's options are held against the page only once
// it is added to the loop and to the chain of names.
TEST(Help, ListsEveryOptionOfTheTableAsTheManPageDoes) {
  const auto man = man_page_options();
  // These names are checked first because at() throws on a missing key. A page that was not found,
  // or a renamed subsection, then ends the test with a plain failure.
  ASSERT_TRUE(man.count("Every command") && man.count("find") && man.count("chart") &&
              man.count("buy") && man.count("fit") && man.count("draw"));
  for (command c :
       {command::find, command::chart, command::buy, command::fit, command::draw, command::dial}) {
    // The name is both the key of the man page's subsection and the label in failure messages. The
    // last arm takes whatever is not named above it, so a command added to the loop without its
    // own arm would be compared with draw's options.
    const std::string name = c == command::find    ? "find"
                             : c == command::chart ? "chart"
                             : c == command::buy   ? "buy"
                             : c == command::fit   ? "fit"
                             : c == command::dial  ? "dial"
                                                   : "draw";
    std::set<std::string> from_table;
    // Collecting into a set drops the table's order, so the page may list the options in another
    // order than the help does.
    for (const option_spec& o : option_table(c)) from_table.insert(option_head(o));
    std::set<std::string> from_man = man.at(name);
    // The page lists shared options once, under "Every command", while a command's table holds
    // them among its own. The two sets are therefore united before the comparison.
    from_man.insert(man.at("Every command").begin(), man.at("Every command").end());
    // Equality of the sets catches an option missing on either side, and also a changed letter or
    // value name, since those are part of the string. The loop goes on after a mismatch, so one
    // run reports every command that differs.
    EXPECT_EQ(from_table, from_man) << name;
    // And the help shows each of them at the start of a line.
    const std::string help = help_text(c);
    // The second character tells the two forms apart: 'g' in "-g, --gears FILE", '-' in "--fit". A
    // head without a letter is looked for four columns further in, the width of "-g, ", so that
    // the long names line up. The leading line end keeps a mention inside some option's text from
    // counting.
    for (const std::string& head : from_table)
      EXPECT_NE(help.find("\n  " + std::string(head[1] == '-' ? "    " : "") + head),
                std::string::npos)
          << name << ": " << head;
  }
}

// The texts are compared character for character, so a changed default, limit or line break in a
// table has to be repeated here. An option shared by several commands stands in each of their
// texts.
TEST(Help, EachHelpIsWhole) {
  // Every help as the program shows it, its defaults and limits printed
  // from the tables.
  const struct {
    // An empty optional asks for the general help, which belongs to no command.
    std::optional<command> what;
    // Each raw string starts directly after its opening parenthesis and closes on a new line, so
    // the text has no leading line end and exactly one at its end.
    const char* text;
  } cases[] = {
      {std::nullopt,
       R"help(Usage: toothset                 the classic run: asks for a ratio, writes TOOTHSET.OUT
       toothset find [options]  the best distinct trains for one target
       toothset chart [options] the best train for each thread of some series
       toothset buy [options]   which gear to buy for more threads within
       toothset fit TRAIN       whether a train fits on the lathe, check by check
       toothset draw TRAIN      a picture of a train on the lathe, to scale (SVG)
       toothset dial [options]  which marks of the thread dial to close the half nut on
       toothset solve TRAIN     the leadscrew's pitch or a box's ratio from one known setting
       toothset profiles        the lathe profiles that come with the program
       toothset -h | --help     this help
       toothset --version       the version

'toothset COMMAND --help' lists the options of find, chart, buy, fit, draw, dial, solve and profiles.
)help"},
      {std::optional<command>(command::profiles),
       R"help(Usage: toothset profiles
The lathe profiles that come with the program, each by its name and its first
line. --profile NAME reads one where no file NAME is there ("mini-lathe" or
"mini-lathe.profile"); the figures are one machine's: measure your own.

  -h, --help             this help
)help"},
      {std::optional<command>(command::find),
       R"help(Usage: toothset find (-t PITCH | -r RATIO) [options]
The best distinct trains of change gears for one target.

  -t, --thread PITCH     the thread to cut: 1.5mm (or 1,5mm), 20tpi, module1.5,
                         dp16, or a size: M6, M10x1.25, 1/4-20, "1/4 UNC", 2BA;
                         "M8 LH" or "1/2-13 UNC-LH" for a left-hand one
      --left             the thread is left-hand: the leadscrew turns the
                         other way
      --starts N         the thread has N starts: the target is its lead,
                         N pitches (default 1)
  -r, --ratio R          the ratio itself: 0.472441 or 127/60, exact up to
                         30 significant digits
  -n, --best N           show the best N trains (default 10, at most 100000)
  -a, --accuracy PERCENT show only trains within PERCENT of the target
      --profile FILE     the lathe's profile lines (module:, centres:, ...)
                         from FILE, over those of the gear list; where no
                         FILE is there, a shipped one (see toothset profiles)
      --fit              only trains that fit on the lathe's banjo
  -g, --gears FILE       the gear list (default TOOTHSET.DAT)
      --teeth LIST       the gears themselves, in place of a gear list:
                         20,20,30,35 or 2x20,30,35
      --lenient          leave out gear lines that cannot be read, with a
                         warning, where they would refuse the gear list
  -l, --leadscrew PITCH  the leadscrew: 8tpi, 3mm (default: a "leadscrew:"
                         line before STARTOFDATA in the gear list)
      --fixed RATIO      fixed gearing between spindle and change gears,
                         0.5 or 20/40 (default 1, or a "fixed:" line)
  -p, --pairs K          trains of at most K pairs, 1 to 10 (default 2)
      --csv              CSV instead of the table
  -h, --help             this help
)help"},
      {std::optional<command>(command::chart),
       R"help(Usage: toothset chart [-s LIST] [--threads LIST] [options]
The best train for each thread of some series.

  -s, --series LIST      series, comma-separated, in any case, of
                         metric-coarse, metric-fine, unc, unf, bsw, bsf, bsp, npt, ba, me
                         (default, with no --threads: metric-coarse,unc;
                         given again, the lists add up)
      --threads LIST     own threads, comma-separated: 0.5mm,0.75mm,20tpi,M6
                         (the comma parts the list: no decimal comma here;
                         given again, the lists add up)
  -a, --accuracy PERCENT the fewest pairs within PERCENT (default 0.1)
      --left             every thread is left-hand (an own thread may say
                         "M8 LH" for itself)
      --wide             every column: ratio, drivers, driven, cuts; a row
                         per thread
      --html             a page to print: the tables and each train drawn
      --title TEXT       the page's title (default: the gear list's first
                         line of text)
  -o, --output FILE      write the chart to FILE (default: standard output)
      --profile FILE     the lathe's profile lines (module:, centres:, ...)
                         from FILE, over those of the gear list; where no
                         FILE is there, a shipped one (see toothset profiles)
      --fit              only trains that fit on the lathe's banjo
  -g, --gears FILE       the gear list (default TOOTHSET.DAT)
      --teeth LIST       the gears themselves, in place of a gear list:
                         20,20,30,35 or 2x20,30,35
      --lenient          leave out gear lines that cannot be read, with a
                         warning, where they would refuse the gear list
  -l, --leadscrew PITCH  the leadscrew: 8tpi, 3mm (default: a "leadscrew:"
                         line before STARTOFDATA in the gear list)
      --fixed RATIO      fixed gearing between spindle and change gears,
                         0.5 or 20/40 (default 1, or a "fixed:" line)
  -p, --pairs K          trains of at most K pairs, 1 to 10 (default 2)
      --csv              CSV instead of the table
  -h, --help             this help
)help"},
      {std::optional<command>(command::buy),
       R"help(Usage: toothset buy [-s LIST] [--threads LIST] [options]
Which gear to buy, so that more threads of a chart come within the accuracy.

  -s, --series LIST      series, comma-separated, of
                         metric-coarse, metric-fine, unc, unf, bsw, bsf, bsp, npt, ba, me
                         (default, with no --threads: metric-coarse,unc)
      --threads LIST     own pitches, comma-separated: 0.5mm,0.75mm,20tpi
  -a, --accuracy PERCENT the fewest pairs within PERCENT (default 0.1)
      --left             every thread is left-hand (an own thread may say
                         "M8 LH" for itself)
      --candidates FROM-TO the tooth counts to try, 1 to 440 (default 18-130)
      --count N          buy 1 gear or 2 at once (default 1)
  -n, --best N           show the best N candidates (default 5)
      --profile FILE     the lathe's profile lines (module:, centres:, ...)
                         from FILE, over those of the gear list; where no
                         FILE is there, a shipped one (see toothset profiles)
      --fit              only trains that fit on the lathe's banjo
  -g, --gears FILE       the gear list (default TOOTHSET.DAT)
      --teeth LIST       the gears themselves, in place of a gear list:
                         20,20,30,35 or 2x20,30,35
      --lenient          leave out gear lines that cannot be read, with a
                         warning, where they would refuse the gear list
  -l, --leadscrew PITCH  the leadscrew: 8tpi, 3mm (default: a "leadscrew:"
                         line before STARTOFDATA in the gear list)
      --fixed RATIO      fixed gearing between spindle and change gears,
                         0.5 or 20/40 (default 1, or a "fixed:" line)
  -p, --pairs K          trains of at most K pairs, 1 to 10 (default 2)
      --csv              CSV instead of the table
  -h, --help             this help
)help"},
      {std::optional<command>(command::fit),
       R"help(Usage: toothset fit TRAIN [options]
Whether one arrangement of a train fits on the lathe: each check, its ratio and
the pitch it cuts. A train is written in the order its gears go on, a colon
between two gears that mesh, a hyphen between two on one stud: 30:60-68:72,
20:40:80 (20 driving 80 through an idler 40), 56:60:40-24:48. Exit status 0 when it fits, 3 when it does not.

  -t, --thread PITCH     the thread the train is for, to show its error
                         (as find takes it: 1.5mm, M6)
      --left             the thread is left-hand: say whether the train turns
                         the leadscrew that way
      --starts N         the thread has N starts (default 1)
      --levers POS       a gearbox lathe's lever position the train is set
                         at, as the plate names it: "Q-X A-C"
      --profile FILE     the lathe's profile lines (module:, centres:, ...)
                         from FILE, over those of the gear list; where no
                         FILE is there, a shipped one (see toothset profiles)
  -g, --gears FILE       the gear list (default TOOTHSET.DAT)
      --teeth LIST       the gears themselves, in place of a gear list:
                         20,20,30,35 or 2x20,30,35
      --lenient          leave out gear lines that cannot be read, with a
                         warning, where they would refuse the gear list
  -l, --leadscrew PITCH  the leadscrew: 8tpi, 3mm (default: a "leadscrew:"
                         line before STARTOFDATA in the gear list)
      --fixed RATIO      fixed gearing between spindle and change gears,
                         0.5 or 20/40 (default 1, or a "fixed:" line)
      --csv              CSV instead of the table
  -h, --help             this help
)help"},
      {std::optional<command>(command::draw),
       R"help(Usage: toothset draw TRAIN [options]
A picture of one arrangement of a train on the lathe, to scale, as SVG.

  -t, --thread PITCH     the thread the train is for, for the title
                         (as find takes it: 1.5mm, M6)
      --starts N         the thread has N starts (default 1)
      --levers POS       a gearbox lathe's lever position the train is set
                         at, as the plate names it: "Q-X A-C"
  -o, --output FILE      write the picture to FILE (default: standard output)
      --profile FILE     the lathe's profile lines (module:, centres:, ...)
                         from FILE, over those of the gear list; where no
                         FILE is there, a shipped one (see toothset profiles)
  -g, --gears FILE       the gear list (default TOOTHSET.DAT)
      --teeth LIST       the gears themselves, in place of a gear list:
                         20,20,30,35 or 2x20,30,35
      --lenient          leave out gear lines that cannot be read, with a
                         warning, where they would refuse the gear list
  -l, --leadscrew PITCH  the leadscrew: 8tpi, 3mm (default: a "leadscrew:"
                         line before STARTOFDATA in the gear list)
      --fixed RATIO      fixed gearing between spindle and change gears,
                         0.5 or 20/40 (default 1, or a "fixed:" line)
  -h, --help             this help
)help"},
  };
  // The failing case needs no label: the two texts are shown in the message, and their first line
  // names the command.
  for (const auto& c : cases) EXPECT_EQ(help_text(c.what), c.text);
}

// Chart's heads all fit the column: the widest, "-a, --accuracy PERCENT", takes columns 2 to 23,
// counted from 0, which leaves one blank before 25. Buy would not pass, as its "--candidates
// FROM-TO" reaches column 25 and pushes its meaning to 27.
TEST(Help, MeaningsStartInOneColumnAndContinueUnderIt) {
  const std::string help = help_text(command::chart);
  // The first blank line parts the usage and summary from the options. Adding 2 steps over both
  // line ends, so the first line read is an option's.
  std::istringstream lines(help.substr(help.find("\n\n") + 2));
  std::string line;
  while (std::getline(lines, line)) {
    // This has to be an ASSERT, because the checks below index columns 24 and 25. It also stops
    // the test at a blank or cut-off line among the options.
    ASSERT_GT(line.size(), 26u) << line;
    // The two checks together pin the start of the text: one column too far right leaves a blank
    // at 25, one too far left puts a character at 24. Continuation lines are held to the same
    // rule.
    EXPECT_NE(line[25], ' ') << line;
    EXPECT_EQ(line[24], ' ') << line;
  }
}

// The man page as groff renders it, plain, unhyphenated; what groff says
// about it in `warnings`. Nothing when groff is not there.
std::optional<std::string> rendered_man_page(std::string& warnings) {
  // Warnings go to a file of their own, so that they do not mix with the page's text, which comes
  // through the pipe.
  const std::string errors = testing::TempDir() + "/groff_warnings.txt";
  // Hyphenation is off because a word split at a line's end would read as two unknown ones. The
  // letters after -P go to the terminal driver and turn off escape sequences and overstriking;
  // otherwise the "m" that ends a colour or bold sequence would count as a word.
  const std::string command =
      "groff -man -Tutf8 -ww -rHY=0 -P-cbou " TOOTHSET_SOURCE_DIR "/doc/toothset.1 2>" + errors;
  // This is asked beforehand because popen succeeds whenever the shell starts, even if the shell
  // then finds no groff.
  if (std::system("command -v groff >/dev/null 2>&1") != 0) return std::nullopt;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char buf[4096];
  // The buffer is not terminated, so each piece is appended with its length. Reading to the end
  // before closing also keeps groff from blocking on a full pipe.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
  // Closing waits for groff to finish, so the warnings file is complete when it is read below. A
  // non-zero exit gives no page, the same result as having no groff, and `warnings` is left as it
  // was.
  if (pclose(pipe) != 0) return std::nullopt;
  std::ifstream in(errors);
  warnings.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return text;
}

// The runs of ASCII letters in `text`, in lower case.
std::set<std::string> letter_runs(const std::string& text) {
  std::set<std::string> runs;
  std::string run;
  // The added blank ends a run that reaches the end of the text, which would otherwise never be
  // inserted.
  for (char c : text + " ") {
    // Comparing ranges keeps the locale out of it. The bytes of a UTF-8 dash or quote lie outside
    // both ranges, so they end a run like any other character that is no letter.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      // Setting bit 0x20 makes an ASCII capital small, 'G' (0x47) becoming 'g' (0x67), and leaves
      // small letters alone. It holds only for letters, which the test above ensures.
      run += static_cast<char>(c | 0x20);
    } else if (!run.empty()) {
      // Runs are stored only when not empty, so several separators in a row do not put an empty
      // word into the set.
      runs.insert(run);
      run.clear();
    }
  }
  return runs;
}

TEST(ManPage, RendersWithoutWarningsOrWordsRunTogether) {
  // ".BR profiles ). With a profile, ..." alternated the fonts of every
  // word and joined them: "(see profiles).Withaprofile,eachtrainisshown".
  // Every word groff shows must be a word of the source.
  std::string warnings;
  const std::optional<std::string> page = rendered_man_page(warnings);
  if (!page) GTEST_SKIP() << "groff is not installed";
  EXPECT_EQ(warnings, "");
  std::ifstream in(TOOTHSET_SOURCE_DIR "/doc/toothset.1");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole source is read, macro names and comments included, so the known words are more than
  // those meant for print. In return no roff parsing is needed here.
  std::set<std::string> known = letter_runs(source);
  known.insert({"user", "commands"});  // the man macros' header for section 1
  std::set<std::string> unknown;
  // Words joined by a font macro form one long run, such as "withaprofile", while the source
  // yields "with", "a" and "profile". The joined run is therefore not among the known words.
  for (const std::string& word : letter_runs(*page))
    if (!known.count(word)) unknown.insert(word);
  // Gathering the words first lets one failure list all of them.
  EXPECT_THAT(unknown, testing::IsEmpty());
}

}  // namespace
}  // namespace frontend
