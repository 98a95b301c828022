// UTF-8, which the logic keeps, to and from the UTF-16 of the W forms of
// the Win32 calls.
#ifndef TABULON_UI_WIN32_WIDE_TEXT_H_
#define TABULON_UI_WIN32_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace tabulon::win32 {

// A byte that does not start valid UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIDE_TEXT_H_
