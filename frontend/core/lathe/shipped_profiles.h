// The lathe profiles that come with the program: the files of
// examples/profiles/, compiled in as they are (the build writes their
// bytes into a table), so that the program finds them with no path at run
// time, installed or not.
#ifndef TOOTHSET_FRONTEND_CORE_LATHE_SHIPPED_PROFILES_H_
#define TOOTHSET_FRONTEND_CORE_LATHE_SHIPPED_PROFILES_H_

#include <span>
#include <string_view>

namespace frontend {

/// A shipped profile: its name and the bytes of its file.
struct shipped_profile {
  std::string_view name;  ///< the file's name without ".profile": "mini-lathe"
  std::string_view text;  ///< the file's bytes, as in examples/profiles/
};

/// Every shipped profile, by name in byte order; the names are distinct.
std::span<const shipped_profile> shipped_profiles();

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_LATHE_SHIPPED_PROFILES_H_
