/*
 * Sends bytes to a C stream or to an OutputFile behind one interface. OpenOutput chooses by path:
 * standard output when it is empty, a stream for an existing device or pipe, and otherwise a file
 * from the FileSystem. Callers write, then call Finish once at the end, which flushes, closes or
 * commits.
 */
#include "cli/output_sink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/file_system.h"

namespace tabulon::cli {
namespace {

// Call it right after the failure, before another library call changes errno.
std::string LastError() { return std::strerror(errno); }

class StreamSink : public OutputSink {
 public:
  // Owns the stream when `owned`; standard output is only flushed.
  StreamSink(std::FILE* stream, bool owned) : stream_(stream), owned_(owned) {}
  ~StreamSink() override {
    if (owned_ && stream_ != nullptr) std::fclose(stream_);
  }

  bool Write(std::string_view data) override {
    // An empty view may carry a null pointer, which fwrite need not accept.
    if (data.empty()) return true;
    if (std::fwrite(data.data(), 1, data.size(), stream_) != data.size()) {
      error_ = LastError();
      return false;
    }
    return true;
  }
  bool Finish() override {
    // Buffered bytes may fail only at the flush; ferror also catches a write that failed earlier.
    bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    if (!ok) error_ = LastError();
    if (owned_) {
      // The close can fail as well, but its message is kept only when the flush succeeded, so the
      // first failure is reported.
      if (std::fclose(stream_) != 0 && ok) {
        ok = false;
        error_ = LastError();
      }
      // Keeps the destructor from closing the stream a second time.
      stream_ = nullptr;
    }
    return ok;
  }
  std::string Error() const override { return error_; }

 private:
  std::FILE* stream_;
  bool owned_;
  std::string error_;
};

class FileSink : public OutputSink {
 public:
  explicit FileSink(std::unique_ptr<OutputFile> file)
      : file_(std::move(file)) {}
  bool Write(std::string_view data) override { return file_->Write(data); }
  bool Finish() override { return file_->Commit(); }
  std::string Error() const override { return file_->Error(); }

 private:
  std::unique_ptr<OutputFile> file_;
};

}  // namespace

std::unique_ptr<OutputSink> OpenOutput(FileSystem& fs, const std::string& path,
                                       std::string& error) {
  if (path.empty()) return std::make_unique<StreamSink>(stdout, false);

  // A device or a pipe (/dev/stdout, a FIFO) is written in place: renaming
  // a finished file over it would replace the device node itself.
  std::error_code status_error;
  std::filesystem::file_status status =
      std::filesystem::status(path, status_error);
  // A missing path, a directory or a failed status query goes on to CreateOutputFile below.
  if (!status_error && std::filesystem::exists(status) &&
      !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_directory(status)) {
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) {
      error = LastError();
      return nullptr;
    }
    return std::make_unique<StreamSink>(stream, true);
  }

  std::unique_ptr<OutputFile> file = fs.CreateOutputFile(path, error);
  if (!file) return nullptr;
  return std::make_unique<FileSink>(std::move(file));
}

}  // namespace tabulon::cli
