/*
 * Runs CheckKeyStore on each fuzzer input, aborting when it fails.
 */
#include "key_store_check.h"

TABULON_FUZZ_TARGET(tabulon::fuzz::CheckKeyStore)
