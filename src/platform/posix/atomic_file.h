// Writes a file beside its target and renames it over the target on commit,
// so a crash, a full disk or a failed write never leaves the target half
// written.
#ifndef TABULON_PLATFORM_POSIX_ATOMIC_FILE_H_
#define TABULON_PLATFORM_POSIX_ATOMIC_FILE_H_

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tabulon {

class AtomicFile : public OutputFile {
 public:
  // Null when the temporary file cannot be made or the target is a
  // read-only file; `error` then says why. A path that is a link writes the
  // file the link leads to, and the link stays.
  static std::unique_ptr<AtomicFile> Create(const std::string& path,
                                            std::string& error);
  ~AtomicFile() override;

  bool Write(std::string_view data) override;
  // Fails once any Write has failed, so a short file never replaces the
  // target.
  bool Commit() override;
  std::string Error() const override { return error_; }

 private:
  AtomicFile(std::string target, std::string temp, int fd, int mode);
  // Writes out what Write gathered; false, with the error kept, on failure.
  bool Flush();
  // Writes `data` to the file and starts it on its way to the disk.
  bool WriteOut(std::string_view data);

  std::string target_;
  std::string temp_;
  int fd_;
  int mode_;
  // Its place in the table of files a signal removes; -1 for none.
  int slot_ = -1;
  // Of the file replaced; -1 for a new file.
  uid_t owner_ = static_cast<uid_t>(-1);
  gid_t group_ = static_cast<gid_t>(-1);
  bool committed_ = false;
  bool write_failed_ = false;
  std::string error_;
  // Small writes gathered into large ones: a save hands over its bytes a
  // few kilobytes at a time.
  std::string pending_;
  std::size_t flushed_ = 0;
};

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);

}  // namespace tabulon

#endif  // TABULON_PLATFORM_POSIX_ATOMIC_FILE_H_
