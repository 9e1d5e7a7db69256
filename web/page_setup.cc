/*
 * Translates between the page and the program's command line. read_fragment takes the address
 * apart into a setup of keys and values, and plan_of turns that into arguments and files, or stops
 * with a refusal or a question about the unit. The helpers it calls append to the same plan, so
 * their order is the order of the arguments. page_fields and page_lathes describe the form from
 * the program's own tables, and page_words rewords error output for it. The file names that
 * add_gears and add_lathe choose are the ones page_words looks for, so they must change together.
 */
#include "web/page_setup.h"

#include <algorithm>
#include <cctype>

#include "frontend/cli/command_table.h"
#include "frontend/commands/list_file.h"
#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/lathe/shipped_profiles.h"
#include "frontend/core/stock/gear_file.h"
#include "frontend/core/threads/pitch.h"
#include "util/text.h"
#include "web/page_run.h"

namespace web {
namespace {

// The page's fields and the options they stand for, in the form's order.
struct field_option {
  std::string_view key, option, label;
};
constexpr field_option kFieldOptions[] = {
    {"thread", "thread", "Thread"},      {"ratio", "ratio", "Ratio"},
    {"series", "series", "Series"},      {"threads", "threads", "Own threads"},
    {"pairs", "pairs", "Pairs at most"}, {"accuracy", "accuracy", "Accuracy %"},
    {"best", "best", "How many"},        {"candidates", "candidates", "Candidates"},
    {"count", "count", "Gears to buy"},  {"fit", "fit", "Only trains that fit"},
    {"teeth", "teeth", "Tooth counts"},  {"leadscrew", "leadscrew", "Leadscrew"},
    {"fixed", "fixed", "Fixed gearing"},
};

// A lathe without a gear list of its own gets these to start from.
constexpr std::string_view kStarterTeeth = "20,25,30,35,40,45,50,55,60,65,70,75,80";

// The shipped gear list of each shipped lathe that has one.
std::string_view gear_file_of(std::string_view lathe) {
  if (lathe == "mini-lathe" || lathe == "mini-lathe-any-reach") return "mini-lathe.gears";
  if (lathe == "bench-lathe") return "TOOTHSET.DAT";
  return "";
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A form-encoded part decoded: "+" a blank, "%XX" its byte; a "%" without
// two hex digits stays as it is.
std::string decoded(std::string_view part) {
  std::string out;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < part.size() && hex_digit(part[i + 1]) >= 0 &&
               hex_digit(part[i + 2]) >= 0) {
      // For "%2F" this is 2 * 16 + 15 = 47, the slash; `i` then skips both digits.
      out += static_cast<char>(hex_digit(part[i + 1]) * 16 + hex_digit(part[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The reverse of decoded, byte by byte: a plus sign becomes %2B, since a bare one would be read
// back as a blank, and a letter of two UTF-8 bytes becomes two escapes. The unsigned copy matters
// for such bytes: a negative char would index before the start of kHex.
std::string encoded(std::string_view text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '*') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::string value_of(const page_setup& s, const std::string& key) {
  auto it = s.find(key);
  return it == s.end() ? "" : it->second;
}

// Whether `text` is a number alone, which a thread needs a unit after.
bool bare_number(std::string_view text) {
  // "13", "1.5" and "1,5" pass; "1/4" and "M6" do not, nor does a second point or a point without
  // a digit. Empty text fails too, as no digit was seen.
  bool digit = false, point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// Wider than its name: a tab or another control character below 0x20 counts as well. The cast
// keeps UTF-8 bytes, negative where char is signed, from counting.
bool has_line_break(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

const frontend::option_spec* option_named(const frontend::command_spec& spec,
                                          std::string_view name) {
  for (const frontend::option_spec& o : spec.option_specs)
    if (o.name == name) return &o;
  return nullptr;
}

std::string label_of(std::string_view key) {
  for (const field_option& f : kFieldOptions)
    if (f.key == key) return std::string(f.label);
  if (key.substr(0, 2) == "p.") return "The lathe's " + std::string(key.substr(2));
  return std::string(key);
}

// `text` with each option of a field ("--thread") named by the field's
// label ("Thread"); `lower`: in lower case, as inside a sentence.
std::string with_field_names(std::string text, bool lower = false) {
  for (const field_option& f : kFieldOptions) {
    const std::string option = "--" + std::string(f.option);
    std::string label(f.label);
    if (lower) label[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
    // "--thread" is also found at the start of "--threads"; the character after the match shows
    // that, and it is passed over so that the row for "threads" can replace it whole. The search
    // resumes after each replacement and does not look at the label just put in.
    for (std::size_t at = 0; (at = text.find(option, at)) != std::string::npos;) {
      const std::size_t after = at + option.size();
      if (after < text.size() &&
          (std::isalnum(static_cast<unsigned char>(text[after])) || text[after] == '-')) {
        at = after;
        continue;
      }
      text.replace(at, option.size(), label);
      at += label.size();
    }
  }
  return text;
}

// The profile file of the lathe's own keys (p.KEY), a line each.
std::string own_profile(const page_setup& s) {
  // "p.centres" with "82 mm" gives the line "centres: 82 mm". Empty fields are left out, so with
  // nothing filled in the text is empty and add_lathe passes no profile. plan_of has already
  // refused values with a line break, so a value cannot spill into a second line.
  std::string text;
  for (const auto& [key, value] : s)
    if (key.size() > 2 && key.compare(0, 2, "p.") == 0 && !value.empty())
      text += key.substr(2) + ": " + value + "\n";
  return text;
}

// The gear list's arguments and files of `s` for `lathe` (empty: my lathe).
void add_gears(const page_setup& s, const std::string& lathe,
               const std::map<std::string, std::string>& bundle, page_plan& plan) {
  std::string source = value_of(s, "gears");
  const std::string shipped(gear_file_of(lathe));
  // Without a choice, the lathe's shipped list is used if it has one, else the tooth counts. The
  // last branch below also catches a choice that cannot be met, such as "lathe" for a lathe
  // without a list or with one the bundle lacks.
  if (source.empty()) source = shipped.empty() ? "teeth" : "lathe";
  if (source == "lathe" && !shipped.empty() && bundle.count(shipped)) {
    plan.files[shipped] = bundle.at(shipped);
    plan.args.insert(plan.args.end(), {"-g", shipped});
  } else if (source == "file") {
    plan.files["gear-list.txt"] = value_of(s, "file");
    plan.args.insert(plan.args.end(), {"-g", "gear-list.txt"});
  } else {
    const std::string teeth = value_of(s, "teeth");
    plan.args.insert(plan.args.end(),
                     {"--teeth", teeth.empty() ? std::string(kStarterTeeth) : teeth});
  }
}

// The lathe's profile: a shipped one by name, or my lathe's own keys.
// False, with the refusal, when the setup names no lathe there is.
bool add_lathe(const page_setup& s, const std::string& lathe, page_plan& plan) {
  if (lathe.empty()) {
    const std::string own = own_profile(s);
    if (!own.empty()) {
      plan.files["my-lathe.profile"] = own;
      plan.args.insert(plan.args.end(), {"--profile", "my-lathe.profile"});
    }
    return true;
  }
  for (const frontend::shipped_profile& p : frontend::shipped_profiles())
    if (p.name == lathe) {
      plan.args.insert(plan.args.end(), {"--profile", lathe});
      return true;
    }
  plan.refusal = "There is no lathe \"" + lathe + "\" here; pick one from the list.";
  return false;
}

// The thread's arguments of `s`: a bare number takes the unit chosen, or
// is asked about.
void add_target(const page_setup& s, const frontend::command_spec& spec, page_plan& plan) {
  std::string thread = value_of(s, "thread");
  const std::string ratio = value_of(s, "ratio");
  if (!option_named(spec, "thread")) return;
  if (!thread.empty() && bare_number(thread)) {
    const std::string unit = value_of(s, "unit");
    if (unit != "mm" && unit != "tpi") {
      plan.ask_unit = thread;
      return;
    }
    // "13" with the unit "tpi" becomes "13tpi". A thread that is not a bare number does not get
    // here, so a unit left over in the setup has no effect on it.
    thread += unit;
  }
  // The thread wins when both are filled in. With neither, only find is refused here; another
  // command goes on without a target.
  if (!thread.empty())
    plan.args.insert(plan.args.end(), {"-t", thread});
  else if (!ratio.empty() && option_named(spec, "ratio"))
    plan.args.insert(plan.args.end(), {"-r", ratio});
  else if (spec.id == frontend::command::find)
    plan.refusal = "Type the thread to cut: M6, 1.5mm, 20tpi, 1/4-20 (or a ratio).";
}

}  // namespace

namespace {

// Whether the lathe describes a banjo for --fit to check: a gearbox
// lathe's profile may give its plate alone.
bool has_banjo(const page_setup& s, const std::string& lathe) {
  // A lathe counts as having a banjo when its "centres" key has a value; for a shipped lathe that
  // is looked up among the keys page_lathes gives.
  if (lathe.empty()) return !value_of(s, "p.centres").empty();
  for (const page_lathe& l : page_lathes())
    if (l.name == lathe)
      for (const auto& [key, value] : l.keys)
        if (key == "centres") return !value.empty();
  return false;
}

}  // namespace

// Splitting comes before decoding, so an escaped "%26" in a value does not end its part.
// "#thread=13&unit=tpi" gives thread "13" and unit "tpi". Only the first "=" of a part divides it,
// a part without one gets an empty value, empty parts are skipped, and a key given twice keeps its
// last value.
page_setup read_fragment(std::string_view fragment) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  page_setup s;
  while (!fragment.empty()) {
    const std::size_t end = fragment.find('&');
    const std::string_view part = fragment.substr(0, end);
    const std::size_t eq = part.find('=');
    if (!part.empty())
      s[decoded(part.substr(0, eq))] =
          eq == std::string_view::npos ? "" : decoded(part.substr(eq + 1));
    if (end == std::string_view::npos) break;
    fragment.remove_prefix(end + 1);
  }
  return s;
}

std::string fragment_of(const page_setup& s) {
  std::string out;
  for (const auto& [key, value] : s)
    if (!value.empty()) out += (out.empty() ? "" : "&") + encoded(key) + "=" + encoded(value);
  return out;
}

// plan_of accepts only the names listed here, so a command left out cannot be run through a setup
// either.
std::vector<std::string_view> page_commands() {
  std::vector<std::string_view> names;
  for (const frontend::command_spec& c : frontend::command_table())
    if (c.id != frontend::command::profiles) names.push_back(c.name);
  return names;
}

std::vector<page_field> page_fields() {
  const std::vector<std::string_view> commands = page_commands();
  std::vector<page_field> fields;
  for (const field_option& f : kFieldOptions) {
    page_field field{std::string(f.key), std::string(f.label), "", "", {}};
    for (std::string_view name : commands) {
      const frontend::option_spec* o = option_named(*frontend::command_named(name), f.option);
      if (!o) continue;
      field.commands.emplace_back(name);
      // Several commands may take the option; the first that gives a hint supplies both hint and
      // default, and later ones add only their names.
      if (field.hint.empty()) {
        field.hint = with_field_names(frontend::with_limits(*o, o->meaning), true);
        std::replace(field.hint.begin(), field.hint.end(), '\n', ' ');
        field.default_value = o->default_value;
      }
    }
    fields.push_back(std::move(field));
  }
  page_field train{"train", "Train", "30:60-68:72, or 40:65:40 with its idler", "", {}};
  for (std::string_view name : commands)
    if (frontend::command_named(name)->takes_train) train.commands.emplace_back(name);
  fields.push_back(std::move(train));
  return fields;
}

std::vector<page_lathe> page_lathes() {
  std::vector<page_lathe> lathes;
  frontend::gear_file_rules headers;
  headers.headers_only = true;
  for (const frontend::shipped_profile& p : frontend::shipped_profiles()) {
    page_lathe l{std::string(p.name), "", std::string(gear_file_of(p.name)), {}};
    const frontend::list_file_reading read =
        frontend::parse_list_file(p.text, l.name + ".profile", headers);
    // A profile that cannot be read still gets its entry, with the name and gear list but no title
    // or keys.
    if (read.file) {
      l.title = read.file->list.title;
      if (read.file->list.leadscrew)
        l.keys.push_back({"leadscrew", describe(*read.file->list.leadscrew)});
      if (const auto settled = frontend::settle_profile(read.file->profile)) {
        // The program's own lines, "key: value", split at their colon.
        const std::string lines = frontend::profile_text(*settled);
        for (std::size_t at = 0; at < lines.size();) {
          // On a last line without a line feed `end` is npos: substr then takes all that is left,
          // and `at` moves to the end, which stops the loop.
          const std::size_t end = lines.find('\n', at);
          const std::string line = lines.substr(at, end - at);
          const std::size_t colon = line.find(": ");
          if (colon != std::string::npos)
            l.keys.push_back({line.substr(0, colon), line.substr(colon + 2)});
          at = end == std::string::npos ? lines.size() : end + 1;
        }
      }
    }
    lathes.push_back(std::move(l));
  }
  return lathes;
}

page_plan plan_of(const page_setup& s, const std::map<std::string, std::string>& bundle) {
  page_plan plan;
  plan.command = value_of(s, "command");
  if (plan.command.empty()) plan.command = "find";
  const std::vector<std::string_view> commands = page_commands();
  if (std::find(commands.begin(), commands.end(), plan.command) == commands.end()) {
    plan.refusal = "There is no command \"" + plan.command + "\" on this page.";
    return plan;
  }
  // A gear list in "file" needs its many lines; other values end up in arguments or in profile
  // lines, where a break would not fit.
  for (const auto& [key, value] : s)
    if (key != "file" && has_line_break(value)) {
      plan.refusal = label_of(key) + " holds a line break; type it on one line.";
      return plan;
    }
  // The name was found in page_commands, so the pointer is used without a test for null.
  const frontend::command_spec& spec = *frontend::command_named(plan.command);
  plan.args.push_back(plan.command);
  if (spec.takes_train) plan.args.push_back(value_of(s, "train"));
  // No "lathe" key at all means the mini-lathe; an empty value or "mine" means the user's own,
  // which the helpers know by an empty name.
  std::string lathe = s.count("lathe") ? value_of(s, "lathe") : "mini-lathe";
  if (lathe == "mine") lathe.clear();
  add_gears(s, lathe, bundle, plan);
  if (!add_lathe(s, lathe, plan)) return plan;
  add_target(s, spec, plan);
  // The plan stays half built here; page_answer looks at both texts before it runs anything.
  if (!plan.ask_unit.empty() || !plan.refusal.empty()) return plan;
  for (const field_option& f : kFieldOptions) {
    const std::string value = value_of(s, std::string(f.key));
    const frontend::option_spec* o = option_named(spec, f.option);
    // add_target has dealt with the thread and the ratio, and add_gears with the tooth counts;
    // passing them here would repeat the option.
    if (!o || f.key == "thread" || f.key == "ratio" || f.key == "teeth") continue;
    if (f.key == "fit") {
      // With a lathe's banjo, only trains that fit unless asked otherwise.
      const bool profiled =
          std::find(plan.args.begin(), plan.args.end(), "--profile") != plan.args.end();
      // "1" asks for the check, an empty value leaves it to the lathe, and any other value, such
      // as "0", keeps it off even with a banjo.
      if (value == "1" || (value.empty() && profiled && has_banjo(s, lathe)))
        plan.args.push_back("--fit");
    } else if (!value.empty()) {
      plan.args.insert(plan.args.end(), {"--" + std::string(f.option), value});
    }
  }
  // The program's own CSV of the report, or the chart's page to print.
  const std::string as = value_of(s, "as");
  if (as == "csv" && plan.command != "draw") plan.args.push_back("--csv");
  if (as == "html" && plan.command == "chart") plan.args.push_back("--html");
  return plan;
}

std::string page_words(std::string_view err) {
  std::string out;
  while (!err.empty()) {
    const std::size_t end = err.find('\n');
    std::string line(err.substr(0, end));
    err.remove_prefix(end == std::string_view::npos ? err.size() : end + 1);
    if (line.rfind("Try 'toothset", 0) == 0) continue;
    if (line.rfind(util::kMessageHead, 0) == 0) line.erase(0, util::kMessageHead.size());
    // The files the page wrote are its fields: my lathe's details and the
    // gear list typed.
    if (line.rfind("the profile \"my-lathe.profile\" is refused", 0) == 0) continue;
    for (const auto& [file, field] :
         {std::pair<std::string, std::string>{"my-lathe.profile:", "Lathe details, line "},
          {"gear-list.txt:", "Gear list, line "}})
      if (line.rfind(file, 0) == 0) line.replace(0, file.size(), field);
    // What the command line asks for, as the page's fields give it.
    for (const auto& [from, to] :
         {std::pair<std::string_view, std::string_view>{"give --profile FILE",
                                                        "fill in the lathe's details"},
          {"give --leadscrew PITCH", "give the leadscrew in the lathe's details"},
          {"profile of \"my-lathe.profile\"", "the lathe's details"}})
      if (const std::size_t at = line.find(from); at != std::string::npos)
        line.replace(at, from.size(), to);
    // This comes after the phrases above: it turns "--leadscrew" into "Leadscrew", and "give
    // --leadscrew PITCH" would no longer be found.
    line = with_field_names(line);
    for (std::string_view cut :
         {"; -g FILE names another", "; 'toothset profiles' lists the lathes known by name",
          " (--lenient leaves such gear lines out)", " \"gear-list.txt\""})
      if (const std::size_t at = line.find(cut); at != std::string::npos)
        line.erase(at, cut.size());
    if (!line.empty())
      line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    out += line + "\n";
  }
  return out;
}

}  // namespace web
