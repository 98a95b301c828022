// File names that are hard on every format: markup, control characters,
// line ends, bytes that are not UTF-8, the longest names, dots and spaces.
#ifndef TABULON_TESTS_SUPPORT_HOSTILE_NAMES_H_
#define TABULON_TESTS_SUPPORT_HOSTILE_NAMES_H_

#include <string>
#include <vector>

namespace tabulon::testing {

inline std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

inline const std::vector<std::string>& HostileFiles() {
  static const std::vector<std::string> names = {
      "{\\rtf1 \\b bold}\\par;.mp3",
      "tab\there.mp3",
      "bell\x07 esc\x1B[31m.mp3",
      "line\nfeed.mp3",
      "carriage\rreturn.mp3",
      "\xFF\xFE bad \xC3( utf8.mp3",
      "\xF0\x9F\x8E\xB5 note \xE2\x82\xAC.mp3",
      Repeat("n", 251) + ".mp3",          // 255 bytes
      Repeat("\xC3\xA9", 125) + "a.mp3",  // 255 bytes, 130 characters
      "...",
      ". .",
      "  ",
      " . ",
  };
  return names;
}

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_HOSTILE_NAMES_H_
