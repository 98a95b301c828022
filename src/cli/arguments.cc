#include "cli/arguments.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "settings/settings_store.h"
#include "text/messages.h"
#include "text/pattern_list.h"
#include "text/terminal_text.h"

namespace tabulon::cli {
namespace {

// A switch that does no more than store a constant in one field of ListingOptions, reached through
// a pointer to member. Another switch of this kind needs only a row in kFlags and its line in
// HelpText.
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

// The default format first, then the table's order.
std::vector<const Format*> HelpOrder() {
  std::vector<const Format*> formats = {FormatNamed(kDefaultFormat)};
  for (const Format& format : Formats()) {
    if (&format != formats.front()) formats.push_back(&format);
  }
  return formats;
}

// "Formats (--format):" and a line or more for each, the name in a column
// of its own.
std::string FormatsHelp() {
  std::string text = Tr("Formats (--format):\n");
  for (const Format* format : HelpOrder()) {
    std::string name(format->name);
    name.resize(std::max<std::size_t>(name.size() + 2, 10), ' ');
    // The table's texts are literals, ended by a NUL.
    std::string_view help = Tr(format->help.data());
    text += "  " + name;
    for (std::size_t end; (end = help.find('\n')) != std::string_view::npos;
         help.remove_prefix(end + 1)) {
      text += std::string(help.substr(0, end)) + "\n            ";
    }
    text += std::string(help) + "\n";
  }
  return text;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// "size,duration,title": the columns in the order given, each once.
std::optional<std::string> ParseDetails(std::string_view list,
                                        std::vector<DetailColumn>& columns) {
  columns.clear();
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view name = list.substr(start, comma - start);
    const std::optional<DetailColumn> column = DetailColumnFromName(name);
    if (!column) {
      std::string known;
      for (DetailColumn each : kAllDetailColumns) {
        known +=
            (known.empty() ? "" : ", ") + std::string(DetailColumnName(each));
      }
      return Fill(Tr("unknown detail %s (choose from %s)"),
                  {Quoted(name), known});
    }
    if (std::find(columns.begin(), columns.end(), *column) == columns.end()) {
      columns.push_back(*column);
    }
    start = comma + 1;
  }
  return std::nullopt;
}

// The names of the sort keys or the units, for a message.
template <typename Each, typename Name>
std::string Choices(const Each& each, Name name) {
  std::string known;
  for (const auto& value : each) {
    known += (known.empty() ? "" : ", ") + std::string(name(value));
  }
  return known;
}

// "size" or "size,desc" ("asc" too): one key, each part once.
std::optional<std::string> ParseSort(std::string_view text, FileSort& sort) {
  const std::size_t comma = text.find(',');
  const std::string_view key = text.substr(0, comma);
  const std::optional<SortKey> found = SortKeyFromName(key);
  if (!found) {
    return Fill(Tr("unknown sort key %s (choose from %s, then ',desc' if need "
                   "be)"),
                {Quoted(key), Choices(kAllSortKeys, SortKeyName)});
  }
  sort = FileSort{*found, false};
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view order = text.substr(comma + 1);
  if (order == "desc" || order == "asc") {
    sort.descending = order == "desc";
    return std::nullopt;
  }
  const std::string_view second = order.substr(0, order.find(','));
  if (second == key) {
    return Fill(Tr("the sort key %s is repeated in %s"),
                {Quoted(key), Quoted(text)});
  }
  if (SortKeyFromName(second)) {
    return Fill(Tr("--sort takes one key, not %s"), {Quoted(text)});
  }
  if (order.starts_with("desc,") || order.starts_with("asc,")) {
    return Fill(Tr("the order is given twice in --sort %s"), {Quoted(text)});
  }
  return Fill(Tr("unknown sort order %s in --sort %s (choose 'asc' or 'desc')"),
              {Quoted(order), Quoted(text)});
}

bool IsLayoutOption(std::string_view name) {
  return name == "--columns" || name == "--heading" || name == "--paper";
}

// Every option, with its short letter where it has one.
struct OptionName {
  std::string_view long_name;  // without the dashes
  char letter;                 // 0: none
  bool takes_value;
  // A value may follow '=' alone ("--totals=tree"), as getopt_long's
  // optional_argument.
  bool optional_value = false;
};

constexpr OptionName kOptions[] = {
    {"from", 0, true},
    {"null", '0', false},
    {"recursive", 'r', false},
    {"pattern", 'P', true},
    {"skip", 'I', true},
    {"depth", 'L', true},
    {"skip-folders", 0, true},
    {"all", 'a', false},
    {"no-item-names", 0, false},
    {"no-folder-names", 0, false},
    {"include-extensions", 0, false},
    {"include-empty-folders", 0, false},
    {"full-path", 0, false},
    {"items-lower-case", 0, false},
    {"items-upper-case", 0, false},
    {"folders-lower-case", 0, false},
    {"folders-upper-case", 0, false},
    {"catalog", 0, true},
    {"catalogs", 0, true},
    {"details", 0, true},
    {"title-from-tags", 0, false},
    {"totals", 0, false, true},
    {"sort", 0, true},
    {"units", 0, true},
    {"nested", 0, false},
    {"file-limit", 0, true},
    {"preset", 0, true},
    {"format", 0, true},
    {"csv-raw", 0, false},
    {"align", 0, false},
    {"columns", 0, true},
    {"heading", 0, true},
    {"page-numbers", 0, false},
    {"paper", 0, true},
    {"output", 'o', true},
    {"help", 'h', false},
    {"version", 0, false},
};

// The long option `typed` names, as getopt_long reads it: the whole name,
// or the start of only one; the message when it names none or several.
std::optional<std::string> FindLongOption(std::string_view typed,
                                          const OptionName*& found) {
  std::vector<const OptionName*> starting;
  for (const OptionName& option : kOptions) {
    if (option.long_name == typed) {
      found = &option;
      return std::nullopt;
    }
    if (option.long_name.starts_with(typed)) starting.push_back(&option);
  }
  const std::string dashed = "--" + std::string(typed);
  if (starting.size() == 1 && !typed.empty()) {
    found = starting.front();
    return std::nullopt;
  }
  if (starting.empty() || typed.empty()) {
    return Fill(Tr("unknown option %s"), {Quoted(dashed)});
  }
  std::string names;
  for (const OptionName* option : starting) {
    names += (names.empty() ? "--" : ", --") + std::string(option->long_name);
  }
  return Fill(Tr("option %s is ambiguous (could be %s)"),
              {Quoted(dashed), names});
}

// --columns N and --heading TEXT, the page layout of a PDF.
std::optional<std::string> ApplyLayoutOption(std::string_view name,
                                             const std::string& value,
                                             Invocation& invocation) {
  if (name == "--heading") {
    invocation.page_setup.heading = true;
    invocation.page_setup.title = value;
  } else if (name == "--paper") {
    if (value != "a4" && value != "letter") {
      return Fill(Tr("the paper must be a4 or letter, not %s"),
                  {Quoted(value)});
    }
    invocation.page_setup.paper = value;
  } else if (value == "1" || value == "2" || value == "3") {
    invocation.page_setup.columns = value[0] - '0';
  } else {
    return Fill(Tr("the number of columns must be 1, 2 or 3, not %s"),
                {Quoted(value)});
  }
  return std::nullopt;
}

// The wildcard lists of every --pattern, --skip and --skip-folders: all of
// them count.
struct GivenLists {
  std::vector<std::string> patterns;
  std::vector<std::string> skips;
  std::vector<std::string> skipped_folders;
  bool sorted = false;  // --sort was given
};

// A whole number from 1 to `most`, digits alone.
std::optional<std::int32_t> ParseCount(std::string_view text,
                                       std::int32_t most) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > most) return std::nullopt;
  return value;
}

// --preset NAME|FILE: every setting the preset holds, over what was given
// before it; what follows it wins.
std::optional<std::string> ApplyPresetOption(const std::string& value,
                                             Invocation& invocation,
                                             GivenLists& lists) {
  if (value.empty()) return Tr("the preset name is empty");
  const std::optional<SettingsRead> read =
      FindPreset(PresetsFolder(SettingsFolder()), value);
  if (!read) {
    std::string known;
    for (const BuiltInPreset& preset : BuiltInPresets()) {
      known += (known.empty() ? "'" : ", '") + preset.name + "'";
    }
    return Fill(Tr("no preset %s (a file, a preset saved in the window, or one "
                   "of %s)"),
                {Quoted(value), known});
  }
  for (const std::string& message : read->messages) {
    invocation.warnings.push_back(message);
  }
  const Settings& preset = read->settings;
  invocation.options = preset.options;
  invocation.walk = preset.walk;
  invocation.details = preset.details;
  invocation.page_setup = preset.page;
  invocation.folder_font = preset.folder_font;
  invocation.item_font = preset.item_font;
  lists = {};
  if (!preset.format.empty()) {
    invocation.format = FormatNamed(preset.format);
    invocation.pdf = invocation.format->kind == FormatKind::kPages;
  }
  return std::nullopt;
}

std::optional<std::string> ApplyValueOption(std::string_view name,
                                            const std::string& value,
                                            Invocation& invocation,
                                            GivenLists& lists) {
  if (name == "--preset") return ApplyPresetOption(value, invocation, lists);
  if (name == "--details") {
    return ParseDetails(value, invocation.details.columns);
  }
  if (name == "--sort") {
    if (lists.sorted) return Tr("--sort is given twice");
    lists.sorted = true;
    return ParseSort(value, invocation.details.sort);
  }
  if (name == "--totals") {
    if (value != "tree") {
      return Fill(Tr("--totals takes '=tree' or nothing, not %s"),
                  {Quoted(value)});
    }
    invocation.details.totals = true;
    invocation.details.tree_totals = true;
    return std::nullopt;
  }
  if (name == "--units") {
    const std::optional<SizeUnits> units = SizeUnitsFromName(value);
    if (!units) {
      return Fill(Tr("unknown units %s (choose si, iec or bytes)"),
                  {Quoted(value)});
    }
    invocation.details.units = *units;
    return std::nullopt;
  }
  if (name == "--file-limit") {
    const std::optional<std::int32_t> limit = ParseCount(value, kMaxFileLimit);
    if (!limit) {
      return Fill(Tr("the file limit must be a whole number from 1 to %s, not "
                     "%s"),
                  {std::to_string(kMaxFileLimit), Quoted(value)});
    }
    invocation.options.FileLimit = *limit;
    return std::nullopt;
  }
  if (name == "--pattern" || name == "--skip" || name == "--skip-folders") {
    const PatternList list = SplitPatternList(value);
    if (list.error) return *list.error;
    if (list.wildcards.empty()) {
      return name == "--pattern" ? std::string(Tr("the pattern is empty"))
                                 : Fill(Tr("the %s pattern is empty"), {name});
    }
    (name == "--pattern" ? lists.patterns
     : name == "--skip"  ? lists.skips
                         : lists.skipped_folders)
        .push_back(value);
  } else if (name == "--depth") {
    const std::optional<std::int32_t> depth = ParseCount(value, kMaxWalkDepth);
    if (!depth) {
      return Fill(Tr("the depth must be a whole number from 1 to %s, not %s"),
                  {std::to_string(kMaxWalkDepth), Quoted(value)});
    }
    invocation.walk.MaxDepth = *depth;
  } else if (name == "--format") {
    const Format* format = FormatNamed(value);
    if (format == nullptr) {
      std::string known;
      const std::vector<const Format*> formats = HelpOrder();
      for (std::size_t i = 0; i + 1 < formats.size(); ++i) {
        known += (i == 0 ? "" : ", ") + std::string(formats[i]->name);
      }
      // "text, rtf, ... or webpage"
      known = Fill(Tr("%s or %s"), {known, formats.back()->name});
      return Fill(Tr("unknown format %s (choose %s)"), {Quoted(value), known});
    }
    invocation.format = format;
    invocation.pdf = format->kind == FormatKind::kPages;
  } else if (name == "--catalog" || name == "--catalogs") {
    if (value.empty()) {
      return name == "--catalog" ? Tr("the catalog name is empty")
                                 : Tr("the --catalogs file name is empty");
    }
    (name == "--catalog" ? invocation.catalog : invocation.catalogs_file) =
        value;
  } else if (name == "--from") {
    if (value.empty()) return Tr("the --from file name is empty");
    invocation.folder_lists.push_back(value);
  } else {
    if (value.empty()) return Tr("the output file name is empty");
    // "-" is the usual name for standard output.
    invocation.output_path = value == "-" ? "" : value;
  }
  return std::nullopt;
}

// An option without a value; false when there is no such option.
bool ApplySwitch(std::string_view name, Invocation& invocation,
                 bool& layout_given) {
  if (name == "--help") {
    invocation.help = true;
  } else if (name == "--version") {
    invocation.version = true;
  } else if (name == "--null") {
    invocation.null_separated = true;
  } else if (name == "--recursive") {
    invocation.recursive = true;
  } else if (name == "--all") {
    invocation.walk.IncludeHiddenFolders = 1;
  } else if (name == "--nested") {
    invocation.options.IndentByDepth = 1;
  } else if (name == "--totals") {
    invocation.details.totals = true;
  } else if (name == "--csv-raw") {
    invocation.csv_raw = true;
  } else if (name == "--align") {
    invocation.align = true;
  } else if (name == "--title-from-tags") {
    invocation.details.title_from_tags = true;
  } else if (name == "--page-numbers") {
    invocation.page_setup.page_numbers = true;
    layout_given = true;
  } else {
    bool known = false;
    for (const Flag& flag : kFlags) {
      if (name == flag.name) {
        invocation.options.*flag.field = flag.value;
        known = true;
      }
    }
    return known;
  }
  return true;
}

// What the options are together: the message when they do not fit.
std::optional<std::string> CheckInvocation(const Invocation& invocation,
                                           bool layout_given) {
  if (invocation.help || invocation.version) return std::nullopt;
  if (invocation.null_separated && invocation.folder_lists.empty()) {
    return Tr("option '-0' needs --from FILE");
  }
  if (invocation.folders.empty() && invocation.folder_lists.empty() &&
      invocation.catalog.empty()) {
    return Tr("no FOLDER given");
  }
  if (invocation.csv_raw && invocation.format->name != "csv") {
    return Tr("--csv-raw needs --format csv");
  }
  if (invocation.walk.MaxDepth > 0 && !invocation.recursive) {
    return Tr("--depth needs --recursive");
  }
  if (invocation.align && invocation.format->name != "text") {
    return Tr("--align needs --format text");
  }
  // A paper the RTF names too; the rest of the layout is the PDF's alone.
  const bool paper_alone =
      !invocation.page_setup.Arranged() && !invocation.page_setup.paper.empty();
  if (layout_given && !invocation.pdf &&
      !(paper_alone && invocation.format->name == "rtf")) {
    return Tr(
        "--columns, --heading, --page-numbers and --paper need --format pdf"
        " (--paper alone: pdf or rtf)");
  }
  return std::nullopt;
}

// One option read from the command line, by its long name with dashes.
std::optional<std::string> ApplyOption(std::string_view name,
                                       const std::optional<std::string>& value,
                                       Invocation& invocation,
                                       GivenLists& lists, bool& layout_given) {
  if (IsLayoutOption(name)) {
    layout_given = true;
    return ApplyLayoutOption(name, *value, invocation);
  }
  if (value) return ApplyValueOption(name, *value, invocation, lists);
  ApplySwitch(name, invocation, layout_given);
  return std::nullopt;
}

// The value of an option that takes one: the rest of its word, else the
// next argument, which may begin with '-'.
std::optional<std::string> TakeValue(std::optional<std::string> rest,
                                     const std::vector<std::string>& args,
                                     std::size_t& i) {
  if (rest) return rest;
  if (i + 1 < args.size()) return args[++i];
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseArguments(const std::vector<std::string>& args,
                                          Invocation& invocation) {
  bool options_ended = false;
  bool layout_given = false;
  GivenLists lists;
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
    if (arg.starts_with("--")) {
      // "--name VALUE" or "--name=VALUE", the name as long as it is clear.
      const std::size_t equals = arg.find('=');
      const std::string_view typed = std::string_view(arg).substr(
          2, equals == std::string::npos ? std::string::npos : equals - 2);
      const OptionName* option = nullptr;
      if (std::optional<std::string> error = FindLongOption(typed, option)) {
        return error;
      }
      const std::string name = "--" + std::string(option->long_name);
      std::optional<std::string> value;
      if (equals != std::string::npos) value = arg.substr(equals + 1);
      if (!option->takes_value && !option->optional_value && value) {
        return Fill(Tr("option %s takes no value"), {Quoted(name)});
      }
      if (option->takes_value) {
        value = TakeValue(value, args, i);
        if (!value) return Fill(Tr("option %s needs a value"), {Quoted(name)});
      }
      if (std::optional<std::string> error =
              ApplyOption(name, value, invocation, lists, layout_given)) {
        return error;
      }
      continue;
    }
    // Short options, grouped as in "-r0o FILE"; one that takes a value
    // takes the rest of its word ("-oFILE", "-o-") or else the next.
    for (std::size_t at = 1; at < arg.size(); ++at) {
      const std::string typed = "-" + std::string(1, arg[at]);
      const auto option = std::find_if(
          std::begin(kOptions), std::end(kOptions),
          [&](const OptionName& each) { return each.letter == arg[at]; });
      if (option == std::end(kOptions)) {
        return Fill(Tr("unknown option %s"), {Quoted(typed)});
      }
      std::optional<std::string> value;
      if (option->takes_value) {
        value = TakeValue(at + 1 < arg.size()
                              ? std::optional<std::string>(arg.substr(at + 1))
                              : std::nullopt,
                          args, i);
        if (!value) return Fill(Tr("option %s needs a value"), {Quoted(typed)});
      }
      if (std::optional<std::string> error =
              ApplyOption("--" + std::string(option->long_name), value,
                          invocation, lists, layout_given)) {
        return error;
      }
      if (value) break;
    }
  }
  // One wildcard given alone is the pattern as it stands.
  if (!lists.patterns.empty()) {
    invocation.options.CurrentPattern = JoinPatternLists(lists.patterns);
  }
  invocation.options.SkipPattern = JoinPatternLists(lists.skips);
  invocation.walk.SkipFolders = JoinPatternLists(lists.skipped_folders);
  return CheckInvocation(invocation, layout_given);
}

// The shell completions and the manual page are made from this text: an
// option is a line that begins with "  -x, --name" or "      --name",
// followed by its VALUE in capitals; the values an option takes are listed
// in a section headed "Name (--option):", one "  value  text" per line, or
// "Name (--option, separated by commas):" for a list of them.
std::string HelpText() {
  // One text for each section, so a change to one leaves the others'
  // translations as they are.
  static const char* const kBefore[] = {
      N_(R"(Usage: tabulon-list [OPTION]... FOLDER...
  or:  tabulon-list [OPTION]... --from FILE [FOLDER]...
  or:  tabulon-list [OPTION]... --catalog NAME [FOLDER]...
  or:  tabulon-list [--catalogs FILE] catalog COMMAND [ARGUMENT]...
Writes the listing that Tabulon shows for the given folders: for each FOLDER,
in the order given, a header line with its name and one line for each of its
files that match the pattern.

)"),
      N_(R"(Folders:
      --from FILE              also list the folders named in FILE, one per
                               line, after those given as arguments ('-':
                               standard input)
  -0, --null                   the names in FILE end with a NUL byte instead
                               of a line end, as find -print0 writes them

)"),
      N_(R"(Catalogs (a record of a disc, to list it while it is not there):
      --catalog NAME           list the FOLDERs from the catalog NAME as they
                               were when it was made (default: the folder it
                               was made of)
      --catalogs FILE          the file that holds the catalogs (default:
                               $XDG_DATA_HOME/Tabulon/catalogs.db)

)"),
      N_(R"(Listing:
  -r, --recursive              also list every folder below each FOLDER, in
                               the order of the folder tree
  -P, --pattern PATTERN        files to list, '*' and '?' as wildcards, letter
                               case ignored (default: *.mp3); several
                               wildcards joined by ';' list the files that
                               match any; may be repeated, all count
  -I, --skip PATTERN           leave out the files that match PATTERN (';'
                               lists as in --pattern), even those the pattern
                               matches; may be repeated
      --skip-folders PATTERN   leave out the folders whose names match
                               PATTERN (';' lists as in --pattern): such a
                               folder is not read, and with --recursive
                               nothing below it is listed; may be repeated
  -L, --depth N                with --recursive, list N levels of folders
                               below each FOLDER (1: FOLDER and its
                               sub-folders), N from 1 to 1000
  -a, --all                    also show and walk hidden folders, those whose
                               names begin with '.'; without it --recursive
                               passes them by
      --no-item-names          leave out the file names
      --no-folder-names        leave out the folder header lines
      --include-extensions     keep the extensions of file names
      --include-empty-folders  list folders without a matching file too
      --full-path              show each folder's full path in its header
      --nested                 indent each folder's header one step for each
                               level below the highest listed folder
      --file-limit N           list at most N files of a folder, then a line
                               "... and M more"
      --items-lower-case       file names in lower case
      --items-upper-case       file names in upper case (wins over lower case)
      --folders-lower-case     folder names in lower case
      --folders-upper-case     folder names in upper case (wins over lower case)

)"),
      N_(R"(Beside each name (nothing by default):
      --details LIST           after each file name, a tab and each detail of
                               LIST, a comma-separated choice of the details
                               below, in the order given; a detail a file
                               lacks is left empty
      --title-from-tags        each file's line shows its tag title, or its
                               name where it has none
      --totals                 after each folder's lines a line with the count
                               of its files, their size and playing time; at
                               the end one with the totals of all;
                               --totals=tree: each folder's line also counts
                               the listed folders below it
      --sort KEY               order each folder's files by KEY (see Sort keys
                               below), ',desc' after it for the other way
                               round; ties by name, files without the detail
                               last
      --units UNITS            sizes in si (default: "8.4 MB"), iec ("8.0
                               MiB") or bytes ("8388608 bytes")

)"),
      N_(R"(Presets (the settings of the window's File > Presets, as a file):
      --preset PRESET          every setting of PRESET: the name of a preset
                               saved in the window, a preset FILE, or 'CD
                               insert', 'Album binder', 'Spreadsheet'; the
                               options given after it win over it

)"),
      N_(R"(Output:
      --format FORMAT          the form of the listing (default: text); see
                               Formats below
      --csv-raw                csv: every field as it is; without it a field
                               beginning with =, +, -, @, a tab or a carriage
                               return gets a ' before it, so that a
                               spreadsheet shows it as text, never runs it
      --align                  text: the details in columns padded with
                               spaces, by the width each character takes on
                               a terminal, in place of tabs
      --columns N              pdf: N columns per page, 1 (default), 2 or 3
      --heading TEXT           pdf: TEXT and the date at the top of each page;
                               an empty TEXT: the first FOLDER's name
      --page-numbers           pdf: "Page N of M" at the foot of each page
      --paper PAPER            pdf, rtf: a4 or letter (pdf's default: the
                               locale's, letter for the United States, else
                               a4; rtf names none unless chosen)
  -o, --output FILE            write to FILE, replacing it only once the whole
                               listing is written ('-': standard output)

)"),
      N_(R"(  -h, --help                   show this help and exit
      --version                show the version and exit

)"),
      N_(R"(Columns (--columns):
  1         one column a page (default)
  2         two columns a page
  3         three columns a page

)"),
      N_(R"(Details (--details, separated by commas):
  size      the size in decimal units: "8.4 MB"
  date      the time of the last change, local: "2024-05-01 14:03"
  duration  the playing time: "3:45", "1:02:07"
  bitrate   the bit rate: "320 kb/s"
  title     the title tag
  artist    the artist tag
  album     the album tag
  track     the track number

)"),
      N_(R"(Sort keys (--sort):
  name       the name, as without --sort
  size       the size
  date       the time of the last change
  duration   the playing time
  track      the track number
  title      the title tag
  artist     the artist tag
  album      the album tag
  extension  the extension

)"),
      N_(R"(Units (--units):
  si     decimal units: "8.4 MB" (the default)
  iec    binary units: "8.0 MiB"
  bytes  the whole count: "8388608 bytes"

)"),
  };
  static const char* const kAfter[] = {
      N_(R"(Catalog commands (tabulon-list catalog COMMAND):
  add [--name NAME] [--details LIST] FOLDER
            record FOLDER and every folder below it as a new catalog, named
            NAME (default: the volume's label, else the folder's name);
            sizes and times always, and with --details LIST (as above) what
            those details need of the files' contents: playing time, bit
            rate, tags
  update NAME [FOLDER]
            record the disc again, rewriting only the folders that changed;
            the disc is found by its file-system UUID, else where it was,
            else at FOLDER
  list      each catalog: name, label, folders, files, size, scanned
  rename NAME NEW-NAME
  remove NAME
  import [--name NAME] FILE
            make a catalog of a JSON listing that --format json wrote
            (default name: the file's, without its extension)
  export NAME [--pattern PATTERN] [-o FILE]
            the catalog's JSON, as --format json writes it of the disc
  find [--catalog NAME]... [--folders] [-0] [--format csv|json] PATTERN...
            the files (with --folders: the folders) of every catalog, or of
            each NAME, whose names match any PATTERN: a wildcard as in
            --pattern, a ';' list of them, or a part of the name, letter
            case ignored; one line each: catalog, folder path, name, tab
            separated (-0: ended by a NUL instead of a line end); csv and
            json give the catalog, path, name, size and modified of each;
            exit 1 when nothing was found
  diff NAME [FOLDER|NAME2] [--format FORMAT] [-o FILE]
            what changed from the catalog NAME to its disc (found as update
            finds it), to FOLDER, or to the catalog NAME2: per folder, files
            added (+), removed (-), changed (~: size, time, playing time or
            tags) and moved from another folder (>), folders added and
            removed; a listing in any FORMAT, or csv and json records of
            change, catalog, folder, name, old size, new size, old modified,
            new modified and old folder; exit 0 when the same, 1 when not,
            2 on trouble (a folder that could not be read)

)"),
      N_(R"(Exit status:
  0   the listing was written
  1   a FOLDER, or a folder below it, could not be read (each is named on
      standard error); the listing of the others was written
  2   the output could not be written, or a catalog could not be read or
      written (nothing of it is lost)
  64  the command line is not valid
  65  a --from FILE holds a name longer than the system allows, or more
      than 64 MB (a list without an end, such as /dev/zero); nothing was
      written
  66  a --from FILE could not be read; nothing was written

)"),
      N_(R"(Options may be shortened to any start that names only one (--rec), and
short ones grouped (-r0o FILE); a value follows its option ("-o FILE",
"-oFILE", "--output FILE", "--output=FILE").
)"),
  };
  std::string text;
  for (const char* section : kBefore) text += Tr(section);
  text += FormatsHelp() + "\n";
  for (const char* section : kAfter) text += Tr(section);
  return text;
}

void Complain(std::string_view text) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, EscapeControls(text).c_str());
}

}  // namespace tabulon::cli
