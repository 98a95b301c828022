// Every input kept in fuzz/corpus, the seeds and each input that once found
// a fault, through the same checks the fuzz targets make; so a fault a
// fuzzer found stays found. The RTF ones also go through unrtf.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/key_store_check.h"
#include "../../fuzz/path_rules_check.h"
#include "../../fuzz/rtf_writer_check.h"
#include "../../fuzz/wildcard_check.h"
#include "support/temp_tree.h"
#include "support/unrtf_reader.h"

namespace tabulon::testing {
namespace {

std::filesystem::path CorpusFolder(const std::string& target) {
  // From the build, not __FILE__: a compiler cache may make that relative.
  return std::filesystem::path(TABULON_FUZZ_CORPUS) / target;
}

std::vector<std::filesystem::path> Inputs(const std::string& target) {
  std::vector<std::filesystem::path> inputs;
  std::error_code ec;
  // With `ec` passed, a corpus folder that cannot be opened gives an empty list here instead of an
  // exception, and the caller must check for that.
  for (const auto& entry :
       std::filesystem::directory_iterator(CorpusFolder(target), ec)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes each run take the inputs in the same order.
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// `name` is both the corpus folder and the test's name suffix, so it must keep to letters, digits
// and underscores. `check` returns an empty string for a pass.
struct Target {
  const char* name;
  std::function<std::string(std::string_view)> check;
};

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryKeptInputPassesItsCheck) {
  const std::vector<std::filesystem::path> inputs = Inputs(GetParam().name);
  // Without this, an empty corpus would pass with nothing checked.
  ASSERT_FALSE(inputs.empty())
      << "no corpus in " << CorpusFolder(GetParam().name);
  for (const auto& input : inputs) {
    EXPECT_EQ(GetParam().check(ReadFile(input)), "") << input;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzCorpus,
    ::testing::Values(Target{"rtf_writer", fuzz::CheckRtfWriter},
                      Target{"wildcard", fuzz::CheckWildcard},
                      Target{"path_rules", fuzz::CheckPathRules},
                      Target{"key_store", fuzz::CheckKeyStore}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FuzzCorpusRtf, UnrtfReadsEveryDocumentWithItsParagraphs) {
  TempTree dir;
  for (const auto& input : Inputs("rtf_writer")) {
    const RichDocument document = fuzz::DocumentFromBytes(ReadFile(input));
    const std::string path = dir.Root() + input.filename().string() + ".rtf";
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before unrtf opens it.
    std::ofstream(path, std::ios::binary) << WriteRtf(document);
    ReadDocument read = ReadRtfWithUnrtf(path);
    if (!read.available) GTEST_SKIP() << read.error;
    ASSERT_TRUE(read.ok) << input << ": " << read.error;
    // This must stop the test on a mismatch, since the loop below uses one index for both
    // documents.
    ASSERT_EQ(read.paragraphs.size(), document.paragraphs.size()) << input;
    for (std::size_t p = 0; p < read.paragraphs.size(); ++p) {
      std::string expected, got;
      for (const TextRun& run : document.paragraphs[p].runs) {
        expected += run.text;
      }
      for (const ReadRun& run : read.paragraphs[p]) got += run.text;
      // unrtf shows printable ASCII as it is; other bytes it maps its way.
      const bool plain =
          std::all_of(expected.begin(), expected.end(),
                      [](char c) { return c >= 0x21 && c < 0x7F; });
      // A space, 0x20, is below the range: "ab" is compared, "a b" is not. An empty paragraph
      // counts as plain, so it must read back empty.
      if (plain) {
        EXPECT_EQ(got, expected) << input << ", paragraph " << p;
      }
    }
  }
}

}  // namespace
}  // namespace tabulon::testing
