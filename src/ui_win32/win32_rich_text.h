// The listing pane: a Rich Edit 2.0 control behind the rich-text port.
#ifndef TABULON_UI_WIN32_WIN32_RICH_TEXT_H_
#define TABULON_UI_WIN32_WIN32_RICH_TEXT_H_

#include "platform/rich_text.h"
#include "ui_win32/windows_api.h"

namespace tabulon::win32 {

class Win32RichText : public RichText {
 public:
  // Creates the control as a child of `parent`; riched20.dll must be loaded.
  Win32RichText(HWND parent, HINSTANCE instance, RECT bounds);

  // The control; a rebuild puts a new one in its place.
  HWND Handle() const { return window_; }

  void Clear() override;
  void SetInsertionFormat(const CHARFORMAT& format) override;
  void Insert(std::string_view text) override;
  void InsertName(std::string_view name) override;
  // EM_SETPARAFORMAT over the whole text; right-aligned stops as
  // PARAFORMAT2 writes them.
  void SetTabStops(const std::vector<TabStop>& stops) override;
  // GetTextExtentPoint32 in the format's font on the screen.
  std::int32_t MeasureText(std::string_view text,
                           const CHARFORMAT& format) const override;
  void BeginRebuild() override;
  void EndRebuild() override;
  void ClearModified() override;
  // Hand edits since the last rebuild or save.
  bool HasUnsavedEdits() const;
  CHARRANGE GetSelection() const override;
  void SetSelection(CHARRANGE range) override;
  void HideSelection(bool hide) override;
  // What the program wrote, while the control says nobody changed it since;
  // else read from the control, hand edits and their formats included.
  RichDocument Content() const override;
  // EM_FORMATRANGE onto a Win32PrintSurface; other surfaces get nothing.
  std::int32_t RenderRange(PrintSurface& surface, const Rect& rc,
                           CHARRANGE range) override;
  void FreeRenderCache() override;

 private:
  void InsertWide(const std::wstring& text);
  // Adds text at the end of what was written.
  void Record(const std::wstring& text);
  // Puts what the rebuild wrote into the control in one EM_STREAMIN.
  void StreamWritten();
  RichDocument ReadControl() const;

  HWND MakeControl(RECT bounds, DWORD style) const;

  HWND parent_;
  HINSTANCE instance_;
  HWND window_ = nullptr;
  CHARFORMAT insertion_format_;
  int rebuild_depth_ = 0;
  // The document as written since the last Clear, valid while every insert
  // went to its end; reading the control a range at a time is slow.
  // The paragraph tab stops at a position, and those of every paragraph.
  std::vector<TabStop> TabStopsAt(LONG position) const;
  void ReadTabStops(const std::wstring& text, RichDocument& document) const;

  // Those of the last SetTabStops, until the next Clear.
  std::vector<TabStop> tab_stops_;
  RichDocument written_;
  LONG written_length_ = 0;  // in the control's positions
  bool written_valid_ = false;
  // From a rebuild's Clear to its end: inserts only go to `written_`.
  bool streaming_ = false;
  // Hand edits are in the control: what was written no longer tells the
  // content, though the control may be told it is saved.
  bool edited_ = false;
};

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIN32_RICH_TEXT_H_
