#include "qt_listing/listing_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

#include "qt_listing/compact_view.h"
#include "qt_listing/qt_conversions.h"
#include "text/utf8.h"

namespace tabulon::ui {

// A listing holds a handful of formats over many runs: each is converted
// once, by its index in the document's format collection or the store's.
struct RunFormat {
  bool known = false;
  bool raw = false;
  char raw_byte = 0;
  CHARFORMAT format;
};

namespace {

// Char format properties that carry what Qt has no field for.
constexpr int kCharSetProperty = QTextFormat::UserProperty + 1;
constexpr int kPitchProperty = QTextFormat::UserProperty + 2;
constexpr int kOffsetProperty = QTextFormat::UserProperty + 3;
constexpr int kFaceProperty = QTextFormat::UserProperty + 4;

constexpr char16_t kReplacement = 0xFFFD;

// Characters that the document takes for the end of a paragraph or frame
// wherever they are.
bool BreaksABlock(char32_t code_point) {
  return code_point == 0x2029 || code_point == 0xFDD0 || code_point == 0xFDD1;
}

// Block formats hold tab positions in pixels at 96 dots per inch, which
// Qt scales to the device a block is laid out for.
constexpr double kTwipsPerTabUnit = 1440.0 / 96.0;

// Appends text as UTF-8; ASCII, most of a listing, without a copy between.
void AppendUtf8(std::string& out, QStringView text) {
  const qsizetype size = text.size();
  const char16_t* units = text.utf16();
  qsizetype ascii = 0;
  while (ascii < size && units[ascii] < 0x80) ++ascii;
  if (ascii == size) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(size));
    for (qsizetype i = 0; i < size; ++i) {
      out[at + static_cast<std::size_t>(i)] = static_cast<char>(units[i]);
    }
    return;
  }
  const QByteArray utf8 = text.toUtf8();
  out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::vector<TabStop> TabStopsOf(const QList<QTextOption::Tab>& tabs) {
  std::vector<TabStop> stops;
  for (const QTextOption::Tab& tab : tabs) {
    stops.push_back({static_cast<std::int32_t>(
                         std::lround(tab.position * kTwipsPerTabUnit)),
                     tab.type == QTextOption::RightTab});
  }
  return stops;
}

// Text in a format goes on the paragraph's last run when that has the same
// format.
class ParagraphBuilder {
 public:
  explicit ParagraphBuilder(Paragraph& paragraph) : paragraph_(paragraph) {}
  void Add(std::size_t index, const RunFormat& run_format, QStringView text) {
    const bool joins =
        has_run_ &&
        (last_ == index || paragraph_.runs.back().format == run_format.format);
    if (!joins) paragraph_.runs.push_back({{}, run_format.format});
    last_ = index;
    has_run_ = true;
    std::string& out = paragraph_.runs.back().text;
    if (run_format.raw) {
      out.append(static_cast<std::size_t>(text.size()), run_format.raw_byte);
    } else {
      AppendUtf8(out, text);
    }
  }

 private:
  Paragraph& paragraph_;
  std::size_t last_ = 0;
  bool has_run_ = false;
};

}  // namespace

ListingPane::ListingPane(QWidget* parent) : QPlainTextEdit(parent) {
  // The control deletes a document of its own when another replaces it:
  // every document the pane shows is the pane's, so that it can keep one.
  setDocument(NewDocument(*document()));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUndoRedoEnabled(true);
  // The selection stays in view, in the same colours, without the focus.
  QPalette colours = palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setBrush(QPalette::Inactive, role,
                     colours.brush(QPalette::Active, role));
  }
  setPalette(colours);
}

ListingPane::~ListingPane() = default;

QTextDocument* ListingPane::NewDocument(const QTextDocument& like) {
  auto* document = new QTextDocument(this);
  document->setDocumentLayout(new QPlainTextDocumentLayout(document));
  document->setDefaultFont(like.defaultFont());
  document->setDefaultTextOption(like.defaultTextOption());
  document->setDocumentMargin(like.documentMargin());
  document->setUseDesignMetrics(like.useDesignMetrics());
  document->setIndentWidth(like.indentWidth());
  document->setDefaultCursorMoveStyle(like.defaultCursorMoveStyle());
  // An edit after an undo of the rebuild drops its redo, as within a
  // document.
  connect(document, &QTextDocument::undoCommandAdded, this, [this, document] {
    if (other_ && other_->newer && QPlainTextEdit::document() == document) {
      DropOther();
    }
  });
  return document;
}

void ListingPane::DropOther() {
  if (!other_) return;
  QTextDocument* document = other_->document;
  other_.reset();
  delete document;
}

void ListingPane::StartDocument() {
  QTextDocument* shown = document();
  // Nothing was changed in it: no undo step.
  rebuild_cursor_->endEditBlock();
  // The listing before the one shown goes.
  DropOther();
  // Only the step back to it is kept. Qt forgets with its steps that a
  // document was edited.
  const bool modified = shown->isModified();
  shown->clearUndoRedoStacks();
  shown->setModified(modified);
  other_ = AsShown(false);
  ShowCompactView(false);
  compact_ = false;
  // Kept beside the document until it is clear which one the listing needs.
  store_ = std::make_shared<LineStore>(insertion_format_);
  recording_ = true;
  tab_stops_.clear();
  QTextDocument* fresh = NewDocument(*shown);
  // The rebuild's own undo step is the document it replaced.
  fresh->setUndoRedoEnabled(false);
  FreeRenderCache();
  setDocument(fresh);
  ShowTabStops();
  QTextCursor cursor(fresh);
  SetCursor(cursor);
  rebuild_cursor_ = cursor;
  rebuild_cursor_->beginEditBlock();
  rebuild_cursor_->setBlockCharFormat(insertion_format_);
  block_formatted_ = true;
  filling_ = true;
}

ListingPane::Other ListingPane::AsShown(bool newer) const {
  if (compact_) {
    return Other{document(),
                 VisibleOrHiddenCursor(),
                 tab_stops_,
                 compact_view_->horizontalScrollBar()->value(),
                 compact_view_->verticalScrollBar()->value(),
                 newer,
                 store_,
                 compact_view_->Anchor(),
                 compact_view_->Position()};
  }
  return Other{document(),
               VisibleOrHiddenCursor(),
               tab_stops_,
               horizontalScrollBar()->value(),
               verticalScrollBar()->value(),
               newer};
}

void ListingPane::ShowOther() {
  Other next = *std::move(other_);
  other_ = AsShown(!next.newer);
  // Qt does not promise to leave a document's unsaved state as it was
  // when the view takes it in.
  const bool modified = next.document->isModified();
  FreeRenderCache();
  ShowCompactView(false);
  setDocument(next.document);
  next.document->setModified(modified);
  tab_stops_ = next.tab_stops;
  SetCursor(next.cursor);
  store_ = next.store;
  compact_ = store_ != nullptr;
  if (compact_) {
    ShowCompactView(true);
    compact_view_->Select(next.anchor, next.position);
    compact_view_->horizontalScrollBar()->setValue(next.scroll_x);
    compact_view_->verticalScrollBar()->setValue(next.scroll_y);
    return;
  }
  horizontalScrollBar()->setValue(next.scroll_x);
  verticalScrollBar()->setValue(next.scroll_y);
}

bool ListingPane::CanUndo() const {
  return !isReadOnly() && !rebuild_cursor_ &&
         (document()->isUndoAvailable() || (other_ && !other_->newer));
}

bool ListingPane::CanRedo() const {
  return !isReadOnly() && !rebuild_cursor_ &&
         (document()->isRedoAvailable() || (other_ && other_->newer));
}

void ListingPane::Undo() {
  if (!CanUndo()) return;
  document()->isUndoAvailable() ? undo() : ShowOther();
}

void ListingPane::Redo() {
  if (!CanRedo()) return;
  document()->isRedoAvailable() ? redo() : ShowOther();
}

void ListingPane::keyPressEvent(QKeyEvent* event) {
  // The long listing's view moves and selects; what it cannot do comes
  // back through EditKey.
  if (CompactShown()) {
    compact_view_->HandleKey(*event);
    return;
  }
  EditKey(*event);
}

void ListingPane::EditKey(QKeyEvent& key) {
  QKeyEvent* event = &key;
  if (compact_ && filling_) {
    // Nothing shown to edit until the rebuild ends; Esc and the like go on
    // to the window.
    event->ignore();
    return;
  }
  const bool undo = event->matches(QKeySequence::Undo);
  if (compact_ && !undo && !event->matches(QKeySequence::Redo)) {
    Materialize();
  }
  if (isReadOnly() || !(undo || event->matches(QKeySequence::Redo))) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  undo ? Undo() : Redo();
  event->accept();
}

void ListingPane::contextMenuEvent(QContextMenuEvent* event) {
  if (compact_) {
    CompactMenu(*event);
    return;
  }
  QMenu* menu = createStandardContextMenu(event->pos());
  for (QAction* action : menu->actions()) {
    const bool undo = action->objectName() == QLatin1String("edit-undo");
    if (!undo && action->objectName() != QLatin1String("edit-redo")) continue;
    // The control's own would stop at the document's steps.
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this,
            undo ? &ListingPane::Undo : &ListingPane::Redo);
    action->setEnabled(undo ? CanUndo() : CanRedo());
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

template <typename Edit>
void ListingPane::Modify(Edit edit) {
  if (compact_ && !filling_) Materialize();
  if (rebuild_cursor_) {
    edit(*rebuild_cursor_);
    return;
  }
  QTextCursor cursor = VisibleOrHiddenCursor();
  edit(cursor);
  SetCursor(cursor);
}

void ListingPane::SetCursor(const QTextCursor& cursor) {
  if (!hidden_selection_) {
    setTextCursor(cursor);
    return;
  }
  hidden_selection_ = cursor;
  QTextCursor caret = cursor;
  caret.clearSelection();
  setTextCursor(caret);
}

void ListingPane::BeginRebuild() {
  if (rebuild_depth_++ > 0) return;
  rebuild_cursor_ = VisibleOrHiddenCursor();
  block_formatted_ = false;
  // One update of the view at the end.
  rebuild_cursor_->beginEditBlock();
}

void ListingPane::ClearModified() {
  FlushPending();
  document()->setModified(false);
}

bool ListingPane::HasUnsavedEdits() const {
  FlushPending();
  return document()->isModified();
}

void ListingPane::EndRebuild() {
  if (rebuild_depth_ == 0 || --rebuild_depth_ > 0) return;
  FlushPending();
  if (recording_ && !compact_ && store_->LineCount() > compact_lines_) {
    GoCompact();
  }
  if (recording_) {
    recording_ = false;
    if (!compact_) store_.reset();
  }
  QTextCursor cursor = *rebuild_cursor_;
  rebuild_cursor_.reset();
  cursor.endEditBlock();
  if (filling_) {
    // Hand edits are undone within the new document.
    document()->setUndoRedoEnabled(true);
    filling_ = false;
  }
  // A rebuilt listing holds no hand edits.
  document()->setModified(false);
  if (bar_policy_) {
    setVerticalScrollBarPolicy(*bar_policy_);
    bar_policy_.reset();
  }
  // A new listing is read from its top.
  cursor.setPosition(0);
  SetCursor(cursor);
  ensureCursorVisible();
  // The scroll bars come and go with the new listing now, not at the next
  // turn of the event loop, so that what the caller sees next is final.
  QEvent layout(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(this, &layout);
  if (compact_) ShowCompactView(true);
}

void ListingPane::ShowTabStops() {
  // The plain-text layout on screen reads tab stops from the document's
  // text option alone, in the screen's pixels; the block formats keep them
  // for printing and for Content.
  QTextOption option = document()->defaultTextOption();
  QList<QTextOption::Tab> on_screen;
  const double pixels_per_unit =
      kTwipsPerTabUnit * std::max(1, viewport()->logicalDpiX()) / 1440.0;
  for (QTextOption::Tab tab : tab_stops_) {
    tab.position *= pixels_per_unit;
    on_screen.append(tab);
  }
  if (option.tabs() == on_screen) return;
  option.setTabs(on_screen);
  document()->setDefaultTextOption(option);
}

void ListingPane::Clear() {
  // All of it would go again at once.
  pending_.clear();
  // Once in a rebuild: a second Clear empties the new document, and the
  // listing to go back to stays the one from before the rebuild.
  if (rebuild_cursor_ && !filling_) {
    StartDocument();
    return;
  }
  if (recording_) {
    store_ = std::make_shared<LineStore>(insertion_format_);
    if (compact_) {
      tab_stops_.clear();
      return;
    }
  }
  tab_stops_.clear();
  ShowTabStops();
  Modify([this](QTextCursor& cursor) {
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(insertion_format_);
    block_formatted_ = true;
  });
}

void ListingPane::SetInsertionFormat(const CHARFORMAT& format) {
  QTextCharFormat qt_format = ToQtFormat(format, insertion_format_);
  if (qt_format != insertion_format_) {
    FlushPending();
    insertion_format_ = std::move(qt_format);
    block_formatted_ = false;
  }
  insertion_format_set_ = true;
}

void ListingPane::SetTabStops(const std::vector<TabStop>& stops) {
  FlushPending();
  if (compact_ && !filling_) Materialize();
  tab_stops_.clear();
  for (const TabStop& stop : stops) {
    tab_stops_.append(QTextOption::Tab(
        stop.position / kTwipsPerTabUnit,
        stop.align_right ? QTextOption::RightTab : QTextOption::LeftTab));
  }
  if (recording_) store_->SetTabStops(tab_stops_);
  QTextBlockFormat format;
  format.setTabPositions(tab_stops_);
  // A cursor of its own, so the rebuild's caret stays where it is; inside
  // a rebuild the change joins its undo step.
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(format);
  ShowTabStops();
}

std::int32_t ListingPane::MeasureText(std::string_view text,
                                      const CHARFORMAT& format) const {
  if (!metrics_ || metrics_->first != format) {
    metrics_.emplace(format,
                     QFontMetricsF(ToQtFormat(format, QTextCharFormat()).font(),
                                   viewport()));
  }
  const double pixels = metrics_->second.horizontalAdvance(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  const int dpi = std::max(1, viewport()->logicalDpiX());
  return static_cast<std::int32_t>(std::ceil(pixels * 1440.0 / dpi));
}

void ListingPane::Insert(std::string_view text) { InsertText(text, true); }

void ListingPane::InsertName(std::string_view name) { InsertText(name, false); }

void ListingPane::FormatEmptyBlock(QTextCursor& cursor) const {
  // Setting the format a paragraph already has would only add to the undo
  // step. Within a rebuild only the pane moves its cursor, so the paragraph
  // it made itself or wrote in needs no look.
  if (rebuild_cursor_ && block_formatted_) return;
  if (cursor.block().length() == 1 &&
      cursor.blockCharFormat() != insertion_format_) {
    cursor.setBlockCharFormat(insertion_format_);
  }
  block_formatted_ = true;
}

QTextBlockFormat ListingPane::NewBlockFormat() const {
  QTextBlockFormat block;
  if (!tab_stops_.isEmpty()) block.setTabPositions(tab_stops_);
  return block;
}

void ListingPane::FlushPending() const {
  if (pending_.isEmpty() || !rebuild_cursor_) return;
  if (recording_) {
    store_->Append(pending_, store_->FormatIndex(insertion_format_));
    if (compact_) {
      pending_.clear();
      return;
    }
  }
  QTextCursor& cursor = *rebuild_cursor_;
  FormatEmptyBlock(cursor);
  const QTextBlockFormat block = NewBlockFormat();
  if (cursor.blockFormat() == block) {
    // The paragraphs it starts take the format of the cursor's, which is
    // the one each would have been given.
    cursor.insertText(pending_, insertion_format_);
  } else {
    qsizetype at = 0;
    for (;;) {
      const qsizetype end = pending_.indexOf(QChar::ParagraphSeparator, at);
      const qsizetype stop = end < 0 ? pending_.size() : end;
      if (stop > at) {
        cursor.insertText(pending_.sliced(at, stop - at), insertion_format_);
      }
      if (end < 0) break;
      cursor.insertBlock(block, insertion_format_);
      at = end + 1;
    }
  }
  pending_.clear();
}

void ListingPane::InsertText(std::string_view text, bool breaks) {
  // A few thousand lines at a time: enough to save the calls, little
  // enough to cost no memory beside the document.
  constexpr qsizetype kPendingLimit = 1 << 16;
  const bool gather = rebuild_cursor_.has_value();
  Modify([this, text, breaks, gather](QTextCursor& cursor) {
    std::size_t at = 0;
    while (at < text.size()) {
      // Well-formed text up to the next break or odd byte goes in at once.
      std::size_t end = at;
      bool ascii = true;
      while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
        if (static_cast<unsigned char>(text[end]) < 0x80) {
          ++end;
          continue;
        }
        const TextUnit unit = DecodeUnitAt(text, end);
        if (!unit.valid || BreaksABlock(unit.code_point)) break;
        ascii = false;
        end += unit.length;
      }
      if (end > at) {
        const auto length = static_cast<qsizetype>(end - at);
        if (gather) {
          if (ascii) {
            pending_.append(QLatin1StringView(text.data() + at, length));
          } else {
            pending_.append(QString::fromUtf8(text.data() + at, length));
          }
        } else {
          FormatEmptyBlock(cursor);
          cursor.insertText(QString::fromUtf8(text.data() + at, length),
                            insertion_format_);
        }
        at = end;
        continue;
      }
      const char c = text[at];
      if (c == '\r' && breaks) {
        if (gather) {
          pending_.append(QChar::ParagraphSeparator);
        } else {
          FormatEmptyBlock(cursor);
          cursor.insertBlock(NewBlockFormat(), insertion_format_);
        }
        ++at;
        continue;
      }
      // A byte that is not text, or each byte of a character that the
      // document would take for the end of a paragraph or frame.
      FlushPending();
      const TextUnit unit = DecodeUnitAt(text, at);
      const std::size_t bytes = unit.valid ? unit.length : 1;
      for (std::size_t i = 0; i < bytes; ++i, ++at) {
        QTextCharFormat raw = insertion_format_;
        raw.setProperty(kRawByteProperty, static_cast<unsigned char>(text[at]));
        if (recording_) {
          store_->Append(QStringView(&kReplacement, 1),
                         store_->FormatIndex(raw));
          if (compact_) continue;
        }
        cursor.insertText(QString(QChar(kReplacement)), raw);
      }
    }
  });
  if (pending_.size() >= kPendingLimit) {
    FlushPending();
    if (recording_ && !compact_ && store_->LineCount() > compact_lines_) {
      GoCompact();
    }
    ShowScrollBarEarly();
  }
}

void ListingPane::GoCompact() {
  QTextDocument* filled = document();
  QTextDocument* placeholder = NewDocument(*filled);
  placeholder->setUndoRedoEnabled(false);
  rebuild_cursor_->endEditBlock();
  QTextCursor cursor(placeholder);
  rebuild_cursor_ = cursor;
  rebuild_cursor_->beginEditBlock();
  compact_ = true;
  FreeRenderCache();
  setDocument(placeholder);
  ShowTabStops();
  SetCursor(cursor);
  delete filled;
  if (bar_policy_) {
    setVerticalScrollBarPolicy(*bar_policy_);
    bar_policy_.reset();
  }
}

void ListingPane::ShowCompactView(bool show) {
  if (!show) {
    if (compact_view_ == nullptr || compact_view_->isHidden()) return;
    const bool focused = compact_view_->hasFocus();
    setFocusProxy(nullptr);
    compact_view_->hide();
    if (focused) setFocus();
    return;
  }
  if (compact_view_ == nullptr) {
    compact_view_ = new CompactView(this);
    compact_view_->on_edit_key = [this](QKeyEvent& event) {
      const bool focused = compact_view_->hasFocus();
      EditKey(event);
      if (focused) setFocus();
    };
    compact_view_->on_context_menu = [this](QContextMenuEvent& event) {
      CompactMenu(event);
    };
    compact_view_->on_input_method = [this](QInputMethodEvent& event) {
      if (isReadOnly()) return;
      const bool focused = compact_view_->hasFocus();
      Materialize();
      if (focused) setFocus();
      inputMethodEvent(&event);
    };
    for (QObject* watcher : watchers_) {
      if (watcher != nullptr)
        compact_view_->viewport()->installEventFilter(watcher);
    }
  }
  compact_view_->setGeometry(rect());
  const QTextDocument& shown = *document();
  compact_view_->Show(store_, shown.defaultFont(), shown.defaultTextOption(),
                      shown.documentMargin());
  compact_view_->SetSelectionHidden(hidden_selection_.has_value());
  const bool focused = hasFocus();
  compact_view_->show();
  compact_view_->raise();
  setFocusProxy(compact_view_);
  if (focused) compact_view_->setFocus();
}

void ListingPane::Materialize() {
  if (!compact_ || filling_) return;
  QTextDocument* placeholder = document();
  QTextDocument* full = NewDocument(*placeholder);
  full->setUndoRedoEnabled(false);
  {
    QTextCursor cursor(full);
    cursor.beginEditBlock();
    cursor.setBlockFormat(store_->BlockFormat());
    store_->Write(cursor, 0, store_->Length());
    cursor.endEditBlock();
  }
  full->setUndoRedoEnabled(true);
  full->setModified(false);
  const int anchor = compact_view_->Anchor();
  const int position = compact_view_->Position();
  const int scroll_x = compact_view_->horizontalScrollBar()->value();
  const int scroll_y = compact_view_->verticalScrollBar()->value();
  const bool in_rebuild = rebuild_cursor_.has_value();
  if (in_rebuild) rebuild_cursor_->endEditBlock();
  compact_ = false;
  store_.reset();
  ShowCompactView(false);
  FreeRenderCache();
  setDocument(full);
  ShowTabStops();
  QTextCursor cursor(full);
  cursor.setPosition(anchor);
  cursor.setPosition(position, QTextCursor::KeepAnchor);
  if (in_rebuild) {
    rebuild_cursor_ = cursor;
    rebuild_cursor_->beginEditBlock();
  }
  SetCursor(cursor);
  // Laid out now, so that the scroll bars reach where the view was.
  QEvent layout(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(this, &layout);
  horizontalScrollBar()->setValue(scroll_x);
  verticalScrollBar()->setValue(scroll_y);
  delete placeholder;
}

void ListingPane::CompactMenu(const QContextMenuEvent& event) {
  // The entries of the text control's own menu, in its words.
  auto* menu = new QMenu(this);
  const auto add = [&](const char* text, const char* name,
                       QKeySequence::StandardKey key, bool enabled, auto slot) {
    QString caption = QCoreApplication::translate("QWidgetTextControl", text);
    const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
    if (!keys.isEmpty()) caption += QLatin1Char('\t') + keys;
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, slot);
  };
  const bool selected = compact_view_->Anchor() != compact_view_->Position();
  const bool editable = !isReadOnly();
  add("&Undo", "edit-undo", QKeySequence::Undo, CanUndo(), [this] { Undo(); });
  add("&Redo", "edit-redo", QKeySequence::Redo, CanRedo(), [this] { Redo(); });
  menu->addSeparator();
  add("Cu&t", "edit-cut", QKeySequence::Cut, editable && selected, [this] {
    Materialize();
    cut();
  });
  add("&Copy", "edit-copy", QKeySequence::Copy, selected,
      [this] { compact_view_->CopySelection(); });
  add("&Paste", "edit-paste", QKeySequence::Paste,
      editable && QApplication::clipboard()->mimeData() != nullptr &&
          canPaste(),
      [this] {
        Materialize();
        paste();
      });
  add("Delete", "edit-delete", QKeySequence::UnknownKey, editable && selected,
      [this] {
        Materialize();
        textCursor().removeSelectedText();
      });
  menu->addSeparator();
  add("Select All", "select-all", QKeySequence::SelectAll, store_->Length() > 0,
      [this] { compact_view_->Select(0, store_->Length()); });
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event.globalPos());
}

void ListingPane::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  if (compact_view_ != nullptr) compact_view_->setGeometry(rect());
}

bool ListingPane::CompactShown() const {
  return compact_ && compact_view_ != nullptr && !compact_view_->isHidden();
}

void ListingPane::WatchViews(QObject* watcher) {
  watchers_.append(watcher);
  viewport()->installEventFilter(watcher);
  if (compact_view_ != nullptr) {
    compact_view_->viewport()->installEventFilter(watcher);
  }
}

QAbstractScrollArea& ListingPane::ShownView() {
  if (CompactShown()) return *compact_view_;
  return *this;
}

int ListingPane::LineCount() const {
  FlushPending();
  return compact_ ? store_->LineCount() : document()->blockCount();
}

int ListingPane::PositionAt(QPoint point) const {
  if (CompactShown()) {
    return compact_view_->PositionAt(point);
  }
  return cursorForPosition(point).position();
}

std::unique_ptr<QTextDocument> ListingPane::CopyDocument() const {
  FlushPending();
  if (!compact_) return std::unique_ptr<QTextDocument>(document()->clone());
  auto copy = std::unique_ptr<QTextDocument>(document()->clone());
  copy->setDocumentLayout(new QPlainTextDocumentLayout(copy.get()));
  copy->setUndoRedoEnabled(false);
  QTextCursor cursor(copy.get());
  cursor.setBlockFormat(store_->BlockFormat());
  store_->Write(cursor, 0, store_->Length());
  return copy;
}

void ListingPane::ShowScrollBarEarly() {
  if (!rebuild_cursor_ || compact_ || bar_policy_ ||
      verticalScrollBar()->isVisible() ||
      verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded) {
    return;
  }
  // Every line is at least a pixel high: so many lines need the bar.
  if (document()->blockCount() <= viewport()->height()) return;
  bar_policy_ = verticalScrollBarPolicy();
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QTextCursor ListingPane::VisibleOrHiddenCursor() const {
  return hidden_selection_ ? *hidden_selection_ : textCursor();
}

CHARRANGE ListingPane::GetSelection() const {
  FlushPending();
  if (compact_ && !filling_) {
    const int anchor = compact_view_->Anchor();
    const int position = compact_view_->Position();
    return {std::min(anchor, position), std::max(anchor, position)};
  }
  const QTextCursor cursor = VisibleOrHiddenCursor();
  return {cursor.selectionStart(), cursor.selectionEnd()};
}

void ListingPane::SetSelection(CHARRANGE range) {
  FlushPending();
  if (compact_ && !filling_) {
    const int end = store_->Length();
    if (range.cpMin < 0) {
      compact_view_->Select(compact_view_->Position(),
                            compact_view_->Position());
    } else {
      compact_view_->Select(
          std::min<int>(range.cpMin, end),
          range.cpMax < 0 ? end : std::min<int>(range.cpMax, end));
    }
    compact_view_->EnsurePositionVisible();
    return;
  }
  QTextCursor cursor = VisibleOrHiddenCursor();
  const int end = document()->characterCount() - 1;
  if (range.cpMin < 0) {
    // Deselects, leaving the caret where the selection ended.
    cursor.setPosition(cursor.selectionEnd());
  } else {
    const int anchor = std::min<int>(range.cpMin, end);
    const int position =
        range.cpMax < 0 ? end : std::min<int>(range.cpMax, end);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
  }
  SetCursor(cursor);
}

void ListingPane::HideSelection(bool hide) {
  FlushPending();
  if (compact_view_ != nullptr) compact_view_->SetSelectionHidden(hide);
  if (hide == hidden_selection_.has_value()) return;
  if (hide) {
    hidden_selection_ = textCursor();
    QTextCursor caret = textCursor();
    caret.clearSelection();
    setTextCursor(caret);
  } else {
    QTextCursor selection = *hidden_selection_;
    hidden_selection_.reset();
    setTextCursor(selection);
  }
}

QTextCharFormat ListingPane::ToQtFormat(const CHARFORMAT& format,
                                        const QTextCharFormat& base) {
  QTextCharFormat result = base;
  result.clearProperty(kRawByteProperty);
  const std::uint32_t mask = format.dwMask;
  const std::uint32_t effects = format.dwEffects;
  if (mask & CFM_BOLD) {
    result.setFontWeight((effects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
  }
  if (mask & CFM_ITALIC) result.setFontItalic(effects & CFE_ITALIC);
  if (mask & CFM_UNDERLINE) result.setFontUnderline(effects & CFE_UNDERLINE);
  if (mask & CFM_STRIKEOUT) result.setFontStrikeOut(effects & CFE_STRIKEOUT);
  if ((mask & CFM_SIZE) && format.yHeight > 0) {
    result.setFontPointSize(format.yHeight / 20.0);
  }
  if (mask & CFM_OFFSET) result.setProperty(kOffsetProperty, format.yOffset);
  if (mask & CFM_COLOR) result.setForeground(FromColorRef(format.crTextColor));
  if (mask & CFM_CHARSET) {
    result.setProperty(kCharSetProperty, format.bCharSet);
  }
  if (mask & CFM_FACE) {
    // Pitch and family travel with the face, as in a LOGFONT.
    result.setProperty(kPitchProperty, format.bPitchAndFamily);
    const QString face = QString::fromStdString(format.szFaceName);
    // The name stays even when the face is not installed and Qt shows
    // another in its place.
    result.setProperty(kFaceProperty, face);
    if (!face.isEmpty()) result.setFontFamilies(QStringList{face});
  }
  return result;
}

CHARFORMAT ListingPane::FromQtFormat(const QTextCharFormat& format) const {
  const QFont default_font = document()->defaultFont();
  CHARFORMAT result;
  result.dwMask = kStyleMask;
  if (format.fontWeight() >= QFont::DemiBold) result.dwEffects |= CFE_BOLD;
  if (format.fontItalic()) result.dwEffects |= CFE_ITALIC;
  if (format.fontUnderline()) result.dwEffects |= CFE_UNDERLINE;
  if (format.fontStrikeOut()) result.dwEffects |= CFE_STRIKEOUT;
  double points = format.hasProperty(QTextFormat::FontPointSize)
                      ? format.fontPointSize()
                      : default_font.pointSizeF();
  if (points <= 0) points = 10;
  result.yHeight = static_cast<std::int32_t>(std::lround(points * 20));
  result.yOffset = format.intProperty(kOffsetProperty);
  const QBrush foreground = format.foreground();
  result.crTextColor = ToColorRef(foreground.style() != Qt::NoBrush
                                      ? foreground.color()
                                      : palette().color(QPalette::Text));
  result.bCharSet =
      static_cast<std::uint8_t>(format.intProperty(kCharSetProperty));
  result.bPitchAndFamily =
      static_cast<std::uint8_t>(format.intProperty(kPitchProperty));
  QString face = format.stringProperty(kFaceProperty);
  if (face.isEmpty()) {
    const QStringList families = format.fontFamilies().toStringList();
    face = families.isEmpty() ? default_font.family() : families.first();
  }
  result.szFaceName = face.toStdString();
  return result;
}

CHARFORMAT ListingPane::DefaultFormat() const {
  return insertion_format_set_ ? FromQtFormat(insertion_format_) : CHARFORMAT{};
}

RichDocument ListingPane::Content() const {
  RichDocument content;
  content.default_format = DefaultFormat();
  content.paragraphs.reserve(static_cast<std::size_t>(LineCount()));
  VisitParagraphs([&](Paragraph& paragraph) {
    content.paragraphs.push_back(std::move(paragraph));
  });
  if (content.paragraphs.empty()) content.paragraphs.emplace_back();
  return content;
}

void ListingPane::VisitParagraphs(
    const std::function<void(Paragraph&)>& visit) const {
  FlushPending();
  if (compact_) {
    VisitStore(visit);
    return;
  }
  const QTextDocument& doc = *document();
  std::vector<RunFormat> run_formats;
  std::vector<std::optional<std::vector<TabStop>>> block_tabs;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    Paragraph paragraph;
    const auto block_index = static_cast<std::size_t>(block.blockFormatIndex());
    if (block_index >= block_tabs.size()) block_tabs.resize(block_index + 1);
    std::optional<std::vector<TabStop>>& tabs = block_tabs[block_index];
    if (!tabs) tabs = TabStopsOf(block.blockFormat().tabPositions());
    paragraph.tab_stops = *tabs;
    ParagraphBuilder builder(paragraph);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const auto index = static_cast<std::size_t>(fragment.charFormatIndex());
      if (index >= run_formats.size()) run_formats.resize(index + 1);
      RunFormat& run_format = run_formats[index];
      if (!run_format.known) run_format = ToRunFormat(fragment.charFormat());
      builder.Add(index, run_format, fragment.text());
    }
    visit(paragraph);
  }
}

RunFormat ListingPane::ToRunFormat(const QTextCharFormat& format) const {
  return {true, format.hasProperty(kRawByteProperty),
          static_cast<char>(format.intProperty(kRawByteProperty)),
          FromQtFormat(format)};
}

void ListingPane::VisitStore(
    const std::function<void(Paragraph&)>& visit) const {
  const LineStore& store = *store_;
  std::vector<RunFormat> run_formats;
  const std::vector<TabStop> tabs =
      TabStopsOf(store.BlockFormat().tabPositions());
  for (int line = 0; line < store.LineCount(); ++line) {
    Paragraph paragraph;
    paragraph.tab_stops = tabs;
    ParagraphBuilder builder(paragraph);
    store.VisitRuns(store.LineStart(line), store.LineEnd(line),
                    [&](int from, int to, int format) {
                      const auto index = static_cast<std::size_t>(format);
                      if (index >= run_formats.size())
                        run_formats.resize(index + 1);
                      RunFormat& run_format = run_formats[index];
                      if (!run_format.known)
                        run_format = ToRunFormat(store.Format(format));
                      builder.Add(index, run_format, store.Text(from, to));
                    });
    visit(paragraph);
  }
}

}  // namespace tabulon::ui
