#include "ui_win32/win32_rich_text.h"

#include <string>
#include <vector>

#include "ui_win32/wide_text.h"
#include "ui_win32/win32_print_surface.h"

namespace tabulon::win32 {
namespace {

// WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL |
// WS_HSCROLL | ES_SUNKEN | ES_NOHIDESEL | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
// ES_MULTILINE: editable, no line wrap.
constexpr DWORD kListingStyle = 0x54B041C4;

// Every attribute the listing keeps of a run.
constexpr DWORD kRunMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
                           CFM_STRIKEOUT | CFM_CHARSET | CFM_OFFSET | CFM_FACE |
                           CFM_COLOR | CFM_SIZE;
constexpr DWORD kEffects =
    CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT;

CHARFORMAT2W ToNative(const CHARFORMAT& format) {
  CHARFORMAT2W native{};
  native.cbSize = sizeof native;
  native.dwMask = format.dwMask;
  native.dwEffects = format.dwEffects;
  native.yHeight = format.yHeight;
  native.yOffset = format.yOffset;
  native.crTextColor = format.crTextColor;
  native.bCharSet = format.bCharSet;
  native.bPitchAndFamily = format.bPitchAndFamily;
  std::wstring face = Widen(format.szFaceName);
  face.resize(std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  face.copy(native.szFaceName, face.size());
  return native;
}

CHARFORMAT FromNative(const CHARFORMAT2W& native) {
  CHARFORMAT format;
  format.dwMask = kRunMask;
  format.dwEffects = native.dwEffects & kEffects;
  format.yHeight = native.yHeight;
  format.yOffset = native.yOffset;
  // Text drawn in the window's text colour has that colour in the file.
  format.crTextColor = (native.dwEffects & CFE_AUTOCOLOR)
                           ? GetSysColor(COLOR_WINDOWTEXT)
                           : native.crTextColor;
  format.bCharSet = native.bCharSet;
  format.bPitchAndFamily = native.bPitchAndFamily;
  format.szFaceName = Narrow(native.szFaceName);
  return format;
}

// Keeps the user's selection, scroll position and the screen as they were
// while the control is read through its selection.
class QuietSelection {
 public:
  explicit QuietSelection(HWND window) : window_(window) {
    SendMessageW(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved_));
    SendMessageW(window_, EM_GETSCROLLPOS, 0,
                 reinterpret_cast<LPARAM>(&scroll_));
    SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
  }
  ~QuietSelection() {
    SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&saved_));
    SendMessageW(window_, EM_SETSCROLLPOS, 0,
                 reinterpret_cast<LPARAM>(&scroll_));
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window_, nullptr, TRUE);
  }
  QuietSelection(const QuietSelection&) = delete;
  QuietSelection& operator=(const QuietSelection&) = delete;

 private:
  HWND window_;
  ::CHARRANGE saved_{};
  POINT scroll_{};
};

// The format shared by the whole of [min, max), if it is shared.
bool UniformFormat(HWND window, LONG min, LONG max, CHARFORMAT2W& out) {
  ::CHARRANGE range{min, max};
  SendMessageW(window, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  out = {};
  out.cbSize = sizeof out;
  SendMessageW(window, EM_GETCHARFORMAT, SCF_SELECTION,
               reinterpret_cast<LPARAM>(&out));
  return (out.dwMask & kRunMask) == kRunMask;
}

// Appends the runs of [min, max) of `text`, halving until each part has
// one format; a listing line is nearly always one run, found at once.
void CollectRuns(HWND window, const std::wstring& text, LONG min, LONG max,
                 std::vector<TextRun>& runs) {
  CHARFORMAT2W native;
  if (max - min > 1 && !UniformFormat(window, min, max, native)) {
    const LONG middle = min + (max - min) / 2;
    CollectRuns(window, text, min, middle, runs);
    CollectRuns(window, text, middle, max, runs);
    return;
  }
  if (max - min == 1) UniformFormat(window, min, max, native);
  CHARFORMAT format = FromNative(native);
  std::string piece = Narrow(std::wstring_view(text).substr(
      static_cast<std::size_t>(min), static_cast<std::size_t>(max - min)));
  if (!runs.empty() && runs.back().format == format) {
    runs.back().text += piece;
  } else {
    runs.push_back({std::move(piece), std::move(format)});
  }
}

}  // namespace

Win32RichText::Win32RichText(HWND parent, HINSTANCE instance, RECT bounds) {
  window_ = CreateWindowExW(0, RICHEDIT_CLASSW, L"", kListingStyle, bounds.left,
                            bounds.top, bounds.right - bounds.left,
                            bounds.bottom - bounds.top, parent, nullptr,
                            instance, nullptr);
  // The control's own limit is 32,767 characters; a listing can be longer.
  SendMessageW(window_, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
}

void Win32RichText::Clear() {
  SETTEXTEX set{ST_DEFAULT, 1200};
  SendMessageW(window_, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set),
               reinterpret_cast<LPARAM>(L""));
}

void Win32RichText::SetInsertionFormat(const CHARFORMAT& format) {
  insertion_format_ = format;
  CHARFORMAT2W native = ToNative(format);
  SendMessageW(window_, EM_SETCHARFORMAT, SCF_SELECTION,
               reinterpret_cast<LPARAM>(&native));
}

void Win32RichText::InsertWide(const std::wstring& text) {
  // The caret takes the format of the text before it: set it again.
  CHARFORMAT2W native = ToNative(insertion_format_);
  SendMessageW(window_, EM_SETCHARFORMAT, SCF_SELECTION,
               reinterpret_cast<LPARAM>(&native));
  SendMessageW(window_, EM_REPLACESEL, TRUE,
               reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32RichText::Insert(std::string_view text) { InsertWide(Widen(text)); }

void Win32RichText::InsertName(std::string_view name) {
  // Windows names hold no line ends; should one come, it stays in its line.
  std::wstring wide = Widen(name);
  for (wchar_t& c : wide) {
    if (c == L'\r' || c == L'\n') c = 0xFFFD;
  }
  InsertWide(wide);
}

void Win32RichText::BeginRebuild() {
  if (rebuild_depth_++ == 0) SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
}

void Win32RichText::EndRebuild() {
  if (rebuild_depth_ == 0 || --rebuild_depth_ != 0) return;
  SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(window_, nullptr, TRUE);
}

CHARRANGE Win32RichText::GetSelection() const {
  ::CHARRANGE range{};
  SendMessageW(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return {range.cpMin, range.cpMax};
}

void Win32RichText::SetSelection(CHARRANGE range) {
  ::CHARRANGE native{range.cpMin, range.cpMax};
  SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&native));
}

void Win32RichText::HideSelection(bool hide) {
  SendMessageW(window_, EM_HIDESELECTION, hide ? TRUE : FALSE, 0);
}

RichDocument Win32RichText::Content() const {
  RichDocument document;
  document.default_format = insertion_format_;
  GETTEXTLENGTHEX length_query{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const auto length = static_cast<LONG>(SendMessageW(
      window_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length_query), 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GETTEXTEX get{};
  get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  get.flags = GT_DEFAULT;  // paragraphs end in a lone "\r"
  get.codepage = 1200;
  const auto got = static_cast<LONG>(
      SendMessageW(window_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                   reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(got));

  QuietSelection quiet(window_);
  LONG start = 0;
  for (;;) {
    const std::size_t found = text.find(L'\r', static_cast<std::size_t>(start));
    const LONG end = found == std::wstring::npos
                         ? static_cast<LONG>(text.size())
                         : static_cast<LONG>(found);
    Paragraph paragraph;
    if (end > start) CollectRuns(window_, text, start, end, paragraph.runs);
    document.paragraphs.push_back(std::move(paragraph));
    if (found == std::wstring::npos) break;
    start = end + 1;
  }
  return document;
}

std::int32_t Win32RichText::RenderRange(PrintSurface& surface, const Rect& rc,
                                        const Rect& page, CHARRANGE range) {
  auto* printer = dynamic_cast<Win32PrintSurface*>(&surface);
  if (printer == nullptr) return range.cpMax < 0 ? range.cpMin : range.cpMax;
  FORMATRANGE format{};
  format.hdc = printer->Dc();
  format.hdcTarget = printer->Dc();
  format.rc = {rc.left, rc.top, rc.right, rc.bottom};
  format.rcPage = {page.left, page.top, page.right, page.bottom};
  format.chrg = {range.cpMin, range.cpMax};
  return static_cast<std::int32_t>(SendMessageW(
      window_, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&format)));
}

void Win32RichText::FreeRenderCache() {
  SendMessageW(window_, EM_FORMATRANGE, FALSE, 0);
}

}  // namespace tabulon::win32
