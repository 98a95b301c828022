#include "cli/arguments.h"

#include <cstdint>
#include <string_view>

namespace tabulon::cli {
namespace {

// The window's pattern box holds at most this many characters.
constexpr std::size_t kMaxPatternLength = 260;

struct Flag {
  std::string_view name;
  std::int32_t ListingOptions::*field;
  std::int32_t value;
};

constexpr Flag kFlags[] = {
    {"--no-item-names", &ListingOptions::ListItemNames, 0},
    {"--no-folder-names", &ListingOptions::ListFolderNames, 0},
    {"--include-extensions", &ListingOptions::IncludeExtensions, 1},
    {"--include-empty-folders", &ListingOptions::IncludeEmptyFolders, 1},
    {"--full-path", &ListingOptions::CompletePathForFolderNames, 1},
    {"--items-lower-case", &ListingOptions::ItemsLowerCase, 1},
    {"--items-upper-case", &ListingOptions::ItemsUpperCase, 1},
    {"--folders-lower-case", &ListingOptions::FoldersLowerCase, 1},
    {"--folders-upper-case", &ListingOptions::FoldersUpperCase, 1},
};

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

}  // namespace

std::optional<std::string> ParseArguments(const std::vector<std::string>& args,
                                          Invocation& invocation) {
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      invocation.folders.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }

    // Options that take a value: "--name VALUE" or "--name=VALUE".
    std::string_view name = arg;
    std::optional<std::string> value;
    if (std::size_t equals = arg.find('=');
        arg.starts_with("--") && equals != std::string::npos) {
      name = std::string_view(arg).substr(0, equals);
      value = arg.substr(equals + 1);
    }
    auto take_value = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };

    if (name == "--pattern" || name == "--format" || name == "--output" ||
        name == "-o") {
      std::optional<std::string> given = take_value();
      if (!given) return "option " + Quoted(name) + " needs a value";
      if (name == "--pattern") {
        if (given->empty()) return "the pattern is empty";
        if (given->size() > kMaxPatternLength) {
          return "the pattern is longer than " +
                 std::to_string(kMaxPatternLength) + " characters";
        }
        invocation.options.CurrentPattern = *given;
      } else if (name == "--format") {
        if (*given == "text") {
          invocation.format = Format::kText;
        } else if (*given == "rtf") {
          invocation.format = Format::kRtf;
        } else if (*given == "pdf") {
          invocation.format = Format::kPdf;
        } else {
          return "unknown format " + Quoted(*given) +
                 " (choose text, rtf or pdf)";
        }
      } else {
        if (given->empty()) return "the output file name is empty";
        // "-" is the usual name for standard output.
        invocation.output_path = *given == "-" ? "" : *given;
      }
      continue;
    }
    if (value) return "option " + Quoted(name) + " takes no value";

    if (name == "--help") {
      invocation.help = true;
    } else if (name == "--version") {
      invocation.version = true;
    } else if (name == "--recursive") {
      invocation.recursive = true;
    } else {
      bool known = false;
      for (const Flag& flag : kFlags) {
        if (name == flag.name) {
          invocation.options.*flag.field = flag.value;
          known = true;
        }
      }
      if (!known) return "unknown option " + Quoted(name);
    }
  }

  if (invocation.help || invocation.version) return std::nullopt;
  if (invocation.folders.empty()) return "no FOLDER given";
  if (invocation.format == Format::kPdf && invocation.output_path.empty()) {
    return "--format pdf needs an output file: -o FILE";
  }
  return std::nullopt;
}

std::string HelpText() {
  return R"(Usage: tabulon-list [OPTION]... FOLDER...
Writes the listing that Tabulon shows for the given folders: for each FOLDER,
in the order given, a header line with its name and one line for each of its
files that match the pattern.

Listing:
      --recursive              also list every folder below each FOLDER, in
                               the order of the folder tree
      --pattern PATTERN        files to list, '*' and '?' as wildcards, letter
                               case ignored (default: *.mp3)
      --no-item-names          leave out the file names
      --no-folder-names        leave out the folder header lines
      --include-extensions     keep the extensions of file names
      --include-empty-folders  list folders without a matching file too
      --full-path              show each folder's full path in its header
      --items-lower-case       file names in lower case
      --items-upper-case       file names in upper case (wins over lower case)
      --folders-lower-case     folder names in lower case
      --folders-upper-case     folder names in upper case (wins over lower case)

Output:
      --format FORMAT          text (default): one line per paragraph;
                               rtf: the file Tabulon's Save As writes;
                               pdf: the pages Tabulon prints (needs -o FILE)
  -o, --output FILE            write to FILE, replacing it only once the whole
                               listing is written ('-': standard output)

      --help                   show this help and exit
      --version                show the version and exit

Exit status:
  0   the listing was written
  1   a FOLDER could not be listed; the listing of the others was written
  2   the output could not be written
  64  the command line is not valid
)";
}

}  // namespace tabulon::cli
