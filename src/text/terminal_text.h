// Text from outside (file names, paths) put into a message for a terminal:
// a control character in it would move the cursor, clear the screen or
// change the colours, and a name with a line end would read as two
// messages.
#ifndef TABULON_TEXT_TERMINAL_TEXT_H_
#define TABULON_TEXT_TERMINAL_TEXT_H_

#include <string>
#include <string_view>

namespace tabulon {

// `text` with each control character written as an escape: "\n", "\r",
// "\t", else "\xHH" for the C0 controls and DEL, and "\u0085" and the like
// for the C1 controls and the marks that reverse the direction of text. A
// byte that is not UTF-8 is written "\xHH" too; other characters stay.
std::string EscapeControls(std::string_view text);

// A listing for a terminal: as EscapeControls, but its own layout stays,
// the line ends (LF, CR LF) and tabs.
std::string EscapeForTerminal(std::string_view text);

}  // namespace tabulon

#endif  // TABULON_TEXT_TERMINAL_TEXT_H_
