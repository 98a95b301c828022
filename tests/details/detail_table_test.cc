// The cells beside a name, the totals lines and the tab stops of the table.
#include "details/detail_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "details/detail_format.h"
#include "details/detail_options.h"

namespace tabulon {
namespace {

using Cells = std::vector<std::string>;

FileDetails Song(std::uint64_t bytes, double seconds, std::string title,
                 std::uint32_t track) {
  FileDetails details;
  details.size_bytes = bytes;
  details.modified = std::chrono::system_clock::from_time_t(1700000000);
  AudioInfo audio;
  audio.duration_seconds = seconds;
  audio.bitrate_kbps = 192;
  audio.title = std::move(title);
  audio.artist = "Band\tName";
  audio.album = "Album";
  audio.track = track;
  details.audio = audio;
  return details;
}

DetailOptions Columns(std::vector<DetailColumn> columns, bool totals = false) {
  DetailOptions options;
  options.columns = std::move(columns);
  options.totals = totals;
  return options;
}

TEST(DetailTable, OneCellPerColumnInTheOrderChosen) {
  using C = DetailColumn;
  DetailTable table(Columns({C::kTrack, C::kTitle, C::kArtist, C::kAlbum,
                             C::kDuration, C::kBitrate, C::kSize, C::kDate}));
  const FileDetails song = Song(8'400'000, 225.4, "Song", 3);
  EXPECT_EQ(table.Cells(song),
            (Cells{"3", "Song", "Band Name", "Album", "3:45", "192 kb/s",
                   "8.4 MB", FormatDate(*song.modified)}));
}

TEST(DetailTable, WhatAFileLacksIsLeftEmpty) {
  using C = DetailColumn;
  DetailTable table(Columns({C::kSize, C::kDuration, C::kTitle, C::kTrack}));
  // Not audio: size alone.
  FileDetails text;
  text.size_bytes = 6;
  EXPECT_EQ(table.Cells(text), (Cells{"6 bytes", "", "", ""}));
  // Vanished before it could be read: nothing at all.
  EXPECT_EQ(table.Cells(FileDetails{}), (Cells{"", "", "", ""}));
  // Audio without tags or a readable playing time.
  FileDetails bare;
  bare.size_bytes = 1000;
  bare.audio = AudioInfo{};
  EXPECT_EQ(table.Cells(bare), (Cells{"1.0 kB", "", "", ""}));
}

TEST(DetailTable, TitleFromTagsFallsBackToTheName) {
  DetailOptions options;
  options.title_from_tags = true;
  DetailTable table(options);
  EXPECT_EQ(table.Title(Song(1, 1, "Tagged", 1)), "Tagged");
  EXPECT_EQ(table.Title(Song(1, 1, "", 1)), std::nullopt);
  EXPECT_EQ(table.Title(Song(1, 1, " \t ", 1)), std::nullopt);
  EXPECT_EQ(table.Title(FileDetails{}), std::nullopt);
  EXPECT_EQ(DetailTable(DetailOptions{}).Title(Song(1, 1, "Tagged", 1)),
            std::nullopt);
}

TEST(DetailTable, TotalsGoUnderTheirColumnsOrAfterTheLast) {
  using C = DetailColumn;
  struct Case {
    std::vector<DetailColumn> columns;
    Cells folder;
    Cells grand;
  };
  const Case cases[] = {
      {{C::kSize, C::kTitle, C::kDuration},
       {"2 files", "2.5 MB", "", "1:00:01"},
       {"3 files in 2 folders", "2.5 MB", "", "1:00:01"}},
      // Totals without a column of their own come after the last one.
      {{C::kTitle},
       {"2 files", "", "2.5 MB", "1:00:01"},
       {"3 files in 2 folders", "", "2.5 MB", "1:00:01"}},
      {{},
       {"2 files", "2.5 MB", "1:00:01"},
       {"3 files in 2 folders", "2.5 MB", "1:00:01"}},
  };
  for (const Case& c : cases) {
    DetailTable table(Columns(c.columns, true));
    table.Count(Song(2'000'000, 1800.25, "A", 1));
    table.Count(Song(500'000, 1800.5, "B", 2));
    EXPECT_EQ(table.TakeFolderTotals(), c.folder);
    // A folder whose one file could not be read adds a count only; no
    // playing time at all shows none rather than 0:00.
    table.Count(FileDetails{});
    Cells empty = table.TakeFolderTotals();
    EXPECT_EQ(empty.front(), "1 file");
    EXPECT_EQ(table.GrandTotals(), c.grand);
    EXPECT_EQ(table.FoldersCounted(), 2u);
  }
  DetailTable none(Columns({C::kDuration}, true));
  none.Count(FileDetails{});
  EXPECT_EQ(none.TakeFolderTotals(), (Cells{"1 file", "", "0 bytes"}));
}

TEST(DetailTable, TabStopsClearTheWidestTextOfEachColumn) {
  using C = DetailColumn;
  DetailTable table(Columns({C::kSize, C::kTitle, C::kDuration}, true));
  // Name widths 1000 and 2500; the size column 700 wide, right aligned;
  // the title 1200, left; the playing time 400, right; the apart total
  // size 600.
  for (auto [cell, width] : std::vector<std::pair<std::size_t, int>>{
           {0, 1000}, {0, 2500}, {1, 700}, {2, 1200}, {3, 400}, {1, 300}}) {
    table.Measure(cell, width);
  }
  const std::int32_t g = kColumnGap;
  EXPECT_EQ(table.TabStops(),
            (std::vector<TabStop>{{2500 + g + 700, true},
                                  {2500 + g + 700 + g, false},
                                  {2500 + 3 * g + 700 + 1200 + 400, true}}));
  // Size and playing time have columns here: no extra totals cell.
  DetailTable apart(Columns({C::kTitle}, true));
  apart.Measure(0, 100);
  apart.Measure(1, 50);
  apart.Measure(2, 600);
  apart.Measure(3, 400);
  EXPECT_EQ(apart.TabStops(),
            (std::vector<TabStop>{{100 + g, false},
                                  {100 + g + 50 + g + 600, true},
                                  {100 + 3 * g + 50 + 600 + 400, true}}));
}

}  // namespace
}  // namespace tabulon

namespace tabulon {
namespace {

// What is read of each file follows the columns: a file is opened only for
// audio details, and looked into for its playing time only when a column
// or the totals show it.
TEST(DetailsWantedTest, TheColumnsDecideWhatIsRead) {
  struct Case {
    std::vector<DetailColumn> columns;
    bool totals, title_from_tags;
    bool status, audio, timing;
  };
  const Case cases[] = {
      {{}, false, false, false, false, false},
      {{DetailColumn::kSize, DetailColumn::kDate},
       false,
       false,
       true,
       false,
       false},
      {{DetailColumn::kTitle, DetailColumn::kTrack},
       false,
       false,
       false,
       true,
       false},
      {{}, false, true, false, true, false},
      {{DetailColumn::kDuration}, false, false, false, true, true},
      {{DetailColumn::kArtist, DetailColumn::kBitrate},
       false,
       false,
       false,
       true,
       true},
      {{DetailColumn::kTitle}, true, false, true, true, true},
  };
  for (const Case& c : cases) {
    DetailOptions options;
    options.columns = c.columns;
    options.totals = c.totals;
    options.title_from_tags = c.title_from_tags;
    const DetailsWanted wanted = Wanted(options);
    SCOPED_TRACE(::testing::Message()
                 << c.columns.size() << " columns, totals " << c.totals);
    EXPECT_EQ(wanted.status, c.status);
    EXPECT_EQ(wanted.audio, c.audio);
    if (wanted.audio) {
      EXPECT_EQ(wanted.timing, c.timing);
    }
  }
}

}  // namespace
}  // namespace tabulon
