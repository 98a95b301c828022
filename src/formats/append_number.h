// Numbers as the data formats write them: shortest decimal, C locale.
#ifndef TABULON_FORMATS_APPEND_NUMBER_H_
#define TABULON_FORMATS_APPEND_NUMBER_H_

#include <charconv>
#include <cstddef>
#include <string>

namespace tabulon {

template <typename Number>
void AppendNumber(std::string& out, Number value) {
  char buffer[32];
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<std::size_t>(end.ptr - buffer));
}

}  // namespace tabulon

#endif  // TABULON_FORMATS_APPEND_NUMBER_H_
