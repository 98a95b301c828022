#include "cli/catalog_options.h"

#include "text/messages.h"

namespace tabulon::cli {

std::optional<std::string> ParseCommandWords(
    const std::vector<std::string>& args, const std::set<std::string>& flags,
    const std::set<std::string>& valued, CommandWords& words) {
  bool options_ended = false;
  std::size_t leading = 0;  // "catalog" and the command come first
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      if (leading < 2) {
        if (leading++ == 1) words.command = arg;
      } else {
        words.operands.push_back(arg);
      }
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (flags.count(arg) != 0) {
      words.options.emplace_back(arg, "");
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (const std::size_t equals = arg.find('=');
        arg.starts_with("--") && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    if (valued.count(name) == 0) {
      return Fill(Tr("unknown option %s"), {"'" + name + "'"});
    }
    if (!value && i + 1 < args.size()) value = args[++i];
    if (!value) return Fill(Tr("option %s needs a value"), {"'" + name + "'"});
    words.options.emplace_back(name, *value);
  }
  return std::nullopt;
}

}  // namespace tabulon::cli
