// Many files' details read by several threads at once give what reading
// them one after the other gives, in the same order, on a real folder of
// audio, text, damaged and empty files: the reader's records, and the
// listing and the data formats built from them, byte for byte.
// Only on POSIX: the Windows layer reads one file after the other, so
// there are no threads to compare; it has no TagLib either.
// Only with TagLib: the details compared are read from real audio.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "details/audio_fixture.h"
#include "details/file_details.h"
#include "faults/file_rights.h"
#include "listing/listing_generator.h"
#include "output/save_listing.h"
#include "platform/posix/posix_file_system.h"
#include "platform/taglib/taglib_audio_reader.h"
#include "tree/core_harness.h"

namespace tabulon::testing {
namespace {

// The machine's file system, taken as one to use from a single thread.
class OneThreadFileSystem : public PosixFileSystem {
 public:
  bool ConcurrentFileStatus() const override { return false; }
};

void ExpectSame(const FileDetails& a, const FileDetails& b,
                const std::string& name) {
  EXPECT_EQ(a.size_bytes, b.size_bytes) << name;
  EXPECT_EQ(a.modified, b.modified) << name;
  EXPECT_EQ(a.audio, b.audio) << name;
}

class DetailsReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One real track of each kind, then copies with a few bytes more each,
    // so that every file differs in size and a file out of its place
    // shows: more files than a batch of statuses is worth threads for.
    const std::vector<std::string> kinds = {"mp3", "flac", "ogg", "opus",
                                            "m4a"};
    h.disk.MakeDir("Album");
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const std::string name = "Album/00 source." + kinds[k];
      if (!MakeAudio(h.disk.Path(name).string(), 1.5,
                     {"Song " + kinds[k], "Artist", "Album",
                      static_cast<int>(k + 1)})) {
        GTEST_SKIP() << "the encoders for " << kinds[k] << " are missing";
      }
      for (int copy = 1; copy <= 14; ++copy) {
        std::filesystem::path target =
            h.disk.Path("Album/" + std::to_string(copy) + " copy." + kinds[k]);
        std::filesystem::copy_file(h.disk.Path(name), target);
        std::ofstream(target, std::ios::app) << std::string(copy, '\0');
      }
    }
    for (int i = 0; i < 10; ++i) {
      h.disk.MakeFile("Album/notes " + std::to_string(i) + ".txt",
                      std::string(100 + i, 'n'));
    }
    const std::string mp3 = h.disk.Path("Album/00 source.mp3").string();
    std::ifstream source(mp3, std::ios::binary);
    std::string head(2000, '\0');
    source.read(head.data(), static_cast<std::streamsize>(head.size()));
    h.disk.MakeFile("Album/truncated.mp3", head);
    // Known by its content, not its name.
    std::filesystem::copy_file(mp3, h.disk.Path("Album/song.txt"));
    h.disk.MakeFile("Album/garbage.flac", std::string(5000, '\x7f'));
    h.disk.MakeFile("Album/empty.ogg");
    ASSERT_EQ(mkfifo(h.disk.Path("Album/pipe.opus").c_str(), 0600), 0);
    // A folder of two songs: too few for threads on statuses, enough on
    // the audio.
    h.disk.MakeDir("Pair");
    for (const char* name : {"a.flac", "b.ogg"}) {
      std::filesystem::copy_file(
          h.disk.Path(std::string("Album/00 source.") + (name + 2)),
          h.disk.Path(std::string("Pair/") + name));
    }
    // Many small folders, as a library has them: more files than the
    // threads take at once, and each file's size its own.
    for (int folder = 0; folder < 40; ++folder) {
      const std::string name = "Many " + std::to_string(folder);
      for (int file = 0; file < 12; ++file) {
        h.disk.MakeFile(
            name + "/" + std::to_string(file) + ".txt",
            std::string(static_cast<std::size_t>(folder * 12 + file), 'x'));
      }
    }
    // Names a data format must quote or escape, and bytes that are no
    // UTF-8.
    for (const char* name :
         {"a,b.txt", "quote\"d.txt", "new\nline.txt", "\xff\xfe bad.txt",
          "-dash", "tab\tname.mp3", "back\\slash.ogg", "notes.ogg"}) {
      h.disk.MakeFile(std::string("Odd/") + name, name);
    }
    h.disk.MakeFile("Blind/hidden.txt", "x");
    h.disk.MakeFile("Locked/hidden.txt", "x");
    h.disk.MakeFile("Shut/hidden.txt", "x");
    h.disk.MakeFile("Gone/gone.txt", "x");
    std::vector<std::string> listed = {"Album",  "Pair", "Odd", "Blind",
                                       "Locked", "Shut", "Gone"};
    for (int folder = 0; folder < 40; ++folder) {
      listed.push_back("Many " + std::to_string(folder));
    }
    for (const std::string& folder : listed) {
      h.tree.SetImages(h.Open(folder), kImageListedFolder,
                       kImageListedFolderOpen);
    }
    h.app.audio_tags = &tags;
  }

  CoreHarness h;
  TagLibAudioReader tags;
};

TEST_F(DetailsReaderTest, ThreadsReadWhatOneThreadReadsInTheSameOrder) {
  h.Open("Album");
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(h.disk.Path("Album"))) {
    names.push_back(entry.path().filename().string());
  }
  OneThreadFileSystem one_thread;
  for (const DetailsWanted wanted :
       {DetailsWanted{true, true}, DetailsWanted{true, false},
        DetailsWanted{false, true}, DetailsWanted{false, true, false}}) {
    DetailsReader threads(*h.fs, &tags, wanted);
    DetailsReader alone(one_thread, &tags, wanted);
    const std::vector<FileDetails> many = threads.Read(names);
    const std::vector<FileDetails> one = alone.Read(names);
    ASSERT_EQ(many.size(), names.size());
    ASSERT_EQ(one.size(), names.size());
    std::size_t timed = 0, titled = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      ExpectSame(many[i], one[i], names[i]);
      ExpectSame(many[i], ReadFileDetails(*h.fs, &tags, names[i], wanted),
                 names[i]);
      if (many[i].audio && many[i].audio->duration_seconds) ++timed;
      if (many[i].audio && !many[i].audio->title.empty()) ++titled;
    }
    // The 75 songs, the one named like text and the truncated one, whose
    // head tells its time; not the text, the garbage, the empty file or
    // the pipe.
    EXPECT_EQ(titled, wanted.audio ? 77u : 0u);
    // Tags alone leave the playing times unread.
    EXPECT_EQ(timed, wanted.audio && wanted.timing ? 77u : 0u);
  }
}

TEST_F(DetailsReaderTest, ListingAndDataAreTheSameBytesAsFromOneThread) {
  h.app.details.columns = {DetailColumn::kTrack,    DetailColumn::kTitle,
                           DetailColumn::kDuration, DetailColumn::kBitrate,
                           DetailColumn::kSize,     DetailColumn::kDate};
  h.app.details.totals = true;
  // Listed, then gone before the listing; one that cannot be entered, one
  // that cannot be read, one that can be read but not entered.
  std::filesystem::remove_all(h.disk.Path("Gone"));
  ASSERT_EQ(chmod(h.disk.Path("Blind").c_str(), 0111), 0);
  ASSERT_EQ(chmod(h.disk.Path("Locked").c_str(), 0), 0);
  ASSERT_EQ(chmod(h.disk.Path("Shut").c_str(), 0444), 0);
  PermissionsApply as_a_user;
  const bool permissions = CannotList(h.disk.Path("Locked").string());
  const auto bytes = [](App& app) {
    GenerateListing(app);
    std::vector<std::string> out;
    for (const char* format : {"rtf", "text"}) {
      out.push_back(ListingBytes(app, *FormatNamed(format)));
    }
    // A save leaves the program where the listing left it.
    const std::string folder = app.tree_state.FolderPath;
    const std::filesystem::path current = std::filesystem::current_path();
    for (const char* format : {"csv", "json"}) {
      out.push_back(ListingBytes(app, *FormatNamed(format)));
      EXPECT_EQ(app.tree_state.FolderPath, folder);
      EXPECT_EQ(std::filesystem::current_path(), current);
    }
    return out;
  };
  OneThreadFileSystem one_thread;
  App alone(h.tree, h.listing, one_thread, h.store, h.dialogs);
  const struct {
    const char* pattern;
    const char* skip;
  } kChoices[] = {
      {"*", ""},
      {"*.txt;*.mp3;*.ogg", ""},
      {"*", "*.ogg;notes*;?.txt"},
      {"*.txt", "*"},
  };
  for (const auto& choice : kChoices) {
    SCOPED_TRACE(std::string(choice.pattern) + " less " + choice.skip);
    h.app.options.CurrentPattern = choice.pattern;
    h.app.options.SkipPattern = choice.skip;
    const std::vector<std::string> threads = bytes(h.app);
    alone.tree_state = h.app.tree_state;
    alone.options = h.app.options;
    alone.details = h.app.details;
    alone.audio_tags = h.app.audio_tags;
    EXPECT_EQ(bytes(alone), threads);
    if (choice.pattern == std::string("*") && choice.skip[0] == '\0') {
      // Not two empty listings: the songs have their titles and times.
      EXPECT_NE(threads[1].find("Song flac\t0:02"), std::string::npos)
          << threads[1];
      EXPECT_NE(threads[2].find("Song m4a"), std::string::npos);
      EXPECT_NE(threads[2].find("Many 39/,11.txt,txt,479,"), std::string::npos)
          << threads[2];
      EXPECT_NE(threads[2].find("\"quote\"\"d.txt\""), std::string::npos);
      // Only the data formats keep a folder with no file, and one that
      // cannot be read, with what failed.
      const std::string& json = threads[3];
      EXPECT_NE(json.find("Blind/\", \"files\": []"), std::string::npos);
      EXPECT_NE(json.find("Gone/\", \"error\": \"does not exist\", "),
                std::string::npos)
          << json;
      if (permissions) {
        EXPECT_NE(json.find("Locked/\", \"error\": \"cannot be read"),
                  std::string::npos);
        EXPECT_NE(json.find("Shut/\", \"error\": \"cannot be read"),
                  std::string::npos);
        EXPECT_EQ(json.find("hidden.txt"), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace tabulon::testing
