#include "app/window_layout.h"

namespace tabulon {

WindowGeometry ComputeWindowGeometry(std::uint32_t screen_cx,
                                     std::uint32_t screen_cy) {
  WindowGeometry geometry;
  std::uint32_t quarter = screen_cx >> 2;
  geometry.width = screen_cx - quarter;
  geometry.x = quarter >> 1;
  quarter = screen_cy >> 2;
  geometry.height = screen_cy - quarter;
  geometry.y = quarter >> 1;
  return geometry;
}

PaneRects LayoutPanes(const SplitterState& splitter, int client_width,
                      int client_height) {
  // The size message carries each dimension as an unsigned 16-bit word.
  const int width =
      static_cast<int>(static_cast<std::uint32_t>(client_width) & 0xFFFFu);
  const int height =
      static_cast<int>(static_cast<std::uint32_t>(client_height) & 0xFFFFu);
  PaneRects rects;
  rects.tree_x = 0;
  rects.tree_width = splitter.SplitX;
  rects.listing_x = splitter.SplitX + kSplitterGap;
  // May be zero or less when the window is narrower than the tree pane.
  rects.listing_width = width - splitter.SplitX - kSplitterGap;
  rects.height = height;
  return rects;
}

std::optional<PaneRects> MoveSplitter(SplitterState& splitter,
                                      std::uint32_t x_word, int client_width,
                                      int client_height) {
  if (splitter.Dragging != 1) return std::nullopt;
  // A pointer left of the window arrives as a negative x, whose low word
  // reads as a large unsigned number and so fails the bound below.
  const std::uint32_t x = x_word & 0xFFFFu;
  const std::uint32_t limit = static_cast<std::uint32_t>(client_width) - 3u;
  if (x == 0 || x >= limit) return std::nullopt;
  const int xi = static_cast<int>(x);
  splitter.SplitX = xi - 1;
  PaneRects rects;
  rects.tree_x = 0;
  rects.tree_width = xi - 1;
  rects.listing_x = xi + 2;
  rects.listing_width = client_width - xi - 2;
  rects.height = client_height;
  return rects;
}

}  // namespace tabulon
