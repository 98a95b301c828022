// The browsable page's own files, built into the program from
// src/formats/webpage/.
#ifndef TABULON_FORMATS_WEBPAGE_ASSETS_H_
#define TABULON_FORMATS_WEBPAGE_ASSETS_H_

#include <string_view>

namespace tabulon {

// The page around its style sheet, data and script, each in the place of
// a marker: "/*@STYLE@*/", "@DATA@" and "/*@SCRIPT@*/".
extern const std::string_view kWebPageHtml;
extern const std::string_view kWebPageCss;
extern const std::string_view kWebPageJs;
// The SHA-256 of the style sheet and the script, in base64: the page's
// Content-Security-Policy lets these two run and nothing else, in the
// place of "@STYLE-SHA256@" and "@SCRIPT-SHA256@".
extern const std::string_view kWebPageCssSha256;
extern const std::string_view kWebPageJsSha256;

}  // namespace tabulon

#endif  // TABULON_FORMATS_WEBPAGE_ASSETS_H_
