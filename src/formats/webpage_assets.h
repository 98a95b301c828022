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

}  // namespace tabulon

#endif  // TABULON_FORMATS_WEBPAGE_ASSETS_H_
