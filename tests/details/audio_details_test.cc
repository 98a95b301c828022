// Playing times and tags read with TagLib from real files that Debian's
// encoders make, checked against ffprobe; damaged and hostile files.
// Only with TagLib: what TagLib reads from real audio.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "details/audio_fixture.h"
#include "details/file_details.h"
#include "platform/native_file_system.h"
#include "platform/taglib/taglib_audio_reader.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

// Makes real audio files in a scratch tree, reads them through TagLibAudioReader or
// ReadFileDetails, and holds the result against ffprobe, mediainfo or the tags asked for. Each
// test gets a disk and a reader of its own. WriteBytes, ReadBytes, Id3Frame and Id3Tag turn
// encoder output into files no encoder would make. A failed MakeAudio ends its test, so the
// encoders have to be installed. For damaged files it is enough that the read returns and that any
// playing time is plausible.
class AudioDetailsTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return disk.Path(name).string(); }
  std::optional<AudioInfo> Read(const std::string& name) {
    return reader.Read(Path(name), true);
  }

  TempTree disk;
  TagLibAudioReader reader;
};

// One row of the format table. The extension in the name picks the encoder, and a default Tags
// passes it no tag options.
struct Made {
  std::string name;
  double seconds;
  Tags tags;
};

TEST_F(AudioDetailsTest, EveryFormatReadsAsFfprobeReadsIt) {
  // Titles beyond ASCII are spelled as UTF-8 bytes, so the comparison also covers how each format
  // stores text. The bare rows run the same checks with empty texts and track 0, which is what
  // Probe gives for keys ffprobe did not print.
  const Made files[] = {
      {"a.mp3", 2.2, {"Intro", "The Testers", "First Light", 1}},
      {"b.flac", 3.7, {"Zwei \xC3\x84rger", "The Testers", "First Light", 2}},
      {"c.ogg", 61.4, {"Long Way", "Les Essais", "Premi\xC3\xA8re", 3}},
      {"d.opus", 4.6, {"\xE6\x97\xA5\xE6\x9C\xAC", "Opus Band", "Opus", 4}},
      {"e.m4a", 5.3, {"Mp4 Song", "Mp4 Band", "Mp4 Album", 5}},
      {"bare.mp3", 1.5, {}},
      {"bare.flac", 2.5, {}},
      {"bare.m4a", 3.5, {}},
  };
  for (const Made& made : files) {
    SCOPED_TRACE(made.name);
    ASSERT_TRUE(MakeAudio(Path(made.name), made.seconds, made.tags));
    const Probe probe = ProbeAudio(Path(made.name));
    ASSERT_TRUE(probe.ok);
    const std::optional<AudioInfo> info = Read(made.name);
    ASSERT_TRUE(info.has_value());
    ASSERT_TRUE(info->duration_seconds.has_value());
    EXPECT_NEAR(*info->duration_seconds, probe.Duration(), 1.0);
    // The check above compares two readers; this one goes back to the length asked of sox, so a
    // time that both misread would still show.
    EXPECT_NEAR(*info->duration_seconds, made.seconds, 1.0);
    EXPECT_EQ(info->title, probe.Get("title"));
    EXPECT_EQ(info->artist, probe.Get("artist"));
    EXPECT_EQ(info->album, probe.Get("album"));
    EXPECT_EQ(static_cast<int>(info->track), probe.Track());
    // If the encoder had dropped the title, both readers would agree on an empty one. Comparing
    // with the row rules that out.
    EXPECT_EQ(info->title, made.tags.title);
    ASSERT_TRUE(info->bitrate_kbps.has_value());
    EXPECT_GT(*info->bitrate_kbps, 0);
  }
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
  // file is complete when the caller reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An ID3v2.3 frame: id, big-endian size, no flags, the body.
std::string Id3Frame(const std::string& id, const std::string& body) {
  std::string frame = id;
  // All eight bits of each byte count here, unlike the size in Id3Tag. The picture body below,
  // 6291469 bytes or 0x60000D, gives 00 60 00 0D.
  for (int shift : {24, 16, 8, 0}) {
    frame += static_cast<char>((body.size() >> shift) & 0xFF);
  }
  return frame + std::string(2, '\0') + body;
}

std::string Id3Tag(const std::string& frames) {
  std::string tag = "ID3";
  // Version 3, revision 0, then a zero flags byte.
  tag += '\x03';
  tag += '\0';
  tag += '\0';
  // Seven bits go into each byte, so 300 becomes 00 00 02 2C. Four such bytes hold sizes below
  // 2^28, well above the 6 MB used here.
  for (int shift : {21, 14, 7, 0}) {  // synchsafe
    tag += static_cast<char>((frames.size() >> shift) & 0x7F);
  }
  return tag + frames;
}

TEST_F(AudioDetailsTest, AHugePictureAndOddEncodingsInTheTags) {
  ASSERT_TRUE(MakeAudio(Path("plain.mp3"), 3.0));
  // The same encoded bytes serve twice: behind a handmade tag in odd.mp3 and in front of one in
  // v1.mp3.
  const std::string audio = ReadBytes(Path("plain.mp3"));
  // Title in UTF-16 with a byte order mark, artist in Latin-1, then a
  // picture of 6 MB.
  const std::string title_utf16 =
      std::string("\x01\xFF\xFE", 3) + std::string("\xC4\0r\0g\0e\0r\0", 10);
  // The first byte of a text frame names its encoding: 0 here for Latin-1, 1 above for UTF-16.
  // Without the explicit length that leading null would end the string at once.
  const std::string artist_latin1 = std::string("\0Caf\xE9", 5);
  // The 13 bytes are the encoding, the null-terminated MIME type, the picture type 3 and an empty
  // description; the image data follows.
  std::string picture = std::string("\0image/png\0\x03\0", 13);
  picture += std::string(6 << 20, '\x5A');
  // The null before 7/12 is a literal of its own, because \07 would be read as a single octal
  // escape.
  WriteBytes(Path("odd.mp3"), Id3Tag(Id3Frame("TIT2", title_utf16) +
                                     Id3Frame("TPE1", artist_latin1) +
                                     Id3Frame("APIC", picture) +
                                     Id3Frame("TRCK", std::string("\0"
                                                                  "7/12",
                                                                  5))) +
                                  audio);
  const Probe probe = ProbeAudio(Path("odd.mp3"));
  const std::optional<AudioInfo> info = Read("odd.mp3");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->title, "\xC3\x84rger");
  EXPECT_EQ(info->artist, "Caf\xC3\xA9");
  EXPECT_EQ(info->title, probe.Get("title"));
  EXPECT_EQ(info->artist, probe.Get("artist"));
  EXPECT_EQ(info->track, 7u);
  ASSERT_TRUE(info->duration_seconds.has_value());
  EXPECT_NEAR(*info->duration_seconds, probe.Duration(), 1.0);

  // ID3v1 alone, at the end, in Latin-1.
  std::string v1 = "TAG";
  // The tag has fixed fields and has to come to 128 bytes: 3 for TAG, three texts of 30, 4 for the
  // year, 30 for comment and track, 1 for the genre. Each text is therefore filled up with nulls.
  v1 += std::string("Caf\xE9 Noir").append(30 - 9, '\0');
  v1 += std::string("Artiste").append(30 - 7, '\0');
  v1 += std::string(30, '\0') + "2001" + std::string(28, '\0');
  // A null here marks the byte after it as a track number instead of the end of the comment.
  v1 += '\0';
  v1 += '\x09';  // track 9
  v1 += '\xFF';
  WriteBytes(Path("v1.mp3"), audio + v1);
  const std::optional<AudioInfo> v1_info = Read("v1.mp3");
  ASSERT_TRUE(v1_info.has_value());
  EXPECT_EQ(v1_info->title, "Caf\xC3\xA9 Noir");
  // ffprobe reads the ID3v2 tag ffmpeg wrote and stops there; mediainfo
  // reads the ID3v1 one.
  std::string mediainfo;
  ASSERT_TRUE(Shell(
      "mediainfo '--Inform=General;%Title%' " + ShellQuote(Path("v1.mp3")),
      &mediainfo));
  EXPECT_EQ(v1_info->title + "\n", mediainfo);
  EXPECT_EQ(v1_info->track, 9u);
}

TEST_F(AudioDetailsTest, DamagedFilesGiveWhatCanBeRead) {
  ASSERT_TRUE(MakeAudio(Path("good.mp3"), 3.0, {"Good", "", "", 1}));
  ASSERT_TRUE(MakeAudio(Path("good.flac"), 3.0, {"Flac", "", "", 2}));
  ASSERT_TRUE(MakeAudio(Path("good.ogg"), 3.0, {"Ogg", "", "", 3}));
  ASSERT_TRUE(MakeAudio(Path("good.m4a"), 3.0, {"Mp4", "", "", 4}));
  for (const char* name : {"good.mp3", "good.flac", "good.ogg", "good.m4a"}) {
    const std::string bytes = ReadBytes(Path(name));
    const std::string ext = std::filesystem::path(name).extension().string();
    WriteBytes(Path("cut" + ext), bytes.substr(0, bytes.size() / 3));
    WriteBytes(Path("head" + ext), bytes.substr(0, 40));
    std::string flipped = bytes;
    for (std::size_t i = 0; i < flipped.size(); i += 97) flipped[i] ^= 0x5A;
    WriteBytes(Path("flipped" + ext), flipped);
    WriteBytes(Path("empty" + ext), "");
    WriteBytes(Path("text" + ext), "this is not audio at all\n");
  }
  WriteBytes(Path("opus.opus"), "OggS garbage");
  for (const auto& entry : std::filesystem::directory_iterator(disk.Root())) {
    SCOPED_TRACE(entry.path().string());
    // Whatever comes back, it comes back.
    const std::optional<AudioInfo> info =
        reader.Read(entry.path().string(), true);
    // No result, or one without a playing time, passes too. The bounds catch a nonsense length
    // worked out from damaged headers; the sources last 3 seconds.
    if (info && info->duration_seconds) {
      EXPECT_GE(*info->duration_seconds, 0);
      EXPECT_LT(*info->duration_seconds, 3600);
    }
  }
  // A file cut short keeps its tag.
  const std::optional<AudioInfo> cut = Read("cut.mp3");
  ASSERT_TRUE(cut.has_value());
  // The tag stands at the front of the MP3, within the third that was kept.
  EXPECT_EQ(cut->title, "Good");
  WriteBytes(Path("notes.txt"), "ID3 but a text file\n");
  EXPECT_EQ(Read("notes.txt"), std::nullopt);
}

TEST_F(AudioDetailsTest, FilesThatWouldStallAReader) {
  const std::unique_ptr<FileSystem> native = MakeNativeFileSystem();
  const FileSystem& fs = *native;
  const DetailsWanted all{true, true};
  // A pipe named like a song: opening it would wait for a writer.
  ASSERT_EQ(mkfifo(Path("pipe.mp3").c_str(), 0600), 0);
  const FileDetails pipe = ReadFileDetails(fs, &reader, Path("pipe.mp3"), all);
  // A pipe still has its status reported; the audio part alone stays empty.
  EXPECT_TRUE(pipe.size_bytes.has_value());
  EXPECT_FALSE(pipe.audio.has_value());

  // 4 GiB and a byte, sparse: zeros where TagLib looks for frames, or for
  // the last page of an Ogg file from its end.
  ASSERT_TRUE(MakeAudio(Path("tagged.ogg"), 2.0, {"Ogg", "", "", 1}));
  WriteBytes(Path("zeros.mp3"), "");
  for (const char* name : {"zeros.mp3", "tagged.ogg"}) {
    SCOPED_TRACE(name);
    // Growing the file keeps the real Ogg pages at the front of tagged.ogg. The size does not fit
    // in 32 bits: cut to that width it would read as 1.
    std::filesystem::resize_file(Path(name), (4ull << 30) + 1);
    const FileDetails big = ReadFileDetails(fs, &reader, Path(name), all);
    ASSERT_TRUE(big.size_bytes.has_value());
    EXPECT_EQ(*big.size_bytes, (4ull << 30) + 1);
  }
  const std::optional<AudioInfo> ogg = Read("tagged.ogg");
  ASSERT_TRUE(ogg.has_value());
  EXPECT_EQ(ogg->title, "Ogg");

  // Gone before it is read.
  const FileDetails gone = ReadFileDetails(fs, &reader, Path("gone.mp3"), all);
  // A failed lookup has to show as absent fields, not as a size of 0.
  EXPECT_FALSE(gone.size_bytes.has_value());
  EXPECT_FALSE(gone.modified.has_value());
  EXPECT_FALSE(gone.audio.has_value());
}

// A track number past what the tag's number can hold is no track, not a
// wrong one.
TEST_F(AudioDetailsTest, ATrackOutOfRangeGivesNoTrack) {
  ASSERT_TRUE(MakeAudio(Path("plain.mp3"), 1.0));
  const std::string audio = ReadBytes(Path("plain.mp3"));
  const struct {
    std::string text;
    unsigned track;
  } cases[] = {
      {"99999999999999999999/0", 0}, {"4294967295", 0},
      {"3000000000/12", 0},          {"-5", 0},
      {"12/99999999999", 12},        {"65535", 65535},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteBytes(Path("track.mp3"),
               Id3Tag(Id3Frame("TRCK", std::string(1, '\0') + c.text)) + audio);
    const std::optional<AudioInfo> info = Read("track.mp3");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->track, c.track);
  }
}

// Little-endian, as APE and Vorbis comments keep their numbers.
std::string Le32(std::uint32_t value) {
  std::string bytes;
  for (int shift : {0, 8, 16, 24}) {
    bytes += static_cast<char>((value >> shift) & 0xFF);
  }
  return bytes;
}

// Reads every file on each of `threads` threads in a child process, with
// its address space capped so that a fault cannot take the machine's
// memory; the child's peak resident size in MB, and whether any file
// showed a title.
struct ChildRead {
  bool exited = false;
  bool any_title = false;
  long peak_mb = 0;
};
ChildRead ReadInChild(const std::vector<std::string>& paths, int threads) {
  ChildRead result;
  const pid_t child = fork();
  if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of address space up front.
    const rlimit cap{3ul << 30, 3ul << 30};
    setrlimit(RLIMIT_AS, &cap);
#endif
    TagLibAudioReader reader;
    std::atomic<bool> titled{false};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
      running.emplace_back([&] {
        for (const std::string& path : paths) {
          const std::optional<AudioInfo> info = reader.Read(path, true);
          if (info && !info->title.empty()) titled = true;
        }
      });
    }
    for (std::thread& each : running) each.join();
    _exit(titled ? 1 : 0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return result;
  result.exited = WIFEXITED(status);
  result.any_title = result.exited && WEXITSTATUS(status) == 1;
  result.peak_mb = usage.ru_maxrss / 1024;
  return result;
}

TEST_F(AudioDetailsTest, TagsOfMillionsOfTinyPiecesCostBoundedMemory) {
  ASSERT_TRUE(MakeAudio(Path("plain.mp3"), 2.0));
  ASSERT_TRUE(MakeAudio(Path("plain.flac"), 2.0));
  ASSERT_TRUE(MakeAudio(Path("plain.wav"), 1.0));
  const std::string mp3 = ReadBytes(Path("plain.mp3"));
  const std::string flac = ReadBytes(Path("plain.flac"));
  const std::string wav = ReadBytes(Path("plain.wav"));
  const std::string title = Id3Frame("TIT2", std::string("\0Bomb", 5));

  // About 16 MB each: ID3v2 frames of one byte, APE items of one byte,
  // Vorbis comments "a=b" and RIFF INFO fields, behind a title. Made in a scope
  // of their own, so that the child starts small.
  {
    std::string frames = title;
    for (int i = 0; i < 1'500'000; ++i) frames += Id3Frame("TXXX", {"\0", 1});
    WriteBytes(Path("id3.mp3"), Id3Tag(frames) + mp3);

    std::string items = Le32(4) + Le32(0) + "Title" + '\0' + "Bomb";
    const std::uint32_t item_count = 1'000'000;
    for (std::uint32_t i = 1; i < item_count; ++i) {
      // Keys of their own: TagLib keeps one item of a key.
      std::string key;
      for (std::uint32_t k = i; key.size() < 5; k /= 26) key += 'a' + k % 26;
      items += Le32(1) + Le32(0) + key + '\0' + "z";
    }
    const std::string footer = "APETAGEX" + Le32(2000) +
                               Le32(items.size() + 32) + Le32(item_count) +
                               Le32(0) + std::string(8, '\0');
    WriteBytes(Path("ape.mp3"), mp3 + items + footer);

    const std::uint32_t comment_count = 2'000'000;
    std::string comments =
        Le32(4) + "test" + Le32(comment_count) + Le32(10) + "TITLE=Bomb";
    for (std::uint32_t i = 1; i < comment_count; ++i)
      comments += Le32(3) + "a=b";
    // After "fLaC" and the stream's first block (4 + 34 bytes), a block of
    // comments (type 4) that is not the last.
    std::string block = "\x04";
    for (int shift : {16, 8, 0}) {
      block += static_cast<char>((comments.size() >> shift) & 0xFF);
    }
    WriteBytes(Path("comments.flac"),
               flac.substr(0, 42) + block + comments + flac.substr(42));

    // A RIFF INFO list of fields of one byte, each of a name of its own.
    std::string info = "INFO";
    info += "INAM" + Le32(4) + "Bomb";
    for (std::uint32_t i = 0; i < 1'500'000; ++i) {
      std::string id = "I";
      for (std::uint32_t k = i; id.size() < 4; k /= 90) id += '!' + k % 90;
      info += id + Le32(1) + "z" + '\0';
    }
    std::string riff = wav.substr(12) + "LIST" + Le32(info.size()) + info;
    WriteBytes(Path("info.wav"),
               "RIFF" + Le32(riff.size() + 4) + "WAVE" + riff);
  }

  // A tag of thousands of frames, as a well-kept library may hold, still
  // reads.
  std::string many = title;
  for (int i = 0; i < 5000; ++i) {
    many += Id3Frame("TXXX", std::string("\0k", 2) + std::to_string(i) +
                                 std::string("\0v", 2));
  }
  WriteBytes(Path("many.mp3"), Id3Tag(many) + mp3);
  const std::optional<AudioInfo> kept = Read("many.mp3");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->title, "Bomb");

  const std::vector<std::string> bombs = {Path("id3.mp3"), Path("ape.mp3"),
                                          Path("comments.flac"),
                                          Path("info.wav")};
  for (const std::string& bomb : bombs) {
    SCOPED_TRACE(bomb);
    EXPECT_GT(std::filesystem::file_size(bomb), 13u << 20);
    const ChildRead alone = ReadInChild({bomb}, 1);
    ASSERT_TRUE(alone.exited);
    EXPECT_FALSE(alone.any_title) << "a file over the budget shows no tags";
#if !defined(__SANITIZE_ADDRESS__)
    // Each once took 350 MB to 1 GB. (The address sanitizer's shadow and
    // quarantine make peak sizes meaningless.)
    EXPECT_LT(alone.peak_mb, 100);
#endif
  }
  // Eight threads at once stay within the budget of them all.
  const ChildRead all = ReadInChild(bombs, 8);
  ASSERT_TRUE(all.exited);
  EXPECT_FALSE(all.any_title);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(all.peak_mb, 300);
#endif
}

}  // namespace
}  // namespace tabulon::testing
