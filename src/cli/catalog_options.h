// The words of a catalog command such as find and diff, after "catalog"
// and the command's name: its options and its operands.
#ifndef TABULON_CLI_CATALOG_OPTIONS_H_
#define TABULON_CLI_CATALOG_OPTIONS_H_

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tabulon::cli {

struct CommandWords {
  // Each option in the order given: its name and value ("" for a flag).
  std::vector<std::pair<std::string, std::string>> options;
  std::string command;  // the word after "catalog"; empty when none
  std::vector<std::string> operands;
};

// Options of `flags` stand alone; those of `valued` take the next word or
// "=VALUE". The first two words that are no option's are "catalog" and the
// command; "--" ends the options. Why the words are wrong, or nothing.
std::optional<std::string> ParseCommandWords(
    const std::vector<std::string>& args, const std::set<std::string>& flags,
    const std::set<std::string>& valued, CommandWords& words);

}  // namespace tabulon::cli

#endif  // TABULON_CLI_CATALOG_OPTIONS_H_
