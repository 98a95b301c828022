// Dialogs whose answers a test or a headless caller scripts. Unscripted
// dialogs answer as if cancelled.
#ifndef TABULON_PLATFORM_MEMORY_SCRIPTED_DIALOGS_H_
#define TABULON_PLATFORM_MEMORY_SCRIPTED_DIALOGS_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace tabulon {

class ScriptedDialogs : public Dialogs {
 public:
  struct Question {
    std::string caption;
    std::string text;
  };

  std::function<bool(LOGFONT&, COLORREF&)> choose_font;
  // May choose a filter by setting the request's filter_index.
  std::function<std::optional<std::string>(SaveFileRequest&)> save_file;
  std::function<std::optional<PrintChoice>()> print_dialog;
  std::function<std::intptr_t(int, DialogProcedure&)> dialog_box;
  std::function<std::optional<std::uint32_t>()> node_menu;
  std::function<bool(PageSetup&, std::string_view)> page_setup;
  // Given the painter of the preview's pages; unscripted, nothing is shown.
  std::function<void(const std::function<void(PrintSurface&)>&)> preview;
  // Answers to AskYesNo in order; No once they run out.
  std::deque<bool> answers;

  std::vector<Question> questions;  // every AskYesNo, in order
  std::vector<Question> errors;     // every ShowError, in order
  std::vector<SaveFileRequest> save_requests;
  std::deque<std::uint32_t> posted;  // commands posted, not yet dispatched
  int help_shown = 0;
  int about_shown = 0;
  int node_menus_shown = 0;

  bool ChooseFont(LOGFONT& font, COLORREF& color) override {
    return choose_font ? choose_font(font, color) : false;
  }
  std::optional<std::string> GetSaveFileName(
      SaveFileRequest& request) override {
    save_requests.push_back(request);
    return save_file ? save_file(request) : std::nullopt;
  }
  std::optional<PrintChoice> PrintDlg() override {
    return print_dialog ? print_dialog() : std::nullopt;
  }
  bool PageSetupDlg(PageSetup& setup, std::string_view default_title) override {
    return page_setup ? page_setup(setup, default_title) : false;
  }
  void PrintPreview(const std::function<void(PrintSurface&)>& paint,
                    const PreviewOffers& offers) override {
    (void)offers;
    if (preview) preview(paint);
  }
  bool AskYesNo(std::string_view caption, std::string_view text) override {
    questions.push_back({std::string(caption), std::string(text)});
    if (answers.empty()) return false;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowError(std::string_view caption, std::string_view text) override {
    errors.push_back({std::string(caption), std::string(text)});
  }
  std::intptr_t DialogBox(int resource_id,
                          DialogProcedure& procedure) override {
    return dialog_box ? dialog_box(resource_id, procedure) : 0;
  }
  std::optional<std::uint32_t> TrackNodeMenu() override {
    ++node_menus_shown;
    return node_menu ? node_menu() : std::nullopt;
  }
  void PostCommand(std::uint32_t command) override {
    posted.push_back(command);
  }
  void ShowHelp() override { ++help_shown; }
  void ShowAbout() override { ++about_shown; }
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_MEMORY_SCRIPTED_DIALOGS_H_
