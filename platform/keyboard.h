// What a search asks, every millisecond or so, whether it is to stop.
#ifndef TOOTHSET_PLATFORM_KEYBOARD_H_
#define TOOTHSET_PLATFORM_KEYBOARD_H_

namespace platform {

/// The keyboard while a search runs.
class keyboard {
 public:
  virtual ~keyboard() = default;
  /// True when the search is to stop: a key is waiting, or the program was
  /// interrupted. Asked every millisecond or so, so it is quick; it neither
  /// waits nor takes the key from the input.
  virtual bool poll_stop() = 0;
};

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_KEYBOARD_H_
