// SIGTERM, SIGINT and SIGHUP write a byte into a pipe, which the event loop
// reads: a signal handler may do no more than that.
#include <signal.h>
#include <unistd.h>

#include "platform/termination_requests.h"

namespace tabulon {
namespace {

int termination_pipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t written = write(termination_pipe[1], &byte, 1);
}

}  // namespace

int WatchTerminationRequests() {
  if (termination_pipe[0] >= 0) return termination_pipe[0];
  if (pipe(termination_pipe) != 0) return -1;
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  return termination_pipe[0];
}

void TakeTerminationRequest(int descriptor) {
  char byte;
  [[maybe_unused]] ssize_t got = read(descriptor, &byte, 1);
}

}  // namespace tabulon
