/*
 * Plays the printer for a print job and notes the job's calls in a shared journal. StartPage opens
 * a page, DrawText and DrawLine add to the newest one while it is open, and EndPage closes it;
 * drawing with no page open raises a counter instead.
 */
#include "platform/memory/memory_print_surface.h"

#include <utility>

namespace tabulon {

MemoryPrintSurface::MemoryPrintSurface(int horzres, int vertres, int logpixelsx,
                                       int logpixelsy)
    : caps_{{HORZRES, horzres},
            {VERTRES, vertres},
            {LOGPIXELSX, logpixelsx},
            {LOGPIXELSY, logpixelsy}},
      journal_(std::make_shared<PrintJournal>()) {}

MemoryPrintSurface::~MemoryPrintSurface() {
  journal_->destroyed = true;
  journal_->calls.push_back("DeleteDC");
}

int MemoryPrintSurface::GetDeviceCaps(int index) const {
  auto it = caps_.find(index);
  return it == caps_.end() ? 0 : it->second;
}

int MemoryPrintSurface::StartDoc(std::string_view doc_name) {
  journal_->doc_names.emplace_back(doc_name);
  journal_->calls.push_back("StartDoc");
  return 1;
}

int MemoryPrintSurface::StartPage() {
  int n = ++journal_->start_page_calls;
  journal_->calls.push_back("StartPage");
  // The count goes up before this test, so failed calls count too; the default 0 matches no call,
  // as n starts at 1. A failed start adds no page.
  if (n == fail_start_page_at_) return 0;
  journal_->pages.emplace_back();
  page_open_ = true;
  return 1;
}

int MemoryPrintSurface::EndPage() {
  int n = ++journal_->end_page_calls;
  journal_->calls.push_back("EndPage");
  if (!page_open_) return 0;
  // The page closes even when this call is set to fail: it stays in the journal with ended false,
  // and later drawing counts as outside.
  page_open_ = false;
  if (n == fail_end_page_at_) return 0;
  journal_->pages.back().ended = true;
  return 1;
}

int MemoryPrintSurface::EndDoc() {
  ++journal_->end_doc_calls;
  journal_->calls.push_back("EndDoc");
  return 1;
}

int MemoryPrintSurface::AbortDoc() {
  ++journal_->abort_doc_calls;
  journal_->calls.push_back("AbortDoc");
  return 1;
}

std::int32_t MemoryPrintSurface::TextHeight(const CHARFORMAT& format) {
  return format.yHeight > 0 ? format.yHeight : 240;
}

void MemoryPrintSurface::DrawText(const Rect& rc, std::string_view text,
                                  const CHARFORMAT& format, Align) {
  DrawnLine line{std::string(text), {{std::string(text), format}}, rc};
  if (!page_open_) {
    ++journal_->lines_outside_page;
    return;
  }
  journal_->pages.back().texts.push_back(std::move(line));
}

void MemoryPrintSurface::DrawLine(DrawnLine line) {
  // Tested before the open page, so measuring between pages does not raise lines_outside_page.
  if (measuring_) return;
  if (!page_open_) {
    ++journal_->lines_outside_page;
    return;
  }
  journal_->pages.back().lines.push_back(std::move(line));
}

}  // namespace tabulon
