#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/print_listing.h"
#include "qt_listing/qt_print_surface.h"
#include "support/qt/pane_app.h"
#include "support/temp_tree.h"

namespace tabulon {
namespace {

using testing::PaneApp;
using testing::TempTree;

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    return QString("(%1 failed: %2)")
        .arg(program, QString::fromUtf8(process.readAllStandardError()));
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const QString& pdf) {
  QRegularExpression pages("^Pages:\\s+(\\d+)$",
                           QRegularExpression::MultilineOption);
  auto match = pages.match(RunTool("pdfinfo", {pdf}));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PdfTitle(const QString& pdf) {
  QRegularExpression title("^Title:\\s+(.*)$",
                           QRegularExpression::MultilineOption);
  auto match = title.match(RunTool("pdfinfo", {pdf}));
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The text lines of each page, empty lines dropped.
std::vector<QStringList> PageLines(const QString& pdf) {
  std::vector<QStringList> pages;
  const QStringList texts =
      RunTool("pdftotext", {"-raw", pdf, "-"}).split('\f');
  for (const QString& text : texts) {
    QStringList lines;
    for (const QString& line : text.split('\n')) {
      if (!line.trimmed().isEmpty()) lines << line.trimmed();
    }
    pages.push_back(lines);
  }
  // pdftotext ends the last page with a form feed too.
  if (!pages.empty() && pages.back().isEmpty()) pages.pop_back();
  return pages;
}

class PrintToPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(qApp, nullptr);
    pdf_ = QString::fromStdString(dir_.Root() + "listing.pdf");
  }

  // Prints the listing as the user would, with Selection chosen or not.
  void Print(bool selection) {
    o_.dialogs.print_dialog = [this,
                               selection]() -> std::optional<PrintChoice> {
      return PrintChoice{ui::QtPrintSurface::ForPdf(pdf_), selection};
    };
    PrintListing(o_.app);
    // Kept for a look at the pages where asked.
    if (const char* keep = std::getenv("TABULON_TEST_ARTIFACTS")) {
      QFile::copy(pdf_, QString("%1/%2.pdf")
                            .arg(keep)
                            .arg(::testing::UnitTest::GetInstance()
                                     ->current_test_info()
                                     ->name()));
    }
  }

  void AddSongs(int count) {
    o_.Add(o_.app.FolderStyle, "\r/music/\r");
    for (int i = 0; i < count; ++i) {
      o_.Add(o_.app.ItemStyle,
             "song " + std::to_string(i) + (i + 1 < count ? "\r" : ""));
    }
  }

  TempTree dir_;
  QString pdf_;
  PaneApp o_;
};

TEST_F(PrintToPdf, WholeListingRunsOverSeveralPagesWithEveryLineOnce) {
  AddSongs(150);
  o_.listing.SetSelection({20, 40});
  Print(false);

  const int pages = PageCount(pdf_);
  ASSERT_GE(pages, 2);
  EXPECT_EQ(PdfTitle(pdf_), "Tabulon");
  const std::vector<QStringList> lines = PageLines(pdf_);
  ASSERT_EQ(static_cast<int>(lines.size()), pages);
  QStringList all;
  for (const QStringList& page : lines) {
    EXPECT_FALSE(page.isEmpty());
    all << page;
  }
  QStringList expected{"/music/"};
  for (int i = 0; i < 150; ++i) expected << QString("song %1").arg(i);
  EXPECT_EQ(all.join("|").toStdString(), expected.join("|").toStdString());
  // The pages are full: all but the last hold the same number of lines.
  for (int p = 1; p + 1 < pages; ++p) {
    EXPECT_EQ(lines[p].size(), lines[0].size() + 1) << "page " << p;
  }
  // The whole document printed: the selection gave way to the caret.
  EXPECT_EQ(o_.listing.GetSelection(), (CHARRANGE{0, 0}));
}

TEST_F(PrintToPdf, ALongListingGoesOnFromPageToPageWithoutAGap) {
  // Long enough to be laid out in several parts, each of many pages.
  constexpr int kSongs = 5000;
  AddSongs(kSongs);
  const QTextDocument& document = *o_.listing.document();
  // Block 0 is the empty first line, block 1 the header, then the songs.
  const auto song_at = [&](int song) {
    return document.findBlockByNumber(2 + song).position();
  };
  const struct {
    bool selection;
    int first;
    int last;
  } cases[] = {{false, 0, kSongs - 1}, {true, 1999, 4321}};
  for (const auto& c : cases) {
    if (c.selection) {
      o_.listing.SetSelection({song_at(c.first), song_at(c.last + 1) - 1});
    }
    Print(c.selection);
    const std::vector<QStringList> pages = PageLines(pdf_);
    ASSERT_GE(pages.size(), 30u);
    QStringList all;
    for (const QStringList& page : pages) all << page;
    QStringList expected;
    if (!c.selection) expected << "/music/";
    for (int i = c.first; i <= c.last; ++i)
      expected << QString("song %1").arg(i);
    EXPECT_EQ(all, expected) << c.selection;
    // Every page full but the last: the first one of the whole listing has
    // the empty first line above its lines.
    const int full = pages[1].size();
    for (std::size_t p = 1; p + 1 < pages.size(); ++p) {
      EXPECT_EQ(pages[p].size(), full) << "page " << p;
    }
    EXPECT_EQ(pages[0].size(), c.selection ? full : full - 1);
  }
}

// A listing long enough to be kept compactly prints what the same listing
// prints as a document, details fitted to the column and all.
TEST_F(PrintToPdf, AListingKeptCompactlyPrintsTheSamePages) {
  const auto fill = [&] {
    o_.listing.BeginRebuild();
    o_.listing.Clear();
    o_.Add(o_.app.FolderStyle, "\r    /music/\r");
    o_.listing.SetTabStops({{2880, false}, {5760, true}});
    for (int i = 0; i < 3000; ++i) {
      const std::string name =
          "song " + std::to_string(i) +
          (i % 7 == 0 ? " of a name far longer than the column " +
                            std::string(120, 'x')
                      : "");
      o_.Add(o_.app.ItemStyle, name + "\t3:0" + std::to_string(i % 10) + "\t" +
                                   std::to_string(i * 37) + " KB\r");
      if (i % 500 == 499) {
        o_.Add(o_.app.FolderStyle, "\r    /music/" + std::to_string(i) + "/\r");
      }
    }
    o_.listing.EndRebuild();
  };
  std::vector<std::vector<QStringList>> printed;
  for (const int compact_lines : {100, ui::ListingPane::kCompactLines}) {
    o_.listing.SetCompactLines(compact_lines);
    fill();
    ASSERT_EQ(o_.listing.IsCompact(), compact_lines == 100);
    Print(false);
    printed.push_back(PageLines(pdf_));
    o_.listing.SetSelection({5000, 40000});
    Print(true);
    printed.push_back(PageLines(pdf_));
  }
  ASSERT_GE(printed[0].size(), 20u);
  EXPECT_TRUE(printed[0][1].join("|").contains("..."));
  EXPECT_EQ(printed[0], printed[2]);
  EXPECT_EQ(printed[1], printed[3]);
}

TEST_F(PrintToPdf, SelectionPrintsOnlyTheSelectedTextFromTheTop) {
  AddSongs(30);
  // From inside "song 10" to inside "song 12": "\r/music/\r" is 9, and
  // each "song N\r" before 10 is 7.
  const int song10 = 9 + 7 * 10;
  o_.listing.SetSelection({song10 + 2, song10 + 8 + 8 + 4});
  Print(true);

  ASSERT_EQ(PageCount(pdf_), 1);
  const std::vector<QStringList> lines = PageLines(pdf_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].join("|").toStdString(), "ng 10|song 11|song");
  EXPECT_EQ(o_.listing.GetSelection(), (CHARRANGE{song10 + 2, song10 + 20}))
      << "the selection stays";
}

TEST_F(PrintToPdf, SelectionPrintsAloneInColumnsUnderHeadingAndNumbers) {
  AddSongs(30);
  const int song10 = 9 + 7 * 10;
  o_.listing.SetSelection({song10 + 2, song10 + 20});
  o_.app.page_setup = {2, true, "Tapes", true};
  Print(true);

  ASSERT_EQ(PageCount(pdf_), 1);
  const std::vector<QStringList> lines = PageLines(pdf_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].join("|").toStdString(),
            "ng 10|song 11|song|Tapes " + TodayText() + "|Page 1 of 1");
  EXPECT_EQ(o_.listing.GetSelection(), (CHARRANGE{song10 + 2, song10 + 20}))
      << "the selection stays";
  EXPECT_EQ(o_.listing.textCursor().selectedText().toStdString(),
            "ng 10\u2029song 11\u2029song");
}

TEST_F(PrintToPdf, EmptyListingPrintsOneBlankPage) {
  Print(false);
  EXPECT_EQ(PageCount(pdf_), 1);
  const std::vector<QStringList> lines = PageLines(pdf_);
  for (const QStringList& page : lines)
    EXPECT_TRUE(page.isEmpty()) << page.join("|").toStdString();
}

TEST_F(PrintToPdf, TextStartsAtTheMarginsOfThePrintableArea) {
  AddSongs(3);
  Print(false);
  // The first word's box in points: the PDF's printable area begins 10 pt
  // in, and the listing 360 twips (18 pt) inside that.
  const QString boxes = RunTool("pdftotext", {"-bbox", pdf_, "-"});
  QRegularExpression word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
      "yMax=\"[0-9.]+\">/music/</word>");
  auto match = word.match(boxes);
  ASSERT_TRUE(match.hasMatch()) << boxes.toStdString();
  EXPECT_NEAR(match.captured(1).toDouble(), 28.0, 1.5);
  // The empty first line comes above it.
  EXPECT_GT(match.captured(2).toDouble(), 28.0 + 5);
  EXPECT_LT(match.captured(2).toDouble(), 28.0 + 30);
}

TEST_F(PrintToPdf, LongNamesWrapAndHugeLinesGetAPageEach) {
  std::string long_name;
  for (int i = 0; i < 40; ++i) long_name += "word" + std::to_string(i) + " ";
  o_.Add(o_.app.ItemStyle, long_name + "\r");
  CHARFORMAT huge = o_.app.ItemStyle;
  huge.yHeight = 20 * 1000;  // 1000 points: taller than the page
  o_.Add(huge, "A\rB");
  Print(false);

  EXPECT_EQ(PageCount(pdf_), 3);
  const std::vector<QStringList> lines = PageLines(pdf_);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_GE(lines[0].size(), 2) << "the long name wraps";
  EXPECT_EQ(lines[0].join(" ").toStdString() + " ", long_name)
      << "every word of it is on paper";
}

TEST_F(PrintToPdf, AJobThatCannotStartIsAbortedAndReleased) {
  AddSongs(3);
  pdf_ = QString::fromStdString(dir_.Root() + "missing/folder/listing.pdf");
  Print(false);
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_TRUE(o_.dialogs.errors.empty());
}

// Run by scripts/test.d/print-queue with a real print queue.
TEST(PrintQueue, JobGoesToTheNamedPrinter) {
  const char* printer = std::getenv("TABULON_TEST_PRINTER");
  if (printer == nullptr) GTEST_SKIP() << "TABULON_TEST_PRINTER is not set";
  PaneApp o;
  o.Add(o.app.FolderStyle, "\r/music/\r");
  o.Add(o.app.ItemStyle, "printed through the queue");
  auto surface = ui::QtPrintSurface::ForPrinter(QString::fromUtf8(printer));
  ASSERT_NE(surface, nullptr) << "no printer " << printer;
  auto holder =
      std::make_shared<std::unique_ptr<PrintSurface>>(std::move(surface));
  o.dialogs.print_dialog = [holder]() -> std::optional<PrintChoice> {
    return PrintChoice{std::move(*holder), false};
  };
  PrintListing(o.app);
}

}  // namespace
}  // namespace tabulon
