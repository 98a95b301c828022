/*
 * Checks a print job from the page rectangle to the release of the printer. A listing goes into
 * the in-memory control, the scripted dialog hands over a recording printer, and PrintListing
 * draws the pages. The tests then read the printer's journal, the control's record of render calls
 * and its selection. The dialog has to be set up before PrintListing is called, as an unscripted
 * one cancels.
 */
#include "output/print_listing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "output/text_styles.h"
#include "platform/memory/memory_print_surface.h"
#include "support/app_fixture.h"

namespace tabulon {
namespace {

using testing::MemoryApp;

struct PageRectCase {
  const char* name;
  int horzres, vertres, dpi_x, dpi_y;
  Rect expected;
};

class ComputePageRectTest : public ::testing::TestWithParam<PageRectCase> {};

TEST_P(ComputePageRectTest, MeasuresThePrintableAreaInsideTheMargins) {
  const PageRectCase& c = GetParam();
  MemoryPrintSurface surface(c.horzres, c.vertres, c.dpi_x, c.dpi_y);
  std::optional<Rect> page = ComputePageRect(surface);
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(*page, c.expected);
}

// Each far edge is dots × 1440 / dpi less a margin: at 600 dpi, 4800 dots are 11520 twips, less
// 360 gives 11160, and 6300 dots are 15120, less 302 gives 14818. The tiny device has 24 twips
// each way, and 24 - 360 = -336 is passed on, not raised to 0.
INSTANTIATE_TEST_SUITE_P(
    Devices, ComputePageRectTest,
    ::testing::Values(
        PageRectCase{"A4At600", 4800, 6300, 600, 600, {360, 360, 11160, 14818}},
        PageRectCase{
            "LetterAt300", 2550, 3300, 300, 300, {360, 360, 11880, 15538}},
        PageRectCase{"UnequalResolutions",
                     4800,
                     6300,
                     600,
                     300,
                     {360, 360, 11160, 29938}},
        // 3 000 000 × 1440 overflows 32 bits; the quotient truncates.
        PageRectCase{"ProductNeeds64Bits",
                     3000000,
                     1001,
                     600,
                     7,
                     {360, 360, 7199640, 205618}},
        // Smaller than the margins: the 32-bit difference goes negative.
        PageRectCase{"TinyDevice", 10, 10, 600, 600, {360, 360, -336, -278}}),
    [](const auto& info) { return std::string(info.param.name); });

// The resolution is the divisor, so a zero in either direction has to be caught before dividing;
// the answer is then empty, not a rectangle.
TEST(ComputePageRect, NothingForADeviceWithoutResolution) {
  MemoryPrintSurface no_x(4800, 6300, 0, 600);
  MemoryPrintSurface no_y(4800, 6300, 600, 0);
  EXPECT_FALSE(ComputePageRect(no_x).has_value());
  EXPECT_FALSE(ComputePageRect(no_y).has_value());
}

// A listing of `items` file lines under one header, after an empty line.
void FillListing(MemoryApp& o, int items) {
  // The styles have to be set before Add uses them. Breaks go between names and not after the
  // last, so no empty line ends the text; 200 items give 202 lines with the empty one and the
  // header, printed as 75, 75 and 52.
  InitTextStyles(o.app);
  o.Add(o.app.FolderStyle, "\r/music/\r");
  for (int i = 0; i < items; ++i) {
    o.Add(o.app.ItemStyle, "song " + std::to_string(i));
    if (i + 1 < items) o.Add(o.app.ItemStyle, "\r");
  }
}

// The printer the dialog answers with; its journal outlives it.
std::shared_ptr<const PrintJournal> ChoosePrinter(MemoryApp& o, bool selection,
                                                  int fail_start = 0,
                                                  int fail_end = 0) {
  // fail_start and fail_end number the page that fails, counted from 1; 0 means no failure.
  auto surface = std::make_unique<MemoryPrintSurface>();
  surface->FailStartPageAt(fail_start);
  surface->FailEndPageAt(fail_end);
  auto journal = surface->Journal();
  auto holder =
      std::make_shared<std::unique_ptr<PrintSurface>>(std::move(surface));
  o.dialogs.print_dialog = [holder, selection]() -> std::optional<PrintChoice> {
    if (!*holder) return std::nullopt;
    return PrintChoice{std::move(*holder), selection};
  };
  return journal;
}

// Every line printed, page after page, joined by "\r".
std::string PrintedText(const PrintJournal& journal) {
  std::string text;
  bool first = true;
  for (const PrintedPage& page : journal.pages) {
    for (const DrawnLine& line : page.lines) {
      if (!first) text += "\r";
      text += line.text;
      first = false;
    }
  }
  return text;
}

TEST(PrintListing, PrintsTheWholeListingOverSeveralPages) {
  MemoryApp o;
  FillListing(o, 200);
  auto journal = ChoosePrinter(o, false);
  PrintListing(o.app);

  // 75 lines of 192 twips fit into the 14458 twips of a page.
  ASSERT_EQ(journal->pages.size(), 3u);
  EXPECT_EQ(journal->pages[0].lines.size(), 75u);
  for (const PrintedPage& page : journal->pages) EXPECT_TRUE(page.ended);
  EXPECT_EQ(PrintedText(*journal), o.listing.PlainText());
  EXPECT_EQ(journal->doc_names, std::vector<std::string>{"Tabulon"});
  EXPECT_EQ(journal->end_doc_calls, 1);
  EXPECT_EQ(journal->abort_doc_calls, 0);
  EXPECT_EQ(journal->lines_outside_page, 0);
  EXPECT_TRUE(journal->destroyed);
  // Guards the size() - 2 below, which would wrap round on a shorter list. The last two calls fix
  // the order at the end: the document is closed, then the device released.
  ASSERT_GE(journal->calls.size(), 2u);
  EXPECT_EQ(journal->calls.front(), "StartDoc");
  EXPECT_EQ(journal->calls[journal->calls.size() - 2], "EndDoc");
  EXPECT_EQ(journal->calls.back(), "DeleteDC");
  EXPECT_EQ(o.listing.RenderCacheFrees(), 1);
  for (const auto& call : o.listing.RenderCalls()) {
    EXPECT_EQ(call.rc, (Rect{360, 360, 11160, 14818}));
  }
  // Each page goes on where the one before stopped, to the end.
  const auto& calls = o.listing.RenderCalls();
  ASSERT_EQ(calls.size(), 3u);
  // A cpMax of -1 stands for the end of the text. RenderRange returns where the next page starts,
  // so each result has to turn up as the next cpMin.
  EXPECT_EQ(calls[0].range, (CHARRANGE{0, -1}));
  EXPECT_EQ(calls[1].range, (CHARRANGE{calls[0].result, -1}));
  EXPECT_EQ(calls[2].range, (CHARRANGE{calls[1].result, -1}));
  EXPECT_EQ(calls[2].result, o.listing.Length());
}

// prints_selection differs from dialog_selection when the selection is empty: the whole listing is
// then printed. Printing everything leaves the selection at {0, 0}, while printing a selection
// leaves it as it was.
struct SelectionCase {
  const char* name;
  bool dialog_selection;
  CHARRANGE user_selection;
  bool prints_selection;
  CHARRANGE selection_after;
};

class PrintSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(PrintSelectionTest, PrintsTheChosenRange) {
  const SelectionCase& c = GetParam();
  MemoryApp o;
  FillListing(o, 5);
  o.listing.SetSelection(c.user_selection);
  auto journal = ChoosePrinter(o, c.dialog_selection);
  PrintListing(o.app);

  ASSERT_EQ(journal->pages.size(), 1u);
  const std::string all = o.listing.PlainText();
  // For {18, 29} this is "ng 1\rsong 2": position 18 lies two characters into "song 1", and 29 is
  // the break after "song 2", which is left out.
  EXPECT_EQ(PrintedText(*journal),
            c.prints_selection
                ? all.substr(c.user_selection.cpMin,
                             c.user_selection.cpMax - c.user_selection.cpMin)
                : all);
  EXPECT_EQ(o.listing.GetSelection(), c.selection_after);
  EXPECT_FALSE(o.listing.SelectionHidden());
  EXPECT_EQ(journal->end_doc_calls, 1);
}

// The document: "\r/music/\rsong 0\rsong 1\r..."; "song 1" starts at 16.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PrintSelectionTest,
    ::testing::Values(
        SelectionCase{
            "SelectionChosenWithTextSelected", true, {18, 29}, true, {18, 29}},
        SelectionCase{"SelectionChosenWithNothingSelected",
                      true,
                      {20, 20},
                      false,
                      {0, 0}},
        SelectionCase{
            "AllChosenWithTextSelected", false, {18, 29}, false, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing to draw, the job still starts and ends one page instead of closing a document
// without pages.
TEST(PrintListing, EmptyListingPrintsOneBlankPage) {
  MemoryApp o;
  InitTextStyles(o.app);
  auto journal = ChoosePrinter(o, false);
  PrintListing(o.app);
  ASSERT_EQ(journal->pages.size(), 1u);
  EXPECT_TRUE(journal->pages[0].lines.empty());
  EXPECT_TRUE(journal->pages[0].ended);
  EXPECT_EQ(journal->end_doc_calls, 1);
}

// pages_ended counts the pages whose end succeeded: a failure at the end of page 3 leaves 2, one
// at the start of page 2 leaves 1.
struct AbortCase {
  const char* name;
  int fail_start, fail_end;
  std::size_t pages_ended;
};

class PrintAbortTest : public ::testing::TestWithParam<AbortCase> {};

TEST_P(PrintAbortTest, AFailedPageAbortsTheJob) {
  const AbortCase& c = GetParam();
  MemoryApp o;
  FillListing(o, 200);
  auto journal = ChoosePrinter(o, false, c.fail_start, c.fail_end);
  PrintListing(o.app);

  std::size_t ended = 0;
  for (const PrintedPage& page : journal->pages) ended += page.ended ? 1 : 0;
  EXPECT_EQ(ended, c.pages_ended);
  EXPECT_EQ(journal->abort_doc_calls, 1);
  EXPECT_EQ(journal->end_doc_calls, 0);
  EXPECT_TRUE(journal->destroyed);
  // The cache is freed once on the failure path too, even when the very first page could not
  // start.
  EXPECT_EQ(o.listing.RenderCacheFrees(), 1);
  EXPECT_TRUE(o.dialogs.errors.empty()) << "no message";
  EXPECT_EQ(journal->calls[journal->calls.size() - 2], "AbortDoc");
  // The whole-document case lost the selection before the first page.
  EXPECT_EQ(o.listing.GetSelection(), (CHARRANGE{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PrintAbortTest,
    ::testing::Values(AbortCase{"FirstStartPage", 1, 0, 0},
                      AbortCase{"SecondStartPage", 2, 0, 1},
                      AbortCase{"FirstEndPage", 0, 1, 0},
                      AbortCase{"ThirdEndPage", 0, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintListing, CancelledDialogOrDeviceWithoutResolutionPrintsNothing) {
  MemoryApp o;
  FillListing(o, 3);
  o.listing.SetSelection({3, 7});
  PrintListing(o.app);  // the scripted dialog cancels
  EXPECT_TRUE(o.listing.RenderCalls().empty());

  // Zero vertical resolution gives no page rectangle. That is found out before the document starts
  // and before the selection is dropped, so the selection set above survives.
  auto surface = std::make_unique<MemoryPrintSurface>(4800, 6300, 600, 0);
  auto journal = surface->Journal();
  auto holder =
      std::make_shared<std::unique_ptr<PrintSurface>>(std::move(surface));
  o.dialogs.print_dialog = [holder]() -> std::optional<PrintChoice> {
    return PrintChoice{std::move(*holder), false};
  };
  PrintListing(o.app);
  EXPECT_TRUE(journal->destroyed) << "the device is released";
  EXPECT_TRUE(journal->doc_names.empty());
  EXPECT_TRUE(journal->pages.empty());
  EXPECT_TRUE(o.listing.RenderCalls().empty());
  EXPECT_EQ(o.listing.GetSelection(), (CHARRANGE{3, 7}));
}

TEST(PrintListing, LinesTallerThanAPageEachGetTheirOwnPage) {
  MemoryApp o;
  InitTextStyles(o.app);
  CHARFORMAT huge = o.app.ItemStyle;
  huge.yHeight = 20000;  // more than the 14458 twips of a page
  o.Add(huge, "first\rsecond\rthird");
  auto journal = ChoosePrinter(o, false);
  PrintListing(o.app);
  // A line too tall for the page is drawn all the same and the job moves on to the next one;
  // holding it back for a page where it fits would never end.
  ASSERT_EQ(journal->pages.size(), 3u);
  EXPECT_EQ(journal->pages[2].lines.at(0).text, "third");
  EXPECT_EQ(journal->end_doc_calls, 1);
}

// A control that can fit nothing on the page.
class StuckRichText : public MemoryRichText {
 public:
  std::int32_t RenderRange(PrintSurface&, const Rect&,
                           CHARRANGE range) override {
    ++calls;
    // Handing back the start of the range tells the caller that no text was consumed.
    return range.cpMin;
  }
  int calls = 0;
};

TEST(PrintListing, StopsWhenAPageMakesNoProgress) {
  StuckRichText listing;
  MemoryApp o;
  // A second App is needed because the fixture's own app works on the fixture's listing, not on
  // this one. The styles belong to the app, so they are set again for it.
  App app{o.tree, listing, *o.fs, o.store, o.dialogs};
  InitTextStyles(app);
  listing.Insert("a\rb\rc");
  listing.SetSelection({2, 5});
  auto journal = ChoosePrinter(o, true);
  PrintListing(app);
  // Looping until the end of the range would never finish here, as the position stays at 2.
  // Printing stops after one page, and the job is ended normally, not aborted.
  EXPECT_EQ(listing.calls, 1);
  EXPECT_EQ(journal->pages.size(), 1u);
  EXPECT_EQ(journal->end_doc_calls, 1);
}

}  // namespace
}  // namespace tabulon
