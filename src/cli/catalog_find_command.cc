#include "cli/catalog_find_command.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "catalog/catalog_find.h"
#include "catalog/found_records.h"
#include "cli/arguments.h"
#include "cli/catalog_options.h"
#include "cli/list_command.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "text/messages.h"
#include "text/terminal_text.h"

namespace tabulon::cli {
namespace {

constexpr int kExitNotFound = 1;
constexpr int kExitTrouble = 2;

struct FindArguments {
  std::vector<std::string> patterns;
  FindRequest request;
  bool null_ended = false;
  std::string format;  // empty: tab-separated lines
};

int Usage(const std::string& text) {
  Complain(text);
  std::fprintf(stderr, Tr("Try '%s --help' for more information.\n"),
               kProgramName);
  return kExitUsage;
}

std::optional<std::string> Parse(const std::vector<std::string>& args,
                                 FindArguments& parsed) {
  CommandWords words;
  if (std::optional<std::string> error =
          ParseCommandWords(args, {"--folders", "-0", "--null"},
                            {"--catalogs", "--catalog", "--format"}, words)) {
    return error;
  }
  for (const auto& [name, value] : words.options) {
    if (name == "--folders") {
      parsed.request.files = false;
      parsed.request.folders = true;
    } else if (name == "-0" || name == "--null") {
      parsed.null_ended = true;
    } else if (name == "--catalog") {
      parsed.request.catalogs.push_back(value);
    } else if (name == "--format") {
      if (value != "csv" && value != "json") {
        return Fill(Tr("catalog find writes --format csv or json, not '%s'"),
                    {value});
      }
      parsed.format = value;
    }
  }
  parsed.patterns = std::move(words.operands);
  if (parsed.patterns.empty()) return Tr("catalog find takes a PATTERN");
  return std::nullopt;
}

// The records as they are found, in a buffer written out now and then.
class FoundWriter {
 public:
  FoundWriter(const FindArguments& args, bool terminal)
      : args_(args), terminal_(terminal) {
    if (args_.format == "csv") out_ = kFoundCsvHeader;
    if (args_.format == "json") out_ = "[";
  }

  bool Add(const FoundItem& item) {
    if (args_.format == "csv") {
      AppendFoundCsv(out_, item);
    } else if (args_.format == "json") {
      out_ += found_ == 0 ? "\n" : ",\n";
      AppendFoundJson(out_, item);
    } else {
      // A terminal gets no control characters; a pipe the bytes.
      for (const std::string* field : {&item.catalog, &item.folder}) {
        out_ += terminal_ ? EscapeControls(*field) : *field;
        out_ += '\t';
      }
      out_ += terminal_ ? EscapeControls(item.name) : item.name;
      out_ += args_.null_ended ? '\0' : '\n';
    }
    ++found_;
    // Soon on a terminal, where someone waits for the first ones.
    return out_.size() < (terminal_ ? 1 : 1 << 16) || Flush();
  }

  bool Finish() {
    if (args_.format == "json") out_ += found_ == 0 ? "]\n" : "\n]\n";
    return Flush() && std::fflush(stdout) == 0;
  }

  std::size_t Found() const { return found_; }

 private:
  bool Flush() {
    const bool written =
        std::fwrite(out_.data(), 1, out_.size(), stdout) == out_.size();
    out_.clear();
    if (terminal_) std::fflush(stdout);
    return written;
  }

  const FindArguments& args_;
  bool terminal_;
  std::string out_;
  std::size_t found_ = 0;
};

}  // namespace

int RunCatalogFind(const std::vector<std::string>& args,
                   const std::string& file) {
  FindArguments parsed;
  if (std::optional<std::string> error = Parse(args, parsed)) {
    return Usage(*error);
  }
  NameMatcher matcher;
  if (std::optional<std::string> error = matcher.Set(parsed.patterns)) {
    return Usage(*error);
  }
  std::unique_ptr<CatalogStore> store = OpenSqliteCatalogStore(file, false);
  std::unique_ptr<CatalogSession> session =
      store->Begin(CatalogStore::Access::kRead);
  FoundWriter writer(parsed, IsTerminal(stdout));
  bool written = true;
  FindInCatalogs(*session, parsed.request, matcher, [&](const FoundItem& item) {
    written = writer.Add(item);
    return written;
  });
  if (!written || !writer.Finish()) {
    Complain(Tr("cannot write the names found"));
    return kExitTrouble;
  }
  return writer.Found() > 0 ? kExitOk : kExitNotFound;
}

}  // namespace tabulon::cli
