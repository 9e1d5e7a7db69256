// A thread dial as the profile gives it: the worm wheels its shaft can
// carry and the marks on its face ("thread-dial: 16 teeth 8 marks").
#ifndef TOOTHSET_FRONTEND_CORE_DIAL_THREAD_DIAL_H_
#define TOOTHSET_FRONTEND_CORE_DIAL_THREAD_DIAL_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/status.h"

namespace frontend {

/// The most teeth a dial's worm wheel may have, and the most marks on its
/// face: far beyond any dial made, and a bound that keeps the arithmetic
/// small.
inline constexpr int kMaxDialTeeth = 1000;
inline constexpr int kMaxDialMarks = 1000;

/// The most wheels a dial may offer to choose from.
inline constexpr std::size_t kMaxDialWheels = 8;

/// A thread dial: one turn of it is `teeth` x the leadscrew's pitch of
/// carriage travel for the wheel in use, and its face carries `marks`
/// equal marks.
struct thread_dial {
  std::vector<int> wheels;  ///< the teeth of each wheel it can take, as given, distinct
  int marks = 0;            ///< 1 to kMaxDialMarks
  friend bool operator==(const thread_dial&, const thread_dial&) = default;
};

/// Reads a dial as the profile key's value gives it: one or more wheels'
/// teeth, "teeth", the marks and "marks", words in any case and "tooth",
/// "mark" for one: "16 teeth 8 marks", "40 42 teeth 8 marks". Else
/// failure::input with one line saying what is wrong, without the key's
/// name ("not a dial such as 16 teeth 8 marks", "a wheel of 0 teeth").
outcome<thread_dial> read_thread_dial(std::string_view text);

/// The dial as the profile key's value writes it, read back the same:
/// "16 teeth 8 marks", "40 42 teeth 8 marks".
std::string thread_dial_text(const thread_dial& d);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_DIAL_THREAD_DIAL_H_
