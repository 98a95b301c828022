// Real audio files made with Debian's encoders, and what ffprobe, a reader
// independent of TagLib, says of them.
#ifndef TABULON_TESTS_DETAILS_AUDIO_FIXTURE_H_
#define TABULON_TESTS_DETAILS_AUDIO_FIXTURE_H_

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace tabulon::testing {

// Drives command-line encoders and ffprobe, so that tests have real audio files and a second
// opinion on them. MakeAudio has sox write a WAV file and hands it to the encoder for the
// extension; ProbeAudio runs ffprobe and parses its key=value lines into a Probe. Both run their
// tools through Shell, with paths and tag texts quoted by ShellQuote. Failure comes back as false,
// not as an exception.
inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quoting closes, adds an escaped quote
      // and opens again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs a shell command; its standard output, and whether it exited with 0.
inline bool Shell(const std::string& command, std::string* out = nullptr) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  std::string text;
  char buffer[4096];
  std::size_t got;
  // Reads to the end before pclose, so a command with much output is neither blocked nor cut off.
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    text.append(buffer, got);
  }
  const int status = pclose(pipe);
  // Output is handed over even when the command fails; it is left untouched only if popen itself
  // failed.
  if (out) *out = text;
  // The exit code means something only after a normal exit, so an end by signal counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Tags {
  std::string title, artist, album;
  // 0 means that no track tag is written.
  int track = 0;
};

// A sine tone of `seconds` as `path`, whose extension picks the encoder
// (mp3, flac, ogg, opus, m4a, wav), with the tags that are not empty.
inline bool MakeAudio(const std::string& path, double seconds,
                      const Tags& tags = {}) {
  // Built from the whole path, so a.mp3 and a.flac get different sources, and a wav target never
  // coincides with its own.
  const std::string wav = path + ".source.wav";
  if (!Shell("sox -n -r 44100 -b 16 -c 2 " + ShellQuote(wav) + " synth " +
             std::to_string(seconds) + " sine 440")) {
    return false;
  }
  // Without a dot, rfind gives npos, and adding 1 wraps to 0: the whole path becomes the extension
  // and ends in the last branch, which returns false.
  const std::string ext = path.substr(path.rfind('.') + 1);
  std::string command;
  // Each piece brings its own leading space, so the pieces can be joined directly and an empty
  // value adds nothing.
  auto meta = [&](const char* key, const std::string& value) {
    return value.empty()
               ? std::string()
               : std::string(" -metadata ") + key + "=" + ShellQuote(value);
  };
  const std::string track = tags.track ? std::to_string(tags.track) : "";
  const std::string ffmpeg_tags =
      meta("title", tags.title) + meta("artist", tags.artist) +
      meta("album", tags.album) + meta("track", track);
  if (ext == "mp3") {
    // Metadata from the source is dropped, then the requested tags are added.
    command = "ffmpeg -y -loglevel error -i " + ShellQuote(wav) +
              " -map_metadata -1 -b:a 128k" + ffmpeg_tags + " " +
              ShellQuote(path);
  } else if (ext == "m4a") {
    command = "ffmpeg -y -loglevel error -i " + ShellQuote(wav) +
              " -map_metadata -1 -c:a aac -b:a 96k" + ffmpeg_tags + " " +
              ShellQuote(path);
  } else if (ext == "flac") {
    command = "flac -s -f -o " + ShellQuote(path);
    if (!tags.title.empty())
      command += " --tag=TITLE=" + ShellQuote(tags.title);
    if (!tags.artist.empty()) {
      command += " --tag=ARTIST=" + ShellQuote(tags.artist);
    }
    if (!tags.album.empty())
      command += " --tag=ALBUM=" + ShellQuote(tags.album);
    if (tags.track) command += " --tag=TRACKNUMBER=" + track;
    command += " " + ShellQuote(wav);
  } else if (ext == "ogg") {
    command = "oggenc -Q -o " + ShellQuote(path);
    if (!tags.title.empty()) command += " -t " + ShellQuote(tags.title);
    if (!tags.artist.empty()) command += " -a " + ShellQuote(tags.artist);
    if (!tags.album.empty()) command += " -l " + ShellQuote(tags.album);
    if (tags.track) command += " -N " + track;
    command += " " + ShellQuote(wav);
  } else if (ext == "opus") {
    command = "opusenc --quiet";
    if (!tags.title.empty()) command += " --title " + ShellQuote(tags.title);
    if (!tags.artist.empty()) command += " --artist " + ShellQuote(tags.artist);
    if (!tags.album.empty()) command += " --album " + ShellQuote(tags.album);
    if (tags.track) command += " --comment TRACKNUMBER=" + track;
    command += " " + ShellQuote(wav) + " " + ShellQuote(path);
  } else if (ext == "wav") {
    command = "cp " + ShellQuote(wav) + " " + ShellQuote(path);
  } else {
    return false;
  }
  const bool made = Shell(command);
  // Removed whether or not the encoder succeeded; tests that walk the directory would otherwise
  // meet the source too.
  std::remove(wav.c_str());
  return made;
}

// What ffprobe reads: keys in lower case ("duration", "title", "artist",
// "album", "track"), from the container and its audio stream alike.
struct Probe {
  bool ok = false;
  std::map<std::string, std::string> values;

  // A missing key and an empty value look the same to the caller.
  std::string Get(const std::string& key) const {
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
  }
  double Duration() const { return std::atof(Get("duration").c_str()); }
  // atoi stops at the first character that is no digit, so 7/12 gives 7, and a missing track gives
  // 0.
  int Track() const { return std::atoi(Get("track").c_str()); }
};

inline Probe ProbeAudio(const std::string& path) {
  Probe probe;
  std::string out;
  probe.ok = Shell(
      "ffprobe -v error -show_entries "
      "format=duration:format_tags=title,artist,album,track:"
      "stream_tags=title,artist,album,track -of default=nw=1 " +
          ShellQuote(path),
      &out);
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    // A last line without a newline still counts; at then passes the end and the loop stops.
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    at = end + 1;
    // Splits at the first equals sign, so a title may contain others.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    // TAG:TITLE=Flac ends up under the key title, once the prefix is cut here and the case lowered
    // below.
    if (key.rfind("TAG:", 0) == 0) key = key.substr(4);
    for (char& c : key) c = static_cast<char>(std::tolower(c));
    if (key == "tracknumber") key = "track";
    // emplace keeps the first value of a key, so a later line with the same key changes nothing.
    probe.values.emplace(key, line.substr(equals + 1));
  }
  return probe;
}

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_DETAILS_AUDIO_FIXTURE_H_
