#include "output/save_listing.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <utility>

#include "formats/listed_files.h"
#include "platform/file_system.h"
#include "text/messages.h"

namespace tabulon {
namespace {

constexpr char kSaveCaption[] = "Save As";

void ReportFailure(const SaveContext& ctx, const std::string& path,
                   const std::string& why) {
  const std::string text =
      why.empty() ? Fill(Tr("\"%s\" could not be saved."), {path})
                  : Fill(Tr("\"%s\" could not be saved: %s."), {path, why});
  ctx.dialogs.ShowError(kSaveCaption, text);
}

}  // namespace

std::string PathRemoveFileSpec(const std::string& path, char separator) {
  std::string::size_type last = path.rfind(separator);
  if (last == std::string::npos) return std::string();
  // "C:\a.rtf" has its last separator at 2 and gives "C:\", since a bare "C:" would mean the
  // drive's current directory; "/a.rtf" likewise gives "/", not an empty path.
  bool drive_root = last == 0 || (last == 2 && path[1] == ':');
  return path.substr(0, drive_root ? last + 1 : last);
}

std::uint32_t StreamOutToFile(OutputFile* cookie, const char* buffer,
                              std::int32_t count, std::int32_t& written) {
  written = 0;
  // A negative count has to be refused before the cast to size_t below, which would turn it into a
  // huge length.
  if (cookie == nullptr || count < 0) return 1;
  if (!cookie->Write(
          std::string_view(buffer, static_cast<std::size_t>(count)))) {
    return 1;
  }
  written = count;
  return 0;
}

const std::vector<SaveFilter>& SaveFilters() {
  static const std::vector<SaveFilter> filters = [] {
    std::vector<SaveFilter> made;
    for (const Format& format : Formats()) {
      if (format.filter_text.empty()) continue;
      made.push_back({std::string(format.filter_text),
                      "*." + std::string(format.extension), &format});
      for (const ExtraFilter& extra : format.extra_filters) {
        made.push_back({std::string(extra.text), std::string(extra.pattern),
                        &format, extra.align_text});
      }
    }
    return made;
  }();
  return filters;
}

std::string WithExtension(const std::string& path, const std::string& pattern,
                          const std::string& fallback, char separator) {
  std::string::size_type start = path.rfind(separator);
  start = start == std::string::npos ? 0 : start + 1;
  // Any dot in the last element counts as an extension, so "notes.v2" stays as it is, while
  // "a.b/list" with "*.md" becomes "a.b/list.md". A path that ends in a separator has no name to
  // extend.
  if (path.find('.', start) != std::string::npos || start == path.size()) {
    return path;
  }
  std::string extension = fallback;
  // "*.*" has a wildcard after its dot and so keeps the fallback: "list" becomes "list.rtf".
  if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
      pattern.find_first_of("*?", 2) == std::string::npos) {
    extension = pattern.substr(2);
  }
  return extension.empty() ? path : path + "." + extension;
}

TextParts ListingParts(const SaveContext& ctx, const Format& format,
                       bool csv_raw, bool align_text, std::string_view paper) {
  if (format.writer == nullptr) return {};
  WriterInput input;
  input.csv_raw = csv_raw;
  input.align_text = align_text;
  input.paper = paper;
  if (format.kind == FormatKind::kData) {
    const std::vector<FolderRecord> folders = CollectListedFiles(ctx);
    const std::vector<std::string> drives = ListedDrives(ctx);
    input.pattern = &ctx.options.CurrentPattern;
    input.folders = &folders;
    input.drives = &drives;
    input.columns = &ctx.details.columns;
    input.details = &ctx.details;
    input.skip = &ctx.options.SkipPattern;
    input.separator = ctx.fs.Separator();
    return format.writer(input);
  }
  const RichDocument document = ctx.listing.Content();
  input.document = &document;
  input.folder_style = &ctx.FolderStyle;
  input.details = &ctx.details;
  return format.writer(input);
}

std::string ListingBytes(const SaveContext& ctx, const Format& format,
                         bool csv_raw, bool align_text,
                         std::string_view paper) {
  return Joined(ListingParts(ctx, format, csv_raw, align_text, paper));
}

const Format& SaveFormatFor(const std::string& path, const SaveFilter& chosen,
                            char separator) {
  std::string::size_type start = path.rfind(separator);
  start = start == std::string::npos ? 0 : start + 1;
  const std::string::size_type dot = path.rfind('.');
  if (dot == std::string::npos || dot < start || dot + 1 == path.size()) {
    return *chosen.format;
  }
  const std::string typed = "*" + path.substr(dot);
  const auto same = [](const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) {
                        return std::tolower(static_cast<unsigned char>(x)) ==
                               std::tolower(static_cast<unsigned char>(y));
                      });
  };
  const Format* first = nullptr;
  for (const SaveFilter& filter : SaveFilters()) {
    if (!same(filter.pattern, typed)) continue;
    if (filter.format == chosen.format) return *chosen.format;
    if (!first) first = filter.format;
  }
  return first ? *first : *chosen.format;
}

void SaveListingAs(const SaveContext& ctx) {
  SaveFileRequest request;
  request.initial_dir = ctx.save.LastSaveFolder;
  for (const SaveFilter& filter : SaveFilters()) {
    request.filters.emplace_back(filter.text, filter.pattern);
  }
  request.filter_index = 1;
  request.default_extension = "rtf";
  for (std::size_t i = 0; i < SaveFilters().size(); ++i) {
    const Format* format = SaveFilters()[i].format;
    if (!ctx.save.Format.empty() && format->name == ctx.save.Format) {
      request.filter_index = static_cast<int>(i) + 1;
      request.default_extension = std::string(format->extension);
      break;
    }
  }
  std::optional<std::string> chosen = ctx.dialogs.GetSaveFileName(request);
  if (!chosen || chosen->empty()) return;
  // A filter the dialog did not report is taken as the first.
  const std::vector<SaveFilter>& filters = SaveFilters();
  const SaveFilter& filter =
      request.filter_index >= 1 &&
              static_cast<std::size_t>(request.filter_index) <= filters.size()
          ? filters[static_cast<std::size_t>(request.filter_index) - 1]
          : filters.front();
  const std::string path = WithExtension(
      *chosen, filter.pattern, request.default_extension, ctx.fs.Separator());
  const Format& format = SaveFormatFor(path, filter, ctx.fs.Separator());

  // Made before the file: the data formats read the listed folders, where
  // the file being written would show. A format made from the pane a piece
  // at a time goes straight into the file instead.
  const bool aligned = &format == filter.format && filter.align_text;
  const DocumentStreamer streamer = format.streamer;
  const TextParts parts =
      streamer != nullptr
          ? TextParts()
          : ListingParts(ctx, format, false, aligned, ctx.page_setup.paper);
  std::string error;
  std::unique_ptr<OutputFile> file = ctx.fs.CreateOutputFile(path, error);
  if (!file) {
    ReportFailure(ctx, path, error);
    return;
  }

  bool written = true;
  const auto write = [&](std::string_view bytes) {
    for (std::size_t offset = 0; written && offset < bytes.size();
         offset += kStreamBlockSize) {
      std::size_t count = std::min(kStreamBlockSize, bytes.size() - offset);
      std::int32_t taken = 0;
      written = StreamOutToFile(file.get(), bytes.data() + offset,
                                static_cast<std::int32_t>(count), taken) == 0;
    }
    return written;
  };
  if (streamer != nullptr) {
    WriterInput input;
    input.align_text = aligned;
    input.paper = ctx.page_setup.paper;
    input.folder_style = &ctx.FolderStyle;
    input.details = &ctx.details;
    written = streamer(ctx.listing, input, write);
  } else {
    for (const std::string& bytes : parts) write(bytes);
  }
  // Only a complete document replaces the file; otherwise the old one stays.
  bool saved = written && file->Commit();
  std::string why = saved ? std::string() : file->Error();
  file.reset();

  ctx.save.LastSaveFolder = PathRemoveFileSpec(path, ctx.fs.Separator());
  if (!saved) {
    ReportFailure(ctx, path, why);
  } else if (format.kind != FormatKind::kData) {
    // The data formats leave hand edits of the listing unsaved.
    ctx.listing.ClearModified();
  }
}

}  // namespace tabulon
