/*
 * Hands fuzzer input to the path and name rule checks.
 */
#include "path_rules_check.h"

TABULON_FUZZ_TARGET(tabulon::fuzz::CheckPathRules)
