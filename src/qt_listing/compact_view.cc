#include "qt_listing/compact_view.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace tabulon::ui {

CompactView::CompactView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // Folders may be dropped on it (those who watch the pane see to them),
  // text not: that would be an edit.
  viewport()->setAcceptDrops(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CompactView::Show(std::shared_ptr<const LineStore> store,
                       const QFont& font, const QTextOption& option,
                       double margin) {
  store_ = std::move(store);
  font_ = font;
  option_ = option;
  option_.setWrapMode(QTextOption::NoWrap);
  margin_ = margin;
  anchor_ = position_ = 0;
  wanted_x_ = -1;
  widest_ = 0;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateScrollBars();
  viewport()->update();
}

std::unique_ptr<QTextLayout> CompactView::Lay(int line) const {
  const int start = store_->LineStart(line);
  const int end = store_->LineEnd(line);
  QFont font = font_;
  if (start == end) {
    // An empty line is as high as its paragraph's format makes it.
    font = store_->Format(store_->FormatAt(start)).font().resolve(font_);
  }
  auto layout = std::make_unique<QTextLayout>(
      store_->Text(start, end).toString(), font, viewport());
  layout->setTextOption(option_);
  layout->setFormats(store_->LineFormats(line));
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine text_line = layout->createLine();
  text_line.setLeadingIncluded(true);
  text_line.setLineWidth(1e6);
  text_line.setPosition(QPointF(0, 0));
  layout->endLayout();
  widest_ = std::max(widest_, text_line.naturalTextWidth());
  return layout;
}

double CompactView::LineHeight(const QTextLayout& layout) const {
  const QTextLine line = layout.lineAt(0);
  double height = line.height();
  if (line.leading() < 0) height += std::ceil(line.leading());
  return height;
}

int CompactView::LinesOnScreen() const {
  if (!store_) return 1;
  const double height = viewport()->height();
  double y = verticalScrollBar()->value() == 0 ? margin_ : 0;
  int lines = 0;
  for (int line = verticalScrollBar()->value();
       line < store_->LineCount() && y < height; ++line) {
    y += LineHeight(*Lay(line));
    if (y <= height) ++lines;
  }
  return std::max(1, lines);
}

int CompactView::PageLines(int line, int direction) const {
  // As far as the caret goes down the screen by the view's height.
  double moved = 0;
  int lines = 0;
  for (int at = line + direction;
       at >= 0 && at < store_->LineCount() && moved < viewport()->height();
       at += direction) {
    moved += LineHeight(*Lay(direction > 0 ? at - 1 : at));
    ++lines;
  }
  return lines;
}

void CompactView::UpdateScrollBars() {
  if (!store_) return;
  // From the end up, as many lines as fit on the screen.
  const double height = viewport()->height() - margin_;
  double y = 0;
  int last_first = store_->LineCount();
  while (last_first > 0) {
    const double next = y + LineHeight(*Lay(last_first - 1));
    if (next > height) break;
    y = next;
    --last_first;
  }
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, std::min(last_first, store_->LineCount() - 1)));
  bar->setPageStep(LinesOnScreen());
  bar->setSingleStep(1);
  QScrollBar* across = horizontalScrollBar();
  for (int line = bar->value();
       line < std::min(store_->LineCount(), bar->value() + bar->pageStep());
       ++line) {
    Lay(line);
  }
  // As the plain-text layout measures its widest line.
  across->setRange(0, std::max(0, static_cast<int>(widest_ + 2 * margin_) -
                                      viewport()->width()));
  across->setPageStep(viewport()->width());
  across->setSingleStep(20);
  // The bars come and go now rather than at the next turn of the event
  // loop, as the pane's own do after a rebuild.
  QEvent layout(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(this, &layout);
}

void CompactView::paintEvent(QPaintEvent*) {
  if (!store_) return;
  QPainter painter(viewport());
  const double height = viewport()->height();
  const double x = margin_ - horizontalScrollBar()->value();
  const int first = verticalScrollBar()->value();
  double y = first == 0 ? margin_ : 0;
  const int from = std::min(anchor_, position_);
  const int to = std::max(anchor_, position_);
  const double before = widest_;
  painter.setPen(palette().color(QPalette::Text));
  for (int line = first; line < store_->LineCount() && y < height; ++line) {
    const std::unique_ptr<QTextLayout> layout = Lay(line);
    const int start = store_->LineStart(line);
    const int end = store_->LineEnd(line);
    QList<QTextLayout::FormatRange> selections;
    if (!hidden_ && from < to && from <= end && to > start) {
      QTextCharFormat selected;
      selected.setBackground(palette().brush(QPalette::Highlight));
      selected.setForeground(palette().brush(QPalette::HighlightedText));
      const int begin = std::max(from, start) - start;
      // A selected line break shows as the plain-text view shows it.
      selections.append(
          {begin, std::min(to, end + 1) - start - begin, selected});
    }
    layout->draw(&painter, QPointF(x, y), selections);
    if (hasFocus() && position_ >= start && position_ <= end) {
      layout->drawCursor(&painter, QPointF(x, y), position_ - start, 1);
    }
    y += LineHeight(*layout);
  }
  if (widest_ > before) UpdateScrollBars();
}

void CompactView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void CompactView::scrollContentsBy(int, int) { viewport()->update(); }

void CompactView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void CompactView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void CompactView::Select(int anchor, int position) {
  if (!store_) return;
  const int length = store_->Length();
  anchor_ = std::clamp(anchor, 0, length);
  position_ = std::clamp(position, 0, length);
  wanted_x_ = -1;
  viewport()->update();
}

void CompactView::SetSelectionHidden(bool hidden) {
  hidden_ = hidden;
  viewport()->update();
}

QString CompactView::SelectedText() const {
  if (!store_) return {};
  QString text =
      store_->Text(std::min(anchor_, position_), std::max(anchor_, position_))
          .toString();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

void CompactView::CopySelection() const {
  if (anchor_ == position_) return;
  auto* data = new QMimeData;
  data->setText(SelectedText());
  QApplication::clipboard()->setMimeData(data);
}

int CompactView::PositionAt(QPoint point) const {
  if (!store_) return 0;
  const int first = verticalScrollBar()->value();
  double y = first == 0 ? margin_ : 0;
  int line = first;
  std::unique_ptr<QTextLayout> layout = Lay(line);
  while (line + 1 < store_->LineCount() &&
         y + LineHeight(*layout) <= point.y()) {
    y += LineHeight(*layout);
    layout = Lay(++line);
  }
  const double x = point.x() - margin_ + horizontalScrollBar()->value();
  return store_->LineStart(line) + layout->lineAt(0).xToCursor(x);
}

void CompactView::EnsurePositionVisible() {
  if (!store_) return;
  const int line = store_->LineAt(position_);
  QScrollBar* bar = verticalScrollBar();
  if (line < bar->value()) {
    bar->setValue(line);
  } else {
    const int shown = LinesOnScreen();
    if (line >= bar->value() + shown) bar->setValue(line - shown + 1);
    // Lines below may be higher than those above.
    while (line >= bar->value() + LinesOnScreen() &&
           bar->value() < bar->maximum()) {
      bar->setValue(bar->value() + 1);
    }
  }
  const std::unique_ptr<QTextLayout> layout = Lay(line);
  const double x =
      layout->lineAt(0).cursorToX(position_ - store_->LineStart(line));
  QScrollBar* across = horizontalScrollBar();
  const double left = across->value();
  const double right = left + viewport()->width() - 2 * margin_;
  UpdateScrollBars();
  if (x < left) {
    across->setValue(static_cast<int>(x));
  } else if (x > right) {
    across->setValue(static_cast<int>(std::ceil(x - right + left)));
  }
}

void CompactView::MoveTo(int position, bool keep_anchor) {
  position_ = std::clamp(position, 0, store_->Length());
  if (!keep_anchor) anchor_ = position_;
  wanted_x_ = -1;
  EnsurePositionVisible();
  viewport()->update();
}

void CompactView::keyPressEvent(QKeyEvent* event) {
  if (!store_) return;
  if (event == QKeySequence::Copy) {
    CopySelection();
    return;
  }
  if (event == QKeySequence::SelectAll) {
    anchor_ = 0;
    MoveTo(store_->Length(), true);
    return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const int line = store_->LineAt(position_);
  const int start = store_->LineStart(line);
  const int end = store_->LineEnd(line);
  const auto vertical = [&](int lines) {
    const std::unique_ptr<QTextLayout> here = Lay(line);
    if (wanted_x_ < 0) {
      wanted_x_ = here->lineAt(0).cursorToX(position_ - start);
    }
    const int target = std::clamp(line + lines, 0, store_->LineCount() - 1);
    const double x = wanted_x_;
    if (lines > 1 || lines < -1) {
      QScrollBar* bar = verticalScrollBar();
      bar->setValue(bar->value() + (target - line));
    }
    const std::unique_ptr<QTextLayout> there = Lay(target);
    MoveTo(store_->LineStart(target) + there->lineAt(0).xToCursor(x), shift);
    wanted_x_ = x;
  };
  const auto word = [&](QTextLayout::CursorMode mode, bool forward) {
    const std::unique_ptr<QTextLayout> here = Lay(line);
    const int at = position_ - start;
    if (forward) {
      return at >= end - start ? position_ + 1
                               : start + here->nextCursorPosition(at, mode);
    }
    return at == 0 ? position_ - 1
                   : start + here->previousCursorPosition(at, mode);
  };
  const QTextLayout::CursorMode mode =
      control ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
  switch (event->key()) {
    case Qt::Key_Left:
      MoveTo(!shift && anchor_ != position_ && !control
                 ? std::min(anchor_, position_)
                 : word(mode, false),
             shift);
      return;
    case Qt::Key_Right:
      MoveTo(!shift && anchor_ != position_ && !control
                 ? std::max(anchor_, position_)
                 : word(mode, true),
             shift);
      return;
    case Qt::Key_Up:
      vertical(-1);
      return;
    case Qt::Key_Down:
      vertical(1);
      return;
    case Qt::Key_PageUp:
      vertical(-PageLines(line, -1));
      return;
    case Qt::Key_PageDown:
      vertical(PageLines(line, 1));
      return;
    case Qt::Key_Home:
      MoveTo(control ? 0 : start, shift);
      return;
    case Qt::Key_End:
      MoveTo(control ? store_->Length() : end, shift);
      return;
    default:
      break;
  }
  // Keys that move nothing and change nothing go to the window.
  const bool edits = !event->text().isEmpty() && event->text().at(0).isPrint();
  const int key = event->key();
  if (edits || key == Qt::Key_Backspace || key == Qt::Key_Delete ||
      key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
      event == QKeySequence::Paste || event == QKeySequence::Cut ||
      event == QKeySequence::Undo || event == QKeySequence::Redo) {
    if (on_edit_key) on_edit_key(*event);
    return;
  }
  event->ignore();
}

void CompactView::mousePressEvent(QMouseEvent* event) {
  if (!store_ || event->button() != Qt::LeftButton) return;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  position_ = PositionAt(event->position().toPoint());
  wanted_x_ = -1;
  // A third click soon after a double click selects the whole line.
  if (!shift && double_clicked_.isValid() &&
      double_clicked_.elapsed() < QApplication::doubleClickInterval()) {
    const int line = store_->LineAt(position_);
    anchor_ = store_->LineStart(line);
    position_ = std::min(store_->LineEnd(line) + 1, store_->Length());
  } else if (!shift) {
    anchor_ = position_;
  }
  double_clicked_.invalidate();
  viewport()->update();
}

void CompactView::mouseReleaseEvent(QMouseEvent* event) {
  if (!store_ || event->button() != Qt::LeftButton) return;
  // What the mouse selects is the X11 selection, as in any text field.
  QClipboard* clipboard = QApplication::clipboard();
  if (anchor_ != position_ && clipboard->supportsSelection()) {
    clipboard->setText(SelectedText(), QClipboard::Selection);
  }
}

void CompactView::mouseMoveEvent(QMouseEvent* event) {
  if (!store_ || !(event->buttons() & Qt::LeftButton)) return;
  QPoint point = event->position().toPoint();
  // Dragging past an edge scrolls on.
  if (point.y() < 0) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
  } else if (point.y() > viewport()->height()) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
  }
  point.setY(std::clamp(point.y(), 0, std::max(0, viewport()->height() - 1)));
  position_ = PositionAt(point);
  viewport()->update();
}

void CompactView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!store_ || event->button() != Qt::LeftButton) return;
  // The word under the pointer, as the text cursor takes it: up to white
  // space or a separator on either side.
  static const QString kSeparators =
      QStringLiteral(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\");
  const auto in_word = [this](int position) {
    const QChar c = store_->Text(position, position + 1).at(0);
    return !c.isSpace() && c != QChar::ParagraphSeparator &&
           !kSeparators.contains(c);
  };
  const int at = PositionAt(event->position().toPoint());
  const int line = store_->LineAt(at);
  const int start = store_->LineStart(line);
  const int end = store_->LineEnd(line);
  int begin = at;
  while (begin > start && in_word(begin - 1)) --begin;
  int stop = at;
  while (stop < end && in_word(stop)) ++stop;
  anchor_ = begin;
  position_ = stop;
  double_clicked_.start();
  viewport()->update();
}

void CompactView::inputMethodEvent(QInputMethodEvent* event) {
  if (on_input_method) on_input_method(*event);
}

void CompactView::contextMenuEvent(QContextMenuEvent* event) {
  if (on_context_menu) on_context_menu(*event);
}

}  // namespace tabulon::ui
