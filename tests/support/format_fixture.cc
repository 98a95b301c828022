#include "support/format_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tabulon::testing {
namespace {

struct FixtureFile {
  const char* path;
  std::size_t size;
  int minutes;  // after the fixed day's noon
};

// Names that exercise each writer's escapes: markup characters, text
// beyond ASCII, a name without an extension.
constexpr FixtureFile kFiles[] = {
    {"Music/Alpha/01 Intro.mp3", 1200, 0},
    {"Music/Alpha/02 *Stars* & <Bars> [mix].mp3", 34567, 5},
    {"Music/Alpha/03 Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5.mp3", 999999,
     61},
    {"Music/Alpha/notes.txt", 12, 7},
    {"Music/Beta/# Heading_like `code`.mp3", 2048000, 90},
    {"Music/Beta/Gamma/deep.mp3", 1, 1440},
    {"Music/Beta/Gamma/README", 5, 3},
};

}  // namespace

void MakeFormatFixture(const std::filesystem::path& root) {
  // 2024-05-01 12:00:00 UTC.
  const auto noon = std::chrono::sys_seconds(std::chrono::seconds(1714564800));
  for (const FixtureFile& file : kFiles) {
    const std::filesystem::path path = root / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(file.size, 'x');
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(
                  noon + std::chrono::minutes(file.minutes)));
  }
  std::filesystem::create_directories(root / "Music/Empty");
}

std::vector<std::string> FixtureFolders() {
  return {"Music/Alpha", "Music/Beta", "Music/Beta/Gamma"};
}

std::string WithoutPageCode(std::string page) {
  const auto cut = [&](std::size_t open_end, const char* close) {
    const std::size_t end = page.find(close, open_end);
    if (open_end != std::string::npos && end != std::string::npos) {
      page.replace(open_end, end - open_end, "...");
    }
  };
  const std::size_t style = page.find("<style>");
  cut(style == std::string::npos ? style : style + 7, "</style>");
  const std::size_t script = page.rfind("<script>");
  cut(script == std::string::npos ? script : script + 8, "</script>");
  // And their digests, which the page's security policy names.
  for (std::size_t at = page.find("'sha256-"); at != std::string::npos;
       at = page.find("'sha256-", at + 1)) {
    cut(at + 8, "'");
  }
  return page;
}

std::string WithoutRoot(std::string bytes, const std::string& root) {
  for (std::size_t at = bytes.find(root); at != std::string::npos;
       at = bytes.find(root, at + 5)) {
    bytes.replace(at, root.size(), "ROOT/");
  }
  return bytes;
}

void ExpectGolden(const std::string& name, const std::string& actual) {
  if (const char* out = std::getenv("TABULON_WRITE_GOLDEN");
      out != nullptr && *out != '\0') {
    std::ofstream(std::filesystem::path(out) / name, std::ios::binary)
        << actual;
    return;
  }
  const std::filesystem::path path =
      std::filesystem::path(TABULON_GOLDEN_DIR) / name;
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no expected file " << path
                  << "; a test run with TABULON_WRITE_GOLDEN="
                  << path.parent_path() << " writes it";
  std::ostringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return;
  // Kept for a look with diff or cmp.
  const std::filesystem::path kept =
      std::filesystem::temp_directory_path() / ("actual-" + name);
  std::ofstream(kept, std::ios::binary) << actual;
  ADD_FAILURE() << name << " differs from " << path << "; the output is in "
                << kept;
}

}  // namespace tabulon::testing
