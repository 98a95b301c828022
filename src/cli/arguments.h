// The command line of tabulon-list.
#ifndef TABULON_CLI_ARGUMENTS_H_
#define TABULON_CLI_ARGUMENTS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "details/detail_options.h"
#include "formats/format_table.h"
#include "listing/listing_generator.h"
#include "platform/dialogs.h"
#include "state/font_state.h"

namespace tabulon::cli {

inline constexpr char kProgramName[] = "tabulon-list";
// The --format without one; --help lists it first.
inline constexpr char kDefaultFormat[] = "text";

// Exit statuses; usage errors take the sysexits value so that they never
// read as a failed output.
inline constexpr int kExitOk = 0;
inline constexpr int kExitMissingFolder = 1;
inline constexpr int kExitOutputFailed = 2;
inline constexpr int kExitUsage = 64;
// A --from list could not be read: nothing is listed (EX_NOINPUT).
inline constexpr int kExitFolderListUnread = 66;
// A --from list holds a name longer than the system allows, or goes on
// past the most read of one (EX_DATAERR).
inline constexpr int kExitFolderListRefused = 65;

struct Invocation {
  ListingOptions options;
  FolderWalkOptions walk;
  DetailOptions details;
  bool recursive = false;
  const Format* format = FormatNamed(kDefaultFormat);
  bool pdf = false;  // the printed pages instead
  // Empty for standard output.
  std::string output_path;
  // The page layout of --format pdf.
  PageSetup page_setup;
  std::vector<std::string> folders;
  // Files named by --from ("-" for standard input), read in this order;
  // their folders follow those given as arguments.
  std::vector<std::string> folder_lists;
  // The lists hold names separated by NUL bytes instead of line ends.
  bool null_separated = false;
  // CSV fields as they are, without the guard against formulas.
  bool csv_raw = false;
  // --align: plain text padded into columns.
  bool align = false;
  // --catalog NAME: the folders are listed from that catalog, not the disc.
  std::string catalog;
  // --catalogs FILE; empty for the default file.
  std::string catalogs_file;
  // The fonts of a --preset, for the formats that show fonts.
  std::optional<FontChoice> folder_font;
  std::optional<FontChoice> item_font;
  // What a --preset held that was bad, for standard error.
  std::vector<std::string> warnings;
  bool help = false;
  bool version = false;
};

// Fills `invocation` from the arguments after the program name; the message
// for the user when they are not a valid command line.
std::optional<std::string> ParseArguments(const std::vector<std::string>& args,
                                          Invocation& invocation);

std::string HelpText();

// "tabulon-list: TEXT" on standard error, control characters in names
// escaped so they reach the terminal as text.
void Complain(std::string_view text);

}  // namespace tabulon::cli

#endif  // TABULON_CLI_ARGUMENTS_H_
