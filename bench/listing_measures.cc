// Measures 1 to 5: List Sub-Folders, GenerateListing and its pane, Save As in
// every format and Print, each against its reference.
#include <QPageSize>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>
#include <memory>
#include <string>

#include "app/commands.h"
#include "bench/bench_measures.h"
#include "output/print_listing.h"

namespace tabulon::bench {

void RegisterMeasures(Session& s, int repetitions) {
  const auto add = [&](const char* key, auto body) {
    AddMeasure(s, repetitions, key, body);
  };

  add("list_subfolders", [&s](benchmark::State& state) {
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

  add("generate_listing", [&s](benchmark::State& state) {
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
  add("formatted_plain_edit",
      [&s](benchmark::State& state) { MeasurePlainEdit(state, s); });
  add("listing_pane_part", [&s](benchmark::State& state) {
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

  // One album more while every other folder is listed: the command, the
  // rebuild and the paint.
  add("list_one_more", [&s](benchmark::State& state) {
    MeasureListFolder(state, s.Listed(), s.FirstFolder(1));
  });

  // A save ends in a sync of its file, which on most file systems also
  // writes out whatever earlier steps (the fixtures, the prints) left
  // unwritten; each timed save starts with the disk settled, so it pays
  // for its own file only.
  const auto settle_disk = [] { ::sync(); };
  add("save_rtf", [&s, settle_disk](benchmark::State& state) {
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
    QTextDocument* document = s.Listed().listing_pane()->document();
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

  add("print_pdf", [&s](benchmark::State& state) {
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
  add("qt_print_pdf", [&s](benchmark::State& state) {
    QTextDocument* document = s.Listed().listing_pane()->document();
    const QString path =
        QString::fromStdString((s.work() / "reference.pdf").string());
    Measure(
        state, [] {},
        [&] {
          QPrinter printer(QPrinter::HighResolution);
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(path);
          printer.setPageSize(QPageSize(QPageSize::A4));
          document->print(&printer);
        });
    s.pages["qt_print_pdf"] = CountPdfPages(s.work() / "reference.pdf");
  });
}

}  // namespace tabulon::bench
