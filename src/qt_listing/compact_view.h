// The listing pane's view of a long listing kept in a LineStore: it lays out
// and paints only the lines on screen, one QTextLayout each, and scrolls a
// line at a time as the plain-text view does. It selects, copies and moves
// the caret; anything that would change the text goes to its owner, which
// turns the listing into a document first.
#ifndef TABULON_QT_LISTING_COMPACT_VIEW_H_
#define TABULON_QT_LISTING_COMPACT_VIEW_H_

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>
#include <QTextLayout>
#include <QTextOption>
#include <functional>
#include <memory>

#include "qt_listing/line_store.h"

namespace tabulon::ui {

class CompactView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit CompactView(QWidget* parent);

  // What the owner does for events that edit or ask for its menu.
  std::function<void(QKeyEvent&)> on_edit_key;
  std::function<void(QContextMenuEvent&)> on_context_menu;
  std::function<void(QInputMethodEvent&)> on_input_method;

  void Show(std::shared_ptr<const LineStore> store, const QFont& font,
            const QTextOption& option, double margin);
  const LineStore* Store() const { return store_.get(); }

  int Anchor() const { return anchor_; }
  int Position() const { return position_; }
  void Select(int anchor, int position);
  void SetSelectionHidden(bool hidden);
  QString SelectedText() const;
  void CopySelection() const;
  // The character nearest a point of the viewport.
  int PositionAt(QPoint point) const;
  void EnsurePositionVisible();
  // A key the pane was given.
  void HandleKey(QKeyEvent& event) { keyPressEvent(&event); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Text from an input method is an edit.
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  std::unique_ptr<QTextLayout> Lay(int line) const;
  double LineHeight(const QTextLayout& layout) const;
  // The vertical scroll bar's range: the last line can come to the bottom.
  void UpdateScrollBars();
  // Moves the caret, with the anchor or taking it along.
  void MoveTo(int position, bool keep_anchor);
  // How many whole lines fit below the first shown.
  int LinesOnScreen() const;
  // How many lines Page Up or Page Down moves from `line`.
  int PageLines(int line, int direction) const;

  std::shared_ptr<const LineStore> store_;
  QFont font_;
  QTextOption option_;
  double margin_ = 0;
  int anchor_ = 0;
  int position_ = 0;
  bool hidden_ = false;
  // The x the caret keeps going up and down.
  double wanted_x_ = -1;
  mutable double widest_ = 0;
  // Since the last double click, for a triple one.
  QElapsedTimer double_clicked_;
};

}  // namespace tabulon::ui

#endif  // TABULON_QT_LISTING_COMPACT_VIEW_H_
