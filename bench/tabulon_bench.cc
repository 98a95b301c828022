// Speed at scale: the folder tree, the listing, Save As and Print on a large
// music library, each through the real panes (offscreen), each timed against
// a reference measured in the same run, and the growth from one library to
// one twice its size, and from one huge folder to one ten times as large.
//
//   tabulon_bench --fixture=LIBRARY [--double=LIBRARY2]
//                 [--flat=FLAT --flat-large=FLAT10 --list-program=PATH]
//                 [--repetitions=N] [Google Benchmark flags]
//
// LIBRARY is a folder made by make_fixture, FLAT one made by make_fixture
// --flat; PATH is tabulon-list. A measure whose folder is not given is left
// out.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "listing/listing_generator.h"
#include "options/options_dialog.h"
#include "output/print_listing.h"
#include "output/save_listing.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_key_store.h"
#include "qt_listing/listing_pane.h"
#include "qt_listing/qt_print_surface.h"
#include "state/app.h"
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"

extern char** environ;

namespace tabulon::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// Waiting until a pane has shown what it holds.

// Runs what is queued (delayed item layout, header sizing, update
// requests), then paints the visible part now; a tree view lays out its
// pending items when it paints.
void Settle(QWidget& widget) {
  QCoreApplication::processEvents();
  widget.repaint();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) {
    area->viewport()->repaint();
  }
  QCoreApplication::processEvents();
}

// A text edit lays out a long document in steps on a timer; asking for the
// document's size finishes the layout at once (a plain text edit's layout
// knows its size without laying anything out).
template <typename Edit>
void SettleText(Edit& edit) {
  edit.document()->documentLayout()->documentSize();
  Settle(edit);
}

// ---------------------------------------------------------------------------
// The listing pane's input, recorded once and replayed, to time the pane
// apart from the folder walk.

class RecordingRichText : public RichText {
 public:
  struct Op {
    enum Kind {
      kBegin,
      kEnd,
      kClear,
      kFormat,
      kInsert,
      kInsertName
    } kind = kClear;
    CHARFORMAT format;
    std::string text;
  };

  void Clear() override { Add(Op::kClear); }
  void SetInsertionFormat(const CHARFORMAT& format) override {
    Add(Op::kFormat).format = format;
  }
  void Insert(std::string_view text) override {
    Add(Op::kInsert).text = std::string(text);
  }
  void InsertName(std::string_view name) override {
    Add(Op::kInsertName).text = std::string(name);
  }
  void BeginRebuild() override { Add(Op::kBegin); }
  void EndRebuild() override { Add(Op::kEnd); }
  // Listings with details are not replayed.
  void SetTabStops(const std::vector<TabStop>&) override {}
  std::int32_t MeasureText(std::string_view, const CHARFORMAT&) const override {
    return 0;
  }
  CHARRANGE GetSelection() const override { return {}; }
  void SetSelection(CHARRANGE) override {}
  void HideSelection(bool) override {}
  RichDocument Content() const override { return {}; }
  std::int32_t RenderRange(PrintSurface&, const Rect&,
                           CHARRANGE range) override {
    return range.cpMin;
  }
  void FreeRenderCache() override {}

  const std::vector<Op>& ops() const { return ops_; }

  void ReplayInto(RichText& target) const {
    for (const Op& op : ops_) {
      switch (op.kind) {
        case Op::kBegin:
          target.BeginRebuild();
          break;
        case Op::kEnd:
          target.EndRebuild();
          break;
        case Op::kClear:
          target.Clear();
          break;
        case Op::kFormat:
          target.SetInsertionFormat(op.format);
          break;
        case Op::kInsert:
          target.Insert(op.text);
          break;
        case Op::kInsertName:
          target.InsertName(op.text);
          break;
      }
    }
  }

 private:
  Op& Add(Op::Kind kind) {
    Op& op = ops_.emplace_back();
    op.kind = kind;
    return op;
  }

  std::vector<Op> ops_;
};

// The listing's paragraphs as the generator made them, each in the Qt form
// of the format it began in: the input of reference C. The first one is
// the document's own first paragraph.
struct FormattedLine {
  QTextCharFormat format;
  QString text;
};

std::vector<FormattedLine> FormattedLines(const RecordingRichText& recording) {
  using Op = RecordingRichText::Op;
  std::vector<FormattedLine> lines(1);
  QTextCharFormat format;
  const auto append = [&](std::string_view text) {
    lines.back().text +=
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  };
  for (const Op& op : recording.ops()) {
    if (op.kind == Op::kFormat) {
      format = ui::ListingPane::ToQtFormat(op.format, format);
    } else if (op.kind == Op::kInsertName) {
      append(op.text);
    } else if (op.kind == Op::kInsert) {
      std::string_view text = op.text;
      for (std::size_t end; (end = text.find('\r')) != text.npos;
           text.remove_prefix(end + 1)) {
        append(text.substr(0, end));
        lines.push_back({format, {}});
      }
      append(text);
    }
  }
  return lines;
}

// Reference C: the lines into a plain text edit, one edit block.
void FillPlainTextEdit(QPlainTextEdit& edit,
                       const std::vector<FormattedLine>& lines) {
  QTextCursor cursor(edit.document());
  cursor.beginEditBlock();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) cursor.insertBlock(QTextBlockFormat(), lines[i].format);
    if (!lines[i].text.isEmpty()) {
      cursor.insertText(lines[i].text, lines[i].format);
    }
  }
  cursor.endEditBlock();
}

// ---------------------------------------------------------------------------
// Reference commands.

bool RunQuietly(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  pid_t pid = 0;
  const int failed =
      posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Pages of a PDF file: one page object each.
int CountPdfPages(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
  int pages = 0;
  for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
       at = bytes.find("/Type /Page", at + 1)) {
    const char after = at + 11 < bytes.size() ? bytes[at + 11] : ' ';
    if (after != 's') ++pages;
  }
  return pages;
}

// ---------------------------------------------------------------------------
// One library and everything made from it, shared by the measures.

// The further formats of Save As, by their filters' patterns.
constexpr std::pair<const char*, const char*> kExportMeasures[] = {
    {"save_html", "*.html"}, {"save_text", "*.txt"}, {"save_markdown", "*.md"},
    {"save_odt", "*.odt"},   {"save_csv", "*.csv"},  {"save_json", "*.json"},
};

struct PendingMeasure {
  std::string name;
  int repetitions = 1;
  std::function<void(benchmark::State&)> body;
};

class Session {
 public:
  Session(std::string label, fs::path library, fs::path work)
      : label_(std::move(label)),
        library_(std::move(library)),
        work_(std::move(work)) {
    fs::create_directories(work_ / "sysfs");
    // The library is the only drive, a fixed disk.
    std::ofstream(work_ / "mountinfo")
        << "36 1 8:1 / " << library_.string()
        << " rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    file_system_ = std::make_unique<PosixFileSystem>(
        (work_ / "mountinfo").string(), (work_ / "sysfs").string());
    key_store_ =
        std::make_unique<PosixKeyStore>((work_ / "config" / "qzl").string());
  }

  const std::string& label() const { return label_; }
  // Pages of the last PDF each print measure wrote.
  std::map<std::string, int> pages;
  // The session's measures, in their order, until they are registered.
  std::vector<PendingMeasure> pending;
  // The filter the next Save As chooses, by its pattern.
  std::string save_pattern = "*.rtf";
  const fs::path& library() const { return library_; }
  const fs::path& work() const { return work_; }
  FileSystem& file_system() { return *file_system_; }

  // A window as at start-up, with the library's drive selected and made
  // the node the commands act on, as a right click leaves it.
  std::unique_ptr<ui::MainWindow> NewWindow() {
    auto window = std::make_unique<ui::MainWindow>(*file_system_, *key_store_);
    window->show();
    Settle(*window);
    App& app = window->app();
    const TreeItem drive =
        app.tree.GetNextItem(app.tree_state.RootNode, Relation::kChild);
    app.tree.SelectItem(drive);
    app.tree_state.CurrentNode = drive;
    BuildFolderPath(app, drive);
    PopulateFolder(app, drive);
    Settle(*window);
    return window;
  }

  // A window whose whole library is read, opened and listed.
  ui::MainWindow& Marked() {
    if (!marked_) {
      marked_ = NewWindow();
      MarkSubFolders(marked_->app(), true);
      Settle(*marked_->tree_pane());
    }
    return *marked_;
  }
  void KeepMarked(std::unique_ptr<ui::MainWindow> window) {
    if (!marked_) marked_ = std::move(window);
  }

  // The marked window with its listing generated and shown.
  ui::MainWindow& Listed() {
    ui::MainWindow& window = Marked();
    if (!listed_) {
      GenerateListing(window.app());
      SettleText(*window.listing_pane());
      listed_ = true;
    }
    return window;
  }

  // What the generator hands the pane, and the same text without formats.
  const RecordingRichText& Recording() {
    if (!recording_) {
      App& from = Marked().app();
      recording_ = std::make_unique<RecordingRichText>();
      ScriptedDialogs dialogs;
      App app(from.tree, *recording_, *file_system_, *key_store_, dialogs);
      app.tree_state = from.tree_state;
      app.options = from.options;
      app.FolderStyle = from.FolderStyle;
      app.ItemStyle = from.ItemStyle;
      GenerateListing(app);
    }
    return *recording_;
  }
  const QString& PlainText() {
    if (plain_text_.isNull()) {
      plain_text_ = Listed().listing_pane()->toPlainText();
    }
    return plain_text_;
  }
  const std::vector<FormattedLine>& Lines() {
    if (lines_.empty()) lines_ = FormattedLines(Recording());
    return lines_;
  }

  // A listing pane as the window has one, shown and empty; and the two
  // kinds of Qt text edit of the same size, without line wrap.
  std::unique_ptr<ui::ListingPane> FreshPane() {
    return Fresh(std::make_unique<ui::ListingPane>());
  }
  std::unique_ptr<QPlainTextEdit> FreshPlainTextEdit() {
    auto edit = std::make_unique<QPlainTextEdit>();
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return Fresh(std::move(edit));
  }
  std::unique_ptr<QTextEdit> FreshTextEdit() {
    auto edit = std::make_unique<QTextEdit>();
    edit->setLineWrapMode(QTextEdit::NoWrap);
    return Fresh(std::move(edit));
  }

  // The drive's first folder (depth 0: an artist, or the huge folder), and
  // the first folder in that (1: an album). The drive is the library's top.
  TreeItem FirstFolder(int depth) {
    App& app = Marked().app();
    const TreeItem drive =
        app.tree.GetNextItem(app.tree_state.RootNode, Relation::kChild);
    TreeItem node = app.tree.GetNextItem(drive, Relation::kChild);
    for (int i = 0; i < depth && node != kNullItem; ++i) {
      node = app.tree.GetNextItem(node, Relation::kChild);
    }
    return node;
  }

  // The application of the listed window, with dialogs that answer at once.
  App& OutputApp() {
    if (!output_app_) {
      App& from = Listed().app();
      // Save As answers with the filter of save_pattern.
      output_dialogs_.save_file = [this](SaveFileRequest& request) {
        const std::vector<SaveFilter>& filters = SaveFilters();
        for (std::size_t i = 0; i < filters.size(); ++i) {
          if (save_pattern == filters[i].pattern) {
            request.filter_index = static_cast<int>(i) + 1;
            break;
          }
        }
        return std::optional<std::string>(
            (work_ / ("listing." + save_pattern.substr(2))).string());
      };
      output_dialogs_.print_dialog = [this] {
        PrintChoice choice;
        choice.surface = ui::QtPrintSurface::ForPdf(
            QString::fromStdString((work_ / "listing.pdf").string()));
        return std::optional<PrintChoice>(std::move(choice));
      };
      output_app_ = std::make_unique<App>(
          from.tree, from.listing, *file_system_, *key_store_, output_dialogs_);
      output_app_->tree_state = from.tree_state;
      output_app_->options = from.options;
      output_app_->FolderStyle = from.FolderStyle;
      output_app_->ItemStyle = from.ItemStyle;
      output_app_->fonts = from.fonts;
    }
    return *output_app_;
  }

  // Tree nodes below the root, and lines of the listing.
  static int CountNodes(const TreeView& tree, TreeItem item) {
    int count = 0;
    for (TreeItem child = tree.GetNextItem(item, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(child, Relation::kNext)) {
      count += 1 + CountNodes(tree, child);
    }
    return count;
  }

 private:
  template <typename Edit>
  std::unique_ptr<Edit> Fresh(std::unique_ptr<Edit> edit) {
    edit->resize(Marked().listing_pane()->size());
    edit->show();
    Settle(*edit);
    return edit;
  }

  std::string label_;
  fs::path library_;
  fs::path work_;
  std::unique_ptr<PosixFileSystem> file_system_;
  std::unique_ptr<PosixKeyStore> key_store_;
  std::unique_ptr<ui::MainWindow> marked_;
  bool listed_ = false;
  std::unique_ptr<RecordingRichText> recording_;
  QString plain_text_;
  std::vector<FormattedLine> lines_;
  ScriptedDialogs output_dialogs_;
  std::unique_ptr<App> output_app_;
};

// ---------------------------------------------------------------------------
// The measures.

// Times `timed` once per iteration, after an untimed `setup`.
void Measure(benchmark::State& state, const std::function<void()>& setup,
             const std::function<void()>& timed) {
  for (auto _ : state) {
    setup();
    const Clock::time_point start = Clock::now();
    timed();
    const Clock::time_point end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

// Adds a measure of the session under "key@label", timed by hand.
template <typename Body>
void AddMeasure(Session& s, int repetitions, const char* key, Body body) {
  s.pending.push_back(
      {std::string(key) + "@" + s.label(), repetitions, std::move(body)});
}

// Registers the sessions' measures, each session's in its order and each
// measure of one session next to the same measure of the others, so that a
// growth compares figures taken in the same minute and beside the same
// windows, not a later minute of a busier process. The repetitions go
// round too, the whole list once for each, so that a ratio's two medians,
// and a growth's, are taken over the same minutes of the run: a slow
// minute slows both sides, not the one measure that ran in it.
void RegisterPending(const std::vector<Session*>& sessions) {
  std::size_t longest = 0;
  int rounds = 0;
  for (Session* s : sessions) {
    longest = std::max(longest, s->pending.size());
    for (const PendingMeasure& measure : s->pending) {
      rounds = std::max(rounds, measure.repetitions);
    }
  }
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < longest; ++i) {
      for (Session* s : sessions) {
        if (i >= s->pending.size()) continue;
        const PendingMeasure& measure = s->pending[i];
        if (round >= measure.repetitions) continue;
        // The collector gathers the runs of one name for their median.
        benchmark::RegisterBenchmark(measure.name.c_str(), measure.body)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  for (Session* s : sessions) s->pending.clear();
}

// An untimed List Sub-Folders of the library, before any measure: the
// run's first measure otherwise pays for the process's first window and
// walk (it once took 1.54 times find's time where other runs took 1.1 to
// 1.3).
void WalkOnce(Session& s) {
  std::unique_ptr<ui::MainWindow> window = s.NewWindow();
  MarkSubFolders(window->app(), true);
  Settle(*window->tree_pane());
}

// "&List Folder" on a listed folder, unlisted first (untimed): the command,
// the rebuild and the paint.
void MeasureListFolder(benchmark::State& state, ui::MainWindow& window,
                       TreeItem folder) {
  App& app = window.app();
  // Each rebuild fills a document of its own.
  const auto lines_shown = [&] {
    return window.listing_pane()->document()->blockCount();
  };
  const int listed_lines = lines_shown();
  Measure(
      state,
      [&] {
        app.tree_state.CurrentNode = folder;
        DispatchCommand(app, kCmdUnListFolder);
        SettleText(*window.listing_pane());
        // Else the measure would time a rebuild of what is shown.
        if (lines_shown() >= listed_lines) {
          state.SkipWithError("unlisting the folder took no line away");
        }
      },
      [&] {
        DispatchCommand(app, kCmdListFolder);
        SettleText(*window.listing_pane());
      });
}

// Reference C: the session's formatted lines into a fresh QPlainTextEdit.
void MeasurePlainEdit(benchmark::State& state, Session& s) {
  const std::vector<FormattedLine>& lines = s.Lines();
  std::unique_ptr<QPlainTextEdit> edit;
  Measure(
      state,
      [&] {
        edit.reset();
        edit = s.FreshPlainTextEdit();
      },
      [&] {
        FillPlainTextEdit(*edit, lines);
        SettleText(*edit);
      });
}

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

// A store of 100,000 names, as a user's hand-made or generated file might
// hold: opening the Options dialog reads it whole into the drop-down.
constexpr int kStoreNames = 100000;

fs::path BigStore(Session& s) {
  const fs::path path = s.work() / "big-store" / "qzl";
  if (!fs::exists(path)) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kStoreNames; ++i) out << "ext" << i << "\n";
  }
  return path;
}

void RegisterStoreMeasures(Session& s, int repetitions) {
  const auto add = [&](const char* key, auto body) {
    AddMeasure(s, repetitions, key, body);
  };
  add("open_options_big_store", [&s](benchmark::State& state) {
    PosixKeyStore store(BigStore(s).string());
    QWidget owner;
    ui::QtDialogs dialogs(&owner);
    App& from = s.Marked().app();
    App app(from.tree, from.listing, s.file_system(), store, dialogs);
    Measure(
        state, [] {},
        [&] {
          // Closed as soon as it shows: the time is the opening.
          QTimer::singleShot(0, [] {
            if (QWidget* open = QApplication::activeModalWidget()) {
              open->close();
            }
          });
          RunOptionsDialog(app, [&app] { RebuildListing(app); });
        });
  });
  add("combo_add_items", [&s](benchmark::State& state) {
    const fs::path path = BigStore(s);
    Measure(
        state, [] {},
        [&] {
          std::ifstream in(path, std::ios::binary);
          QStringList names;
          for (std::string line; std::getline(in, line);) {
            names.append(QStringLiteral("*.") + QString::fromStdString(line));
          }
          QComboBox box;
          box.setEditable(true);
          box.addItems(names);
          box.show();
          QApplication::processEvents();
        });
  });
}

// One folder of many files: listed in the window (the command, the rebuild
// and the paint), printed from the window, and printed by tabulon-list.
void RegisterFlatMeasures(Session& s, int repetitions, int print_repetitions,
                          const std::string& list_program) {
  const auto add = [&](const char* key, auto body) {
    AddMeasure(s, repetitions, key, body);
  };
  const auto add_print = [&](const char* key, auto body) {
    AddMeasure(s, print_repetitions, key, body);
  };
  add("flat_list", [&s](benchmark::State& state) {
    ui::MainWindow& window = s.Listed();
    MeasureListFolder(state, window, s.FirstFolder(0));
  });
  // Qt's own plain text edit with the same lines, for what its document
  // alone does with ten times the lines.
  add("flat_plain_edit",
      [&s](benchmark::State& state) { MeasurePlainEdit(state, s); });
  add_print("flat_print", [&s](benchmark::State& state) {
    App& app = s.OutputApp();
    Measure(
        state, [] {}, [&] { PrintListing(app); });
    s.pages["flat_print"] = CountPdfPages(s.work() / "listing.pdf");
  });
  if (list_program.empty()) return;
  add_print("flat_list_pdf", [&s, list_program](benchmark::State& state) {
    const fs::path pdf = s.work() / "tabulon-list.pdf";
    const std::string tracks = (s.library() / "tracks").string();
    Measure(
        state, [] {},
        [&] {
          RunQuietly(
              {list_program, "--format", "pdf", "-o", pdf.string(), tracks});
        });
    s.pages["flat_list_pdf"] = CountPdfPages(pdf);
  });
}

// ---------------------------------------------------------------------------
// Peak memory, in a process of its own so that nothing else has raised it.

long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

int RunMemoryPass(Session& s) {
  std::unique_ptr<ui::MainWindow> window = s.NewWindow();
  const long before = PeakKilobytes();
  MarkSubFolders(window->app(), true);
  Settle(*window->tree_pane());
  const long after_tree = PeakKilobytes();
  GenerateListing(window->app());
  SettleText(*window->listing_pane());
  const long after_listing = PeakKilobytes();
  const int nodes = Session::CountNodes(window->app().tree,
                                        window->app().tree_state.RootNode);
  const int lines = window->listing_pane()->document()->blockCount();
  std::printf("memory %d %d %ld %ld %ld\n", nodes, lines, before, after_tree,
              after_listing);
  return 0;
}

struct Memory {
  int nodes = 0;
  int lines = 0;
  long before = 0, after_tree = 0, after_listing = 0;  // kB
};

std::optional<Memory> MeasureMemory(const std::string& library) {
  const std::string command = "'/proc/" + std::to_string(getpid()) +
                              "/exe' --memory-pass '--fixture=" + library + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  Memory memory;
  char line[512];
  bool found = false;
  while (std::fgets(line, sizeof line, pipe)) {
    if (std::sscanf(line, "memory %d %d %ld %ld %ld", &memory.nodes,
                    &memory.lines, &memory.before, &memory.after_tree,
                    &memory.after_listing) == 5) {
      found = true;
    }
  }
  if (pclose(pipe) != 0 || !found) return std::nullopt;
  return memory;
}

// ---------------------------------------------------------------------------
// The report.

class Collector : public benchmark::ConsoleReporter {
 public:
  Collector()
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  // Keeps every repetition; shows each one only while there is no median.
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration) {
        seconds_[run.run_name.function_name].push_back(
            run.real_accumulated_time / static_cast<double>(run.iterations));
        if (run.repetitions <= 1) shown.push_back(run);
      } else if (run.aggregate_name == "median") {
        shown.push_back(run);
      }
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  // The median of the repetitions, in milliseconds.
  std::optional<double> Millis(const std::string& name) const {
    auto it = seconds_.find(name);
    if (it == seconds_.end() || it->second.empty()) return std::nullopt;
    std::vector<double> values = it->second;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median =
        n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return median * 1000.0;
  }

 private:
  std::map<std::string, std::vector<double>> seconds_;
};

class Summary {
 public:
  explicit Summary(const Collector& results) : results_(results) {}

  void Line(const std::string& title, std::optional<double> ours,
            std::optional<double> reference, std::optional<double> target,
            const char* unit = "ms") {
    if (!ours || !reference) return;
    const double ratio = *reference > 0 ? *ours / *reference : 0;
    std::string verdict;
    if (target) {
      const bool met = ratio <= *target;
      ++(met ? met_ : missed_);
      char text[32];
      std::snprintf(text, sizeof text, "<= %.1f %s", *target,
                    met ? "met" : "MISSED");
      verdict = text;
    }
    std::printf("%-46s %10.1f %s %10.1f %s %8.2f  %s\n", title.c_str(), *ours,
                unit, *reference, unit, ratio, verdict.c_str());
  }

  std::optional<double> Get(const char* key, const std::string& label) const {
    return results_.Millis(std::string(key) + "@" + label);
  }

  static std::optional<double> Sum(std::optional<double> a,
                                   std::optional<double> b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
  }

  int met() const { return met_; }
  int missed() const { return missed_; }

 private:
  const Collector& results_;
  int met_ = 0;
  int missed_ = 0;
};

void PrintMemory(const Session& s, const Memory& m, bool tree) {
  std::printf("-- peak memory, library %s\n", s.label().c_str());
  if (tree) {
    std::printf(
        "6 after List Sub-Folders: %ld kB, %.0f bytes per tree node "
        "(%d nodes)\n",
        m.after_tree,
        1024.0 * static_cast<double>(m.after_tree - m.before) /
            std::max(1, m.nodes),
        m.nodes);
  }
  std::printf(
      "6 after GenerateListing:  %ld kB, %.0f bytes per listing "
      "line (%d lines)\n",
      m.after_listing,
      1024.0 * static_cast<double>(m.after_listing - m.after_tree) /
          std::max(1, m.lines),
      m.lines);
}

void PrintSummary(const Collector& results,
                  const std::vector<Session*>& sessions,
                  const std::vector<Session*>& flat,
                  const std::map<std::string, Memory>& memory) {
  Summary summary(results);
  std::printf("\n%-46s %13s %13s %8s  %s\n", "measure", "ours", "reference",
              "ratio", "target");
  for (Session* s : sessions) {
    const std::string& l = s->label();
    const auto a_plus_c = Summary::Sum(summary.Get("find_mp3", l),
                                       summary.Get("formatted_plain_edit", l));
    std::printf("-- library %s (%s)\n", l.c_str(), s->library().c_str());
    summary.Line("1 List Sub-Folders vs find -type d",
                 summary.Get("list_subfolders", l), summary.Get("find_dirs", l),
                 1.3);
    summary.Line("2 GenerateListing vs A + C",
                 summary.Get("generate_listing", l), a_plus_c, 1.5);
    summary.Line("  A: find -iname '*.mp3' (info)", summary.Get("find_mp3", l),
                 summary.Get("find_mp3", l), std::nullopt);
    summary.Line("  C: formatted into a QPlainTextEdit (info)",
                 summary.Get("formatted_plain_edit", l),
                 summary.Get("formatted_plain_edit", l), std::nullopt);
    summary.Line("  B: setPlainText into a QTextEdit vs C (info)",
                 summary.Get("plain_text_edit", l),
                 summary.Get("formatted_plain_edit", l), std::nullopt);
    summary.Line("2 pane part vs C", summary.Get("listing_pane_part", l),
                 summary.Get("formatted_plain_edit", l), 1.2);
    summary.Line("2 one more folder listed vs A + C",
                 summary.Get("list_one_more", l), a_plus_c, 1.5);
    summary.Line("3 Save As RTF vs toHtml", summary.Get("save_rtf", l),
                 summary.Get("to_html", l), 1.0);
    summary.Line("7 Options, 100,000-name store vs QComboBox::addItems",
                 summary.Get("open_options_big_store", l),
                 summary.Get("combo_add_items", l), 5.0);
    for (const auto& [key, pattern] : kExportMeasures) {
      summary.Line(std::string("3 Save As ") + (pattern + 2) + " vs RTF",
                   summary.Get(key, l), summary.Get("save_rtf", l), 2.0);
    }
    // Qt's own printing gives up on a document too long for its layout;
    // then it is no measure of the same work.
    const int ours = s->pages["print_pdf"];
    const int theirs = s->pages["qt_print_pdf"];
    const bool comparable = theirs >= ours * 9 / 10;
    summary.Line("4 Print to PDF vs QTextDocument::print",
                 summary.Get("print_pdf", l), summary.Get("qt_print_pdf", l),
                 comparable ? std::optional<double>(1.5) : std::nullopt);
    if (!comparable) {
      std::printf("  (the reference printed %d pages of %d: no verdict)\n",
                  theirs, ours);
    }
    summary.Line("4 Print, two columns vs one column",
                 summary.Get("print_pdf_two_columns", l),
                 summary.Get("print_pdf", l), 1.5);
    summary.Line("  two columns, heading, Page N of M vs one (info)",
                 summary.Get("print_pdf_two_columns_numbered", l),
                 summary.Get("print_pdf", l), std::nullopt);
    std::printf("  (pages: %d in one column, %d in two)\n", ours,
                s->pages["print_pdf_two_columns"]);
  }
  if (sessions.size() == 2) {
    const std::string& one = sessions[0]->label();
    const std::string& two = sessions[1]->label();
    std::printf("-- growth, %s against %s\n", two.c_str(), one.c_str());
    const std::pair<const char*, const char*> grown[] = {
        {"list_subfolders", "5 growth of 1 List Sub-Folders"},
        {"generate_listing", "5 growth of 2 GenerateListing"},
        {"listing_pane_part", "5 growth of 2 pane part"},
        {"list_one_more", "5 growth of 2 one more folder"},
        {"save_rtf", "5 growth of 3 Save As RTF"},
        {"print_pdf", "5 growth of 4 Print to PDF"},
    };
    for (const auto& [key, title] : grown) {
      summary.Line(title, summary.Get(key, two), summary.Get(key, one), 2.3);
    }
    // What Qt's own plain text edit does with the same text.
    summary.Line("  growth of C (info)",
                 summary.Get("formatted_plain_edit", two),
                 summary.Get("formatted_plain_edit", one), std::nullopt);
  }
  for (Session* s : flat) {
    const std::string& l = s->label();
    std::printf("-- one folder, library %s (%s)\n", l.c_str(),
                s->library().c_str());
    const std::pair<const char*, const char*> shown[] = {
        {"flat_list", "8 listed in the window (info)"},
        {"flat_plain_edit", "  C: the lines into a QPlainTextEdit (info)"},
        {"flat_print", "8 printed from the window (info)"},
        {"flat_list_pdf", "8 tabulon-list --format pdf (info)"},
    };
    for (const auto& [key, title] : shown) {
      summary.Line(title, summary.Get(key, l), summary.Get(key, l),
                   std::nullopt);
    }
    std::printf("  pages: %d from the window, %d from tabulon-list\n",
                s->pages["flat_print"], s->pages["flat_list_pdf"]);
  }
  if (flat.size() == 2) {
    const std::string& one = flat[0]->label();
    const std::string& ten = flat[1]->label();
    std::printf("-- growth, %s against %s (ten times the files)\n", ten.c_str(),
                one.c_str());
    const std::pair<const char*, const char*> grown[] = {
        {"flat_list", "8 growth of listing in the window"},
        {"flat_print", "8 growth of printing from the window"},
        {"flat_list_pdf", "8 growth of tabulon-list --format pdf"},
    };
    for (const auto& [key, title] : grown) {
      summary.Line(title, summary.Get(key, ten), summary.Get(key, one), 12.0);
    }
    summary.Line("  growth of C, the same lines (info)",
                 summary.Get("flat_plain_edit", ten),
                 summary.Get("flat_plain_edit", one), std::nullopt);
  }
  for (Session* s : sessions) {
    auto it = memory.find(s->label());
    if (it != memory.end()) PrintMemory(*s, it->second, true);
  }
  for (Session* s : flat) {
    auto it = memory.find(s->label());
    if (it != memory.end()) PrintMemory(*s, it->second, false);
  }
  std::printf("\nverdict: %d of %d targets met%s\n", summary.met(),
              summary.met() + summary.missed(),
              summary.missed() ? "" : ", all met");
}

std::string TakeFlag(int& argc, char** argv, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  std::string value;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix, length) == 0) {
      value = argv[i] + length;
      if (value.empty()) value = "1";
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return value;
}

}  // namespace
}  // namespace tabulon::bench

int main(int argc, char** argv) {
  using namespace tabulon::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const std::string single = TakeFlag(argc, argv, "--fixture=");
  const std::string twice = TakeFlag(argc, argv, "--double=");
  const std::string flat_one = TakeFlag(argc, argv, "--flat=");
  const std::string flat_ten = TakeFlag(argc, argv, "--flat-large=");
  // The listing enters folders: a relative name would not be found later.
  std::string list_program = TakeFlag(argc, argv, "--list-program=");
  if (!list_program.empty()) list_program = fs::absolute(list_program);
  const std::string repetitions_flag = TakeFlag(argc, argv, "--repetitions=");
  const bool memory_pass = !TakeFlag(argc, argv, "--memory-pass").empty();
  if (single.empty()) {
    std::fprintf(stderr,
                 "usage: tabulon_bench --fixture=LIBRARY [--double=LIBRARY2] "
                 "[--flat=FLAT --flat-large=FLAT10 --list-program=PATH] "
                 "[--repetitions=N] [benchmark flags]\n");
    return 2;
  }
  const int repetitions =
      repetitions_flag.empty()
          ? 5
          : std::max(1, std::atoi(repetitions_flag.c_str()));

  char work_template[] = "/tmp/tabulon-bench-XXXXXX";
  if (!mkdtemp(work_template)) {
    std::perror("tabulon_bench: mkdtemp");
    return 1;
  }
  const fs::path work = work_template;

  int result = 0;
  {
    QApplication application(argc, argv);
    std::vector<std::unique_ptr<Session>> sessions;
    std::vector<std::unique_ptr<Session>> flat;
    const auto open = [&](auto& into, const char* label,
                          const std::string& library) {
      if (library.empty()) return;
      into.push_back(std::make_unique<Session>(label, fs::absolute(library),
                                               work / label));
    };
    open(sessions, "1x", single);
    open(sessions, "2x", twice);
    open(flat, "flat", flat_one);
    open(flat, "flat10x", flat_ten);

    if (memory_pass) {
      result = RunMemoryPass(*sessions.front());
    } else {
      std::map<std::string, Memory> memory;
      for (auto* group : {&sessions, &flat}) {
        for (auto& s : *group) {
          if (auto m = MeasureMemory(s->library().string())) {
            memory[s->label()] = *m;
          } else {
            std::fprintf(stderr, "tabulon_bench: memory pass failed for %s\n",
                         s->library().c_str());
          }
        }
      }
      std::vector<Session*> libraries;
      for (auto& s : sessions) {
        RegisterMeasures(*s, repetitions);
        RegisterStoreMeasures(*s, repetitions);
        libraries.push_back(s.get());
      }
      RegisterPending(libraries);
      // A print of the huge folder takes half a minute: three repetitions
      // give its median. Its listing takes seconds, and its growth swings
      // with the minute it was taken in: it gets them all.
      // The single folders one after the other.
      for (auto& s : flat) {
        RegisterFlatMeasures(*s, repetitions, std::min(repetitions, 3),
                             list_program);
        RegisterPending({s.get()});
      }
      for (auto& s : sessions) WalkOnce(*s);
      benchmark::Initialize(&argc, argv);
      Collector collector;
      benchmark::RunSpecifiedBenchmarks(&collector);
      std::vector<Session*> order;
      for (auto& s : sessions) order.push_back(s.get());
      std::vector<Session*> flat_order;
      for (auto& s : flat) flat_order.push_back(s.get());
      PrintSummary(collector, order, flat_order, memory);
      benchmark::Shutdown();
    }
    // Windows and panes go before the application.
    sessions.clear();
    flat.clear();
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return result;
}
