// Reads an RTF file back with Debian's unrtf, an RTF reader independent of
// ours, into paragraphs of formatted runs.
#ifndef TABULON_TESTS_SUPPORT_UNRTF_READER_H_
#define TABULON_TESTS_SUPPORT_UNRTF_READER_H_

#include <string>
#include <vector>

namespace tabulon::testing {

struct ReadRun {
  std::string text;  // UTF-8
  std::string face;
  int points = 0;     // whole points, as unrtf reports them
  std::string color;  // "#rrggbb", empty when none
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;

  bool SameFormat(const ReadRun& other) const {
    return face == other.face && points == other.points &&
           color == other.color && bold == other.bold &&
           italic == other.italic && underline == other.underline &&
           strike == other.strike;
  }
};

struct ReadDocument {
  bool available = false;  // unrtf is installed
  bool ok = false;         // unrtf read the file and exited with 0
  std::string error;
  std::vector<std::vector<ReadRun>> paragraphs;

  // Paragraph texts joined by "\n".
  std::string PlainText() const;
};

ReadDocument ReadRtfWithUnrtf(const std::string& path);

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_UNRTF_READER_H_
