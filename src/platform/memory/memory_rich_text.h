// A rich-text control held in memory: paragraphs of formatted runs, a
// caret and selection, and a page layout of whole paragraphs for printing.
#ifndef TABULON_PLATFORM_MEMORY_MEMORY_RICH_TEXT_H_
#define TABULON_PLATFORM_MEMORY_MEMORY_RICH_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_text.h"

namespace tabulon {

class MemoryRichText : public RichText {
 public:
  // Line height of a paragraph without runs when no format gives one.
  static constexpr std::int32_t kDefaultLineHeight = 240;

  struct RenderCall {
    Rect rc;
    CHARRANGE range;
    std::int32_t result;
  };

  MemoryRichText();
  ~MemoryRichText() override;

  void Clear() override;
  // With text selected the format also applies to that text, as on the
  // platform.
  void SetInsertionFormat(const CHARFORMAT& format) override;
  // Replaces the selection; a lone "\r" ends a paragraph.
  void Insert(std::string_view text) override;
  void InsertName(std::string_view name) override;
  void SetTabStops(const std::vector<TabStop>& stops) override {
    tab_stops_ = stops;
  }
  // An estimate from each character's class (digits, narrow and wide
  // letters, East Asian wide characters), on the generous side of the
  // widths of common sans-serif faces.
  std::int32_t MeasureText(std::string_view text,
                           const CHARFORMAT& format) const override;
  void BeginRebuild() override;
  void EndRebuild() override;

  CHARRANGE GetSelection() const override;
  // Moving the caret takes the format of the text before it, as the
  // platform control does.
  void SetSelection(CHARRANGE range) override;
  void HideSelection(bool hide) override { selection_hidden_ = hide; }

  RichDocument Content() const override;

  // Lays out whole paragraphs, each as high as its tallest run, and draws
  // them on a MemoryPrintSurface; other surfaces get nothing drawn.
  std::int32_t RenderRange(PrintSurface& surface, const Rect& rc,
                           CHARRANGE range) override;
  void FreeRenderCache() override { ++render_cache_frees_; }

  // For tests.
  std::int32_t Length() const { return length_; }
  // Paragraphs joined by "\r".
  std::string PlainText() const;
  const CHARFORMAT& InsertionFormat() const { return insertion_format_; }
  bool SelectionHidden() const { return selection_hidden_; }
  bool InRebuild() const { return rebuild_depth_ > 0; }
  int ClearCalls() const { return clear_calls_; }
  int InsertCalls() const { return insert_calls_; }
  int RebuildsEnded() const { return rebuilds_ended_; }
  int RenderCacheFrees() const { return render_cache_frees_; }
  const std::vector<RenderCall>& RenderCalls() const { return render_calls_; }

 private:
  // One character of the document, a paragraph break included.
  struct Unit {
    std::string bytes;  // "\r" for a break
    int format = -1;    // index into the format table; -1 for a break
  };

  // `breaks`: whether a "\r" ends a paragraph or is a character.
  void AppendAtEnd(std::string_view text, bool breaks);
  void InsertText(std::string_view text, bool breaks);
  void AppendToLast(std::string_view piece);
  std::vector<Unit> Flatten(std::vector<CHARFORMAT>& formats) const;
  void Rebuild(const std::vector<Unit>& units,
               const std::vector<CHARFORMAT>& formats);
  // Paragraph and offset in it of a position.
  void Locate(std::int32_t pos, std::size_t& paragraph,
              std::int32_t& offset) const;
  std::int32_t ParagraphStart(std::size_t paragraph) const;
  std::vector<TextRun> Slice(std::size_t paragraph, std::int32_t from,
                             std::int32_t to) const;
  std::int32_t LineHeight(std::size_t paragraph) const;

  std::vector<Paragraph> paragraphs_;
  // Every paragraph has the same, so they are kept once.
  std::vector<TabStop> tab_stops_;
  std::vector<std::int32_t> units_;  // characters per paragraph, no break
  std::int32_t length_ = 0;
  std::int32_t sel_min_ = 0;
  std::int32_t sel_max_ = 0;
  CHARFORMAT insertion_format_;
  bool selection_hidden_ = false;
  int rebuild_depth_ = 0;
  int rebuilds_ended_ = 0;
  int clear_calls_ = 0;
  int insert_calls_ = 0;
  int render_cache_frees_ = 0;
  std::vector<RenderCall> render_calls_;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_MEMORY_MEMORY_RICH_TEXT_H_
