// Settings with every value away from its default, for the tests of the
// settings file.
#ifndef TABULON_TESTS_SETTINGS_CHANGED_SETTINGS_H_
#define TABULON_TESTS_SETTINGS_CHANGED_SETTINGS_H_

#include "settings/settings.h"

namespace tabulon::testing {

Settings Changed();

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SETTINGS_CHANGED_SETTINGS_H_
