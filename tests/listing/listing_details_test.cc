// The listing with details beside the names, on real folders: the cells
// after each name, the totals lines and the tab stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "details/detail_format.h"
#include "details/detail_table.h"
#include "listing/listing_generator.h"
#include "tree/core_harness.h"

namespace tabulon::testing {
namespace {

class ListingDetailsTest : public ::testing::Test {
 protected:
  // In Rock only a.mp3 can be listed under the default pattern: notes.txt does not match, and
  // sub.mp3 matches but is a folder. The 1510 bytes of a.mp3 show as "1.5 kB".
  void SetUp() override {
    h.disk.MakeFile("Rock/a.mp3", std::string(1510, 'x'));
    h.disk.MakeFile("Rock/notes.txt", "text");
    h.disk.MakeFile("Rock/sub.mp3/inner.mp3", "");
    h.disk.MakeDir("Empty");
    rock = h.Open("Rock");
    empty = h.Open("Empty");
    // Setting the image marks a folder as listed without generating anything, so each test can set
    // its options first and then call GenerateListing once.
    for (TreeItem node : {rock, empty}) {
      h.tree.SetImages(node, kImageListedFolder, kImageListedFolderOpen);
    }
  }

  // The file is created during the test, so its date cannot be written as a literal; it is read
  // back from the disk and formatted as the listing should show it. The file must exist, because
  // the status is dereferenced unchecked.
  std::string Date(const std::string& relative) {
    return FormatDate(
        h.fs->GetFileStatus(h.disk.Path(relative).string())->modified);
  }

  // The paragraphs' texts.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const Paragraph& p : h.listing.Content().paragraphs) {
      std::string text;
      for (const TextRun& run : p.runs) text += run.text;
      lines.push_back(text);
    }
    return lines;
  }

  CoreHarness h;
  TreeItem rock = kNullItem;
  TreeItem empty = kNullItem;
};

// Every line but the headers has one tab per column, even where the cell is empty: three columns
// give "0 files", "0 bytes" and two empty cells. Empty gets its own totals line and is counted in
// the "2 folders" of the last line only because empty folders are asked for here.
TEST_F(ListingDetailsTest, CellsAfterEachNameAndTotalsAfterEachFolder) {
  h.app.details.columns = {DetailColumn::kSize, DetailColumn::kDate,
                           DetailColumn::kDuration};
  h.app.details.totals = true;
  h.app.options.IncludeEmptyFolders = 1;
  GenerateListing(h.app);
  // No audio reader: the song has size and date, no playing time.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "",
                         "    Empty",
                         "0 files\t0 bytes\t\t",
                         "    Rock",
                         "a\t1.5 kB\t" + Date("Rock/a.mp3") + "\t",
                         "1 file\t1.5 kB\t\t",
                         "1 file in 2 folders\t1.5 kB\t\t",
                     }));
  // Every line in the item style but the headers; every paragraph with
  // the same stops, past the widest name and cell.
  const RichDocument document = h.listing.Content();
  // The first paragraph is the empty one before any listed line; it carries the stops too, so it
  // can stand for all the others.
  const std::vector<TabStop> stops = document.paragraphs.front().tab_stops;
  ASSERT_EQ(stops.size(), 3u);
  for (const Paragraph& p : document.paragraphs) {
    EXPECT_EQ(p.tab_stops, stops);
    for (const TextRun& run : p.runs) {
      // Headers are told from other lines by their four leading spaces, which works because no
      // file name in this fixture starts that way.
      EXPECT_EQ(run.format, run.text.starts_with("    ") ? h.app.FolderStyle
                                                         : h.app.ItemStyle);
    }
  }
  const CHARFORMAT& item = h.app.ItemStyle;
  // The widest text in the first column is the last totals line, not a file name, so totals have
  // to be measured along with the names.
  const std::int32_t widest_name =
      h.listing.MeasureText("1 file in 2 folders", item);
  // Which of the two is wider depends on the font, so both are measured.
  const std::int32_t widest_size =
      std::max(h.listing.MeasureText("1.5 kB", item),
               h.listing.MeasureText("0 bytes", item));
  // The size stop is right-aligned and marks where the sizes end: widest name, one gap, then the
  // widest size. The date stop is left-aligned and marks where the dates begin, one gap further
  // on.
  EXPECT_EQ(stops[0], (TabStop{widest_name + kColumnGap + widest_size, true}));
  EXPECT_FALSE(stops[1].align_right);
  EXPECT_EQ(stops[1].position, stops[0].position + kColumnGap);
  // Only a lower bound: the third stop must leave room for the date, however much space is added
  // after it.
  EXPECT_GE(
      stops[2].position,
      stops[1].position + h.listing.MeasureText(Date("Rock/a.mp3"), item));
}

// With no columns chosen, a totals line still brings a size cell and one more cell, which is empty
// here. The file is counted and its size added although its own line is left out.
TEST_F(ListingDetailsTest, TotalsSumUpFoldersWhoseNamesAreNotListed) {
  h.app.details.totals = true;
  h.app.options.ListItemNames = 0;
  GenerateListing(h.app);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"", "    Rock", "1 file\t1.5 kB\t",
                                      "1 file in 1 folder\t1.5 kB\t"}));
}

// Without folder names, Empty contributes no line, so it gets no "0 files" line and the last line
// counts 1 folder, though two are marked as listed.
TEST_F(ListingDetailsTest, AFolderThatAddsNoLineAddsNoTotals) {
  h.app.details.totals = true;
  h.app.options.ListFolderNames = 0;
  GenerateListing(h.app);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"", "a", "1 file\t1.5 kB\t",
                                      "1 file in 1 folder\t1.5 kB\t"}));
  // Nothing listed at all: no grand totals either.
  h.app.options.CurrentPattern = "*.flac";
  GenerateListing(h.app);
  EXPECT_EQ(Lines(), (std::vector<std::string>{""}));
}

// These files have no tags to take a title from, so the file name stands in, and the case and
// extension options still apply to it: a.mp3 becomes "A.MP3".
TEST_F(ListingDetailsTest, TitleFromTagsWithoutTagsKeepsTheName) {
  h.app.details.title_from_tags = true;
  h.app.options.ItemsUpperCase = 1;
  h.app.options.IncludeExtensions = 1;
  GenerateListing(h.app);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "    Rock", "A.MP3"}));
  // No column, no totals: nothing to align.
  EXPECT_TRUE(h.listing.Content().paragraphs.front().tab_stops.empty());
}

#ifndef _WIN32
TEST_F(ListingDetailsTest, AFileGoneBeforeItsDetailsAreReadHasEmptyCells) {
  // A link to nowhere is found when the folder is read, but asking for its details fails, just as
  // for a file deleted between the two steps.
  std::filesystem::create_symlink(h.disk.Path("nowhere"),
                                  h.disk.Path("Rock/gone.mp3"));
  h.app.details.columns = {DetailColumn::kSize, DetailColumn::kTitle};
  GenerateListing(h.app);
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  // The empty first line and the header stay in place; only the two file lines are sorted, so the
  // checks below do not depend on the order in which they were listed.
  std::sort(lines.begin() + 2, lines.end());
  EXPECT_EQ(lines[2], "a\t1.5 kB\t");
  EXPECT_EQ(lines[3], "gone\t\t");
}
#endif

TEST_F(ListingDetailsTest, OffByDefaultAndThenTheBareNames) {
  EXPECT_FALSE(h.app.details.Any());
  GenerateListing(h.app);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "    Rock", "a"}));
  for (const Paragraph& p : h.listing.Content().paragraphs) {
    EXPECT_TRUE(p.tab_stops.empty());
  }
}

}  // namespace
}  // namespace tabulon::testing
