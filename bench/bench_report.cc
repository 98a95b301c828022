// The report: each measure's median against its reference's, and the targets.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_measures.h"

namespace tabulon::bench {
namespace {

class Summary {
 public:
  explicit Summary(const Collector& results) : results_(results) {}

  // The medians of the measure `ours` and of its reference (the sum of
  // `reference` and `plus`, if given), the ratio, the verdict, and the
  // worst round of each beside them.
  void Line(const std::string& title, const std::string& ours,
            const std::string& reference, std::optional<double> target,
            const std::string& plus = {}) {
    const auto ours_ms = results_.Millis(ours);
    auto reference_ms = results_.Millis(reference);
    auto reference_worst = results_.Worst(reference);
    if (!plus.empty()) {
      const auto plus_ms = results_.Millis(plus);
      if (!plus_ms || !reference_ms) return;
      *reference_ms += *plus_ms;
      *reference_worst += *results_.Worst(plus);
    }
    if (!ours_ms || !reference_ms) return;
    const double ratio = *reference_ms > 0 ? *ours_ms / *reference_ms : 0;
    std::string verdict;
    if (target) {
      const bool met = ratio <= *target;
      ++(met ? met_ : missed_);
      char text[32];
      std::snprintf(text, sizeof text, "<= %.1f %s", *target,
                    met ? "met" : "MISSED");
      verdict = text;
    }
    std::printf("%-46s %10.1f ms %10.1f ms %8.2f  %-14s worst %.1f / %.1f\n",
                title.c_str(), *ours_ms, *reference_ms, ratio, verdict.c_str(),
                *results_.Worst(ours), *reference_worst);
  }
  // A growth is judged only on medians of kGrowthRounds rounds or more.
  void Growth(const std::string& title, const std::string& larger,
              const std::string& smaller, std::optional<double> target) {
    const int rounds =
        std::min(results_.Rounds(larger), results_.Rounds(smaller));
    if (target && rounds > 0 && rounds < kGrowthRounds) {
      Line(title, larger, smaller, std::nullopt);
      std::printf("  (the medians of %d rounds, fewer than %d: no verdict)\n",
                  rounds, kGrowthRounds);
      Fail();
      return;
    }
    Line(title, larger, smaller, target);
  }
  // A target judged elsewhere.
  void Judge(bool met) { ++(met ? met_ : missed_); }
  void Fail() {
    ++missed_;
    failed_ = true;
  }

  int met() const { return met_; }
  int missed() const { return missed_; }
  bool failed() const { return failed_; }

 private:
  const Collector& results_;
  int met_ = 0;
  int missed_ = 0;
  bool failed_ = false;
};

// The single folders: ten times the lines in at most this many times the
// time, the window's listing against Qt's own plain text fill, and the
// memory a line of the larger listing takes.
constexpr double kFlatGrowth = 11.0;
constexpr double kFlatListOfC = 0.8;
constexpr double kFlatBytesPerLine = 200;

// Prints the peaks and gives the bytes per listing line.
double PrintMemory(const Session& s, const Memory& m, bool tree) {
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
  const double per_line = 1024.0 *
                          static_cast<double>(m.after_listing - m.after_tree) /
                          std::max(1, m.lines);
  std::printf(
      "6 after GenerateListing:  %ld kB, %.0f bytes per listing "
      "line (%d lines)\n",
      m.after_listing, per_line, m.lines);
  return per_line;
}

}  // namespace

std::string SourceCommit() {
  std::string commit;
  const char* command = "git -C '" TABULON_SOURCE_DIR
                        "' describe --always --dirty --abbrev=12 2>/dev/null";
  if (FILE* git = popen(command, "r")) {
    char line[128];
    if (std::fgets(line, sizeof line, git)) commit = line;
    pclose(git);
  }
  while (!commit.empty() && commit.back() == '\n') commit.pop_back();
  return commit.empty() ? "unknown" : commit;
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(file >> one >> five >> fifteen)) return "unknown";
  return one + " " + five + " " + fifteen;
}

bool PrintSummary(const Collector& results,
                  const std::vector<Session*>& sessions,
                  const std::vector<Session*>& flat,
                  const std::map<std::string, Memory>& memory,
                  const RunContext& context) {
  Summary summary(results);
  std::printf("\ncommit %s; load average (1, 5, 15 min) %s before, %s after\n",
              context.commit.c_str(), context.load_before.c_str(),
              context.load_after.c_str());
  std::printf("%-46s %13s %13s %8s  %-14s %s\n", "measure", "ours", "reference",
              "ratio", "target", "worst round");
  for (Session* s : sessions) {
    const std::string at = "@" + s->label();
    const auto key = [&](const char* name) { return name + at; };
    std::printf("-- library %s (%s)\n", s->label().c_str(),
                s->library().c_str());
    summary.Line("1 List Sub-Folders vs find -type d", key("list_subfolders"),
                 key("find_dirs"), 1.3);
    summary.Line("2 GenerateListing vs A + C", key("generate_listing"),
                 key("find_mp3"), 1.5, key("formatted_plain_edit"));
    summary.Line("  A: find -iname '*.mp3' (info)", key("find_mp3"),
                 key("find_mp3"), std::nullopt);
    summary.Line("  C: formatted into a QPlainTextEdit (info)",
                 key("formatted_plain_edit"), key("formatted_plain_edit"),
                 std::nullopt);
    summary.Line("  B: setPlainText into a QTextEdit vs C (info)",
                 key("plain_text_edit"), key("formatted_plain_edit"),
                 std::nullopt);
    summary.Line("2 pane part vs C", key("listing_pane_part"),
                 key("formatted_plain_edit"), 1.2);
    summary.Line("2 by playing time, sub-tree totals vs by name",
                 key("listing_by_duration_tree_totals"),
                 key("listing_by_name_totals"), 1.3);
    summary.Line("2 one more folder listed vs A + C", key("list_one_more"),
                 key("find_mp3"), 1.5, key("formatted_plain_edit"));
    summary.Line("3 Save As RTF vs toHtml", key("save_rtf"), key("to_html"),
                 1.0);
    summary.Line("7 Options, 100,000-name store vs QComboBox::addItems",
                 key("open_options_big_store"), key("combo_add_items"), 5.0);
    for (const auto& [name, pattern] : kExportMeasures) {
      const std::string_view filter = pattern;
      const std::string format(filter.starts_with("*.")
                                   ? filter.substr(2)
                                   : std::string_view(name).substr(5));
      summary.Line("3 Save As " + format + " vs RTF", key(name),
                   key("save_rtf"), 2.0);
    }
    // The reference prints every page, in parts (see qt_print_pdf). Its 2 cm
    // margins and page numbers leave about a tenth fewer lines on a page
    // than ours; far fewer pages or far more, and it did other work than
    // the print it is set against.
    const int ours = s->pages["print_pdf"];
    const int theirs = s->pages["qt_print_pdf"];
    const int parts = s->pages["qt_print_pdf_parts"];
    const bool printed = results.Rounds(key("qt_print_pdf")) > 0;
    const bool comparable =
        theirs * 10 >= ours * 9 && theirs * 4 <= ours * 5 + parts * 4;
    summary.Line("4 Print to PDF vs QTextDocument::print", key("print_pdf"),
                 key("qt_print_pdf"),
                 comparable ? std::optional<double>(1.5) : std::nullopt);
    if (printed && !comparable) {
      std::printf(
          "  (the reference printed %d pages in %d parts, ours %d: no "
          "verdict, the run fails)\n",
          theirs, parts, ours);
      summary.Fail();
    }
    summary.Line("4 Print, two columns vs one column",
                 key("print_pdf_two_columns"), key("print_pdf"), 1.5);
    summary.Line("  two columns, heading, Page N of M vs one (info)",
                 key("print_pdf_two_columns_numbered"), key("print_pdf"),
                 std::nullopt);
    std::printf(
        "  (pages: %d in one column, %d in two; the reference %d in "
        "%d parts)\n",
        ours, s->pages["print_pdf_two_columns"], theirs, parts);
  }
  if (sessions.size() == 2) {
    const std::string one = "@" + sessions[0]->label();
    const std::string two = "@" + sessions[1]->label();
    std::printf("-- growth, %s against %s\n", sessions[1]->label().c_str(),
                sessions[0]->label().c_str());
    const std::pair<const char*, const char*> grown[] = {
        {"list_subfolders", "5 growth of 1 List Sub-Folders"},
        {"generate_listing", "5 growth of 2 GenerateListing"},
        {"listing_pane_part", "5 growth of 2 pane part"},
        {"list_one_more", "5 growth of 2 one more folder"},
        {"save_rtf", "5 growth of 3 Save As RTF"},
        {"print_pdf", "5 growth of 4 Print to PDF"},
    };
    for (const auto& [name, title] : grown) {
      summary.Growth(title, name + two, name + one, 2.3);
    }
    // What Qt's own plain text edit does with the same text.
    summary.Growth("  growth of C (info)", "formatted_plain_edit" + two,
                   "formatted_plain_edit" + one, std::nullopt);
  }
  for (Session* s : flat) {
    const std::string at = "@" + s->label();
    std::printf("-- one folder, library %s (%s)\n", s->label().c_str(),
                s->library().c_str());
    const std::pair<const char*, const char*> shown[] = {
        {"flat_list", "8 listed in the window (info)"},
        {"flat_plain_edit", "  C: the lines into a QPlainTextEdit (info)"},
        {"flat_print", "8 printed from the window (info)"},
        {"flat_list_pdf", "8 tabulon-list --format pdf (info)"},
    };
    for (const auto& [name, title] : shown) {
      summary.Line(title, name + at, name + at, std::nullopt);
    }
    summary.Line("8 listed in the window vs C", "flat_list" + at,
                 "flat_plain_edit" + at, kFlatListOfC);
    std::printf("  pages: %d from the window, %d from tabulon-list\n",
                s->pages["flat_print"], s->pages["flat_list_pdf"]);
  }
  if (flat.size() == 2) {
    const std::string one = "@" + flat[0]->label();
    const std::string ten = "@" + flat[1]->label();
    std::printf("-- growth, %s against %s (ten times the files)\n",
                flat[1]->label().c_str(), flat[0]->label().c_str());
    const std::pair<const char*, const char*> grown[] = {
        {"flat_list", "8 growth of listing in the window"},
        {"flat_print", "8 growth of printing from the window"},
        {"flat_list_pdf", "8 growth of tabulon-list --format pdf"},
    };
    for (const auto& [name, title] : grown) {
      summary.Growth(title, name + ten, name + one, kFlatGrowth);
    }
    summary.Growth("  growth of C, the same lines (info)",
                   "flat_plain_edit" + ten, "flat_plain_edit" + one,
                   std::nullopt);
  }
  for (Session* s : sessions) {
    auto it = memory.find(s->label());
    if (it != memory.end()) PrintMemory(*s, it->second, true);
  }
  for (Session* s : flat) {
    auto it = memory.find(s->label());
    if (it == memory.end()) continue;
    const double per_line = PrintMemory(*s, it->second, false);
    if (flat.size() == 2 && s == flat[1]) {
      const bool met = per_line <= kFlatBytesPerLine;
      summary.Judge(met);
      std::printf("  at most %.0f bytes a listing line: %s\n",
                  kFlatBytesPerLine, met ? "met" : "MISSED");
    }
  }
  std::printf("\nverdict: %d of %d targets met%s\n", summary.met(),
              summary.met() + summary.missed(),
              summary.missed() ? "" : ", all met");
  if (summary.failed()) {
    std::printf("the run failed: a verdict above could not be given\n");
  }
  return !summary.failed();
}

}  // namespace tabulon::bench
