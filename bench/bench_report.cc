// The report: each measure's median against its reference's, and the targets.
#include <algorithm>
#include <cstdio>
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

}  // namespace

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
      const std::string_view filter = pattern;
      const std::string name(filter.starts_with("*.")
                                 ? filter.substr(2)
                                 : std::string_view(key).substr(5));
      summary.Line("3 Save As " + name + " vs RTF", summary.Get(key, l),
                   summary.Get("save_rtf", l), 2.0);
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

}  // namespace tabulon::bench
