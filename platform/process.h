// The process's own setup before the program does anything else.
#ifndef TOOTHSET_PLATFORM_PROCESS_H_
#define TOOTHSET_PLATFORM_PROCESS_H_

namespace platform {

/// Which of the standard descriptors were closed when the program started.
struct closed_descriptors {
  bool input = false;
  bool output = false;
  bool errors = false;
};

/// Opens each of the standard descriptors 0, 1 and 2 that is not open on
/// /dev/null (0 for reading, 1 and 2 for writing), so that no file that the
/// program opens later takes the place of the console, and tells which it
/// opened. Call it first.
closed_descriptors open_standard_descriptors();

/// Makes a write beyond the file size limit (ulimit -f) fail as a full
/// disk does, instead of ending the program by SIGXFSZ.
void fail_writes_beyond_size_limit();

/// Makes a write to a pipe whose reader has gone (`| head`) end the
/// program quietly by SIGPIPE, as it does a filter's, also when the program
/// was started with the signal ignored.
void end_quietly_on_closed_pipe();

}  // namespace platform

#endif  // TOOTHSET_PLATFORM_PROCESS_H_
