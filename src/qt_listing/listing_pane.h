// The listing pane: the listing document in an editable text view without
// line wrap that lays out only the paragraphs it shows. Each rebuild fills a
// document of its own; the one it replaced is kept as the rebuild's undo
// step.
#ifndef TABULON_QT_LISTING_LISTING_PANE_H_
#define TABULON_QT_LISTING_LISTING_PANE_H_

#include <QFontMetricsF>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>
#include <memory>
#include <optional>

#include "platform/rich_text.h"
#include "qt_listing/line_store.h"

namespace tabulon::ui {

class CompactView;
struct RunFormat;

class ListingPane : public QPlainTextEdit, public RichText {
  Q_OBJECT

 public:
  explicit ListingPane(QWidget* parent = nullptr);
  ~ListingPane() override;

  void Clear() override;
  void SetInsertionFormat(const CHARFORMAT& format) override;
  void Insert(std::string_view text) override;
  // A name from disk: a "\r" or "\n" in it is one of its characters, not a
  // paragraph break.
  void InsertName(std::string_view name) override;
  void SetTabStops(const std::vector<TabStop>& stops) override;
  // With the screen's font metrics.
  std::int32_t MeasureText(std::string_view text,
                           const CHARFORMAT& format) const override;
  void BeginRebuild() override;
  void EndRebuild() override;
  void ClearModified() override;
  // Edited by hand since the last rebuild or save.
  bool HasUnsavedEdits() const;

  CHARRANGE GetSelection() const override;
  void SetSelection(CHARRANGE range) override;
  void HideSelection(bool hide) override;

  RichDocument Content() const override;
  void VisitParagraphs(
      const std::function<void(Paragraph&)>& visit) const override;
  CHARFORMAT DefaultFormat() const override;

  // Defined with the printing code (listing_pane_render.cc).
  std::int32_t RenderRange(PrintSurface& surface, const Rect& rc,
                           CHARRANGE range) override;
  void FreeRenderCache() override;

  // The Qt form of a character format, applied over `base` as far as the
  // format's mask reaches, and back.
  static QTextCharFormat ToQtFormat(const CHARFORMAT& format,
                                    const QTextCharFormat& base);
  CHARFORMAT FromQtFormat(const QTextCharFormat& format) const;

  // A listing of more lines than this is kept in a LineStore and shown by a
  // view that lays out only the lines on screen, until it is first edited.
  static constexpr int kCompactLines = 50000;
  void SetCompactLines(int lines) { compact_lines_ = lines; }
  // Whether the listing shown is kept so.
  bool IsCompact() const { return compact_; }
  // Has `watcher` filter the events of the views that show the listing,
  // the long listing's too.
  void WatchViews(QObject* watcher);
  // The view that shows the listing: the pane's own or the long listing's.
  QAbstractScrollArea& ShownView();
  // Lines of the listing shown.
  int LineCount() const;
  // The character nearest a point of the pane's view, as cursorForPosition.
  int PositionAt(QPoint point) const;
  // The listing shown as a document of its own, as the pane would hold it.
  std::unique_ptr<QTextDocument> CopyDocument() const;

  // Those of the keys and the context menu: the document's own steps, then
  // the step across the last rebuild.
  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The listing on the other side of the last rebuild, with how it was
  // shown: the one the rebuild replaced, or after an undo the rebuilt one.
  struct Other {
    QTextDocument* document = nullptr;
    QTextCursor cursor;
    QList<QTextOption::Tab> tab_stops;
    int scroll_x = 0;
    int scroll_y = 0;
    bool newer = false;
    // A long listing as it is kept; `document` is then an empty one.
    std::shared_ptr<LineStore> store;
    int anchor = 0;
    int position = 0;
  };

  // An empty document of the pane's, set up as `like` is.
  QTextDocument* NewDocument(const QTextDocument& like);
  // A rebuild's Clear: the listing goes into a new document. Taking the old
  // one out of Qt's would cost more than the fill, and Qt keeps every
  // character removed with undo on in its buffer for good, so each rebuild
  // would leave the listing before it in memory.
  void StartDocument();
  // The shown document as `other_` keeps it.
  Other AsShown(bool newer) const;
  // Shows `other_` and keeps what was shown in its place.
  void ShowOther();
  void DropOther();

  // The cursor an edit works with: the rebuild's own while one runs (so the
  // view is not updated per insertion), else a copy of the caret.
  template <typename Edit>
  void Modify(Edit edit);
  // `breaks`: whether a "\r" ends a paragraph or is a byte of a name.
  void InsertText(std::string_view text, bool breaks);
  // Within a rebuild, text and paragraph ends in the insertion format are
  // gathered and go in with one insertion: a cursor call per line costs a
  // walk of the document's trees for each. Everything that reads or
  // changes the document otherwise puts them in first.
  void FlushPending() const;
  // An empty paragraph takes the format of what goes into it.
  void FormatEmptyBlock(QTextCursor& cursor) const;
  // The format of a paragraph the listing starts.
  QTextBlockFormat NewBlockFormat() const;
  // Within a rebuild that has already filled more lines than the view can
  // show, the vertical scroll bar is shown at once: it narrows the view,
  // and the plain-text layout then starts again on every paragraph the
  // document holds, which at the end of a long rebuild are all of them.
  void ShowScrollBarEarly();
  QTextCursor VisibleOrHiddenCursor() const;
  // The tab stops of SetTabStops in the view.
  void ShowTabStops();
  // Makes `cursor` the selection, shown or hidden as the highlight is.
  void SetCursor(const QTextCursor& cursor);
  // Within a rebuild that has filled more than compact_lines_: the rest
  // goes into the store alone, and the document so far is dropped.
  void GoCompact();
  void ShowCompactView(bool show);
  // The long listing's view shows it (not while a rebuild fills it).
  bool CompactShown() const;
  // Turns the long listing into a document, for an edit.
  void Materialize();
  void CompactMenu(const QContextMenuEvent& event);
  // A key that edits, or undoes, the listing.
  void EditKey(QKeyEvent& key);
  RunFormat ToRunFormat(const QTextCharFormat& format) const;
  void VisitStore(const std::function<void(Paragraph&)>& visit) const;

  QTextCharFormat insertion_format_;
  // Those of SetTabStops, in the block formats' units; none after Clear.
  QList<QTextOption::Tab> tab_stops_;
  // MeasureText's metrics, for the format they were made for.
  mutable std::optional<std::pair<CHARFORMAT, QFontMetricsF>> metrics_;
  // Until a format is set the document has none of its own, as in the
  // memory document, so both save an untouched listing alike.
  bool insertion_format_set_ = false;
  int rebuild_depth_ = 0;
  // Within a rebuild that has put a new document in.
  bool filling_ = false;
  // Within a rebuild: the cursor's paragraph is not empty or already has
  // the insertion format.
  mutable bool block_formatted_ = false;
  mutable std::optional<QTextCursor> rebuild_cursor_;
  // Gathered within a rebuild, in `insertion_format_`; U+2029 between
  // paragraphs.
  mutable QString pending_;
  // The scroll bar policy to restore at the end of the rebuild.
  std::optional<Qt::ScrollBarPolicy> bar_policy_;
  // The selection while its highlight is hidden; the caret shows none.
  std::optional<QTextCursor> hidden_selection_;
  std::optional<Other> other_;
  int compact_lines_ = kCompactLines;
  // The listing of a rebuild as it fills, and the long listing shown.
  std::shared_ptr<LineStore> store_;
  // Within a rebuild: what goes in is kept in `store_` as well.
  bool recording_ = false;
  // The listing shown, or the rest of the one filling, is `store_`'s.
  bool compact_ = false;
  CompactView* compact_view_ = nullptr;
  QList<QPointer<QObject>> watchers_;
  // Kept by the printing code between renders.
  std::shared_ptr<void> render_cache_;
};

}  // namespace tabulon::ui

#endif  // TABULON_QT_LISTING_LISTING_PANE_H_
