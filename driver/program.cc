// runProgram (driver/run.h): the run as a player starts it, with the one
// message that exhausted memory earns, in a window that stays until read
// when the run has one of its own.
#include <cstdio>
#include <exception>
#include <new>

#include "driver/run.h"
#include "platform/console_window.h"
#include "platform/native.h"

namespace {

// The run, with the one message that exhausted memory earns; the exit status.
int runReportingFailure() {
  const char* failure = nullptr;
  try {
    return runBanalyse(stdout, stderr);
  } catch (const std::bad_alloc&) {
    failure = "banalyse: out of memory\n";
  } catch (...) {
    // Nothing else is thrown by the run; should it be, the player still gets
    // a line in words and a failing status rather than an abort.
    failure = "banalyse: internal error\n";
  }
  // The progress printed so far comes first. Neither call allocates, and
  // should they fail too, the exit status still tells.
  (void)std::fflush(stdout);
  (void)std::fputs(failure, stderr);
  return 1;
}

}  // namespace

int runProgram() {
  prepareStandardStreams();
  const int status = runReportingFailure();
  // A window made for this run alone (a double-click in Explorer) stays
  // until the player has read it; every other start ends here at once.
  (void)std::fflush(stdout);
  holdWindowOpen(gatherConsoleFacts(), stdin, stderr);
  return status;
}
