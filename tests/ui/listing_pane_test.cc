#include "qt_listing/listing_pane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/char_format.h"

namespace tabulon::ui {
namespace {

using testing::Format;

std::vector<std::string> Lines(const RichDocument& document) {
  std::vector<std::string> lines;
  for (const Paragraph& paragraph : document.paragraphs) {
    std::string line;
    for (const TextRun& run : paragraph.runs) line += run.text;
    lines.push_back(line);
  }
  return lines;
}

void Rebuild(ListingPane& pane, const CHARFORMAT& format, int lines) {
  pane.BeginRebuild();
  pane.Clear();
  pane.SetInsertionFormat(format);
  for (int i = 0; i < lines; ++i) {
    pane.Insert("\r");
    pane.Insert("line " + std::to_string(i));
  }
  pane.EndRebuild();
}

TEST(ListingPaneTest, ContentGivesBackParagraphsAndEachRunsFormat) {
  ListingPane pane;
  const CHARFORMAT header =
      Format("DejaVu Serif", 280, CFE_BOLD, 0x000000FF, 0, 0x12);
  // Not installed: shown in another face, but the name is kept.
  const CHARFORMAT item =
      Format("No Such Face Anywhere", 190,
             CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT, 0x00336699, 2, 0x31);
  pane.BeginRebuild();
  pane.Clear();
  pane.SetInsertionFormat(header);
  pane.Insert("\r");
  pane.Insert("    Music");
  pane.SetInsertionFormat(item);
  pane.Insert("\ra");
  pane.Insert("\rb\r");
  pane.EndRebuild();

  const RichDocument content = pane.Content();
  ASSERT_EQ(Lines(content),
            (std::vector<std::string>{"", "    Music", "a", "b", ""}));
  EXPECT_TRUE(content.paragraphs[0].runs.empty());
  ASSERT_EQ(content.paragraphs[1].runs.size(), 1u);
  EXPECT_EQ(content.paragraphs[1].runs[0].format, header);
  EXPECT_EQ(content.paragraphs[2].runs[0].format, item);
  EXPECT_EQ(content.paragraphs[3].runs[0].format, item);

  // What shows on screen: size, effects and colour of the item run.
  QTextCursor cursor(pane.document()->findBlockByNumber(2));
  cursor.movePosition(QTextCursor::NextCharacter);
  const QTextCharFormat shown = cursor.charFormat();
  EXPECT_DOUBLE_EQ(shown.fontPointSize(), 9.5);
  EXPECT_TRUE(shown.fontItalic());
  EXPECT_TRUE(shown.fontUnderline());
  EXPECT_TRUE(shown.fontStrikeOut());
  EXPECT_EQ(shown.foreground().color(), QColor(0x99, 0x66, 0x33));
}

TEST(ListingPaneTest, NamesThatAreNotUtf8ComeBackByteForByte) {
  ListingPane pane;
  const std::string names[] = {"caf\xE9", "line\nfeed", "\xFF\xFE\xFF",
                               "ok \xC3\xA9t\xC3\xA9", "cut \xE2\x82",
                               // U+2029, U+FDD0 and U+FDD1, which end a
                               // paragraph or frame of a Qt document.
                               "para\xE2\x80\xA9graph",
                               "frame \xEF\xB7\x90\xEF\xB7\x91",
                               // U+2028 stays a character of its line.
                               "line\xE2\x80\xA8separator"};
  pane.BeginRebuild();
  pane.Clear();
  pane.SetInsertionFormat(Format("DejaVu Sans", 200, 0, 0));
  for (const std::string& name : names) {
    pane.Insert("\r");
    pane.Insert(name);
  }
  pane.EndRebuild();
  const std::vector<std::string> lines = Lines(pane.Content());
  ASSERT_EQ(lines.size(), std::size(names) + 1);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(lines[i + 1], names[i]);
  }
  // Every paragraph break, and nothing else, ends a line on screen.
  EXPECT_EQ(pane.document()->blockCount(),
            static_cast<int>(std::size(names)) + 1);

  // A name may hold a carriage return too; it stays one line.
  pane.SetSelection({1 << 20, 1 << 20});  // the end
  pane.Insert("\r");
  pane.InsertName("two\rparts");
  const std::vector<std::string> with_return = Lines(pane.Content());
  EXPECT_EQ(with_return.back(), "two\rparts");
  EXPECT_EQ(pane.document()->blockCount(),
            static_cast<int>(std::size(names)) + 2);
}

// A rebuild gathers its lines and puts them in a few at a time; the
// document must come out as the same calls made one by one leave it.
TEST(ListingPaneTest, ARebuildMakesTheDocumentItsCallsMakeOneByOne) {
  const CHARFORMAT header = Format("DejaVu Serif", 280, CFE_BOLD, 0x000000FF);
  const CHARFORMAT item = Format("DejaVu Sans", 190, CFE_ITALIC, 0x00336699);
  const auto fill = [&](ListingPane& pane) {
    pane.Clear();
    pane.SetInsertionFormat(header);
    pane.Insert("\r");
    pane.Insert("    Music");
    pane.SetTabStops({{1440, false}, {2880, true}});
    pane.SetInsertionFormat(item);
    // Far more than one insertion gathers, with odd bytes, a break inside
    // a name and characters past ASCII among them.
    for (int i = 0; i < 6000; ++i) {
      pane.Insert("\r");
      pane.InsertName(i % 997 == 0    ? "odd \xFF byte"
                      : i % 1009 == 0 ? "two\rparts"
                      : i % 1013 == 0 ? "caf\xC3\xA9 para\xE2\x80\xA9graph"
                                      : "track" + std::to_string(i) + ".mp3");
      pane.Insert("\t3:0" + std::to_string(i % 10));
      if (i % 2000 == 1999) {
        pane.SetInsertionFormat(header);
        pane.Insert("\r\r    Folder " + std::to_string(i));
        pane.SetInsertionFormat(item);
      }
    }
    pane.Insert("\r");
  };
  ListingPane rebuilt;
  rebuilt.BeginRebuild();
  fill(rebuilt);
  rebuilt.EndRebuild();
  ListingPane one_by_one;
  fill(one_by_one);
  // Kept compactly past 1,000 lines, and turned into the same document.
  ListingPane compact;
  compact.SetCompactLines(1000);
  compact.BeginRebuild();
  fill(compact);
  compact.EndRebuild();
  ASSERT_TRUE(compact.IsCompact());
  ASSERT_FALSE(rebuilt.IsCompact());
  EXPECT_EQ(compact.LineCount(), one_by_one.LineCount());

  const QTextDocument& b = *one_by_one.document();
  const std::unique_ptr<QTextDocument> from_store = compact.CopyDocument();
  for (const QTextDocument* a : {rebuilt.document(), from_store.get()}) {
    ASSERT_EQ(a->blockCount(), b.blockCount());
    EXPECT_EQ(a->toRawText(), b.toRawText());
    for (QTextBlock x = a->begin(), y = b.begin(); x.isValid();
         x = x.next(), y = y.next()) {
      ASSERT_EQ(x.blockFormat(), y.blockFormat()) << x.blockNumber();
      ASSERT_EQ(x.charFormat(), y.charFormat()) << x.blockNumber();
      for (auto f = x.begin(), g = y.begin(); !f.atEnd(); ++f, ++g) {
        ASSERT_FALSE(g.atEnd()) << x.blockNumber();
        ASSERT_EQ(f.fragment().charFormat(), g.fragment().charFormat())
            << x.blockNumber();
      }
    }
  }
  const RichDocument expected = one_by_one.Content();
  EXPECT_EQ(compact.Content().paragraphs, expected.paragraphs);
  const RichDocument content = rebuilt.Content();
  ASSERT_EQ(content.paragraphs.size(), expected.paragraphs.size());
  for (std::size_t i = 0; i < content.paragraphs.size(); ++i) {
    const Paragraph& got = content.paragraphs[i];
    const Paragraph& want = expected.paragraphs[i];
    ASSERT_EQ(got.runs.size(), want.runs.size()) << i;
    for (std::size_t r = 0; r < got.runs.size(); ++r) {
      EXPECT_EQ(got.runs[r].text, want.runs[r].text) << i;
      EXPECT_EQ(got.runs[r].format, want.runs[r].format) << i;
    }
    ASSERT_EQ(got.tab_stops.size(), 2u) << i;
    EXPECT_EQ(got.tab_stops[1].position, 2880) << i;
  }
  EXPECT_EQ(Lines(content)[999], "odd \xFF byte\t3:07");
  EXPECT_EQ(Lines(content)[1011], "two\rparts\t3:09");
}

TEST(ListingPaneTest, SelectionCountsBreaksAndSurvivesHiding) {
  ListingPane pane;
  pane.Insert("ab\rcd");
  pane.SetSelection({0, -1});
  EXPECT_EQ(pane.GetSelection(), (CHARRANGE{0, 5}));
  pane.SetSelection({1, 4});
  EXPECT_EQ(pane.GetSelection(), (CHARRANGE{1, 4}));
  EXPECT_EQ(pane.textCursor().selectedText().size(), 3);

  // Hidden: the range stays for the caller, the view shows none.
  pane.HideSelection(true);
  EXPECT_FALSE(pane.textCursor().hasSelection());
  pane.SetSelection({0, -1});
  EXPECT_EQ(pane.GetSelection(), (CHARRANGE{0, 5}));
  pane.SetSelection({1, 4});
  pane.HideSelection(false);
  EXPECT_EQ(pane.GetSelection(), (CHARRANGE{1, 4}));
  EXPECT_TRUE(pane.textCursor().hasSelection());

  pane.SetSelection({0, 0});
  EXPECT_EQ(pane.GetSelection(), (CHARRANGE{0, 0}));
  // The highlight keeps its colours without the focus.
  EXPECT_EQ(pane.palette().color(QPalette::Inactive, QPalette::Highlight),
            pane.palette().color(QPalette::Active, QPalette::Highlight));
}

TEST(ListingPaneTest, ARebuildIsOneUndoStepAndOneLayout) {
  ListingPane pane;
  pane.show();
  const CHARFORMAT format = Format("DejaVu Sans", 200, 0, 0);
  Rebuild(pane, format, 3);
  pane.setFocus();
  QTest::keyClicks(&pane, "typed");
  const std::vector<std::string> before = Lines(pane.Content());

  // The view's layout hears of the new lines once, not line by line.
  int layouts = 0;
  QObject::connect(&pane, &QPlainTextEdit::blockCountChanged,
                   [&layouts] { ++layouts; });
  Rebuild(pane, format, 2000);
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(Lines(pane.Content()).size(), 2001u);
  // Shown from its top, the caret at the start.
  EXPECT_EQ(pane.GetSelection(), (CHARRANGE{0, 0}));
  EXPECT_EQ(pane.verticalScrollBar()->value(), 0);

  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(pane.Content()), before);
  EXPECT_TRUE(pane.HasUnsavedEdits());
  // Only the step back to the listing before the rebuild is kept, so older
  // listings don't pile up in memory.
  EXPECT_FALSE(pane.CanUndo());
  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(pane.Content()), before);
  QTest::keyClick(&pane, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Lines(pane.Content()).size(), 2001u);
  EXPECT_FALSE(pane.HasUnsavedEdits());
  EXPECT_FALSE(pane.CanRedo());
}

// Undo goes back through the hand edits of the listing shown, then to the
// listing before the rebuild as it was left, edits, unsaved state and view
// included; redo comes back the same way, and an edit ends it.
TEST(ListingPaneTest, UndoAndRedoCrossTheRebuildFromTheKeysAndTheMenu) {
  ListingPane pane;
  pane.resize(300, 200);
  pane.show();
  const CHARFORMAT format = Format("DejaVu Sans", 200, 0, 0);
  Rebuild(pane, format, 400);
  pane.setFocus();
  QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&pane, " old");
  const int scrolled = pane.verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  const RichDocument first = pane.Content();

  Rebuild(pane, format, 5);
  EXPECT_FALSE(pane.HasUnsavedEdits());
  QTest::keyClicks(&pane, "new");
  const RichDocument second = pane.Content();
  ASSERT_EQ(Lines(second)[0], "new");

  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(pane.Content())[0], "");
  EXPECT_EQ(Lines(pane.Content()).size(), 6u);
  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(pane.Content().paragraphs, first.paragraphs);
  EXPECT_TRUE(pane.HasUnsavedEdits());
  EXPECT_EQ(pane.verticalScrollBar()->value(), scrolled);
  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(pane.Content().paragraphs, first.paragraphs);

  const auto context_menu = [&pane]() -> QMenu* {
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                            pane.viewport()->mapToGlobal(at));
    QApplication::sendEvent(pane.viewport(), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  };
  const auto enabled = [](QMenu* menu, const char* name) {
    for (const QAction* action : menu->actions()) {
      if (action->objectName() == QLatin1String(name)) {
        return action->isEnabled();
      }
    }
    ADD_FAILURE() << "no " << name << " in the menu";
    return false;
  };
  QMenu* menu = context_menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(enabled(menu, "edit-undo"));
  EXPECT_TRUE(enabled(menu, "edit-redo"));
  QTest::keyClick(menu, Qt::Key_R);
  EXPECT_EQ(Lines(pane.Content()).size(), 6u);
  EXPECT_FALSE(pane.HasUnsavedEdits());
  QTest::keyClick(&pane, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(pane.Content().paragraphs, second.paragraphs);

  for (int i = 0; i < 2; ++i) {
    menu = context_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(enabled(menu, "edit-undo"));
    QTest::keyClick(menu, Qt::Key_U);
  }
  EXPECT_EQ(pane.Content().paragraphs, first.paragraphs);
  QTest::keyClicks(&pane, "x");
  EXPECT_FALSE(pane.CanRedo());
  QTest::keyClick(&pane, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Lines(pane.Content()).back(), Lines(first).back() + "x");
}

// Keys that reach the pane while a rebuild fills the store change nothing:
// the listing is not shown yet.
TEST(ListingPaneTest, KeysWhileARebuildFillsTheStoreGoToTheWindow) {
  ListingPane pane;
  pane.SetCompactLines(100);
  pane.show();
  pane.setFocus();
  pane.BeginRebuild();
  pane.Clear();
  pane.SetInsertionFormat(Format("DejaVu Sans", 200, 0, 0));
  for (int i = 0; i < 20000; ++i) {
    pane.Insert("\rline " + std::to_string(i));
    if (i == 15000) {
      ASSERT_TRUE(pane.IsCompact()) << "kept compactly as it fills";
      for (const Qt::Key key : {Qt::Key_X, Qt::Key_Escape, Qt::Key_Delete}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        key == Qt::Key_X ? "x" : "");
        QApplication::sendEvent(&pane, &press);
        EXPECT_FALSE(press.isAccepted()) << key;
      }
    }
  }
  pane.EndRebuild();
  ASSERT_TRUE(pane.IsCompact());
  const std::vector<std::string> lines = Lines(pane.Content());
  ASSERT_EQ(lines.size(), 20001u);
  EXPECT_EQ(lines[1], "line 0");
  EXPECT_EQ(lines[15001], "line 15000");
  EXPECT_EQ(lines.back(), "line 19999");
}

// The step back across a rebuild to a listing kept compactly keeps it so,
// with its view; an edit of it makes it a document and ends the redo.
TEST(ListingPaneTest, UndoAndRedoCrossTheRebuildToAListingKeptCompactly) {
  ListingPane pane;
  pane.SetCompactLines(100);
  pane.resize(300, 200);
  pane.show();
  const CHARFORMAT format = Format("DejaVu Sans", 200, 0, 0);
  Rebuild(pane, format, 400);
  ASSERT_TRUE(pane.IsCompact());
  pane.setFocus();
  QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(&pane, Qt::Key_Up, Qt::ShiftModifier);
  const int scrolled = pane.ShownView().verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  const CHARRANGE selected = pane.GetSelection();
  const RichDocument first = pane.Content();

  Rebuild(pane, format, 5);
  EXPECT_FALSE(pane.IsCompact());
  const RichDocument second = pane.Content();
  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(pane.IsCompact());
  EXPECT_EQ(pane.Content().paragraphs, first.paragraphs);
  EXPECT_EQ(pane.ShownView().verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(pane.GetSelection(), selected);
  EXPECT_FALSE(pane.CanUndo());

  // Its own menu, with the words and steps of the pane's.
  const QPoint at(10, 10);
  QWidget* viewport = pane.ShownView().viewport();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                          viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QStringList entries;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    entries << action->objectName() + (action->isEnabled() ? "+" : "-");
  }
  EXPECT_EQ(entries.join(" ").toStdString(),
            "edit-undo- edit-redo+ edit-cut+ edit-copy+ edit-paste- "
            "edit-delete+ select-all+");
  QTest::keyClick(menu, Qt::Key_R);
  EXPECT_EQ(pane.Content().paragraphs, second.paragraphs);

  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(pane.IsCompact());
  QTest::keyClicks(&pane, "x");
  EXPECT_FALSE(pane.IsCompact());
  // The selection, the last line break and line, gave way to it.
  EXPECT_EQ(Lines(pane.Content()).size(), 400u);
  EXPECT_EQ(Lines(pane.Content()).back(), "line 398x");
  EXPECT_FALSE(pane.CanRedo());
  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(pane.Content().paragraphs, first.paragraphs);
  EXPECT_TRUE(pane.CanRedo());
}

TEST(ListingPaneTest, ASecondClearInARebuildKeepsTheListingBeforeItToUndo) {
  ListingPane pane;
  pane.show();
  const CHARFORMAT format = Format("DejaVu Sans", 200, 0, 0);
  Rebuild(pane, format, 3);
  const RichDocument before = pane.Content();
  pane.BeginRebuild();
  pane.Clear();
  pane.Insert("\rgone");
  pane.Clear();
  pane.SetInsertionFormat(format);
  pane.Insert("\rkept");
  pane.EndRebuild();
  EXPECT_EQ(Lines(pane.Content()), (std::vector<std::string>{"", "kept"}));
  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(pane.Content().paragraphs, before.paragraphs);
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Qt keeps what is taken out of a document for the undo step, and kept it
// after the step was gone: each rebuild left the listing before it in
// memory for good.
TEST(ListingPaneTest, RebuildsDoNotPileUpTheListingsBeforeThem) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds on to freed memory";
#endif
  ListingPane pane;
  pane.show();
  const CHARFORMAT format = Format("DejaVu Sans", 200, 0, 0);
  // 2,000 lines of 400 characters: 1.6 MB of text for each rebuild.
  const std::string filler(380, 'x');
  const auto rebuild = [&](int round) {
    pane.BeginRebuild();
    pane.Clear();
    pane.SetInsertionFormat(format);
    const std::string tail = " of round " + std::to_string(round);
    for (int i = 0; i < 2000; ++i) {
      pane.Insert("\r");
      pane.Insert(filler + " line " + std::to_string(i) + tail);
    }
    pane.EndRebuild();
  };
  rebuild(0);
  rebuild(1);
  const long before = ResidentKilobytes();
  for (int round = 2; round < 82; ++round) rebuild(round);
  // They left about 130 MB behind.
  EXPECT_LT(ResidentKilobytes() - before, 16 * 1024);
  EXPECT_EQ(Lines(pane.Content())[1], filler + " line 0 of round 81");
  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(pane.Content())[1], filler + " line 0 of round 80");
}

TEST(ListingPaneTest, TheScrollBarShowsOnlyWhileTheListingIsTallerThanThePane) {
  ListingPane pane;
  pane.resize(300, 200);
  pane.show();
  const CHARFORMAT format = Format("DejaVu Sans", 200, 0, 0);
  for (const auto& [lines, shown] :
       {std::pair{500, true}, {2, false}, {500, true}, {0, false}}) {
    Rebuild(pane, format, lines);
    EXPECT_EQ(pane.verticalScrollBar()->isVisible(), shown) << lines;
    EXPECT_EQ(pane.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  }
}

// Whether the picture holds the pure red of the last line's format.
bool ShowsRed(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor pixel = picture.pixelColor(x, y);
      if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) {
        return true;
      }
    }
  }
  return false;
}

// Shown by the pane's own view and, kept compactly, by the long listing's.
TEST(ListingPaneTest, AHugeListingScrolledToItsEndPaintsItsLastLine) {
  constexpr int kLines = 200000;
  for (const int compact_lines : {ListingPane::kCompactLines, kLines * 2}) {
    SCOPED_TRACE(compact_lines);
    ListingPane pane;
    pane.SetCompactLines(compact_lines);
    pane.resize(300, 200);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    pane.BeginRebuild();
    pane.Clear();
    pane.SetInsertionFormat(Format("DejaVu Sans", 200, 0, 0));
    for (int i = 1; i < kLines; ++i) {
      pane.Insert("\r");
      pane.InsertName("track" + std::to_string(i) + ".mp3");
    }
    // The last line in another face, size and colour.
    pane.SetInsertionFormat(Format("DejaVu Serif", 400, CFE_BOLD, 0x000000FF));
    pane.Insert("\r");
    pane.Insert("    the last line");
    pane.EndRebuild();
    ASSERT_EQ(pane.IsCompact(), compact_lines < kLines);
    ASSERT_EQ(pane.LineCount(), kLines + 1);
    QAbstractScrollArea& view = pane.ShownView();
    EXPECT_FALSE(ShowsRed(view.viewport()->grab().toImage()));
    pane.SetSelection({0, -1});
    const int last_line = pane.GetSelection().cpMax - 17;

    const auto to_the_end_by_key = [&] {
      pane.setFocus();
      QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier);
    };
    const auto to_the_end_by_bar = [&] {
      QScrollBar* bar = view.verticalScrollBar();
      bar->setValue(bar->maximum());
    };
    for (const auto& scroll : {std::function<void()>(to_the_end_by_key),
                               std::function<void()>(to_the_end_by_bar)}) {
      pane.SetSelection({0, 0});
      ASSERT_EQ(view.verticalScrollBar()->value(), 0);
      scroll();
      const QImage shown = view.viewport()->grab().toImage();
      EXPECT_TRUE(ShowsRed(shown));
      // The bottom of the view is the end of the listing.
      EXPECT_GE(pane.PositionAt(QPoint(4, shown.height() - 8)), last_line);
    }
    // Typed at the end: the listing becomes a document, shown where it was.
    to_the_end_by_key();
    QTest::keyClicks(&pane, "!");
    EXPECT_FALSE(pane.IsCompact());
    EXPECT_TRUE(ShowsRed(pane.viewport()->grab().toImage()));
    EXPECT_EQ(pane.document()->lastBlock().text(), "    the last line!");
    EXPECT_TRUE(pane.HasUnsavedEdits());
  }
}

// The long listing's view looks as the pane's own: fonts, colours, tab
// stops, empty lines and the selection.
TEST(ListingPaneTest, TheCompactViewShowsTheListingAsThePaneDoes) {
  const auto shown = [](int compact_lines, int scroll) {
    ListingPane pane;
    pane.SetCompactLines(compact_lines);
    pane.resize(320, 240);
    pane.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
    pane.BeginRebuild();
    pane.Clear();
    pane.SetTabStops({{2400, false}, {4200, true}});
    for (int i = 0; i < 300; ++i) {
      if (i % 40 == 0) {
        pane.SetInsertionFormat(
            Format("DejaVu Serif", 280, CFE_BOLD, 0x000000FF));
        pane.Insert("\r\r    Folder " + std::to_string(i));
      }
      pane.SetInsertionFormat(
          Format("DejaVu Sans", 180, i % 3 ? 0 : CFE_ITALIC, 0x00336699));
      pane.Insert("\rtrack " + std::to_string(i) + "\t3:0" +
                  std::to_string(i % 10) + "\t" + std::to_string(i * 37));
    }
    pane.EndRebuild();
    EXPECT_EQ(pane.IsCompact(), compact_lines < 300);
    pane.ShownView().verticalScrollBar()->setValue(scroll);
    pane.SetSelection({scroll * 14 + 30, scroll * 14 + 75});
    pane.ShownView().verticalScrollBar()->setValue(scroll);
    return pane.ShownView().viewport()->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
  };
  for (const int scroll : {0, 37}) {
    const QImage compact = shown(100, scroll);
    const QImage document = shown(ListingPane::kCompactLines, scroll);
    ASSERT_EQ(compact.size(), document.size()) << scroll;
    // Where the selection ends inside an italic letter the two draw its
    // edge a shade apart; nothing else may differ.
    int differ = 0;
    for (int y = 0; y < compact.height(); ++y) {
      for (int x = 0; x < compact.width(); ++x) {
        differ += compact.pixel(x, y) != document.pixel(x, y);
      }
    }
    EXPECT_LE(differ, 40) << scroll;
  }
}

// Text an input method commits into the long listing's view goes in as
// typed text does.
TEST(ListingPaneTest, AnInputMethodTypesIntoAListingKeptCompactly) {
  ListingPane pane;
  pane.SetCompactLines(100);
  pane.show();
  Rebuild(pane, Format("DejaVu Sans", 200, 0, 0), 300);
  ASSERT_TRUE(pane.IsCompact());
  pane.setFocus();
  QTest::keyClick(&pane, Qt::Key_Down);
  QInputMethodEvent commit(QString(), {});
  commit.setCommitString(QStringLiteral("\u65e5\u672c"));
  QApplication::sendEvent(&pane.ShownView(), &commit);
  EXPECT_FALSE(pane.IsCompact());
  EXPECT_EQ(Lines(pane.Content())[1], "\xE6\x97\xA5\xE6\x9C\xACline 0");
  EXPECT_TRUE(pane.HasUnsavedEdits());
}

// The long listing's view selects, copies and moves as the pane's own.
TEST(ListingPaneTest, TheCompactViewSelectsAndCopiesAsThePaneDoes) {
  const auto keys_and_mouse = [](int compact_lines) {
    ListingPane pane;
    pane.SetCompactLines(compact_lines);
    pane.resize(300, 200);
    pane.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
    Rebuild(pane, Format("DejaVu Sans", 200, 0, 0), 300);
    EXPECT_EQ(pane.IsCompact(), compact_lines < 300);
    pane.setFocus();
    std::vector<std::string> seen;
    const auto look = [&] {
      QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
      const CHARRANGE range = pane.GetSelection();
      seen.push_back(std::to_string(range.cpMin) + "-" +
                     std::to_string(range.cpMax) + " " +
                     QApplication::clipboard()->text().toStdString());
    };
    QTest::keyClick(&pane, Qt::Key_Down);
    QTest::keyClick(&pane, Qt::Key_Right);
    QTest::keyClick(&pane, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&pane, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&pane, Qt::Key_End, Qt::ShiftModifier);
    look();
    QTest::keyClick(&pane, Qt::Key_PageDown);
    QTest::keyClick(&pane, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(&pane, Qt::Key_Left, Qt::ShiftModifier);
    look();
    // Dragged from the start of the third line to the middle of the fifth.
    QWidget* viewport = pane.ShownView().viewport();
    QTest::keyClick(&pane, Qt::Key_Home, Qt::ControlModifier);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 75), QPointF(40, 75),
                     viewport->mapToGlobal(QPointF(40, 75)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(40, 75));
    look();
    // A word, then its line.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(12, 60));
    look();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(12, 60));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(12, 60));
    look();
    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    look();
    return seen;
  };
  const auto shown = keys_and_mouse(100);
  EXPECT_EQ(shown, keys_and_mouse(ListingPane::kCompactLines));
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0], "2-21 ine 0\nline 1\nline 2");
  EXPECT_EQ(shown[5].substr(0, 7), "0-2590 ");
}

}  // namespace
}  // namespace tabulon::ui
