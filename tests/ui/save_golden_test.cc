// What the window's Save As writes through each of its filters, on the
// fixed folder tree listed in the real window: byte for byte as kept under
// tests/golden/.
// Only on POSIX: the Qt window's tests, built where the window is, on Linux.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "details/detail_options.h"
#include "output/save_listing.h"
#include "platform/posix/posix_key_store.h"
#include "support/format_fixture.h"
#include "support/temp_drive.h"
#include "ui/main_window.h"

namespace tabulon {
namespace {

// The dates of the details in the fixture's zone, for this test alone.
class FixtureZone {
 public:
  FixtureZone() {
    if (const char* zone = std::getenv("TZ")) before_ = zone;
    setenv("TZ", testing::kFixtureTimeZone, 1);
    tzset();
  }
  ~FixtureZone() {
    if (before_) {
      setenv("TZ", before_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> before_;
};

TEST(SaveGolden, EachFilterSavesTheKeptBytes) {
  FixtureZone zone;
  for (const bool details : {false, true}) {
    SCOPED_TRACE(details ? "details" : "plain");
    testing::TempDrive disk;
    testing::MakeFormatFixture(disk.Root());
    std::unique_ptr<FileSystem> fs = disk.MakeFileSystem();
    PosixKeyStore store((disk.ConfigHome() / "qzl").string());
    ui::MainWindow window(*fs, store);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    App& app = window.app();
    if (details) {
      app.options.CurrentPattern = "*";
      app.options.IncludeExtensions = 1;
      for (const char* name : {"size", "date", "title"}) {
        app.details.columns.push_back(*DetailColumnFromName(name));
      }
      app.details.totals = true;
    }
    std::vector<std::string> folders;
    for (const std::string& folder : testing::FixtureFolders()) {
      folders.push_back(disk.Root() + folder);
    }
    ASSERT_TRUE(OpenFolders(app, folders).empty());

    // SaveListingAs writes these bytes under the filter's extension; "*.*"
    // and "*.doc" are RTF. A later format of the same extension has its
    // name before it.
    std::map<std::string, const Format*> first_of;
    for (const SaveFilter& filter : SaveFilters()) {
      SCOPED_TRACE(filter.text);
      std::string extension = std::string(filter.pattern).substr(2);
      if (extension == "*" || extension == "doc") extension = "rtf";
      const Format*& first = first_of[extension];
      if (first == nullptr) first = filter.format;
      if (first != filter.format) {
        extension = std::string(filter.format->name) + "." + extension;
      }
      std::string bytes =
          testing::WithoutRoot(ListingBytes(app, *filter.format), disk.Root());
      if (filter.format->name == "webpage") {
        bytes = testing::WithoutPageCode(std::move(bytes));
      }
      testing::ExpectGolden(std::string("window-") +
                                (details ? "details" : "plain") + "." +
                                extension,
                            bytes);
    }
  }
}

}  // namespace
}  // namespace tabulon
