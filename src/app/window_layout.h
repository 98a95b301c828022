// Geometry of the main window and its two panes.
#ifndef TABULON_APP_WINDOW_LAYOUT_H_
#define TABULON_APP_WINDOW_LAYOUT_H_

#include <cstdint>
#include <optional>

namespace tabulon {

struct WindowGeometry {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

WindowGeometry ComputeWindowGeometry(std::uint32_t screen_cx,
                                     std::uint32_t screen_cy);

inline constexpr int kInitialSplitX = 200;
inline constexpr int kSplitterGap = 3;

struct PaneRects {
  int tree_x, tree_width;
  int listing_x, listing_width;
  int height;
};

struct SplitterState {
  std::int32_t SplitX = kInitialSplitX;
  std::int32_t Dragging = 0;
};

// LayoutPanes: where the panes go for a client size.
PaneRects LayoutPanes(const SplitterState& splitter, int client_width,
                      int client_height);

// MoveSplitter, with x the low 16 bits of the pointer's client x. Returns
// the new pane rectangles when the split moved.
std::optional<PaneRects> MoveSplitter(SplitterState& splitter,
                                      std::uint32_t x_word, int client_width,
                                      int client_height);

}  // namespace tabulon

#endif  // TABULON_APP_WINDOW_LAYOUT_H_
