// The page's job read from its address: the fragment's keys, the command
// line they come to, what is refused or asked, the program's messages in
// the page's words, and the answer's rows against the program's own.
#include "web/page_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/core/lathe/shipped_profiles.h"
#include "tests/program_runner.h"
#include "tests/web_support.h"
#include "util/text.h"
#include "web/page_answer.h"

namespace testing_support {
namespace {

TEST(PageFragment, ReadsAFormEncodedQueryItsLastValueWinning) {
  // Covers each rule of the reading in one text. The leading # is dropped, %2F becomes a slash and
  // + a space, and the second thread takes the place of the first, so M6 stays and 1/4-20 is gone.
  // A key without an equals sign gets an empty value. In the last pair %zz has no hex digits and
  // %4 ends too soon, so both stay as typed instead of failing the whole fragment.
  const web::page_setup s = web::read_fragment(
      "#thread=1%2F4-20&lathe=bench-lathe&p.centres=82+mm"
      "&thread=M6&bare&odd=%zz%4");
  const web::page_setup expected = {{"thread", "M6"},
                                    {"lathe", "bench-lathe"},
                                    {"p.centres", "82 mm"},
                                    {"bare", ""},
                                    {"odd", "%zz%4"}};
  EXPECT_EQ(s, expected);
  // Both an address without a fragment and one with a lone # mean an empty setup, not a setup with
  // one empty key.
  EXPECT_TRUE(web::read_fragment("").empty());
  EXPECT_TRUE(web::read_fragment("#").empty());
}

TEST(PageFragment, WhatThePageWritesReadsBackAsTheSameSetup) {
  // The values hold the characters the form itself uses: a slash, a line break, a plain percent
  // sign, and & and = in a key as well as in a value. Left unescaped, "a&b=c%" would read back as
  // two keys.
  const web::page_setup s = {{"thread", "1/4 UNC"},
                             {"p.module", "1\nleadscrew: 2mm"},
                             {"train", "56:60-40:24"},
                             {"teeth", "2x20,30"},
                             {"blank", ""},
                             {"key&=", "a&b=c%"}};
  web::page_setup kept = s;
  // A key with an empty value is left out of the written fragment, so the setup read back is the
  // first one without "blank". Reading alone does keep an empty value, as "bare" shows above.
  kept.erase("blank");
  EXPECT_EQ(web::read_fragment(web::fragment_of(s)), kept);
  // The keys come out in sorted order, whatever order they were given in, and a space is written
  // as +. One setup therefore has one text, which the answer's "fragment" can be compared with.
  EXPECT_EQ(web::fragment_of({{"thread", "13 tpi"}, {"lathe", "mini-lathe"}}),
            "lathe=mini-lathe&thread=13+tpi");
}

// The shipped gear lists, as the page holds them.
std::map<std::string, std::string> bundle() {
  // The keys are the names that stand after -g in the command lines below, so they have to match
  // what the plan picks: mini-lathe.gears by default, TOOTHSET.DAT for bench-lathe.
  return {{"mini-lathe.gears", file_text(source("examples/mini-lathe.gears"))},
          {"TOOTHSET.DAT", file_text(source("examples/TOOTHSET.DAT"))}};
}

// One fragment and its outcome. A case fills in the arguments, the refusal or the unit question,
// and the other two stay empty; the test reads an empty refusal or question as "there must be
// none".
struct plan_case {
  const char* name;
  std::string fragment;
  std::vector<std::string> args;  ///< none: refused or asked
  std::string refusal = "";       ///< a part of it
  std::string ask_unit = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// plan_case. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const plan_case& c, std::ostream* os) { *os << c.name; }

class PagePlan : public testing::TestWithParam<plan_case> {};

TEST_P(PagePlan, GivesTheCommandLineOrSaysWhyNot) {
  const plan_case& c = GetParam();
  const web::page_plan plan = web::plan_of(web::read_fragment(c.fragment), bundle());
  // Checked in every case: a fragment that should give a command line or a refusal must not ask
  // for a unit as well.
  EXPECT_EQ(plan.ask_unit, c.ask_unit);
  // Without an expected refusal the plan's must be empty, so an unforeseen one fails here with its
  // text. With one, a part of the wording is enough, and the rest of the sentence may change.
  if (c.refusal.empty())
    EXPECT_EQ(plan.refusal, "");
  else
    EXPECT_NE(plan.refusal.find(c.refusal), std::string::npos) << plan.refusal;
  // A case without arguments leaves plan.args unchecked. Where they are given they are compared
  // one by one in order, so moving --fit in front of -t in the plan would fail the cases even if
  // the program took both alike.
  if (!c.args.empty()) {
    EXPECT_EQ(plan.args, c.args);
  }
}

// Each case names the full command line, defaults included: no lathe means mini-lathe and its gear
// file, and --fit is added unless fit=0 or the lathe gives nothing to fit on. "thread=13" only
// asks for a unit, while "thread=13&unit=tpi" joins the two into 13tpi. For lathe=mine, a
// --profile appears just when the fragment has p. keys: MyLathe has one, ARatioAsARatio has none.
const plan_case kPlanCases[] = {
    {"TheMiniLatheByDefaultFitOn",
     "thread=1.5mm",
     {"find", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "-t", "1.5mm", "--fit"}},
    // A lathe picked: its profile by name; no key of another lathe.
    {"APickedLatheAndNothingOfAnother",
     "lathe=bench-lathe&thread=13tpi&p.largest-gear=80&p.centres=82%20mm",
     {"find", "-g", "TOOTHSET.DAT", "--profile", "bench-lathe", "-t", "13tpi", "--fit"}},
    {"ALatheWithoutAGearListOfItsOwn",
     "lathe=mw210v&thread=1.25mm",
     {"find", "--teeth", "20,25,30,35,40,45,50,55,60,65,70,75,80", "--profile", "mw210v", "-t",
      "1.25mm", "--fit"}},
    {"FitLeftOut",
     "thread=1mm&fit=0",
     {"find", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "-t", "1mm"}},
    {"ABareNumberAsked", "thread=13", {}, "", "13"},
    {"ABareNumberWithItsUnit",
     "thread=13&unit=tpi&best=3",
     {"find", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "-t", "13tpi", "--best", "3",
      "--fit"}},
    {"ARatioAsARatio",
     "ratio=127/60&lathe=mine&gears=teeth&teeth=20,25,127",
     {"find", "--teeth", "20,25,127", "-r", "127/60"}},
    {"NoThread", "lathe=bench-lathe", {}, "Type the thread"},
    // My lathe's keys, a profile of their own; a line break is refused, not
    // written into it.
    {"MyLathe",
     "lathe=mine&p.module=1&p.centres=82%20mm&thread=1mm&leadscrew=16tpi",
     {"find", "--teeth", "20,25,30,35,40,45,50,55,60,65,70,75,80", "--profile", "my-lathe.profile",
      "-t", "1mm", "--fit", "--leadscrew", "16tpi"}},
    {"ALineBreakInAKey", "lathe=mine&p.module=1%0Aleadscrew:%202mm&thread=1mm", {}, "line break"},
    {"ALineBreakInTheThread", "thread=1mm%0D", {}, "line break"},
    {"AnOddCommand", "command=a%22b&gears=__proto__", {}, "There is no command \"a\"b\""},
    {"AnUnknownLathe", "lathe=constructor&thread=1mm", {}, "There is no lathe"},
    // Each option to the commands that take it, by the command table.
    {"ChartTakesNoBest",
     "command=chart&series=unc&best=5&thread=1mm&pairs=3",
     {"chart", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "--series", "unc", "--pairs",
      "3", "--fit"}},
    {"FitTakesNoPairs",
     "command=fit&train=20:50-40:60&thread=1mm&pairs=3&fit=1",
     {"fit", "20:50-40:60", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "-t", "1mm"}},
    // A tapped row of a ratio's trains: fit takes no ratio, only the train.
    {"FitOfARatiosTrain",
     "command=fit&train=20:50-40:60&ratio=127/60",
     {"fit", "20:50-40:60", "-g", "mini-lathe.gears", "--profile", "mini-lathe"}},
    // A gearbox lathe whose profile gives its plate and no banjo: fit is
    // not on by itself, since there is nothing to fit on.
    {"AGearboxLatheWithoutItsBanjo",
     "lathe=14x40-gearbox&thread=13tpi",
     {"find", "--teeth", "20,25,30,35,40,45,50,55,60,65,70,75,80", "--profile", "14x40-gearbox",
      "-t", "13tpi"}},
    {"TheProgramsCsv",
     "command=buy&series=me&as=csv",
     {"buy", "-g", "mini-lathe.gears", "--profile", "mini-lathe", "--series", "me", "--fit",
      "--csv"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PagePlan, testing::ValuesIn(kPlanCases),
                         [](const testing::TestParamInfo<plan_case>& c) {
                           // GoogleTest takes only letters, digits and underscores in such a name,
                           // and no name twice, so each case's name has to be written like an
                           // identifier.
                           return std::string(c.param.name);
                         });

// The table's cases are registered under Cases/PagePlan, so this plain TEST can share the suite's
// name without needing the parameterised fixture.
TEST(PagePlan, MyLathesKeysAreItsProfileFile) {
  const web::page_plan plan = web::plan_of(
      web::read_fragment("lathe=mine&p.module=1&p.centres=82%20mm&thread=1mm"), bundle());
  // Each p. key loses its prefix and becomes one "key: value" line with a line break after it.
  // Here centres comes before module although the fragment has them the other way round. The
  // file's name is the one that follows --profile in the MyLathe case.
  EXPECT_EQ(plan.files.at("my-lathe.profile"), "centres: 82 mm\nmodule: 1\n");
}

TEST(PageWords, TheProgramsMessagesWithoutItsOptions) {
  const std::pair<const char*, const char*> cases[] = {
      {"toothset: --thread \"13\": the pitch needs its unit (such as 1.5mm, 20tpi)\n"
       "Try 'toothset find --help'.\n",
       "Thread \"13\": the pitch needs its unit (such as 1.5mm, 20tpi)\n"},
      {"toothset: --leadscrew \"8\": the pitch needs its unit\n",
       "Leadscrew \"8\": the pitch needs its unit\n"},
      {"toothset: my-lathe.profile:1: module: not a module such as 1 or 1.5\n"
       "toothset: the profile \"my-lathe.profile\" is refused: 1 line cannot be read\n",
       "Lathe details, line 1: module: not a module such as 1 or 1.5\n"},
      {"toothset: gear-list.txt:2: \"x\" is not a positive whole tooth count\n"
       "toothset: the gear list \"gear-list.txt\" is refused: 1 line cannot be read (--lenient "
       "leaves such gear lines out)\n",
       "Gear list, line 2: \"x\" is not a positive whole tooth count\n"
       "The gear list is refused: 1 line cannot be read\n"},
  };
  for (const auto& [err, words] : cases) EXPECT_EQ(web::page_words(err), words);
  // What the command line asks for, as the page asks for it.
  EXPECT_EQ(
      web::page_answer("lathe=mine&fit=1&thread=1mm", bundle(), "", nullptr),
      "{\"command\":\"find\",\"fragment\":\"fit=1&lathe=mine&thread=1mm\",\"line\":\"toothset "
      "find --teeth 20,25,30,35,40,45,50,55,60,65,70,75,80 -t 1mm --fit\",\"status\":2,"
      "\"message\":\"Only trains that fit: no lathe profile; fill in the lathe's "
      "details\\u000a\"}");
  // The same lathe without fit=1: the run is no longer stopped by the lack of a profile, gets as
  // far as the leadscrew, and misses that instead.
  const std::string no_leadscrew = web::page_answer("lathe=mine&thread=1mm", bundle(), "", nullptr);
  EXPECT_NE(no_leadscrew.find("no leadscrew; give the leadscrew in the lathe's details"),
            std::string::npos)
      << no_leadscrew;
}

TEST(PageForm, EveryShippedLatheWithItsOwnKeys) {
  const std::vector<web::page_lathe> lathes = web::page_lathes();
  // The form and the program have to know the same number of lathes. The fixed 8 below is a second
  // check, so adding or removing a shipped profile means changing it here too.
  ASSERT_EQ(lathes.size(), frontend::shipped_profiles().size());
  ASSERT_EQ(lathes.size(), 8u);  // the six lathes and the two gearbox lathes
  // Gives the first value under the name, or an empty string when the lathe has no such key. An
  // expected "" therefore covers both a missing key and an empty one.
  auto key = [](const web::page_lathe& l, const std::string& k) {
    for (const auto& [name, value] : l.keys)
      if (name == k) return value;
    return std::string();
  };
  for (const web::page_lathe& l : lathes) {
    EXPECT_FALSE(l.title.empty()) << l.name;
    // A gearbox lathe has no banjo figures; the page runs it by name, so
    // its plate comes from the shipped profile, not from the form's keys.
    if (!l.name.ends_with("-gearbox")) {
      EXPECT_FALSE(key(l, "centres").empty()) << l.name;
    }
    if (l.name == "mini-lathe") {
      EXPECT_EQ(key(l, "largest-gear"), "80");
    }
    if (l.name == "bench-lathe") {
      EXPECT_EQ(key(l, "centres"), "115 mm");
      // The bench lathe has no limit on its largest gear to show, unlike the mini-lathe with 80. A
      // value here would mean that one lathe's figures had reached another's.
      EXPECT_EQ(key(l, "largest-gear"), "");
      // This has to be a key of the bundle, since the plan hands the same name to -g.
      EXPECT_EQ(l.gear_file, "TOOTHSET.DAT");
    }
  }
}

TEST(PageForm, EachFieldTakenBySomeCommand) {
  for (const web::page_field& f : web::page_fields()) {
    EXPECT_FALSE(f.commands.empty()) << f.key << ": no command takes it";
    EXPECT_FALSE(f.label.empty()) << f.key;
    // The train field is the one that may go without a hint; each other field needs one.
    if (f.key != "train") {
      EXPECT_FALSE(f.hint.empty()) << f.key;
    }
    // In the page's words: no option of the command line.
    EXPECT_EQ(f.hint.find("--"), std::string::npos) << f.key << ": " << f.hint;
  }
}

// Every string value of `key` in `json`, in order.
std::vector<std::string> json_values(const std::string& json, const std::string& key) {
  // A plain text search, not a JSON parser. It looks for the key, the colon and an opening quote
  // together, so a number under the same key is passed over. The key's name inside a string value
  // does not match either, because its quotes are escaped there and a backslash breaks the
  // pattern.
  std::vector<std::string> values;
  const std::string start = "\"" + key + "\":\"";
  for (std::size_t at = json.find(start); at != std::string::npos; at = json.find(start, at + 1)) {
    std::string value;
    // The value ends at the first quote that is not escaped. For a backslash the index moves on to
    // the character after it, so an escaped quote is taken as text and never reaches the loop's
    // end test.
    for (std::size_t i = at + start.size(); i < json.size() && json[i] != '"'; ++i) {
      if (json[i] != '\\') {
        value += json[i];
      } else if (json[++i] == 'u') {
        value += static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16));
        // Lands on the last hex digit; the loop's own step then goes past it.
        i += 4;
      } else {
        value += json[i];
      }
    }
    values.push_back(value);
  }
  return values;
}

// The answer's rows are the program's: each row's cells are the text
// table's row, in its order.
TEST(PageAnswer, TheRowsAreTheProgramsTableRows) {
  const std::string answer =
      web::page_answer("lathe=bench-lathe&thread=13tpi&best=30", bundle(), "", nullptr);
  // The same job given to the program directly, with -n for --best and the options in another
  // order. What is compared is the result, not the command line; that is checked at the end.
  const run_result text = program({"find", "-g", "TOOTHSET.DAT", "--profile", "bench-lathe.profile",
                                   "--fit", "-t", "13tpi", "-n", "30"});
  ASSERT_EQ(text.status, 0) << text.errors;
  const std::vector<std::string> trains = json_values(answer, "train"),
                                 errors = json_values(answer, "error"),
                                 pitches = json_values(answer, "pitch");
  // The count has to hold before the loop, which would otherwise pass with no rows at all, and the
  // three lists are read side by side under one index.
  ASSERT_EQ(trains.size(), 30u) << answer;
  std::istringstream lines(text.console);
  std::string line;
  // Skips everything up to and including the heading that starts with "rank". If there is none,
  // the stream runs out and the first getline in the loop below fails the test.
  while (std::getline(lines, line) && line.rfind("rank", 0) != 0) {
  }
  for (std::size_t i = 0; i < trains.size(); ++i) {
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream cells(line);
    std::string rank, train;
    cells >> rank >> train;
    EXPECT_EQ(rank, std::to_string(i + 1));
    EXPECT_EQ(train, trains[i]);
    // The two spaces on each side tie the match to a whole cell: without them a pitch of 1.5 would
    // also be found in 11.5. The error is looked for together with the "yes" after it, so each row
    // must be marked as fitting too.
    EXPECT_NE(line.find("  " + pitches[i] + "  "), std::string::npos) << line;
    EXPECT_NE(line.find("  " + errors[i] + "  yes"), std::string::npos) << line;
  }
  EXPECT_NE(answer.find("\"line\":\"toothset find -g TOOTHSET.DAT --profile bench-lathe -t 13tpi "
                        "--best 30 --fit\""),
            std::string::npos);
}

TEST(PageAnswer, RefusedAskedAndFailedInThePagesWords) {
  // A question is the whole answer: there is no "line", "status" or "message", because nothing has
  // been run yet.
  EXPECT_EQ(web::page_answer("thread=13", bundle(), "", nullptr),
            "{\"command\":\"find\",\"fragment\":\"thread=13\",\"ask_unit\":\"13\"}");
  const std::string bad = web::page_answer("command=%3Cscript%3E", bundle(), "", nullptr);
  EXPECT_EQ(bad.find('<'), std::string::npos) << bad;
  EXPECT_NE(bad.find("\"refusal\":\"There is no command \\\"\\u003cscript>\\\" on this page.\""),
            std::string::npos)
      << bad;
  // Unlike the refusal above, this fragment makes a valid command line, and the thread is turned
  // down by the run. It therefore comes back as a status and a message, already in the page's
  // words with Thread for --thread.
  const std::string failed = web::page_answer("thread=M999", bundle(), "", nullptr);
  EXPECT_NE(failed.find("\"status\":2,\"message\":\"Thread \\\"M999\\\": no such thread; the "
                        "nearest is M64\\u000a\""),
            std::string::npos)
      << failed;
}

TEST(PageAnswer, TheProgramsCsvOfTheReport) {
  // No lathe and no fit are given, so the program's side has to spell out the defaults: the
  // mini-lathe, its gear file and --fit.
  const std::string answer =
      web::page_answer("command=chart&series=me&as=csv", bundle(), "", nullptr);
  const run_result csv = program({"chart", "-g", "mini-lathe.gears", "--profile",
                                  "mini-lathe.profile", "--series", "me", "--fit", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.errors;
  EXPECT_EQ(json_values(answer, "text"), std::vector<std::string>{csv.console});
}

// Each report's rows as JSON against the program's CSV of the same job:
// the same rows, in order.
TEST(PageAnswer, EveryReportsRowsAreTheProgramsRows) {
  struct report_case {
    std::string fragment;
    std::vector<std::string> args;
    // The key whose values are collected from the answer, and the heading of the CSV column that
    // must hold the same ones.
    std::string json_key, csv_heading;
  };
  const report_case cases[] = {
      {"command=chart&lathe=bench-lathe&series=metric-coarse,bsw&pairs=3",
       {"chart", "-g", "TOOTHSET.DAT", "--profile", "bench-lathe.profile", "--series",
        "metric-coarse,bsw", "--pairs", "3", "--fit", "--csv"},
       "series",
       "series"},
      {"command=fit&lathe=bench-lathe&train=30:60-68:72&thread=1.5mm",
       {"fit", "30:60-68:72", "-g", "TOOTHSET.DAT", "--profile", "bench-lathe.profile", "-t",
        "1.5mm", "--csv"},
       "subject",
       "subject"},
      {"command=buy&series=metric-fine&fit=0&best=3&gears=teeth&teeth=20,25,30,35,40,45,50,60,80"
       "&lathe=mine&leadscrew=1.5mm",
       {"buy", "--teeth", "20,25,30,35,40,45,50,60,80", "-l", "1.5mm", "--series", "metric-fine",
        "--best", "3", "--csv"},
       "teeth",
       "teeth"},
  };
  for (const report_case& c : cases) {
    const std::string answer = web::page_answer(c.fragment, bundle(), "", nullptr);
    const run_result csv = program(c.args);
    // Either status is taken as a run whose CSV can be compared; any other ends the test with the
    // program's errors.
    ASSERT_TRUE(csv.status == 0 || csv.status == 3) << csv.errors;
    std::vector<std::string> column;
    std::istringstream lines(csv.console);
    std::string line;
    std::getline(lines, line);
    std::size_t at = 0;
    // Finds the column's number from the heading line. In "a,series,b" the second pass has from =
    // 2 and comma = 8, so the six characters between are "series" and at becomes 1. In the last
    // field comma is npos, and substr cuts the oversized length at the end of the line.
    for (std::size_t from = 0, i = 0;; ++i) {
      const std::size_t comma = line.find(',', from);
      if (line.substr(from, comma - from) == c.csv_heading) at = i;
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    while (std::getline(lines, line)) {
      std::vector<std::string> cells(1);
      bool quoted = false;
      // A comma splits only outside quotes, and the quotes themselves are dropped: 1,"a,b",2 gives
      // the three cells 1, a,b and 2. Without this a quoted comma would shift every later column.
      for (char ch : line) {
        if (ch == '"')
          quoted = !quoted;
        else if (ch == ',' && !quoted)
          cells.emplace_back();
        else
          cells.back() += ch;
      }
      // at() throws when a row has fewer cells than the heading, which fails the test instead of
      // reading past the end.
      column.push_back(cells.at(at));
    }
    std::vector<std::string> rows = json_values(answer, c.json_key);
    if (c.json_key == "series") {
      // A chart's rows: one per line of threads of one pitch, the CSV's one
      // per thread.
      column.erase(std::unique(column.begin(), column.end()), column.end());
      // std::unique drops only equal neighbours, so a run of one series shrinks to a single entry
      // and the order of the series is still compared.
      rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    // Two empty lists would be equal, so an answer without rows has to fail here first.
    ASSERT_FALSE(rows.empty()) << answer;
    EXPECT_EQ(rows, column) << c.fragment;
  }
}

TEST(JsonString, EscapesWhatAScriptOrJsonParseWouldMisread) {
  EXPECT_EQ(util::json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(util::json_string("</script>\n\t"), "\"\\u003c/script>\\u000a\\u0009\"");
  // The two bytes of the degree sign are valid UTF-8 and pass unchanged. In the next string 0xff
  // can never occur in UTF-8 and 0xc2 lacks its second byte, so each is replaced on its own.
  EXPECT_EQ(util::json_string("13 \xc2\xb0 ok"), "\"13 \xc2\xb0 ok\"");
  // A byte that is no part of UTF-8 as the replacement character.
  EXPECT_EQ(util::json_string("a\xff\xc2"), "\"a\\ufffd\\ufffd\"");
}

// Every command of the table but profiles is the page's: each one the page
// shows a button for runs, none is refused as unknown.
TEST(PageForm, EveryCommandOfTheTableRunsOnThePage) {
  // One fragment serves all the commands, though some may need more than a lathe and a thread. The
  // answer may thus be a refusal or a failed run, as long as the command is known and its options
  // are accepted.
  for (std::string_view name : web::page_commands()) {
    const std::string answer = web::page_answer(
        "command=" + std::string(name) + "&lathe=mini-lathe&thread=1.5mm", bundle(), "", nullptr);
    // The search text after this one leaves out its first letter so that it matches both "Unknown"
    // and "unknown".
    EXPECT_EQ(answer.find("There is no command"), std::string::npos) << answer;
    // Every option the page gives it is one the command takes.
    EXPECT_EQ(answer.find("nknown option"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"command\":\"" + std::string(name) + "\""), std::string::npos)
        << answer;
  }
  // One name that must be in the list and one that must not: the loop above cannot notice a
  // command that is absent from it.
  const std::vector<std::string_view> commands = web::page_commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "dial"), commands.end());
  EXPECT_EQ(std::find(commands.begin(), commands.end(), "profiles"), commands.end());
}

}  // namespace
}  // namespace testing_support
