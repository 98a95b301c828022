#include "output/save_listing.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.h"
#include "output/rtf_writer.h"
#include "platform/file_system.h"

namespace tabulon {
namespace {

constexpr char kSaveCaption[] = "Save As";

void ReportFailure(App& app, const std::string& path, const std::string& why) {
  std::string text = "\"" + path + "\" could not be saved";
  text += why.empty() ? "." : ": " + why + ".";
  app.dialogs.ShowError(kSaveCaption, text);
}

}  // namespace

std::string PathRemoveFileSpec(const std::string& path, char separator) {
  std::string::size_type last = path.rfind(separator);
  if (last == std::string::npos) return std::string();
  bool drive_root = last == 0 || (last == 2 && path[1] == ':');
  return path.substr(0, drive_root ? last + 1 : last);
}

std::uint32_t StreamOutToFile(OutputFile* cookie, const char* buffer,
                              std::int32_t count, std::int32_t& written) {
  written = 0;
  if (cookie == nullptr || count < 0) return 1;
  if (!cookie->Write(
          std::string_view(buffer, static_cast<std::size_t>(count)))) {
    return 1;
  }
  written = count;
  return 0;
}

void SaveListingAs(App& app) {
  SaveFileRequest request;
  request.initial_dir = app.save.LastSaveFolder;
  request.filters = {{"Rich Text (*.rtf)", "*.rtf"},
                     {"Word Doc (*.doc)", "*.doc"},
                     {"All Files (*.*)", "*.*"}};
  request.filter_index = 1;
  request.default_extension = "rtf";
  std::optional<std::string> chosen = app.dialogs.GetSaveFileName(request);
  if (!chosen || chosen->empty()) return;
  const std::string& path = *chosen;

  std::string error;
  std::unique_ptr<OutputFile> file = app.fs.CreateOutputFile(path, error);
  if (!file) {
    ReportFailure(app, path, error);
    return;
  }

  const std::string rtf = WriteRtf(app.listing.Content());
  bool written = true;
  for (std::size_t offset = 0; offset < rtf.size();
       offset += kStreamBlockSize) {
    std::size_t count = std::min(kStreamBlockSize, rtf.size() - offset);
    std::int32_t taken = 0;
    if (StreamOutToFile(file.get(), rtf.data() + offset,
                        static_cast<std::int32_t>(count), taken) != 0) {
      written = false;
      break;
    }
  }
  // Only a complete document replaces the file; otherwise the old one stays.
  bool saved = written && file->Commit();
  std::string why = saved ? std::string() : file->Error();
  file.reset();

  app.save.LastSaveFolder = PathRemoveFileSpec(path, app.fs.Separator());
  if (!saved) ReportFailure(app, path, why);
}

}  // namespace tabulon
