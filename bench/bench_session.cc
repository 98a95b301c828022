#include "bench/bench_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QWidget>
#include <algorithm>
#include <iterator>

#include "app/commands.h"

extern char** environ;

namespace tabulon::bench {

void Settle(QWidget& widget) {
  QCoreApplication::processEvents();
  widget.repaint();
  if (auto* pane = qobject_cast<ui::ListingPane*>(&widget)) {
    // A long listing is shown by a view of its own.
    pane->ShownView().viewport()->repaint();
  } else if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) {
    area->viewport()->repaint();
  }
  QCoreApplication::processEvents();
}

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

void WalkOnce(Session& s) {
  std::unique_ptr<ui::MainWindow> window = s.NewWindow();
  MarkSubFolders(window->app(), true);
  Settle(*window->tree_pane());
}

// "&List Folder" on a listed folder, unlisted first (untimed): the command,

void MeasureListFolder(benchmark::State& state, ui::MainWindow& window,
                       TreeItem folder) {
  App& app = window.app();
  // Each rebuild fills a document of its own.
  const auto lines_shown = [&] { return window.listing_pane()->LineCount(); };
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

}  // namespace tabulon::bench
