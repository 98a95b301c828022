// A small folder tree with fixed names, sizes and times whose listing is
// kept, in every format, as expected files under tests/golden/: a change to
// any writer, or to the way a listing is made, shows as a difference.
#ifndef TABULON_TESTS_SUPPORT_FORMAT_FIXTURE_H_
#define TABULON_TESTS_SUPPORT_FORMAT_FIXTURE_H_

#include <filesystem>
#include <string>
#include <vector>

namespace tabulon::testing {

// Makes "Music/..." in `root`, a folder that exists. The times are those
// of a fixed day, shown in the time zone kFixtureTimeZone.
void MakeFormatFixture(const std::filesystem::path& root);
inline constexpr char kFixtureTimeZone[] = "UTC";

// The folders below "Music" that hold files, in the tree's order.
std::vector<std::string> FixtureFolders();

// `bytes` with every `root` as "ROOT/", so that a listing that names its
// folders in full compares across runs.
std::string WithoutRoot(std::string bytes, const std::string& root);

// The browsable page with its own style sheet and script, and their
// digests, left out, which its tests in Chromium check: kept files then
// hold the frame and the data.
std::string WithoutPageCode(std::string page);

// Checks `actual` against the expected file `name`. With
// TABULON_WRITE_GOLDEN set to a folder (tests/golden, for a new format or a
// change meant to show), writes it there instead.
void ExpectGolden(const std::string& name, const std::string& actual);

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_FORMAT_FIXTURE_H_
