// What the terminal programs say, in the user's language: GNU gettext's
// catalog "tabulon" where the C library has it; elsewhere (the Windows
// builds) the English texts as they stand.
#ifndef TABULON_TEXT_MESSAGES_H_
#define TABULON_TEXT_MESSAGES_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

// Marks a text for the catalog where it is defined; Tr() translates it
// where it is shown.
#define N_(text) text

namespace tabulon {

// Takes the locale from the environment as GNU programs do
// (setlocale(LC_ALL, "")) and opens the catalog: the one in share/locale
// beside the program's own folder, so a build finds its own catalogs
// (build/share/locale) as an installed program finds /usr/share/locale.
void UseMessageCatalog();

// The text in the user's language, or as given when it has no translation.
const char* Tr(const char* text);
// The form for `count` in the user's language ("1 file", "2 files").
const char* TrN(const char* one, const char* many, std::uint64_t count);

// What the system says of `error`, in English whatever the locale (the C
// library translates its own messages too), for data.
std::string EnglishMessage(const std::error_code& error);

// `pattern` with each "%s" replaced by the next value, or "%N$s" by the
// Nth, and "%%" by "%": the C form, so msgfmt checks the translations'
// placeholders against the English ones.
std::string Fill(std::string_view pattern,
                 std::initializer_list<std::string_view> values);

}  // namespace tabulon

#endif  // TABULON_TEXT_MESSAGES_H_
