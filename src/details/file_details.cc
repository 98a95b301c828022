#include "details/file_details.h"

namespace tabulon {

FileDetails ReadFileDetails(const FileSystem& fs, AudioTagReader* audio_reader,
                            const std::string& path, DetailsWanted wanted) {
  FileDetails details;
  if (!wanted.status && !wanted.audio) return details;
  // The status also tells whether the file may be opened: a pipe named
  // like a song would wait for a writer for ever.
  const std::optional<FileStatus> status = fs.GetFileStatus(path);
  if (!status) return details;
  if (wanted.status) {
    details.size_bytes = status->size;
    details.modified = status->modified;
  }
  if (wanted.audio && audio_reader != nullptr && status->regular_file) {
    details.audio = audio_reader->Read(path);
  }
  return details;
}

}  // namespace tabulon
