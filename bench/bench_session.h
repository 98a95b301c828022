// What the benchmark's measures share: waiting for a pane to paint, the
// listing's recorded input, the reference commands, one library's session
// and the registration of timed measures.
#ifndef TABULON_BENCH_BENCH_SESSION_H_
#define TABULON_BENCH_BENCH_SESSION_H_

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCharFormat>
#include <QTextEdit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/listing_generator.h"
#include "output/save_listing.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_key_store.h"
#include "platform/rich_text.h"
#include "qt_listing/listing_pane.h"
#include "qt_listing/qt_print_surface.h"
#include "state/app.h"
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"
#include "ui/main_window.h"

namespace tabulon::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// Waiting until a pane has shown what it holds.

// Runs what is queued (delayed item layout, header sizing, update
// requests), then paints the visible part now; a tree view lays out its
// pending items when it paints.
void Settle(QWidget& widget);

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

std::vector<FormattedLine> FormattedLines(const RecordingRichText& recording);

// Reference C: the lines into a plain text edit, one edit block.
void FillPlainTextEdit(QPlainTextEdit& edit,
                       const std::vector<FormattedLine>& lines);

// ---------------------------------------------------------------------------
// Reference commands.

bool RunQuietly(const std::vector<std::string>& command);

// Pages of a PDF file: one page object each.
int CountPdfPages(const fs::path& path);

// ---------------------------------------------------------------------------
// One library and everything made from it, shared by the measures.

// The further formats of Save As, by their filters' patterns, or texts
// where two filters share a pattern.
inline constexpr std::pair<const char*, const char*> kExportMeasures[] = {
    {"save_html", "*.html"},
    {"save_text", "*.txt"},
    {"save_markdown", "*.md"},
    {"save_odt", "*.odt"},
    {"save_csv", "*.csv"},
    {"save_json", "*.json"},
    {"save_webpage", "Web Page, Browsable (*.html)"},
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
        std::string extension = "rtf";
        for (std::size_t i = 0; i < filters.size(); ++i) {
          if (save_pattern == filters[i].pattern ||
              save_pattern == filters[i].text) {
            request.filter_index = static_cast<int>(i) + 1;
            extension = filters[i].pattern.substr(2);
            break;
          }
        }
        return std::optional<std::string>(
            (work_ / ("listing." + extension)).string());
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
             const std::function<void()>& timed);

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
void RegisterPending(const std::vector<Session*>& sessions);

// An untimed List Sub-Folders of the library, before any measure: the
// run's first measure otherwise pays for the process's first window and
// walk (it once took 1.54 times find's time where other runs took 1.1 to
// 1.3).
void WalkOnce(Session& s);

void MeasureListFolder(benchmark::State& state, ui::MainWindow& window,
                       TreeItem folder);

// Reference C: the session's formatted lines into a fresh QPlainTextEdit.
void MeasurePlainEdit(benchmark::State& state, Session& s);

}  // namespace tabulon::bench

#endif  // TABULON_BENCH_BENCH_SESSION_H_
