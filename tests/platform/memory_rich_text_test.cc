/*
 * Checks the in-memory rich text control through its public calls, then prints it onto an
 * in-memory surface and reads back what was drawn. Text goes in through Insert under the current
 * insertion format, and the tests compare the resulting paragraphs, runs and character positions.
 * The printing tests feed the position returned for one page into the next as its start. What the
 * surface records is held in a journal that can still be read after the surface itself is gone.
 */
#include "platform/memory/memory_rich_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/memory/memory_print_surface.h"

namespace tabulon {
namespace {

CHARFORMAT Format(std::int32_t height, std::uint32_t effects = 0) {
  CHARFORMAT format;
  format.dwMask = kStyleMask;
  format.yHeight = height;
  format.dwEffects = effects;
  format.szFaceName = "Sans";
  return format;
}

std::vector<Paragraph> Paragraphs(const MemoryRichText& text) {
  return text.Content().paragraphs;
}

// Runs merge across separate inserts when their formats are equal, so "    " and "Rock" become one
// run. Four breaks make five paragraphs, the first and last of them empty, and a break counts as
// one position: the length here is 16.
TEST(MemoryRichTextTest, LineBreaksMakeParagraphsAndEqualRunsMerge) {
  MemoryRichText text;
  const CHARFORMAT bold = Format(192, CFE_BOLD);
  const CHARFORMAT plain = Format(192);
  text.SetInsertionFormat(bold);
  for (const char* piece : {"\r", "    ", "Rock"}) text.Insert(piece);
  text.SetInsertionFormat(plain);
  for (const char* piece : {"\r", "a", "\r", "b"}) text.Insert(piece);
  text.Insert(" c\r");

  EXPECT_EQ(Paragraphs(text), (std::vector<Paragraph>{{},
                                                      {{{"    Rock", bold}}},
                                                      {{{"a", plain}}},
                                                      {{{"b c", plain}}},
                                                      {}}));
  EXPECT_EQ(text.Length(), 1 + 8 + 1 + 1 + 1 + 3 + 1);
  EXPECT_EQ(text.GetSelection(), (CHARRANGE{text.Length(), text.Length()}));
}

// A position stands for one character, whatever its size in bytes. A byte that belongs to no valid
// UTF-8 sequence counts as one position by itself, so the three bytes of an encoded surrogate
// count as 3. The split "\xC3", "\xA9" case gives 1, so counting has to work on the joined text
// and not on each insert.
TEST(MemoryRichTextTest, PositionsCountCharactersAndEachInvalidByteAsOne) {
  const struct {
    std::vector<std::string> inserts;
    std::int32_t length;
  } cases[] = {
      {{"abc"}, 3},
      {{"caf\xC3\xA9"}, 4},                       // é
      {{"\xE2\x82\xAC", "\xF0\x9F\x8E\xB5"}, 2},  // € and a note
      {{"\xFF\xFE"}, 2},                          // not UTF-8
      {{"\xE2\x82"}, 2},                          // cut short
      {{"\xC0\xAF"}, 2},                          // overlong
      {{"\xED\xA0\x80"}, 3},                      // a surrogate
      {{"\xC3", "\xA9"}, 1},  // one character in two inserts
      {{"a\rb", "\r"}, 4},
  };
  for (const auto& c : cases) {
    MemoryRichText text;
    for (const auto& piece : c.inserts) text.Insert(piece);
    EXPECT_EQ(text.Length(), c.length) << ::testing::PrintToString(c.inserts);
    // An end of -1 means the end of the text, and GetSelection gives it back as the real position.
    text.SetSelection({0, -1});
    EXPECT_EQ(text.GetSelection(), (CHARRANGE{0, c.length}));
  }
}

TEST(MemoryRichTextTest, InsertReplacesTheSelectionAnywhere) {
  MemoryRichText text;
  const CHARFORMAT plain = Format(192);
  const CHARFORMAT bold = Format(192, CFE_BOLD);
  text.SetInsertionFormat(plain);
  text.Insert("h\xC3\xA9llo world");
  // Positions 6 to 11 cover "world", although the two-byte é puts it one byte further on. After
  // the replacement the caret stands at 6 + 5 + 1 + 4 = 16.
  text.SetSelection({6, 11});
  text.SetInsertionFormat(bold);  // also makes "world" bold
  text.Insert("there\rnext");

  EXPECT_EQ(Paragraphs(text), (std::vector<Paragraph>{
                                  {{{"h\xC3\xA9llo ", plain}, {"there", bold}}},
                                  {{{"next", bold}}}}));
  EXPECT_EQ(text.GetSelection(), (CHARRANGE{16, 16}));

  text.SetSelection({2, 0});  // reversed
  EXPECT_EQ(text.GetSelection(), (CHARRANGE{0, 2}));
  // Bold was the last format set, yet selecting inside plain text makes plain the insertion format
  // again. Code that moves the selection must set its format afterwards, not before.
  text.SetSelection({0, 0});
  text.Insert("\r");
  EXPECT_EQ(text.PlainText(), "\rh\xC3\xA9llo there\rnext");
  EXPECT_EQ(text.InsertionFormat(), plain) << "the caret took the format";
}

TEST(MemoryRichTextTest, SetInsertionFormatOverASelectionFormatsIt) {
  MemoryRichText text;
  const CHARFORMAT plain = Format(192);
  const CHARFORMAT big = Format(400);
  text.SetInsertionFormat(plain);
  text.Insert("abc\rdef");
  // In "abc\rdef" the break sits at position 3, so 2 to 5 covers "c", the break and "d". The runs
  // on both sides are split at the edges of the selection.
  text.SetSelection({2, 5});
  text.SetInsertionFormat(big);
  EXPECT_EQ(Paragraphs(text),
            (std::vector<Paragraph>{{{{"ab", plain}, {"c", big}}},
                                    {{{"d", big}, {"ef", plain}}}}));
}

// An empty document still holds one paragraph without runs, not zero paragraphs. The hidden state
// of the selection survives Clear along with the format.
TEST(MemoryRichTextTest, ClearEmptiesTheDocumentAndKeepsTheFormat) {
  MemoryRichText text;
  text.SetInsertionFormat(Format(300));
  text.Insert("some\rtext");
  text.HideSelection(true);
  text.Clear();
  EXPECT_EQ(Paragraphs(text), std::vector<Paragraph>(1));
  EXPECT_EQ(text.GetSelection(), (CHARRANGE{0, 0}));
  EXPECT_EQ(text.Content().default_format, Format(300));
  EXPECT_TRUE(text.SelectionHidden());
}

class RenderTest : public ::testing::Test {
 protected:
  std::vector<std::string> Lines(const PrintedPage& page) {
    std::vector<std::string> lines;
    for (const DrawnLine& line : page.lines) lines.push_back(line.text);
    return lines;
  }
  // Prints one page and returns the position where the next page has to start, or -1 when the page
  // could not be started.
  std::int32_t Render(const Rect& rc, CHARRANGE range) {
    if (surface->StartPage() <= 0) return -1;
    std::int32_t next = text.RenderRange(*surface, rc, range);
    surface->EndPage();
    return next;
  }

  MemoryRichText text;
  std::unique_ptr<MemoryPrintSurface> surface =
      std::make_unique<MemoryPrintSurface>();
};

TEST_F(RenderTest, PagesHoldWholeParagraphsAsHighAsTheirTallestRun) {
  text.SetInsertionFormat(Format(200));
  text.Insert("\rone\rtwo");  // positions: 0 break, 1-3, 4 break, 5-7
  text.SetInsertionFormat(Format(400));
  text.Insert(" tall");
  text.SetInsertionFormat(Format(200));
  text.Insert("\rfour");

  // The rectangle is 500 high. Page one takes 200 + 200, and the 400 of "two tall" would make 800,
  // so it stops at 5. Page two holds 400, and "four" would make 600, so it stops at 14.
  const Rect rc{100, 50, 900, 550};
  EXPECT_EQ(Render(rc, {0, -1}), 5);  // "", "one": the tall line won't fit
  EXPECT_EQ(Render(rc, {5, -1}), 14);
  EXPECT_EQ(Render(rc, {14, -1}), 18);

  auto journal = surface->Journal();
  ASSERT_EQ(journal->pages.size(), 3u);
  EXPECT_EQ(Lines(journal->pages[0]), (std::vector<std::string>{"", "one"}));
  EXPECT_EQ(Lines(journal->pages[1]), std::vector<std::string>{"two tall"});
  EXPECT_EQ(Lines(journal->pages[2]), std::vector<std::string>{"four"});
  // The empty first paragraph takes up 200 as well, so "one" begins at 50 + 200 = 250.
  EXPECT_EQ(journal->pages[0].lines[1].bounds, (Rect{100, 250, 900, 450}));
  EXPECT_EQ(journal->pages[1].lines[0].bounds, (Rect{100, 50, 900, 450}));
  EXPECT_EQ(journal->pages[1].lines[0].runs.size(), 2u);
}

TEST_F(RenderTest, DrawsAtLeastOneLineAndStopsAtTheRangeEnd) {
  text.SetInsertionFormat(Format(1000));
  text.Insert("first line\rsecond");
  const Rect tiny{0, 0, 500, 10};
  // Drawing one line even when it is too high guarantees progress; otherwise a loop over the pages
  // would get the same position back for ever.
  EXPECT_EQ(Render(tiny, {0, -1}), 11) << "a line too high still goes down";
  EXPECT_EQ(Render(tiny, {6, 8}), 8) << "a selection inside a line";
  EXPECT_EQ(Render(tiny, {17, -1}), 17) << "nothing left";

  auto journal = surface->Journal();
  EXPECT_EQ(Lines(journal->pages[0]), std::vector<std::string>{"first line"});
  EXPECT_EQ(Lines(journal->pages[1]), std::vector<std::string>{"li"});
  EXPECT_TRUE(journal->pages[2].lines.empty());
}

TEST_F(RenderTest, AParagraphWithoutRunsTakesTheInsertionHeightOr240) {
  text.Insert("\r\r\r");
  const Rect rc{0, 0, 500, 480};
  EXPECT_EQ(Render(rc, {0, -1}), 2);
  text.SetInsertionFormat(Format(100));
  // Three breaks make four paragraphs, but the range ends at position 3, and the empty paragraph
  // after the last break draws no line.
  EXPECT_EQ(Render(rc, {0, -1}), 3);
  auto journal = surface->Journal();
  EXPECT_EQ(journal->pages[0].lines.size(), 2u);  // 2 x 240 fill 480
  EXPECT_EQ(journal->pages[1].lines.size(), 3u);  // 3 x 100
}

TEST(MemoryPrintSurfaceTest, RecordsTheJobAndFailsThePageItIsToldTo) {
  auto surface = std::make_unique<MemoryPrintSurface>(4800, 6300, 600, 300);
  auto journal = surface->Journal();
  EXPECT_EQ(surface->GetDeviceCaps(HORZRES), 4800);
  EXPECT_EQ(surface->GetDeviceCaps(LOGPIXELSY), 300);
  surface->SetDeviceCaps(LOGPIXELSX, 0);
  EXPECT_EQ(surface->GetDeviceCaps(LOGPIXELSX), 0);

  // Pages are counted from 1 by attempts. The second page stays in the journal with ended false,
  // while the failed third start adds no page, so the line drawn after it counts as outside a
  // page.
  surface->FailStartPageAt(3);
  surface->FailEndPageAt(2);
  surface->StartDoc("Tabulon");
  EXPECT_GT(surface->StartPage(), 0);
  EXPECT_GT(surface->EndPage(), 0);
  EXPECT_GT(surface->StartPage(), 0);
  EXPECT_LE(surface->EndPage(), 0);
  EXPECT_LE(surface->StartPage(), 0);
  surface->DrawLine({"stray", {}, {}});
  surface->AbortDoc();
  EXPECT_FALSE(journal->destroyed);
  surface.reset();

  EXPECT_EQ(journal->doc_names, std::vector<std::string>{"Tabulon"});
  EXPECT_EQ(journal->pages.size(), 2u);
  EXPECT_TRUE(journal->pages[0].ended);
  EXPECT_FALSE(journal->pages[1].ended);
  EXPECT_EQ(journal->lines_outside_page, 1);
  EXPECT_EQ(journal->abort_doc_calls, 1);
  EXPECT_EQ(journal->end_doc_calls, 0);
  EXPECT_TRUE(journal->destroyed);
  EXPECT_EQ(journal->calls.back(), "DeleteDC");
}

}  // namespace
}  // namespace tabulon
