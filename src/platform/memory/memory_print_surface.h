// A printer held in memory: it records the job, every page and the lines
// drawn on it, and can be told to fail a page. The record outlives the
// surface, so a test can read it after the job has released the surface.
#ifndef TABULON_PLATFORM_MEMORY_MEMORY_PRINT_SURFACE_H_
#define TABULON_PLATFORM_MEMORY_MEMORY_PRINT_SURFACE_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print_surface.h"
#include "platform/rich_text.h"

namespace tabulon {

struct DrawnLine {
  std::string text;
  std::vector<TextRun> runs;
  Rect bounds;  // twips
};

struct PrintedPage {
  std::vector<DrawnLine> lines;
  // Lines the layout drew itself (heading, page number), in order.
  std::vector<DrawnLine> texts;
  bool ended = false;
};

struct PrintJournal {
  std::vector<std::string> doc_names;  // one per StartDoc
  std::vector<PrintedPage> pages;      // every page begun
  int start_page_calls = 0;
  int end_page_calls = 0;
  int end_doc_calls = 0;
  int abort_doc_calls = 0;
  bool destroyed = false;
  int lines_outside_page = 0;  // drawn while no page was open
  // Every call in order: "StartDoc", "StartPage", "EndPage", "EndDoc",
  // "AbortDoc", "DeleteDC".
  std::vector<std::string> calls;
};

class MemoryPrintSurface : public PrintSurface {
 public:
  // A printable area of 4800 x 6300 pixels at 600 dpi: A4-like.
  MemoryPrintSurface(int horzres = 4800, int vertres = 6300,
                     int logpixelsx = 600, int logpixelsy = 600);
  ~MemoryPrintSurface() override;

  int GetDeviceCaps(int index) const override;
  int StartDoc(std::string_view doc_name) override;
  int StartPage() override;
  int EndPage() override;
  int EndDoc() override;
  int AbortDoc() override;
  // Lines rendered while measuring are not recorded.
  bool SetMeasuring(bool measuring) override {
    measuring_ = measuring;
    return true;
  }
  // As high as the format's size, like a line of the listing.
  std::int32_t TextHeight(const CHARFORMAT& format) override;
  void DrawText(const Rect& rc, std::string_view text, const CHARFORMAT& format,
                Align align) override;

  void SetDeviceCaps(int index, int value) { caps_[index] = value; }
  // The n-th call (counting from 1) of StartPage or EndPage fails.
  void FailStartPageAt(int n) { fail_start_page_at_ = n; }
  void FailEndPageAt(int n) { fail_end_page_at_ = n; }

  // Called by the rich text that renders onto this surface.
  void DrawLine(DrawnLine line);

  std::shared_ptr<const PrintJournal> Journal() const { return journal_; }

 private:
  std::map<int, int> caps_;
  int fail_start_page_at_ = 0;
  int fail_end_page_at_ = 0;
  bool page_open_ = false;
  bool measuring_ = false;
  std::shared_ptr<PrintJournal> journal_;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_MEMORY_MEMORY_PRINT_SURFACE_H_
