// Requests from outside the program that it end: a logout, a kill, Ctrl+C
// in its terminal. The window closes as its close button would, so the
// program ends the usual way.
#ifndef TABULON_PLATFORM_TERMINATION_REQUESTS_H_
#define TABULON_PLATFORM_TERMINATION_REQUESTS_H_

namespace tabulon {

// Starts catching the requests; a file descriptor that becomes readable at
// each one, or -1 where the platform has none to give.
int WatchTerminationRequests();

// Takes one request off the descriptor.
void TakeTerminationRequest(int descriptor);

}  // namespace tabulon

#endif  // TABULON_PLATFORM_TERMINATION_REQUESTS_H_
