// Runs tabulon-list: builds the listing of the folders named and writes it.
#ifndef TABULON_CLI_LIST_COMMAND_H_
#define TABULON_CLI_LIST_COMMAND_H_

#include <cstdio>
#include <string>

#include "cli/arguments.h"

namespace tabulon::cli {

// The exit status.
int RunList(const Invocation& invocation);

// Whether `stream` (standard output or error) is a terminal.
bool IsTerminal(std::FILE* stream);

}  // namespace tabulon::cli

#endif  // TABULON_CLI_LIST_COMMAND_H_
