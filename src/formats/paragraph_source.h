// What a document writer reads and where its bytes go, alike for a whole
// document and for the pane read a paragraph at a time: a large listing is
// then written with no copy of itself and no copy of the file in memory.
#ifndef TABULON_FORMATS_PARAGRAPH_SOURCE_H_
#define TABULON_FORMATS_PARAGRAPH_SOURCE_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/rich_text.h"

namespace tabulon {

// The paragraphs of a listing, gone over as often as a writer needs.
class ParagraphSource {
 public:
  explicit ParagraphSource(const RichDocument& document)
      : document_(&document), default_format_(document.default_format) {}
  explicit ParagraphSource(const RichText& text)
      : text_(&text), default_format_(text.DefaultFormat()) {}

  void ForEach(const std::function<void(const Paragraph&)>& visit) const {
    if (document_ != nullptr) {
      for (const Paragraph& paragraph : document_->paragraphs) visit(paragraph);
      return;
    }
    text_->VisitParagraphs([&](Paragraph& paragraph) { visit(paragraph); });
  }

  // The format of the empty document's caret.
  const CHARFORMAT& DefaultFormat() const { return default_format_; }

 private:
  const RichDocument* document_ = nullptr;
  const RichText* text_ = nullptr;
  CHARFORMAT default_format_;
};

// The bytes a writer makes. Without a sink they are kept whole; with one,
// Pace() between paragraphs hands on a piece of about a megabyte, and
// once the sink refuses one nothing more is handed on.
class PacedText {
 public:
  using Sink = std::function<bool(std::string_view)>;

  PacedText() = default;
  explicit PacedText(Sink sink) : sink_(std::move(sink)) {}

  // Where the writer appends.
  std::string& text() { return text_; }
  // Nothing made yet, handed on or not.
  bool Empty() const { return text_.empty() && !handed_on_; }
  bool Failed() const { return failed_; }

  void Pace() {
    if (sink_ && text_.size() >= kPiece) HandOn();
  }
  // With a sink, the rest handed on: whether the sink took every piece.
  bool Finish() {
    if (sink_) HandOn();
    return !failed_;
  }
  // Without a sink, the whole.
  std::string Take() { return std::move(text_); }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;

  void HandOn() {
    if (!failed_ && !text_.empty()) failed_ = !sink_(text_);
    if (!text_.empty()) handed_on_ = true;
    text_.clear();
  }

  Sink sink_;
  std::string text_;
  bool handed_on_ = false;
  bool failed_ = false;
};

}  // namespace tabulon

#endif  // TABULON_FORMATS_PARAGRAPH_SOURCE_H_
