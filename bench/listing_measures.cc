// Measures 1 to 5: List Sub-Folders, GenerateListing and its pane, Save As in
// every format and Print, each against its reference.
#include <QPageSize>
#include <QPlainTextDocumentLayout>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "bench/bench_measures.h"
#include "output/print_listing.h"
#include "platform/audio_tags.h"

namespace tabulon::bench {
namespace {

// About 650 A4 pages of the listing, well inside what Qt's layout can place.
constexpr int kPrintPartLines = 50000;

std::vector<std::unique_ptr<QTextDocument>> PrintParts(
    const QTextDocument& document) {
  std::vector<std::unique_ptr<QTextDocument>> parts;
  const int blocks = document.blockCount();
  for (int first = 0; first < blocks; first += kPrintPartLines) {
    const int last = std::min(blocks, first + kPrintPartLines) - 1;
    QTextCursor cursor(document.findBlockByNumber(first));
    const QTextBlock end = document.findBlockByNumber(last);
    cursor.setPosition(end.position() + end.length() - 1,
                       QTextCursor::KeepAnchor);
    // A plain text layout, as the pane's document has: print() lays out
    // only its own copy.
    auto part = std::make_unique<QTextDocument>();
    part->setDocumentLayout(new QPlainTextDocumentLayout(part.get()));
    part->setDefaultFont(document.defaultFont());
    part->setDocumentMargin(document.documentMargin());
    QTextCursor(part.get()).insertFragment(cursor.selection());
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace

void RegisterMeasures(Session& s, int repetitions) {
  const auto add = [&](const char* key, auto body) {
    AddMeasure(s, repetitions, key, body);
  };
  // A measure whose growth is judged.
  const auto add_grown = [&](const char* key, auto body) {
    AddMeasure(s, std::max(repetitions, kGrowthRounds), key, body);
  };

  add_grown("list_subfolders", [&s](benchmark::State& state) {
    std::unique_ptr<ui::MainWindow> window;
    Measure(
        state, [&] { window = s.NewWindow(); },
        [&] {
          MarkSubFolders(window->app(), true);
          Settle(*window->tree_pane());
        });
    s.KeepMarked(std::move(window));
  });
  add("find_dirs", [&s](benchmark::State& state) {
    Measure(
        state, [] {},
        [&] {
          RunQuietly({"find", s.library().string(), "-type", "d"});
        });
  });

  add_grown("generate_listing", [&s](benchmark::State& state) {
    ui::MainWindow& window = s.Listed();
    ui::ListingPane& pane = *window.listing_pane();
    Measure(
        state,
        [&] {
          // From an empty pane, as after the first List Sub-Folders.
          pane.clear();
          Settle(pane);
        },
        [&] {
          GenerateListing(window.app());
          SettleText(pane);
        });
  });
  add("find_mp3", [&s](benchmark::State& state) {
    Measure(
        state, [] {},
        [&] {
          RunQuietly({"find", s.library().string(), "-iname", "*.mp3"});
        });
  });
  add_grown("formatted_plain_edit",
            [&s](benchmark::State& state) { MeasurePlainEdit(state, s); });
  add_grown("listing_pane_part", [&s](benchmark::State& state) {
    const RecordingRichText& recording = s.Recording();
    std::unique_ptr<ui::ListingPane> pane;
    Measure(
        state,
        [&] {
          pane.reset();
          pane = s.FreshPane();
        },
        [&] {
          recording.ReplayInto(*pane);
          SettleText(*pane);
        });
  });

  // B after the pane part, so that the pane part, like C, does not follow
  // the freeing of B's laid-out document.
  add("plain_text_edit", [&s](benchmark::State& state) {
    const QString& text = s.PlainText();
    std::unique_ptr<QTextEdit> edit;
    Measure(
        state,
        [&] {
          edit.reset();
          edit = s.FreshTextEdit();
        },
        [&] {
          edit->setPlainText(text);
          SettleText(*edit);
        });
  });

  // The listing with playing times and totals, by name, against the same
  // one ordered by playing time with the totals of whole sub-trees: each
  // file's details read once either way.
  const auto with_details = [&s](benchmark::State& state, bool shaped) {
    ui::MainWindow& window = s.Listed();
    ui::ListingPane& pane = *window.listing_pane();
    App& app = window.app();
    const DetailOptions kept = app.details;
    AudioTagReader* const kept_reader = app.audio_tags;
    const std::unique_ptr<AudioTagReader> reader = MakeNativeAudioTagReader();
    app.audio_tags = reader.get();
    app.details.columns = {DetailColumn::kDuration};
    app.details.totals = true;
    if (shaped) {
      app.details.tree_totals = true;
      app.details.sort = {SortKey::kDuration, false};
    }
    Measure(
        state,
        [&] {
          pane.clear();
          Settle(pane);
        },
        [&] {
          GenerateListing(app);
          SettleText(pane);
        });
    app.details = kept;
    app.audio_tags = kept_reader;
  };
  add("listing_by_name_totals",
      [with_details](benchmark::State& state) { with_details(state, false); });
  add("listing_by_duration_tree_totals",
      [with_details](benchmark::State& state) { with_details(state, true); });

  // One album more while every other folder is listed: the command, the
  // rebuild and the paint.
  add_grown("list_one_more", [&s](benchmark::State& state) {
    MeasureListFolder(state, s.Listed(), s.FirstFolder(1));
  });

  // A save ends in a sync of its file, which on most file systems also
  // writes out whatever earlier steps (the fixtures, the prints) left
  // unwritten; each timed save starts with the disk settled, so it pays
  // for its own file only.
  const auto settle_disk = [] { ::sync(); };
  add_grown("save_rtf", [&s, settle_disk](benchmark::State& state) {
    App& app = s.OutputApp();
    Measure(state, settle_disk, [&] { SaveListingAs(app); });
  });
  // Each further format of Save As, against the RTF of the same run.
  for (const auto& [key, pattern] : kExportMeasures) {
    add(key, [&s, settle_disk,
              pattern = std::string(pattern)](benchmark::State& state) {
      App& app = s.OutputApp();
      s.save_pattern = pattern;
      Measure(state, settle_disk, [&] { SaveListingAs(app); });
      s.save_pattern = "*.rtf";
    });
  }
  add("to_html", [&s, settle_disk](benchmark::State& state) {
    // A long listing is kept compactly: the reference gets its document.
    const std::unique_ptr<QTextDocument> document =
        s.Listed().listing_pane()->CopyDocument();
    const QString path =
        QString::fromStdString((s.work() / "listing.html").string());
    Measure(state, settle_disk, [&] {
      QSaveFile file(path);
      if (file.open(QIODevice::WriteOnly)) {
        file.write(document->toHtml().toUtf8());
        file.commit();
      }
    });
  });

  add_grown("print_pdf", [&s](benchmark::State& state) {
    App& app = s.OutputApp();
    Measure(
        state, [] {}, [&] { PrintListing(app); });
    s.pages["print_pdf"] = CountPdfPages(s.work() / "listing.pdf");
  });
  // The same listing laid out in two columns, and with a heading and page
  // numbers too, whose "of M" costs a dry run of the layout first.
  const std::pair<const char*, PageSetup> layouts[] = {
      {"print_pdf_two_columns", PageSetup{2, false, "", false}},
      {"print_pdf_two_columns_numbered", PageSetup{2, true, "", true}},
  };
  for (const auto& [key, layout] : layouts) {
    add(key, [&s, key, layout](benchmark::State& state) {
      App& app = s.OutputApp();
      app.page_setup = layout;
      Measure(
          state, [] {}, [&] { PrintListing(app); });
      app.page_setup = PageSetup{};
      s.pages[key] = CountPdfPages(s.work() / "listing.pdf");
    });
  }
  // Qt lays a printed document out in 26.6 fixed point: at 1200 dpi it
  // gives up after the first page of a document of more than about 2,300 A4
  // pages (the larger library has 3,143). So the reference prints the
  // listing in parts of kPrintPartLines lines, each a document of the same
  // formats and font copied outside the timing, each into a PDF of its own;
  // print() copies and lays out each part as it would the whole (on the
  // smaller library: 3,848 ms in parts, 3,852 whole, the same 1,747 pages).
  add("qt_print_pdf", [&s](benchmark::State& state) {
    const std::vector<std::unique_ptr<QTextDocument>> parts =
        PrintParts(*s.Listed().listing_pane()->CopyDocument());
    const auto path = [&](std::size_t i) {
      return s.work() / ("reference-" + std::to_string(i) + ".pdf");
    };
    Measure(
        state, [] {},
        [&] {
          for (std::size_t i = 0; i < parts.size(); ++i) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path(i)));
            printer.setPageSize(QPageSize(QPageSize::A4));
            parts[i]->print(&printer);
          }
        });
    int pages = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      pages += CountPdfPages(path(i));
    }
    s.pages["qt_print_pdf"] = pages;
    s.pages["qt_print_pdf_parts"] = static_cast<int>(parts.size());
  });
}

}  // namespace tabulon::bench
