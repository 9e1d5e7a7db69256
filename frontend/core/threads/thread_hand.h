// The hand of a thread as its designation says it: "M8 LH", "1/2-13
// UNC-LH"; a thread without is right-hand.
#ifndef TOOTHSET_FRONTEND_CORE_THREADS_THREAD_HAND_H_
#define TOOTHSET_FRONTEND_CORE_THREADS_THREAD_HAND_H_

#include <string_view>

namespace frontend {

/// A thread's text with its hand taken off.
struct handed_text {
  std::string_view text;  ///< the designation or pitch without the hand
  bool left = false;      ///< it ended in "LH" (any case), after a blank or a hyphen
};

/// `text` with a trailing " LH" or "-LH" (in any case, blanks around it
/// passed over) taken off and said; as it is otherwise.
handed_text split_hand(std::string_view text);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_CORE_THREADS_THREAD_HAND_H_
