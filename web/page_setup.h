// The page's job as its address holds it ("#lathe=bench-lathe&thread=13tpi"),
// read into the command line the program runs, with the page's fields
// taken from the command and option tables, and the program's messages put
// in the page's words.
#ifndef TOOTHSET_WEB_PAGE_SETUP_H_
#define TOOTHSET_WEB_PAGE_SETUP_H_

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

/// The job as the address holds it: each key's value, decoded.
using page_setup = std::map<std::string, std::string>;

/// Reads `fragment` (after "#", or with it), a query string
/// (application/x-www-form-urlencoded); a key given twice keeps its last
/// value, a key without "=" has the empty value.
page_setup read_fragment(std::string_view fragment);

/// `s` as a fragment, without "#", its keys in order, blank values left out.
std::string fragment_of(const page_setup& s);

/// The page's commands, in the command table's order: every one but
/// `profiles`, which the page's list of lathes stands for.
std::vector<std::string_view> page_commands();

/// A field of the page's form that stands for an option of the commands.
struct page_field {
  std::string key;                    ///< in the address: "thread"
  std::string label;                  ///< as the page names it: "Thread"
  std::string hint;                   ///< what the option's help says of it
  std::string default_value;          ///< the option's default, as typed; may be empty
  std::vector<std::string> commands;  ///< the commands that take it
};

/// The fields, each with the commands that take its option by the
/// command table.
std::vector<page_field> page_fields();

/// A shipped lathe as the page offers it.
struct page_lathe {
  std::string name;       ///< as --profile takes it: "bench-lathe"
  std::string title;      ///< its profile's first line
  std::string gear_file;  ///< the shipped gear list it comes with; empty: none
  /// Its profile's keys as the program writes them ("centres", "115 mm").
  std::vector<std::pair<std::string, std::string>> keys;
};

/// Every shipped lathe, in the order of the shipped profiles.
std::vector<page_lathe> page_lathes();

/// The command line of a setup, or why there is none.
struct page_plan {
  std::string command;                       ///< one of page_commands
  std::vector<std::string> args;             ///< after the program's name
  std::map<std::string, std::string> files;  ///< the disk it runs on
  /// Set: nothing runs; what is wrong with the setup, in the page's words.
  std::string refusal;
  /// Set: nothing runs; the thread is this bare number, and the page asks
  /// for its unit.
  std::string ask_unit;
};

/// The command line of `s`, with the shipped gear lists `bundle` (by file
/// name) to take a lathe's gears from. Its keys: "command" (one of
/// page_commands; none: find); "lathe", a shipped profile's name or
/// "mine" (none: mini-lathe), with "p.KEY" the keys of mine; "gears",
/// "lathe" (the lathe's own list, where it has one), "teeth" or "file",
/// with "teeth" or "file"; "thread", with "unit" (mm or tpi) for a bare
/// number, or "ratio"; "train"; the fields' keys (page_fields), each given
/// to the commands that take its option, "fit=0" leaving out the fit that
/// a lathe's profile turns on; "as" (csv, html). Any other key is passed
/// over; a value but the gear list's holding a line break or another
/// control character is refused.
page_plan plan_of(const page_setup& s, const std::map<std::string, std::string>& bundle);

/// The program's standard error `err` in the page's words: without
/// "toothset: " and the hint to --help, an option named by its field.
std::string page_words(std::string_view err);

}  // namespace web

#endif  // TOOTHSET_WEB_PAGE_SETUP_H_
