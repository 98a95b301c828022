// Any bytes a file name may hold (all but the null and '/') go into the
// listing pane and come out of it unchanged, also after Save As: thousands
// of random names, weighted towards the bytes that make and break UTF-8.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../../fuzz/mini_rtf_reader.h"
#include "formats/rtf_writer.h"
#include "output/text_styles.h"
#include "platform/memory/memory_rich_text.h"
#include "qt_listing/listing_pane.h"

namespace tabulon::testing {
namespace {

// The seed is fixed and the standard fixes the output of mt19937, so each run draws the same names
// and both tests below get the same list. A failure reported as "name 17" can be repeated.
std::vector<std::string> RandomNames(int count) {
  std::mt19937 random(20260101);
  const std::string interesting =
      "\r\n\t\x01\x1F\x7F{}\\;. *?\x80\xBF\xC0\xC1\xC2\xDF\xE0\xED\xEF\xF0"
      "\xF4\xF5\xFF\xA0\x9F\x90\x8F";
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name;
    const int length = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) {
      char c;
      // A quarter of the draws come from the special bytes, a quarter are plain letters that keep
      // valid stretches between them, and the other half may be any byte but null.
      switch (random() % 4) {
        case 0:
          c = interesting[random() % interesting.size()];
          break;
        case 1:
          c = static_cast<char>('a' + random() % 26);
          break;
        default:
          c = static_cast<char>(1 + random() % 255);
      }
      // Replaced, not skipped, so the name keeps the length drawn for it and is never empty.
      if (c == '/') c = '_';
      name += c;
    }
    names.push_back(name);
  }
  return names;
}

template <typename Pane>
void ExpectRoundTrip(Pane& pane, const std::vector<std::string>& names) {
  CHARFORMAT format;
  format.dwMask = kStyleMask;
  format.yHeight = 200;
  format.szFaceName = "DejaVu Sans";
  pane.BeginRebuild();
  pane.Clear();
  pane.SetInsertionFormat(format);
  for (const std::string& name : names) {
    // The break goes before each name, so paragraph 0 stays empty and name i lands in paragraph i
    // + 1. Names may hold "\r" and "\n" themselves; if InsertName let one start a paragraph, the
    // count checked below would be too high.
    pane.Insert("\r");
    pane.InsertName(name);
  }
  pane.EndRebuild();

  const RichDocument document = pane.Content();
  // This has to stop the test, since the loop below indexes paragraph i + 1 without a check of its
  // own.
  ASSERT_EQ(document.paragraphs.size(), names.size() + 1);
  std::string error;
  auto read = fuzz::ReadMiniRtf(WriteRtf(document), error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->size(), names.size() + 1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string shown, saved;
    // A name may be spread over several runs, so their texts are joined before the comparison.
    for (const TextRun& run : document.paragraphs[i + 1].runs) {
      shown += run.text;
    }
    for (const fuzz::MiniRun& run : (*read)[i + 1]) saved += run.text;
    ASSERT_EQ(shown, names[i]) << "name " << i << " in the pane";
    ASSERT_EQ(saved, names[i]) << "name " << i << " in the saved file";
  }
}

TEST(NameRoundTrip, ListingPaneKeepsEveryByte) {
  ui::ListingPane pane;
  ExpectRoundTrip(pane, RandomNames(3000));
}

TEST(NameRoundTrip, MemoryListingKeepsEveryByte) {
  MemoryRichText listing;
  ExpectRoundTrip(listing, RandomNames(3000));
}

}  // namespace
}  // namespace tabulon::testing
