#include "ui_win32/win32_rich_text.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "formats/rtf_writer.h"
#include "ui_win32/wide_text.h"
#include "ui_win32/win32_print_surface.h"

namespace tabulon::win32 {
namespace {

// WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL |
// WS_HSCROLL | ES_SUNKEN | ES_NOHIDESEL | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
// ES_MULTILINE: editable, no line wrap. ES_DISABLENOSCROLL (0x2000): the
// scroll bars stay, so a long listing coming in changes no width, which
// Wine's control answers by laying out every line again.
constexpr DWORD kListingStyle = 0x54B061C4;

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

// Draws what of [range.cpMin, end) fits into `rc` (twips) on `dc`, a line
// per paragraph as the listing has them, and returns the position of the
// first character not drawn; at least one line when there is one. Without
// `draw`, only finds that position. For a control whose EM_FORMATRANGE
// draws nothing (Wine's is a stub).
LONG DrawRange(HDC dc, const RichDocument& document, const Rect& rc,
               CHARRANGE range, bool draw) {
  const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
  const int dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
  auto x_of = [&](LONG twips) { return MulDiv(twips, dpi_x, 1440); };
  auto y_of = [&](LONG twips) { return MulDiv(twips, dpi_y, 1440); };
  const int bottom = y_of(rc.bottom);
  int y = y_of(rc.top);
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_BASELINE);
  IntersectClipRect(dc, x_of(rc.left), y, x_of(rc.right), bottom);

  LONG position = 0;  // of the paragraph's start
  LONG next = range.cpMin;
  bool drew = false;
  for (const Paragraph& paragraph : document.paragraphs) {
    std::vector<std::wstring> texts;
    LONG length = 0;
    for (const TextRun& run : paragraph.runs) {
      texts.push_back(Widen(run.text));
      length += static_cast<LONG>(texts.back().size());
    }
    const LONG end = position + length + 1;  // the break included
    if (end <= range.cpMin) {
      position = end;
      continue;
    }
    if (range.cpMax >= 0 && position >= range.cpMax) break;
    // A line's height is its tallest run's, or the default text's.
    std::vector<HFONT> fonts;
    int ascent = 0;
    int height = 0;
    for (const TextRun& run : paragraph.runs) {
      const CHARFORMAT& format = run.format;
      HFONT font = FontForFormat(dc, format);
      fonts.push_back(font);
      SelectObject(dc, font);
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      ascent = std::max(ascent, static_cast<int>(metrics.tmAscent));
      height = std::max(height, static_cast<int>(metrics.tmHeight));
    }
    if (fonts.empty()) height = y_of(240), ascent = height * 4 / 5;
    if (drew && y + height > bottom) {
      for (HFONT font : fonts) DeleteObject(font);
      break;
    }
    int x = x_of(rc.left);
    LONG at = position;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      const std::wstring& text = texts[i];
      // The part of the run inside the range.
      const LONG from = std::max<LONG>(0, range.cpMin - at);
      LONG to = static_cast<LONG>(text.size());
      if (range.cpMax >= 0) to = std::min<LONG>(to, range.cpMax - at);
      at += static_cast<LONG>(text.size());
      SelectObject(dc, fonts[i]);
      if (from >= to || !draw) continue;
      SetTextColor(dc, paragraph.runs[i].format.crTextColor);
      const wchar_t* piece = text.c_str() + from;
      const int count = static_cast<int>(to - from);
      ExtTextOutW(dc, x, y + ascent, 0, nullptr, piece,
                  static_cast<UINT>(count), nullptr);
      SIZE size{};
      GetTextExtentPoint32W(dc, piece, count, &size);
      x += size.cx;
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (HFONT font : fonts) DeleteObject(font);
    y += height;
    drew = true;
    next = end;
    position = end;
  }
  RestoreDC(dc, saved);
  if (range.cpMax >= 0) next = std::min<LONG>(next, range.cpMax);
  return next;
}

// Hands EM_STREAMIN the bytes of a string, a buffer at a time.
struct StreamSource {
  const std::string* bytes;
  std::size_t at = 0;
};

DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted,
                          LONG* got) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  const std::size_t count = std::min<std::size_t>(
      static_cast<std::size_t>(wanted), source->bytes->size() - source->at);
  std::copy_n(source->bytes->data() + source->at, count, buffer);
  source->at += count;
  *got = static_cast<LONG>(count);
  return 0;
}

}  // namespace

Win32RichText::Win32RichText(HWND parent, HINSTANCE instance, RECT bounds)
    : parent_(parent), instance_(instance) {
  window_ = MakeControl(bounds, kListingStyle);
}

HWND Win32RichText::MakeControl(RECT bounds, DWORD style) const {
  HWND control =
      CreateWindowExW(0, RICHEDIT_CLASSW, L"", style, bounds.left, bounds.top,
                      bounds.right - bounds.left, bounds.bottom - bounds.top,
                      parent_, nullptr, instance_, nullptr);
  // The control's own limit is 32,767 characters; a listing can be longer.
  SendMessageW(control, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  return control;
}

void Win32RichText::Clear() {
  if (rebuild_depth_ > 0) {
    // The rebuild's text goes in as one stream at its end; the control
    // keeps showing the old listing until then.
    streaming_ = true;
    written_ = RichDocument{};
    written_.paragraphs.emplace_back();
    written_length_ = 0;
    written_valid_ = true;
    edited_ = false;
    tab_stops_.clear();
    return;
  }
  SETTEXTEX set{ST_DEFAULT, 1200};
  SendMessageW(window_, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set),
               reinterpret_cast<LPARAM>(L""));
  written_ = RichDocument{};
  written_.paragraphs.emplace_back();
  written_length_ = 0;
  written_valid_ = true;
  edited_ = false;
  // The empty text keeps its paragraph's format: the tab stops go too.
  if (!tab_stops_.empty()) SetTabStops({});
  SendMessageW(window_, EM_SETMODIFY, FALSE, 0);
}

void Win32RichText::SetInsertionFormat(const CHARFORMAT& format) {
  insertion_format_ = format;
  if (streaming_) return;
  CHARFORMAT2W native = ToNative(format);
  SendMessageW(window_, EM_SETCHARFORMAT, SCF_SELECTION,
               reinterpret_cast<LPARAM>(&native));
}

void Win32RichText::InsertWide(const std::wstring& text) {
  if (streaming_) {
    Record(text);
    return;
  }
  ::CHARRANGE at{};
  SendMessageW(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&at));
  if (at.cpMin != at.cpMax || at.cpMin != written_length_) {
    written_valid_ = false;
  }
  // The caret takes the format of the text before it: set it again.
  CHARFORMAT2W native = ToNative(insertion_format_);
  SendMessageW(window_, EM_SETCHARFORMAT, SCF_SELECTION,
               reinterpret_cast<LPARAM>(&native));
  // A rebuild starts from a cleared control, whose undo history is gone: its
  // inserts are kept out of it too, so thousands of lines are no thousands
  // of undo steps.
  const WPARAM can_undo = rebuild_depth_ == 0 ? TRUE : FALSE;
  SendMessageW(window_, EM_REPLACESEL, can_undo,
               reinterpret_cast<LPARAM>(text.c_str()));
  if (!written_valid_) return;
  // The program's own writing is no change by the user.
  SendMessageW(window_, EM_SETMODIFY, FALSE, 0);
  Record(text);
}

void Win32RichText::Record(const std::wstring& text) {
  written_length_ += static_cast<LONG>(text.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L'\r', start);
    const std::wstring_view piece =
        std::wstring_view(text).substr(start, end - start);
    if (!piece.empty()) {
      std::vector<TextRun>& runs = written_.paragraphs.back().runs;
      if (!runs.empty() && runs.back().format == insertion_format_) {
        runs.back().text += Narrow(piece);
      } else {
        runs.push_back({Narrow(piece), insertion_format_});
      }
    }
    if (end == std::wstring::npos) break;
    written_.paragraphs.emplace_back();
    start = end + 1;
  }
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

namespace {

// PARAFORMAT2 keeps a stop's alignment in bits 24 to 27; 2 is right.
constexpr LONG kTabPositionBits = 0x00FFFFFF;
constexpr LONG kRightTab = 2 << 24;

}  // namespace

void Win32RichText::SetTabStops(const std::vector<TabStop>& stops) {
  if (streaming_) {
    tab_stops_ = stops;
    return;
  }
  PARAFORMAT2 format{};
  format.cbSize = sizeof format;
  format.dwMask = PFM_TABSTOPS;
  for (const TabStop& stop : stops) {
    if (format.cTabCount >= MAX_TAB_STOPS) break;
    format.rgxTabs[format.cTabCount++] =
        (std::min<LONG>(stop.position, kTabPositionBits) & kTabPositionBits) |
        (stop.align_right ? kRightTab : 0);
  }
  // A change of layout, not of the text: what was written stays valid.
  const LRESULT modified = SendMessageW(window_, EM_GETMODIFY, 0, 0);
  {
    QuietSelection quiet(window_);
    ::CHARRANGE all{0, -1};
    SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    SendMessageW(window_, EM_SETPARAFORMAT, 0,
                 reinterpret_cast<LPARAM>(&format));
  }
  SendMessageW(window_, EM_SETMODIFY, modified ? TRUE : FALSE, 0);
  tab_stops_ = stops;
}

std::int32_t Win32RichText::MeasureText(std::string_view text,
                                        const CHARFORMAT& format) const {
  HDC dc = GetDC(window_);
  if (dc == nullptr) return 0;
  LOGFONTW font{};
  font.lfHeight = -MulDiv(format.yHeight, GetDeviceCaps(dc, 90), 1440);
  font.lfWeight = (format.dwEffects & CFE_BOLD) ? 700 : 400;
  font.lfItalic = (format.dwEffects & CFE_ITALIC) ? TRUE : FALSE;
  font.lfCharSet = format.bCharSet;
  font.lfPitchAndFamily = format.bPitchAndFamily;
  std::wstring face = Widen(format.szFaceName);
  face.resize(std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  face.copy(font.lfFaceName, face.size());
  HFONT handle = CreateFontIndirectW(&font);
  HGDIOBJ old = SelectObject(dc, handle);
  const std::wstring wide = Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  const int dpi = GetDeviceCaps(dc, 88);  // LOGPIXELSX
  SelectObject(dc, old);
  DeleteObject(handle);
  ReleaseDC(window_, dc);
  return dpi > 0 ? MulDiv(size.cx, 1440, dpi) : 0;
}

void Win32RichText::BeginRebuild() {
  if (rebuild_depth_++ == 0) SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
}

void Win32RichText::EndRebuild() {
  if (rebuild_depth_ == 0 || --rebuild_depth_ != 0) return;
  // A new control draws anyway; the old one is laid out anew when drawing
  // comes back on.
  if (streaming_) {
    StreamWritten();
    return;
  }
  SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(window_, nullptr, TRUE);
}

void Win32RichText::StreamWritten() {
  streaming_ = false;
  // Inserting line by line lays out and records undo for every line: a
  // folder of 50,000 files took minutes. One RTF stream takes a moment.
  const std::string rtf = WriteRtf(Content());
  // Emptying a long text took Wine's control longer still (94 s for 50,000
  // lines): a new control takes the old one's place.
  RECT bounds{};
  GetWindowRect(window_, &bounds);
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&bounds), 2);
  const bool focused = GetFocus() == window_;
  HWND fresh = MakeControl(bounds, kListingStyle & ~WS_VISIBLE);
  StreamSource source{&rtf};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadStream;
  SendMessageW(fresh, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  SetWindowPos(fresh, window_, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  HWND old = std::exchange(window_, fresh);
  DestroyWindow(old);
  if (focused) SetFocus(window_);
  // A new listing is read from its top.
  ::CHARRANGE top{0, 0};
  SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&top));
  SendMessageW(window_, EM_EMPTYUNDOBUFFER, 0, 0);
  SendMessageW(window_, EM_SETMODIFY, FALSE, 0);
}

void Win32RichText::ClearModified() {
  if (SendMessageW(window_, EM_GETMODIFY, 0, 0)) edited_ = true;
  SendMessageW(window_, EM_SETMODIFY, FALSE, 0);
}

bool Win32RichText::HasUnsavedEdits() const {
  return !streaming_ && SendMessageW(window_, EM_GETMODIFY, 0, 0) != 0;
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
  if (streaming_ || (written_valid_ && !edited_ &&
                     !SendMessageW(window_, EM_GETMODIFY, 0, 0))) {
    RichDocument document = written_;
    document.default_format = insertion_format_;
    for (Paragraph& paragraph : document.paragraphs) {
      paragraph.tab_stops = tab_stops_;
    }
    return document;
  }
  return ReadControl();
}

RichDocument Win32RichText::ReadControl() const {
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

  // The runs of the whole text, then cut into paragraphs: a listing has few
  // changes of format, each found by halving.
  std::vector<TextRun> runs;
  {
    QuietSelection quiet(window_);
    if (!text.empty()) {
      CollectRuns(window_, text, 0, static_cast<LONG>(text.size()), runs);
    }
  }
  document.paragraphs.emplace_back();
  for (TextRun& run : runs) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = run.text.find('\r', start);
      std::string piece = run.text.substr(start, end - start);
      if (!piece.empty()) {
        document.paragraphs.back().runs.push_back(
            {std::move(piece), run.format});
      }
      if (end == std::string::npos) break;
      document.paragraphs.emplace_back();
      start = end + 1;
    }
  }
  ReadTabStops(text, document);
  return document;
}

std::vector<TabStop> Win32RichText::TabStopsAt(LONG position) const {
  ::CHARRANGE at{position, position};
  SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
  PARAFORMAT2 para{};
  para.cbSize = sizeof para;
  SendMessageW(window_, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
  std::vector<TabStop> stops;
  for (SHORT i = 0; i < para.cTabCount && i < MAX_TAB_STOPS; ++i) {
    stops.push_back({para.rgxTabs[i] & kTabPositionBits,
                     ((para.rgxTabs[i] >> 24) & 0xF) == 2});
  }
  return stops;
}

void Win32RichText::ReadTabStops(const std::wstring& text,
                                 RichDocument& document) const {
  QuietSelection quiet(window_);
  // One question for the whole text when its paragraphs agree, as those of
  // a rebuild do; else one per paragraph.
  ::CHARRANGE all{0, -1};
  SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
  PARAFORMAT2 para{};
  para.cbSize = sizeof para;
  SendMessageW(window_, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
  if (para.dwMask & PFM_TABSTOPS) {
    const std::vector<TabStop> stops = TabStopsAt(0);
    for (Paragraph& paragraph : document.paragraphs) {
      paragraph.tab_stops = stops;
    }
    return;
  }
  LONG start = 0;
  for (Paragraph& paragraph : document.paragraphs) {
    paragraph.tab_stops = TabStopsAt(start);
    const std::size_t end = text.find(L'\r', static_cast<std::size_t>(start));
    if (end == std::wstring::npos) break;
    start = static_cast<LONG>(end) + 1;
  }
}

std::int32_t Win32RichText::RenderRange(PrintSurface& surface, const Rect& rc,
                                        CHARRANGE range) {
  auto* printer = dynamic_cast<Win32PrintSurface*>(&surface);
  if (printer == nullptr) return range.cpMax < 0 ? range.cpMin : range.cpMax;
  FORMATRANGE format{};
  format.hdc = printer->Dc();
  format.hdcTarget = printer->TargetDc();
  format.rc = {rc.left, rc.top, rc.right, rc.bottom};
  format.rcPage = format.rc;
  format.chrg = {range.cpMin, range.cpMax};
  const WPARAM draw = printer->Measuring() ? FALSE : TRUE;
  const auto next = static_cast<std::int32_t>(SendMessageW(
      window_, EM_FORMATRANGE, draw, reinterpret_cast<LPARAM>(&format)));
  // A control that draws nothing of a range with text in it (Wine's
  // EM_FORMATRANGE is a stub) would print blank pages: draw it ourselves.
  if (next > range.cpMin) return next;
  const std::int32_t length = [&] {
    GETTEXTLENGTHEX query{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<std::int32_t>(SendMessageW(
        window_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
  }();
  if (range.cpMin >= length) return next;
  return DrawRange(printer->Dc(), Content(), rc, range, draw == TRUE);
}

void Win32RichText::FreeRenderCache() {
  SendMessageW(window_, EM_FORMATRANGE, FALSE, 0);
}

}  // namespace tabulon::win32
