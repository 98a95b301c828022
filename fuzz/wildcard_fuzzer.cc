/*
 * Hands fuzzer input to the comparison of the wildcard matchers.
 */
#include "wildcard_check.h"

TABULON_FUZZ_TARGET(tabulon::fuzz::CheckWildcard)
