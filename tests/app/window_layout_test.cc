#include "app/window_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tabulon {
namespace {

struct GeometryCase {
  std::uint32_t cx, cy;
  std::uint32_t x, y, width, height;
};

TEST(ComputeWindowGeometryTest, ThreeQuartersOfTheScreenOneEighthIn) {
  const GeometryCase cases[] = {
      {1024, 768, 128, 96, 768, 576},
      // Not a multiple of 8: the right margin is the wider one (171).
      {1366, 768, 170, 96, 1025, 576},
      {1366, 1023, 170, 127, 1025, 768},
      {7, 3, 0, 0, 6, 3},
      {0, 0, 0, 0, 0, 0},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy);
    const WindowGeometry g = ComputeWindowGeometry(c.cx, c.cy);
    EXPECT_EQ(g.x, c.x);
    EXPECT_EQ(g.y, c.y);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
  }
}

TEST(LayoutPanesTest, TreeIsSplitXWideAndListingBeginsAfterTheGap) {
  SplitterState splitter;
  PaneRects rects = LayoutPanes(splitter, 800, 500);
  EXPECT_EQ(rects.tree_x, 0);
  EXPECT_EQ(rects.tree_width, 200);
  EXPECT_EQ(rects.listing_x, 203);
  EXPECT_EQ(rects.listing_width, 597);
  EXPECT_EQ(rects.height, 500);

  // Narrower than the tree: the listing has no width left, and gets it back
  // in its place when the window widens again.
  rects = LayoutPanes(splitter, 150, 500);
  EXPECT_LE(rects.listing_width, 0);
  EXPECT_EQ(rects.listing_x, 203);
  EXPECT_EQ(LayoutPanes(splitter, 800, 500).listing_width, 597);

  // The sizes arrive as 16-bit words.
  rects = LayoutPanes(splitter, 0x10000 + 800, 0x10000 + 500);
  EXPECT_EQ(rects.listing_width, 597);
  EXPECT_EQ(rects.height, 500);
}

struct DragCase {
  const char* what;
  std::uint32_t x_word;
  std::optional<int> split_x;  // nothing: the move changes nothing
};

TEST(MoveSplitterTest, AcceptsOnlyPointsThatLeaveBothPanesInTheWindow) {
  constexpr int kWidth = 800;
  constexpr int kHeight = 400;
  const DragCase cases[] = {
      {"x = 0", 0, std::nullopt},
      {"x = 1: tree 0 wide, listing at 3", 1, 0},
      {"middle", 300, 299},
      {"width - 4: listing 2 wide", kWidth - 4, kWidth - 5},
      {"width - 3", kWidth - 3, std::nullopt},
      {"width", kWidth, std::nullopt},
      {"beyond the window", kWidth + 50, std::nullopt},
      // The low word of a negative x is a large unsigned number.
      {"left of the window", static_cast<std::uint32_t>(-5) & 0xFFFF,
       std::nullopt},
      {"only the low word counts", 0x10000u + 300, 299},
      {"high word alone", 0x10000u, std::nullopt},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.what);
    SplitterState splitter;
    splitter.Dragging = 1;
    splitter.SplitX = 123;
    const std::optional<PaneRects> rects =
        MoveSplitter(splitter, c.x_word, kWidth, kHeight);
    if (!c.split_x) {
      EXPECT_FALSE(rects.has_value());
      EXPECT_EQ(splitter.SplitX, 123);
      continue;
    }
    ASSERT_TRUE(rects.has_value());
    const int x = *c.split_x + 1;
    EXPECT_EQ(splitter.SplitX, *c.split_x);
    EXPECT_EQ(rects->tree_x, 0);
    EXPECT_EQ(rects->tree_width, x - 1);
    EXPECT_EQ(rects->listing_x, x + 2);
    EXPECT_EQ(rects->listing_width, kWidth - x - 2);
    EXPECT_EQ(rects->height, kHeight);
    // The same place LayoutPanes gives for the new split.
    const PaneRects laid = LayoutPanes(splitter, kWidth, kHeight);
    EXPECT_EQ(laid.tree_width, rects->tree_width);
    EXPECT_EQ(laid.listing_x, rects->listing_x);
    EXPECT_EQ(laid.listing_width, rects->listing_width);
  }
}

TEST(MoveSplitterTest, MovesNothingWithoutADragAndKeepsTheSplitAfterOne) {
  SplitterState splitter;
  EXPECT_FALSE(MoveSplitter(splitter, 300, 800, 400).has_value());
  EXPECT_EQ(splitter.SplitX, 200);

  splitter.Dragging = 1;
  ASSERT_TRUE(MoveSplitter(splitter, 300, 800, 400).has_value());
  // A refused point keeps the last accepted split, and so does a resize.
  EXPECT_FALSE(MoveSplitter(splitter, 0, 800, 400).has_value());
  EXPECT_EQ(splitter.SplitX, 299);
  EXPECT_EQ(LayoutPanes(splitter, 1000, 600).tree_width, 299);
}

}  // namespace
}  // namespace tabulon
