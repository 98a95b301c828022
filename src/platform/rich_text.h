// The listing control as the logic sees it: a document of paragraphs made of
// runs, each run with its character format.
#ifndef TABULON_PLATFORM_RICH_TEXT_H_
#define TABULON_PLATFORM_RICH_TEXT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

using COLORREF = std::uint32_t;  // 0x00BBGGRR

inline constexpr std::uint32_t CFM_BOLD = 0x1;
inline constexpr std::uint32_t CFM_ITALIC = 0x2;
inline constexpr std::uint32_t CFM_UNDERLINE = 0x4;
inline constexpr std::uint32_t CFM_STRIKEOUT = 0x8;
inline constexpr std::uint32_t CFM_CHARSET = 0x08000000;
inline constexpr std::uint32_t CFM_OFFSET = 0x10000000;
inline constexpr std::uint32_t CFM_FACE = 0x20000000;
inline constexpr std::uint32_t CFM_COLOR = 0x40000000;
inline constexpr std::uint32_t CFM_SIZE = 0x80000000;
inline constexpr std::uint32_t kStyleMask = 0xF800000F;

inline constexpr std::uint32_t CFE_BOLD = 1;
inline constexpr std::uint32_t CFE_ITALIC = 2;
inline constexpr std::uint32_t CFE_UNDERLINE = 4;
inline constexpr std::uint32_t CFE_STRIKEOUT = 8;

// The size of the 8-bit CHARFORMAT, which cbSize always holds.
inline constexpr std::uint32_t kCharFormatSize = 60;

struct CHARFORMAT {
  std::uint32_t cbSize = kCharFormatSize;
  std::uint32_t dwMask = 0;
  std::uint32_t dwEffects = 0;
  std::int32_t yHeight = 0;  // twips
  std::int32_t yOffset = 0;  // twips
  COLORREF crTextColor = 0;
  std::uint8_t bCharSet = 0;
  std::uint8_t bPitchAndFamily = 0;
  std::string szFaceName;  // UTF-8

  friend bool operator==(const CHARFORMAT&, const CHARFORMAT&) = default;
};

struct CHARRANGE {
  std::int32_t cpMin = 0;
  std::int32_t cpMax = 0;

  friend bool operator==(const CHARRANGE&, const CHARRANGE&) = default;
};

// A rectangle in twips.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// A paragraph's tab stop (PARAFORMAT rgxTabs): text after a tab starts at
// the position, or ends there when the stop aligns right.
struct TabStop {
  std::int32_t position = 0;  // twips from the left edge of the text
  bool align_right = false;

  friend bool operator==(const TabStop&, const TabStop&) = default;
};

struct TextRun {
  std::string text;  // UTF-8, or the raw bytes of a name that is not UTF-8
  CHARFORMAT format;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct Paragraph {
  std::vector<TextRun> runs;
  std::vector<TabStop> tab_stops = {};  // in order of position

  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

// The whole content of a rich-text control. Always at least one paragraph;
// an empty document is one paragraph without runs.
struct RichDocument {
  std::vector<Paragraph> paragraphs;
  // The format of the empty document's caret, for writers that need one.
  CHARFORMAT default_format;
};

class PrintSurface;

class RichText {
 public:
  virtual ~RichText() = default;

  // Document empty, caret at 0. One undo step.
  virtual void Clear() = 0;
  // Text inserted next takes this format.
  virtual void SetInsertionFormat(const CHARFORMAT& format) = 0;
  // At the caret, caret after it; every "\r" ends a paragraph.
  virtual void Insert(std::string_view text) = 0;
  // The same for a name from disk, whose every byte is a character of its
  // line: a "\r" in a file name must not split the listing's lines.
  virtual void InsertName(std::string_view name) = 0;

  // Gives every paragraph of the document these tab stops (EM_SETPARAFORMAT
  // over the whole text); a paragraph begun afterwards takes those of the
  // one it was split from. Clear removes them.
  virtual void SetTabStops(const std::vector<TabStop>& stops) = 0;
  // The width of `text` set in `format`, in twips, as this control lays it
  // out, so that tab stops can be placed past the widest text of a column.
  virtual std::int32_t MeasureText(std::string_view text,
                                   const CHARFORMAT& format) const = 0;

  // Brackets a rebuild (Clear and its inserts), so that the control can
  // defer layout and make the whole rebuild one undo step.
  virtual void BeginRebuild() {}
  virtual void EndRebuild() {}
  // EM_SETMODIFY(FALSE): the document as it stands has been saved.
  virtual void ClearModified() {}

  // Character positions: each paragraph break counts as one character.
  virtual CHARRANGE GetSelection() const = 0;
  // (0, -1) selects everything; (0, 0) puts the caret at the start.
  virtual void SetSelection(CHARRANGE range) = 0;
  virtual void HideSelection(bool hide) = 0;

  virtual RichDocument Content() const = 0;
  // The same a paragraph at a time, for a writer that streams a large
  // listing without a copy of all of it: `visit` may take the paragraph's
  // contents. DefaultFormat is Content().default_format.
  virtual void VisitParagraphs(
      const std::function<void(Paragraph&)>& visit) const {
    RichDocument content = Content();
    for (Paragraph& paragraph : content.paragraphs) visit(paragraph);
  }
  virtual CHARFORMAT DefaultFormat() const { return Content().default_format; }

  // Draws on the surface what of `range` fits into `rc` and returns the
  // position of the first character not drawn. Draws at least one line
  // when the range is not empty, so every call makes progress. While the
  // surface measures (PrintSurface::SetMeasuring) nothing needs drawing:
  // only the position returned counts, and the same calls follow to draw.
  virtual std::int32_t RenderRange(PrintSurface& surface, const Rect& rc,
                                   CHARRANGE range) = 0;
  virtual void FreeRenderCache() = 0;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_RICH_TEXT_H_
