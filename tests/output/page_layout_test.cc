#include "output/page_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "listing/listing_generator.h"
#include "output/print_listing.h"
#include "output/text_styles.h"
#include "platform/memory/memory_print_surface.h"
#include "support/app_fixture.h"
#include "tree/folder_tree.h"

namespace tabulon {
namespace {

using testing::MemoryApp;

// The memory printer's page: (360, 360, 11160, 14818), lines of 192 twips.
constexpr Rect kPage{360, 360, 11160, 14818};

// A listing as the generator makes it: an empty first line, then for each
// folder a header and its names.
void FillFolders(MemoryApp& o, const std::vector<int>& sizes) {
  // The styles have to be set before the first Add uses them. Each line brings its own leading
  // break, so the text starts with an empty line and has none at the end: sizes {3, 1} give 1 + 2
  // + 4 = 7 lines.
  InitTextStyles(o.app);
  for (std::size_t f = 0; f < sizes.size(); ++f) {
    o.Add(o.app.FolderStyle,
          std::string("\r") + kHeaderIndent + "folder " + std::to_string(f));
    for (int i = 0; i < sizes[f]; ++i) {
      o.Add(o.app.ItemStyle,
            "\rsong " + std::to_string(f) + "." + std::to_string(i));
    }
  }
}

std::shared_ptr<const PrintJournal> ChoosePrinter(MemoryApp& o,
                                                  bool selection = false) {
  auto surface = std::make_unique<MemoryPrintSurface>();
  auto journal = surface->Journal();
  // A lambda that owned the unique_ptr itself could not be copied. Through the shared holder it
  // can, and its copies share one printer, which the first answer moves out; a later request gets
  // no choice.
  auto holder =
      std::make_shared<std::unique_ptr<PrintSurface>>(std::move(surface));
  o.dialogs.print_dialog = [holder, selection]() -> std::optional<PrintChoice> {
    if (!*holder) return std::nullopt;
    return PrintChoice{std::move(*holder), selection};
  };
  return journal;
}

// The lines of each column, page after page, columns told apart by their
// left edge.
std::vector<std::vector<DrawnLine>> Columns(const PrintJournal& journal) {
  std::vector<std::vector<DrawnLine>> columns;
  for (const PrintedPage& page : journal.pages) {
    // The map sorts by left edge, whatever order the columns were drawn in, and lines within a
    // column keep their drawing order. A page without lines adds no column to the result.
    std::map<std::int32_t, std::vector<DrawnLine>> by_left;
    for (const DrawnLine& line : page.lines) {
      by_left[line.bounds.left].push_back(line);
    }
    for (auto& [left, lines] : by_left) columns.push_back(std::move(lines));
  }
  return columns;
}

std::string Joined(const std::vector<std::vector<DrawnLine>>& columns) {
  std::string text;
  // A test for empty text could not replace this flag: the listing opens with an empty line, after
  // which text is still empty though a break is due.
  bool first = true;
  for (const auto& column : columns) {
    for (const DrawnLine& line : column) {
      if (!first) text += "\r";
      text += line.text;
      first = false;
    }
  }
  return text;
}

bool IsHeaderText(const std::string& text) {
  return text.starts_with(kHeaderIndent);
}

TEST(PageLayout, ColumnsFillTopToBottomThenLeftToRightWithEveryLineOnce) {
  for (int columns : {1, 2, 3}) {
    SCOPED_TRACE(columns);
    MemoryApp o;
    FillFolders(o, {400});
    o.app.page_setup.columns = columns;
    o.app.page_setup.page_numbers = true;  // not the plain layout
    auto journal = ChoosePrinter(o);
    PrintListing(o.app);

    const auto cols = Columns(*journal);
    EXPECT_EQ(Joined(cols), o.listing.PlainText());
    // 402 lines, 73 to a column above the footer.
    EXPECT_EQ(
        journal->pages.size(),
        static_cast<std::size_t>((402 + 73 * columns - 1) / (73 * columns)));
    MemoryPrintSurface surface;
    const PageFrame frame =
        ArrangePage(surface, kPage, o.app.page_setup,
                    PageDecor{"", "", o.app.FolderStyle, o.app.ItemStyle});
    ASSERT_EQ(frame.columns.size(), static_cast<std::size_t>(columns));
    for (std::size_t c = 0; c + 1 < frame.columns.size(); ++c) {
      EXPECT_EQ(frame.columns[c + 1].left - frame.columns[c].right, kColumnGap);
    }
    EXPECT_EQ(frame.columns.front().left, kPage.left);
    EXPECT_LE(kPage.right - frame.columns.back().right, columns);
    for (const Rect& column : frame.columns) {
      EXPECT_EQ(column.right - column.left,
                frame.columns[0].right - frame.columns[0].left);
    }
    // Each line lies inside its column; every column before the last page
    // is full, and the last page's share its lines evenly.
    for (const PrintedPage& page : journal->pages) {
      for (const DrawnLine& line : page.lines) {
        bool inside = false;
        for (const Rect& column : frame.columns) {
          inside |= line.bounds.left == column.left &&
                    line.bounds.right == column.right &&
                    line.bounds.top >= column.top &&
                    line.bounds.bottom <= column.bottom;
        }
        EXPECT_TRUE(inside) << line.text;
      }
    }
    const std::size_t before_last = (journal->pages.size() - 1) * columns;
    ASSERT_GE(cols.size(), before_last);
    std::size_t last_lines = 0;
    for (std::size_t c = 0; c < cols.size(); ++c) {
      if (c < before_last) {
        EXPECT_EQ(cols[c].size(), 73u) << "column " << c;
      } else {
        last_lines += cols[c].size();
      }
    }
    const std::size_t share = (last_lines + columns - 1) / columns;
    EXPECT_EQ(cols.size() - before_last,
              std::min<std::size_t>(columns, (last_lines + share - 1) / share));
    for (std::size_t c = before_last; c < cols.size(); ++c) {
      EXPECT_LE(cols[c].size(), share) << "column " << c;
      EXPECT_GE(cols[c].size() + 1, share) << "column " << c;
    }
  }
}

// Columns narrower than the gap between them would hold nothing legible: a
// narrow page takes fewer, each at least as wide as the gap.
TEST(PageLayout, ColumnsNeverNarrowerThanTheirGap) {
  const struct {
    std::int32_t width;
    int asked;
    std::size_t columns;
  } cases[] = {
      {10000, 3, 3},
      {3 * kColumnGap + 2 * kColumnGap, 3, 3},
      {3 * kColumnGap + 2 * kColumnGap - 1, 3, 2},
      {2 * kColumnGap + kColumnGap - 1, 2, 1},
      {100, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    MemoryPrintSurface surface;
    PageSetup setup;
    setup.columns = c.asked;
    const PageFrame frame =
        ArrangePage(surface, Rect{0, 0, c.width, 5000}, setup, PageDecor{});
    ASSERT_EQ(frame.columns.size(), c.columns);
    for (const Rect& column : frame.columns) {
      if (c.columns > 1) EXPECT_GE(column.right - column.left, kColumnGap);
      EXPECT_LE(column.right, c.width);
    }
  }
}

TEST(PageLayout, AHeaderNeverEndsAColumnButMovesOnWithItsFirstName) {
  // Folders of every size around a column of 75 lines put headers at every
  // place of a column's foot.
  for (int first = 60; first <= 80; ++first) {
    SCOPED_TRACE(first);
    MemoryApp o;
    FillFolders(o, {first, 3, 1, 70, 2, 74, 5});
    o.app.page_setup.columns = 2;
    auto journal = ChoosePrinter(o);
    PrintListing(o.app);

    const auto cols = Columns(*journal);
    EXPECT_EQ(Joined(cols), o.listing.PlainText());
    for (std::size_t c = 0; c + 1 < cols.size(); ++c) {
      EXPECT_FALSE(IsHeaderText(cols[c].back().text))
          << "column " << c << " ends with " << cols[c].back().text;
      // Columns stay full but for the line a header took along, up to the
      // last page, whose columns are balanced.
      if (c + 2 < journal->pages.size() * 2) EXPECT_GE(cols[c].size(), 74u);
    }
  }
}

TEST(PageLayout, HeadersWithoutNamesAndAHeaderAtTheEndStayWhereTheyFall) {
  MemoryApp o;
  // Headers only: each column ends with one, as nothing follows any.
  FillFolders(o, std::vector<int>(200, 0));
  o.app.page_setup.columns = 3;
  auto journal = ChoosePrinter(o);
  PrintListing(o.app);
  const auto cols = Columns(*journal);
  EXPECT_EQ(Joined(cols), o.listing.PlainText());
  ASSERT_EQ(cols.size(), 3u);
  // All on one page, shared out evenly.
  EXPECT_EQ(cols[0].size(), 67u);
  EXPECT_EQ(cols[1].size(), 67u);
  EXPECT_EQ(cols[2].size(), 67u);
}

// A column that starts at pos and would break at next, in a printed range that stops at end;
// expected is the break after the header rule. A header's end is exclusive, and the line break
// behind it takes one position.
struct KeepCase {
  const char* name;
  std::int32_t pos, next, end;
  std::int32_t expected;
};

class KeepHeaderTest : public ::testing::TestWithParam<KeepCase> {};

// Headers at [10, 20) and [21, 30) (a header after a header), [50, 60).
TEST_P(KeepHeaderTest, MovesOnlyAHeaderThatWouldStandAlone) {
  const KeepCase& c = GetParam();
  const std::vector<CHARRANGE> headers{{10, 20}, {21, 30}, {50, 60}};
  // The break moves back to the header's start if the column would end with it or inside it and a
  // name still follows: from 40 to 61 the column ends with [50, 60) and its line break, so it
  // breaks at 50. A header that opens the column stays, since moving it would leave the column
  // empty and printing without progress.
  EXPECT_EQ(KeepHeaderWithName(headers, c.pos, c.next, c.end), c.expected);
}

// At 21 the next line is another header, so the first one may stay; at 31 a name comes next, so
// the header at 21 moves. With end at 60 or 61 nothing follows the header, and the break is kept.
INSTANTIATE_TEST_SUITE_P(
    Columns, KeepHeaderTest,
    ::testing::Values(KeepCase{"EndsAfterAHeaderWithNamesBelow", 40, 61, 100,
                               50},
                      KeepCase{"EndsInsideAWrappedHeader", 40, 55, 100, 50},
                      KeepCase{"EndsAfterTheFirstName", 40, 70, 100, 70},
                      KeepCase{"HeaderIsTheColumnsFirstLine", 50, 61, 100, 61},
                      KeepCase{"HeaderFollowedByAHeader", 0, 21, 100, 21},
                      KeepCase{"SecondOfTwoHeadersMoves", 0, 31, 100, 21},
                      KeepCase{"RangeEndsWithTheHeader", 40, 61, 61, 61},
                      KeepCase{"RangeEndsRightAfterTheHeader", 40, 55, 60, 55},
                      KeepCase{"NoHeaderInTheColumn", 31, 45, 100, 45}),
    [](const auto& info) { return std::string(info.param.name); });

// The length passed to HeaderLines settles whether positions count code points or UTF-16 units.
// The sums add four paragraphs and the three breaks between them: 0 + 5 + 8 + 5 + 3 = 21, or 22
// where the emoji counts twice. The header starts at 0 + 1 + 5 + 1 = 7, or at 8. The lone 0xFF
// byte is not valid UTF-8 and counts as one either way.
TEST(PageLayout, HeaderPositionsFollowTheControlsWayOfCounting) {
  CHARFORMAT folder = DefaultFolderStyle();
  CHARFORMAT item = DefaultItemStyle();
  RichDocument content;
  content.paragraphs = {{},
                        {{{"\xF0\x9F\x8E\xB5 mix", item}}},  // one emoji
                        {{{std::string(kHeaderIndent) + "Jazz", folder}}},
                        {{{"\xFF odd", item}}}};
  // Code points: "" 0, "🎵 mix" 5, header 8: the header at 7.
  EXPECT_EQ(HeaderLines(content, folder, 0 + 5 + 8 + 5 + 3),
            (std::vector<CHARRANGE>{{7, 15}}));
  // UTF-16: the emoji takes two.
  EXPECT_EQ(HeaderLines(content, folder, 0 + 6 + 8 + 5 + 3),
            (std::vector<CHARRANGE>{{8, 16}}));
  // A length that fits neither count yields no headers, as there is no way of counting to place
  // them by.
  EXPECT_TRUE(HeaderLines(content, folder, 99).empty());
  // A name in the folder style without the indent is no header.
  content.paragraphs[2].runs[0].text = "Jazz";
  EXPECT_TRUE(HeaderLines(content, folder, 0 + 5 + 4 + 5 + 3).empty());
}

TEST(PageLayout, HeadingAndPageNumbersSitInsideThePageOnEveryPage) {
  MemoryApp o;
  FillFolders(o, {300});
  o.app.page_setup = {2, true, "My records", true};
  auto journal = ChoosePrinter(o);
  PrintListing(o.app);

  ASSERT_EQ(journal->pages.size(), 3u);  // 302 lines, 72 to a column
  // One line's height in twips. The heading and the page number each take such a band plus
  // kBandGap, which cuts a column from 75 lines to 72; 302 lines at 144 a page need three pages.
  const int height = 192;
  for (std::size_t p = 0; p < journal->pages.size(); ++p) {
    const PrintedPage& page = journal->pages[p];
    ASSERT_EQ(page.texts.size(), 3u);
    EXPECT_EQ(page.texts[0].text, "My records");
    EXPECT_EQ(page.texts[0].runs[0].format, o.app.FolderStyle);
    EXPECT_EQ(page.texts[1].text, TodayText());
    EXPECT_EQ(page.texts[2].text, "Page " + std::to_string(p + 1) + " of 3");
    EXPECT_EQ(page.texts[0].bounds.top, kPage.top);
    EXPECT_EQ(page.texts[0].bounds.bottom, kPage.top + height);
    EXPECT_EQ(page.texts[2].bounds, (Rect{kPage.left, kPage.bottom - height,
                                          kPage.right, kPage.bottom}));
    for (const DrawnLine& line : page.lines) {
      EXPECT_GE(line.bounds.top, kPage.top + height + kBandGap);
      EXPECT_LE(line.bounds.bottom, kPage.bottom - height - kBandGap);
    }
  }
  EXPECT_EQ(Joined(Columns(*journal)), o.listing.PlainText());
  EXPECT_EQ(journal->end_doc_calls, 1);
  EXPECT_EQ(journal->lines_outside_page, 0);
}

TEST(PageLayout, EmptyListingIsOnePageOfOne) {
  MemoryApp o;
  InitTextStyles(o.app);
  // A listing without text still gets a page to carry the heading, date and page number, and the
  // total reads 1, not 0.
  o.app.page_setup = {3, true, "", true};
  auto journal = ChoosePrinter(o);
  PrintListing(o.app);
  ASSERT_EQ(journal->pages.size(), 1u);
  EXPECT_TRUE(journal->pages[0].lines.empty());
  ASSERT_EQ(journal->pages[0].texts.size(), 3u);
  EXPECT_EQ(journal->pages[0].texts[0].text, "") << "no folder is listed";
  EXPECT_EQ(journal->pages[0].texts[2].text, "Page 1 of 1");
}

TEST(PageLayout, TheFirstListedFolderNamesTheHeadingByDefault) {
  MemoryApp o;
  FillFolders(o, {2});
  TreeItem root =
      o.tree.InsertItem(kNullItem, InsertPosition::kLast, "My Computer",
                        kImageComputer, kImageComputer);
  o.app.tree_state.RootNode = root;
  TreeItem drive = o.tree.InsertItem(root, InsertPosition::kLast, "/",
                                     kImageFixedDrive, kImageFixedDrive);
  TreeItem music = o.tree.InsertItem(drive, InsertPosition::kLast, "Music",
                                     kImageFolder, kImageFolder);
  o.tree.InsertItem(music, InsertPosition::kLast, "Jazz", kImageListedFolder,
                    kImageListedFolder);
  o.tree.InsertItem(drive, InsertPosition::kLast, "Rock", kImageListedFolder,
                    kImageListedFolder);
  // Jazz comes first in a walk that goes down before it goes sideways, though Rock sits one level
  // higher. Music is passed over because its image is the plain folder, not the listed one.
  EXPECT_EQ(FirstListedFolderName(o.app), "Jazz");

  o.app.page_setup.heading = true;
  auto journal = ChoosePrinter(o);
  PrintListing(o.app);
  ASSERT_EQ(journal->pages.size(), 1u);
  EXPECT_EQ(journal->pages[0].texts.at(0).text, "Jazz");
}

TEST(PageLayout, SelectionPrintsInColumnsAndStays) {
  MemoryApp o;
  FillFolders(o, {300});
  const std::string all = o.listing.PlainText();
  // Both ends cut into a name: position 20 leaves ".0" of "song 0.0", and stopping 9 short of the
  // end leaves "s" of "song 0.299". That makes 300 lines, exactly two pages of two 75-line
  // columns. The text is ASCII, so byte offsets match the control's positions.
  const std::int32_t from = 20, to = static_cast<std::int32_t>(all.size()) - 9;
  o.listing.SetSelection({from, to});
  o.app.page_setup.columns = 2;
  auto journal = ChoosePrinter(o, true);
  PrintListing(o.app);
  EXPECT_EQ(Joined(Columns(*journal)), all.substr(from, to - from));
  EXPECT_EQ(o.listing.GetSelection(), (CHARRANGE{from, to}));
  EXPECT_EQ(journal->pages.size(), 2u);
}

TEST(PageLayout, PageSetupKeepsAConfirmedChoiceForTheRun) {
  MemoryApp o;
  std::string offered;
  // The 5 columns asked for come back as kMaxColumns, while the other fields are stored unchanged.
  PageSetup answer{5, true, "Tapes", true};
  bool confirm = true;
  o.dialogs.page_setup = [&](PageSetup& setup, std::string_view title) {
    offered = std::string(title);
    EXPECT_EQ(setup, o.app.page_setup) << "opens on the last choice";
    if (confirm) setup = answer;
    return confirm;
  };
  RunPageSetup(o.app);
  EXPECT_EQ(o.app.page_setup, (PageSetup{kMaxColumns, true, "Tapes", true}));
  EXPECT_EQ(offered, "");
  confirm = false;
  RunPageSetup(o.app);
  EXPECT_EQ(o.app.page_setup.title, "Tapes") << "Cancel keeps the choice";
}

TEST(PageLayout, PreviewDrawsThePrintedPagesAndLeavesTheSelection) {
  MemoryApp o;
  FillFolders(o, {150, 40});
  o.app.page_setup = {2, true, "", true};
  o.listing.SetSelection({30, 40});
  auto printed = ChoosePrinter(o);
  std::vector<std::shared_ptr<const PrintJournal>> previews;
  o.dialogs.preview = [&](const std::function<void(PrintSurface&)>& paint) {
    // Once for the pages shown and once more, as after a change of paper.
    for (int i = 0; i < 2; ++i) {
      MemoryPrintSurface surface;
      previews.push_back(surface.Journal());
      paint(surface);
    }
  };
  // The preview runs before the print because printing the whole listing drops the selection,
  // which would hide whether the preview had kept it.
  PreviewListing(o.app);
  EXPECT_EQ(o.listing.GetSelection(), (CHARRANGE{30, 40}));
  PrintListing(o.app);

  ASSERT_EQ(previews.size(), 2u);
  for (const auto& preview : previews) {
    ASSERT_EQ(preview->pages.size(), printed->pages.size());
    EXPECT_EQ(preview->end_doc_calls, 1);
    EXPECT_EQ(preview->doc_names, std::vector<std::string>{"Tabulon"});
    for (std::size_t p = 0; p < printed->pages.size(); ++p) {
      // Comparing page by page also catches a line that slipped across a page break, which the
      // joined text of the whole job would not show.
      EXPECT_EQ(Joined({preview->pages[p].lines}),
                Joined({printed->pages[p].lines}));
      EXPECT_EQ(preview->pages[p].texts.size(), printed->pages[p].texts.size());
    }
  }
}

}  // namespace
}  // namespace tabulon
