#include "text/local_time.h"

namespace tabulon {

bool LocalTime(std::time_t seconds, std::tm& local) {
#ifdef _WIN32
  return localtime_s(&local, &seconds) == 0;
#else
  return localtime_r(&seconds, &local) != nullptr;
#endif
}

}  // namespace tabulon
