// Windows ends a program with window messages, which the window handles
// itself; there is nothing to watch besides.
#include "platform/termination_requests.h"

namespace tabulon {

int WatchTerminationRequests() { return -1; }

void TakeTerminationRequest(int) {}

}  // namespace tabulon
