// Runs tabulon-list: builds the listing of the folders named and writes it.
#ifndef TABULON_CLI_LIST_COMMAND_H_
#define TABULON_CLI_LIST_COMMAND_H_

#include <string>

#include "cli/arguments.h"
#include "platform/rich_text.h"

namespace tabulon::cli {

// One line per paragraph, each ending in "\n"; bytes as they are.
std::string PlainText(const RichDocument& document);

// The exit status.
int RunList(const Invocation& invocation);

}  // namespace tabulon::cli

#endif  // TABULON_CLI_LIST_COMMAND_H_
