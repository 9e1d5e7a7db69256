/*
 * Lists the shipped lathe profiles by running each one's text through the gear file parser in
 * headers-only mode and keeping its name and title. Rows keep the order of shipped_profiles(), and
 * a failed read throws instead of setting the outcome's status.
 */
#include "frontend/commands/profiles_command.h"

#include <stdexcept>
#include <string>

#include "frontend/commands/list_file.h"
#include "frontend/core/lathe/shipped_profiles.h"

namespace frontend {

command_outcome<profiles_report> run_profiles() {
  command_outcome<profiles_report> out;
  gear_file_rules headers;
  headers.headers_only = true;
  for (const shipped_profile& shipped : shipped_profiles()) {
    const std::string name(shipped.name);
    const list_file_reading read = parse_list_file(shipped.text, name, headers);
    // The program's own files: one it cannot read is a programmer's error.
    if (!read.file) throw std::logic_error("the shipped profile " + name + " is unread");
    out.value.rows.push_back({name, read.file->list.title});
  }
  return out;
}

}  // namespace frontend
