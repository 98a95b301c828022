// Where the listing goes: standard output, or a file that is replaced only
// once the whole listing is in it.
#ifndef TABULON_CLI_OUTPUT_SINK_H_
#define TABULON_CLI_OUTPUT_SINK_H_

#include <memory>
#include <string>
#include <string_view>

namespace tabulon {
class FileSystem;
}

namespace tabulon::cli {

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual bool Write(std::string_view data) = 0;
  // Makes what was written final. False on failure, with Error().
  virtual bool Finish() = 0;
  virtual std::string Error() const = 0;
};

// Standard output when `path` is empty. Null when the file cannot be
// created, with the reason in `error`.
std::unique_ptr<OutputSink> OpenOutput(FileSystem& fs, const std::string& path,
                                       std::string& error);

}  // namespace tabulon::cli

#endif  // TABULON_CLI_OUTPUT_SINK_H_
