// A program of its own on the value routines: it builds from the one
// header and the one library, and works as a user meets it.
#include <gtest/gtest.h>

#include "tests/program_runner.h"

namespace {

using testing_support::run_program;
using testing_support::temp_dir;

TEST(ThreadRatio, AsksAndPrintsThroughTheValueRoutines) {
  struct {
    const char* input;
    const char* console;
  } cases[] = {
      {"\n\n",
       "Pitch wanted [1.5 mm] ? Leadscrew threads per inch [8] ? Required ratio = 0.472440945\n"},
      {"2\n10\n",
       "Pitch wanted [1.5 mm] ? Leadscrew threads per inch [8] ? Required ratio = 0.787401575\n"},
      {"1.25 mm\n",
       "Pitch wanted [1.5 mm] ? Leadscrew threads per inch [8] ? Required ratio = 0.393700787\n"},
      {"",
       "Pitch wanted [1.5 mm] ? Leadscrew threads per inch [8] ? Required ratio = 0.472440945\n"},
  };
  for (const auto& c : cases) {
    temp_dir dir;
    testing_support::run_result r = run_program(dir, THREAD_RATIO_BINARY, c.input);
    EXPECT_EQ(r.status, 0) << c.input;
    EXPECT_EQ(r.console, c.console) << c.input;
  }
}

}  // namespace
