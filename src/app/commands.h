// Command numbers and their dispatch.
#ifndef TABULON_APP_COMMANDS_H_
#define TABULON_APP_COMMANDS_H_

#include <cstdint>

namespace tabulon {

struct App;

enum Command : std::uint32_t {
  kCmdPrint = 0,
  kCmdSaveAs = 2,
  kCmdOptions = 3,
  kCmdItemFont = 4,
  kCmdHelp = 5,
  kCmdFolderFont = 6,
  kCmdAbout = 7,
  kCmdListFolder = 10,
  kCmdUnListFolder = 11,
  kCmdCancel = 12,
  kCmdListSubFolders = 13,
  kCmdUnListSubFolders = 14,
  // Beyond the original menus.
  kCmdPrintPreview = 30,
  kCmdPageSetup = 31,
  kCmdDetails = 40,
};

// The whole WM_COMMAND word; numbers outside the table do nothing.
void DispatchCommand(App& app, std::uint32_t command);

// Start-up of the logic once both panes exist: styles, drives, root opened
// and selected.
void StartUp(App& app);

}  // namespace tabulon

#endif  // TABULON_APP_COMMANDS_H_
