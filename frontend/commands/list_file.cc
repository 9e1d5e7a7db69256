/*
 * Reads a gear file and the lathe's profile keys in one call to parse_gear_file. The local reader
 * passed in through the rules answers for the profile keys and gathers their values in a draft.
 * The draft joins the gear list only when the parse succeeds, while the warnings are returned
 * either way.
 */
#include "frontend/commands/list_file.h"

#include <optional>
#include <string>
#include <utility>

#include "frontend/core/lathe/profile_keys.h"

namespace frontend {
namespace {

// The profile's keys, read into a draft.
class profile_lines final : public header_reader {
 public:
  explicit profile_lines(profile_draft& draft) : draft_(draft) {}
  bool is_key(std::string_view key) const override { return is_profile_key(key); }
  std::optional<std::string_view> nearest(std::string_view word) const override {
    return nearest_profile_key(word);
  }
  status read(std::string_view key, std::string_view value) override {
    return read_profile_value(key, value, draft_);
  }
  std::string_view needed() const override { return needed_; }

 private:
  profile_draft& draft_;
  // Kept as a member because needed() returns a view, which needs text that lives as long as the
  // reader.
  const std::string needed_ = needed_profile_keys();
};

}  // namespace

list_file_reading parse_list_file(std::string_view bytes, const std::string& name,
                                  gear_file_rules rules) {
  profile_draft draft;
  profile_lines lines(draft);
  // The rules came by value, so this pointer to a local never reaches the caller's copy.
  rules.others = &lines;
  gear_file_reading read = parse_gear_file(bytes, name, rules);
  if (!read.file) return {read.file.error(), std::move(read.warnings)};
  return {list_file{std::move(*read.file), std::move(draft)}, std::move(read.warnings)};
}

}  // namespace frontend
