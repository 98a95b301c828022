/*
 * Hands fuzzer input to the RTF write and read-back check.
 */
#include "rtf_writer_check.h"

TABULON_FUZZ_TARGET(tabulon::fuzz::CheckRtfWriter)
