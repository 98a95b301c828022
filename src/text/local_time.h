// The calendar time of the local zone, for the dates a listing and its
// pages show: the one place that picks the thread-safe conversion each
// platform has.
#ifndef TABULON_TEXT_LOCAL_TIME_H_
#define TABULON_TEXT_LOCAL_TIME_H_

#include <ctime>

namespace tabulon {

// Fills `local` with `seconds` in the local zone; false when the time has
// no calendar form there.
bool LocalTime(std::time_t seconds, std::tm& local);

}  // namespace tabulon

#endif  // TABULON_TEXT_LOCAL_TIME_H_
