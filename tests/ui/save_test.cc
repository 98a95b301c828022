#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "formats/rtf_writer.h"
#include "modal_driver.h"
#include "output/save_listing.h"
#include "support/qt/pane_app.h"
#include "support/temp_tree.h"
#include "support/unrtf_reader.h"
#include "ui/platform_dialogs.h"

namespace tabulon {
namespace {

using testing::ModalDriver;
using testing::TempTree;

SaveFileRequest ListingRequest(const std::string& folder) {
  SaveFileRequest request;
  request.initial_dir = folder;
  request.filters = {{"Rich Text (*.rtf)", "*.rtf"},
                     {"Word Doc (*.doc)", "*.doc"},
                     {"All Files (*.*)", "*.*"}};
  // Counted from 1: the first filter, Rich Text, is the one shown at the start.
  request.filter_index = 1;
  request.default_extension = "rtf";
  return request;
}

// What the dialog showed when it opened.
struct Opened {
  QString folder;
  QString name;
  QString filter;
  QStringList filters;
};

// Opens the save dialog, notes what it shows, types `name` (or cancels
// when it is empty) and returns the answer.
std::optional<std::string> Save(SaveFileRequest request, const QString& name,
                                Opened& opened, bool* asked = nullptr) {
  // Runs while RunSaveDialog blocks, so it may hold `opened` and `name` by reference; both outlive
  // the driver.
  ModalDriver driver([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    // close() returns a bool; the comma and void() turn it into a void return, like the lambda's
    // other returns.
    if (dialog == nullptr) return modal->close(), void();
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    // Links are resolved here and in Canonical() alike, so a temporary folder reached through a
    // link still compares equal.
    opened.folder = QDir(dialog->directory()).canonicalPath();
    opened.name = edit ? edit->text() : "(no name box)";
    opened.filter = dialog->selectedNameFilter();
    opened.filters = dialog->nameFilters();
    testing::KeepPicture(dialog, "save_dialog");
    if (name.isEmpty() || edit == nullptr) return dialog->reject();
    // Typed key by key; keyClicks takes ASCII only.
    for (QChar c : name) {
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c),
                          Qt::NoModifier);
    }
    QTest::keyClick(edit, Qt::Key_Return);
  });
  std::optional<std::string> answer = ui::RunSaveDialog(nullptr, request);
  EXPECT_TRUE(driver.Ran()) << "the dialog did not show";
  if (asked) *asked = driver.SawAnother();
  return answer;
}

QString Canonical(const std::string& path) {
  return QDir(QString::fromStdString(path)).canonicalPath();
}

// Gives each test a temporary HOME and config folder, since the dialog's fallback folders depend
// on them, and puts the old values back afterwards. Both variables belong to the whole process, so
// they would otherwise leak into later tests.
class SaveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(qApp, nullptr);
    home_ = qgetenv("HOME");
    config_ = qgetenv("XDG_CONFIG_HOME");
    // A home of our own, without a user-dirs file naming its documents.
    qputenv("HOME", QByteArray::fromStdString(tree_.Root() + "home"));
    qputenv("XDG_CONFIG_HOME",
            QByteArray::fromStdString(tree_.Root() + "config"));
    tree_.Make({"home/", "config/", "listings/"});
  }
  void TearDown() override {
    qputenv("HOME", home_);
    // qgetenv gives an empty array for an unset variable, so an empty value is taken as unset and
    // removed again.
    if (config_.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", config_);
    }
  }

  TempTree tree_;
  QByteArray home_, config_;
};

TEST_F(SaveDialog, OpensInTheFolderWithAnEmptyNameAndAppendsRtf) {
  Opened opened;
  auto path =
      Save(ListingRequest(tree_.Root() + "listings"), "my listing", opened);
  EXPECT_EQ(opened.folder, Canonical(tree_.Root() + "listings"));
  EXPECT_EQ(opened.name, "");
  EXPECT_EQ(opened.filter, "Rich Text (*.rtf)");
  EXPECT_EQ(opened.filters,
            (QStringList{"Rich Text (*.rtf)", "Word Doc (*.doc)",
                         "All Files (*.*)"}));
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, tree_.Root() + "listings/my listing.rtf");
}

TEST_F(SaveDialog, StartsInDocumentsOrHomeWhenTheFolderIsMissing) {
  struct Case {
    std::string requested;
    bool documents_exist;
    std::string expected;
  };
  for (const Case& c :
       {Case{"", false, "home"}, Case{"", true, "home/Documents"},
        Case{"/no/such/folder/", true, "home/Documents"},
        Case{"/no/such/folder/", false, "home"}}) {
    SCOPED_TRACE("requested '" + c.requested + "', documents " +
                 (c.documents_exist ? "exist" : "missing"));
    // Each round starts without the folder: the second and third rounds make it, and the fourth
    // needs it gone.
    std::filesystem::remove_all(tree_.Path("home/Documents"));
    if (c.documents_exist) tree_.MakeDir("home/Documents");
    Opened opened;
    EXPECT_FALSE(Save(ListingRequest(c.requested), "", opened).has_value());
    EXPECT_EQ(opened.folder, Canonical(tree_.Root() + c.expected));
  }
}

TEST_F(SaveDialog, KeepsATypedExtensionAndReplacesWithoutAQuestion) {
  // Makes the typed "old" land on a file that exists once ".rtf" is added; without it no question
  // could be due.
  tree_.MakeFile("listings/old.rtf", "old");
  const std::string folder = tree_.Root() + "listings";
  Opened opened;
  // Starts true, so the check below holds only if Save() wrote to it.
  bool asked = true;
  EXPECT_EQ(Save(ListingRequest(folder), "old", opened, &asked),
            folder + "/old.rtf");
  EXPECT_FALSE(asked) << "an existing file is replaced without a question";
  // "notes.txt" already has an extension and does not become "notes.txt.rtf", though the Rich Text
  // filter is on.
  EXPECT_EQ(Save(ListingRequest(folder), "notes.txt", opened),
            folder + "/notes.txt");
  EXPECT_EQ(Save(ListingRequest(folder),
                 QString::fromUtf8("Liste \xC3\xA9t\xC3\xA9"), opened),
            folder + "/Liste \xC3\xA9t\xC3\xA9.rtf");
}

TEST_F(SaveDialog, AppendsTheExtensionOfTheFilterChosenAndReportsIt) {
  SaveFileRequest request;
  for (const SaveFilter& filter : SaveFilters()) {
    request.filters.emplace_back(filter.text, filter.pattern);
  }
  request.initial_dir = tree_.Root() + "listings";
  request.default_extension = "rtf";
  struct Case {
    const char* filter;
    const char* typed;
    const char* saved;
  };
  // "All Files" names no extension of its own, so the default steps in: "any" becomes "any.rtf".
  // "notes.v2" counts as having one already, so the Markdown filter adds nothing.
  for (const Case& c : {Case{"Web Page (*.html)", "page", "page.html"},
                        Case{"Markdown (*.md)", "notes.v2", "notes.v2"},
                        Case{"All Files (*.*)", "any", "any.rtf"},
                        Case{"JSON of the listed folders, not the pane "
                             "(*.json)",
                             "data", "data.json"}}) {
    SCOPED_TRACE(c.filter);
    // RunSaveDialog writes the chosen filter back into the request, so every round has to start
    // from the first again.
    request.filter_index = 1;
    ModalDriver driver([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (dialog == nullptr) return modal->close(), void();
      // The user picks the filter in its box, then types the name.
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (types == nullptr || edit == nullptr) return dialog->reject();
      // Down arrow in the box, as a user steps through it.
      types->setFocus();
      // Bounded by the count, so a filter text that is not in the box ends the loop instead of
      // stepping for ever; the check of the filter reported then fails.
      for (int i = 0; i < types->count() && types->currentText() != c.filter;
           ++i) {
        QTest::keyClick(types, Qt::Key_Down);
      }
      if (std::string(c.filter).starts_with("Web")) {
        testing::KeepPicture(dialog, "save_dialog_formats");
      }
      for (QChar ch : QString(c.typed)) {
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
      }
      QTest::keyClick(edit, Qt::Key_Return);
    });
    std::optional<std::string> path = ui::RunSaveDialog(nullptr, request);
    ASSERT_TRUE(driver.Ran());
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, tree_.Root() + "listings/" + c.saved);
    // Checked first, because 0 would index one before the start below.
    ASSERT_GE(request.filter_index, 1);
    EXPECT_EQ(request.filters[request.filter_index - 1].first, c.filter)
        << "the filter chosen is reported back";
  }
}

void WritesHandEdits(int compact_lines);

// Also when the listing was kept compactly until the edit.
TEST(SaveListingAsFromThePane, WritesHandEditsAndFormatsAsTheyStand) {
  for (const int compact_lines : {ui::ListingPane::kCompactLines, 1}) {
    SCOPED_TRACE(compact_lines);
    WritesHandEdits(compact_lines);
  }
}

void WritesHandEdits(int compact_lines) {
  TempTree tree;
  testing::PaneApp o;
  o.listing.SetCompactLines(compact_lines);
  o.listing.BeginRebuild();
  o.listing.Clear();
  o.Add(o.app.FolderStyle, "\r/music/{live}\\\r");
  o.Add(o.app.ItemStyle, "Caf\xC3\xA9.mp3");
  o.listing.EndRebuild();
  ASSERT_EQ(o.listing.IsCompact(), compact_lines == 1);
  // The user types a line of their own at the end.
  o.listing.setFocus();
  QTest::keyClick(&o.listing, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(&o.listing, Qt::Key_Return);
  QTest::keyClicks(&o.listing, "typed by hand");
  EXPECT_FALSE(o.listing.IsCompact());

  const std::string path = tree.Root() + "listing.rtf";
  o.dialogs.save_file = [&](const SaveFileRequest&) { return path; };
  SaveListingAs(o.app);
  EXPECT_TRUE(o.dialogs.errors.empty());

  auto read = testing::ReadRtfWithUnrtf(path);
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.PlainText(),
            "\n/music/{live}\\\nCaf\xC3\xA9.mp3\ntyped by hand");
  ASSERT_EQ(read.paragraphs.size(), 4u);
  ASSERT_FALSE(read.paragraphs[1].empty());
  EXPECT_TRUE(read.paragraphs[1][0].bold);
  EXPECT_EQ(read.paragraphs[1][0].face, "MS Sans Serif");
  ASSERT_FALSE(read.paragraphs[3].empty());
  EXPECT_FALSE(read.paragraphs[3][0].bold) << "typed in the item style";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The peak resident size of this process so far, in kB.
long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A listing of many lines goes to the file a piece at a time, in every
// format Save As makes from the pane: the save raises the peak by a small
// part of what the listing itself costs, where a copy of the listing and
// the whole file in memory once raised it by more than a third of that.
// With details, the formats that lay out columns or tables read the pane
// more than once, still without a copy.
void ExpectEveryDocumentFormatStreamed(bool details) {
  TempTree tree;
  testing::PaneApp o;
  [[maybe_unused]] const long before = PeakKb();
  {
    o.listing.BeginRebuild();
    std::string lines;
    for (int i = 0; i < (details ? 200000 : 300000); ++i) {
      if (details && i % 1000 == 0) {
        o.Add(o.app.ItemStyle, lines);
        lines.clear();
        o.Add(o.app.FolderStyle, "    Folder " + std::to_string(i) + "\r");
      }
      lines += "Song number " + std::to_string(i) + " of a long listing.mp3";
      if (details)
        lines += "\t" + std::to_string(i % 977) + " kB\t0:0" +
                 std::to_string(i % 10);
      lines += '\r';
    }
    o.Add(o.app.ItemStyle, lines);
    if (details) o.listing.SetTabStops({{4000, false}, {5200, true}});
    o.listing.EndRebuild();
  }
  [[maybe_unused]] const long listed = PeakKb();
  const std::vector<SaveFilter>& filters = SaveFilters();
  std::vector<std::size_t> saved_as;
  for (std::size_t index = 0; index < filters.size(); ++index) {
    if (filters[index].format->kind != FormatKind::kDocument) continue;
    // The further filters of a format write the same bytes.
    const auto same = [&](std::size_t earlier) {
      return filters[earlier].format == filters[index].format &&
             filters[earlier].align_text == filters[index].align_text;
    };
    if (std::any_of(saved_as.begin(), saved_as.end(), same)) continue;
    SCOPED_TRACE(filters[index].text);
    o.dialogs.save_file = [&](SaveFileRequest& request) {
      request.filter_index = static_cast<int>(index) + 1;
      return tree.Root() + "listing" + std::to_string(index) + "." +
             std::string(filters[index].format->extension);
    };
    SaveListingAs(o.app);
    [[maybe_unused]] const long saved = PeakKb();
    EXPECT_TRUE(o.dialogs.errors.empty());
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's quarantine keeps freed blocks: no peak to
    // read. Nor is there one when an earlier listing in this process set it.
    if (listed - before > 10000) {
      EXPECT_LT(saved - listed, (listed - before) / 8)
          << "listing " << (listed - before) << " kB, save " << (saved - listed)
          << " kB";
    }
#endif
    saved_as.push_back(index);
  }
  // The bytes of the whole-document writers, made once the peaks are read.
  const RichDocument document = o.listing.Content();
  for (const std::size_t index : saved_as) {
    const SaveFilter& filter = filters[index];
    WriterInput input;
    input.document = &document;
    input.folder_style = &o.app.FolderStyle;
    input.details = &o.app.details;
    input.align_text = filter.align_text;
    EXPECT_EQ(ReadFile(tree.Root() + "listing" + std::to_string(index) + "." +
                       std::string(filter.format->extension)),
              Joined(filter.format->writer(input)))
        << filter.text;
  }
}

TEST(SaveListingAsFromThePane, AListingOfManyLinesIsStreamedToTheFile) {
  ExpectEveryDocumentFormatStreamed(false);
}

TEST(SaveListingAsFromThePane, AListingWithDetailsIsStreamedToTheFile) {
  ExpectEveryDocumentFormatStreamed(true);
}

}  // namespace
}  // namespace tabulon
