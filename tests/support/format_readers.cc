#include "support/format_readers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves the declaration of environ to the program. RunCommand passes it on, so the child
// gets the environment of the test process.
extern char** environ;
#endif

namespace tabulon::testing {
namespace {

#ifndef TABULON_READERS_SCRIPT
#define TABULON_READERS_SCRIPT ""
#endif
#ifndef TABULON_TABLES_SCRIPT
#define TABULON_TABLES_SCRIPT ""
#endif
#ifndef TABULON_BROWSER_SCRIPT
#define TABULON_BROWSER_SCRIPT ""
#endif

// Debian's own Python, which has html5lib and Markdown, whatever else is
// first on the PATH.
constexpr char kPython[] = "/usr/bin/python3";

// Two hex digits make one byte: "4142" gives "AB". Words cuts the reader's lines at blanks, so an
// empty text has to be sent as "-"; an empty field would vanish and shift the ones after it.
std::string Unhex(const std::string& hex) {
  if (hex == "-") return "";
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Empty pieces between separators are kept, but not one at the end: "a,,b" gives three pieces,
// "a,b," gives two. So the newline that ends the reader's output adds no extra line.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Each line is a tag and its fields. An unknown tag, or a wrong number of fields for "R", "B" or
// "X", clears ok but does not stop the loop: the rest is still collected, and error names the last
// such line.
Reading Parse(const std::string& output) {
  Reading reading;
  reading.available = true;
  reading.ok = true;
  for (const std::string& line : Split(output, '\n')) {
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "P") {
      // Opens a paragraph that the "R" lines after it fill. An "R" before the first "P" has no
      // paragraph to go to and ends in the error branch.
      reading.paragraphs.emplace_back();
    } else if (w[0] == "R" && w.size() == 6 && !reading.paragraphs.empty()) {
      FormattedRun run;
      run.text = Unhex(w[1]);
      run.face = Unhex(w[2]);
      run.size = w[3];
      run.color = w[4];
      // The last field is a set of letters in any order: "bu" means bold and underlined.
      run.bold = w[5].find('b') != std::string::npos;
      run.italic = w[5].find('i') != std::string::npos;
      run.underline = w[5].find('u') != std::string::npos;
      run.strike = w[5].find('s') != std::string::npos;
      reading.paragraphs.back().push_back(run);
    } else if (w[0] == "B" && w.size() == 4) {
      Reading::Block block{w[1], Unhex(w[2]), {}};
      if (w[3] != "-") block.markup = Split(w[3], ',');
      reading.blocks.push_back(block);
    } else if (w[0] == "X" && w.size() == 2) {
      reading.stray.push_back(w[1]);
    } else if (w[0] == "ROW") {
      std::vector<std::string> row;
      for (std::size_t i = 1; i < w.size(); ++i) row.push_back(Unhex(w[i]));
      reading.rows.push_back(row);
    } else if (w[0] == "PAT" || w[0] == "F" || w[0] == "N") {
      // Unlike "ROW", these keep their tag as the first column, so a test can tell the kinds of
      // row apart.
      std::vector<std::string> row{w[0]};
      for (std::size_t i = 1; i < w.size(); ++i) row.push_back(Unhex(w[i]));
      reading.rows.push_back(row);
    } else {
      reading.ok = false;
      reading.error = "reader printed: " + line;
    }
  }
  return reading;
}

// Without Python, available stays false. When the script runs but fails, available is true and ok
// false, with the program's messages in error.
Reading RunReader(const std::string& mode, const std::string& path) {
  Reading reading;
  if (!HaveProgram(kPython)) {
    reading.error = "Python is not installed";
    return reading;
  }
  std::string error;
  std::optional<std::string> output =
      RunCommand({kPython, TABULON_READERS_SCRIPT, mode, path}, &error);
  if (!output) {
    reading.available = true;
    reading.error = error;
    return reading;
  }
  return Parse(*output);
}

}  // namespace

std::vector<ReadTable> ReadTables(const std::string& mode,
                                  const std::string& path, std::string& error) {
  std::vector<ReadTable> tables;
  if (!HaveProgram(kPython) || (mode != "html" && !HaveProgram("pandoc"))) {
    error = "not installed";
    return tables;
  }
  const std::optional<std::string> output =
      RunCommand({kPython, TABULON_TABLES_SCRIPT, mode, path}, &error);
  if (!output) return tables;
  std::string heading;
  for (const std::string& line : Split(*output, '\n')) {
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "H" && w.size() == 2) {
      heading = Unhex(w[1]);
      // A caption names the table it is in.
      if (!tables.empty() && tables.back().rows.empty() &&
          tables.back().headers.empty()) {
        tables.back().heading = heading;
        heading.clear();
      }
    } else if (w[0] == "T") {
      tables.push_back({heading, {}, {}});
      heading.clear();
    } else if (tables.empty()) {
      error = "outside a table: " + line;
      return {};
    } else if (w[0] == "h" && w.size() == 3) {
      tables.back().headers.push_back({Unhex(w[2]), w[1] == "right"});
    } else if (w[0] == "r" && w.size() == 2) {
      // The heading row of a table without thead is no row of cells.
      tables.back().rows.push_back({w[1], {}});
    } else if (w[0] == "c" && w.size() == 5 && !tables.back().rows.empty()) {
      TableCell cell{Unhex(w[4]), w[1] == "right", w[2] == "1"};
      if (w[3] != "-") cell.markup = Split(w[3], ',');
      tables.back().rows.back().cells.push_back(cell);
    }
  }
  for (ReadTable& table : tables) {
    std::erase_if(table.rows,
                  [](const ReadTable::Row& row) { return row.cells.empty(); });
  }
  return tables;
}

namespace {

// True means only that Chromium exited with zero; the callers look for the output file themselves.
bool RunChromium(const std::vector<std::string>& what, const std::string& html,
                 const std::string& work_folder, std::string& error) {
  if (!HaveProgram("chromium")) {
    error = "not installed";
    return false;
  }
  const std::filesystem::path profile =
      std::filesystem::path(work_folder) / "chromium-profile";
  // Deleting the profile of an earlier call keeps its state out of this one. Calls that run at the
  // same time therefore need different work folders.
  std::filesystem::remove_all(profile);
  std::filesystem::create_directories(profile);
  std::vector<std::string> argv = {"chromium",
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile.string()};
#ifndef _WIN32
  // Chromium refuses to start as root while its sandbox is on.
  if (geteuid() == 0) argv.push_back("--no-sandbox");
#endif
  argv.insert(argv.end(), what.begin(), what.end());
  argv.push_back("file://" + std::filesystem::absolute(html).string());
  return RunCommand(argv, &error).has_value();
}

}  // namespace

// Joins the runs, so texts compare equal however a reader divided them. A paragraph without runs
// gives an empty string and keeps its place in the list.
std::vector<std::string> Reading::Texts() const {
  std::vector<std::string> texts;
  for (const auto& paragraph : paragraphs) {
    std::string text;
    for (const FormattedRun& run : paragraph) text += run.text;
    texts.push_back(text);
  }
  return texts;
}

Reading ReadHtml(const std::string& path) { return RunReader("html", path); }
Reading ReadOdt(const std::string& path) { return RunReader("odt", path); }
Reading ReadCsv(const std::string& path) { return RunReader("csv", path); }
Reading ReadJson(const std::string& path) { return RunReader("json", path); }

Reading ReadBrowsablePage(const std::string& path) {
  Reading reading;
  if (!HaveProgram(kPython) || !HaveProgram("/usr/bin/chromedriver")) {
    reading.error = "chromedriver is not installed";
    return reading;
  }
  std::string error;
  std::optional<std::string> output =
      RunCommand({kPython, TABULON_BROWSER_SCRIPT, "names", path}, &error);
  if (!output) {
    reading.available = true;
    reading.error = error;
    return reading;
  }
  return Parse(*output);
}

// A name other than "pandoc" and "commonmark" selects Python-Markdown. For that tool only the
// interpreter is looked for, so a missing markdown module shows as a failed run with available
// set.
Reading ReadMarkdown(const std::string& tool, const std::string& path) {
  std::vector<std::string> argv;
  if (tool == "pandoc") {
    argv = {"pandoc", "-f", "markdown", "-t", "html", path};
  } else if (tool == "commonmark") {
    argv = {"pandoc", "-f", "commonmark", "-t", "html", path};
  } else {
    argv = {kPython, "-m", "markdown", path};
  }
  Reading reading;
  if (!HaveProgram(argv[0])) {
    reading.error = argv[0] + " is not installed";
    return reading;
  }
  std::string error;
  std::optional<std::string> html = RunCommand(argv, &error);
  if (!html) {
    reading.available = true;
    reading.error = error;
    return reading;
  }
  // The tool is part of the name, as in "a.md.pandoc.html", so the tools do not overwrite each
  // other's output.
  const std::string html_path = path + "." + tool + ".html";
  // The unnamed stream is closed at the end of this statement, so the page is complete on disk
  // before the reader opens it.
  std::ofstream(html_path, std::ios::binary) << *html;
  return RunReader("markdown-html", html_path);
}

// Results are named after the base name, so the paths within one group need different ones:
// "a.odt" and "a.rtf" would both become "documents/a.txt".
Converted ConvertWithLibreOffice(const std::vector<std::string>& paths,
                                 const std::string& work_folder) {
  Converted converted;
  if (!HaveProgram("soffice")) {
    converted.error = "LibreOffice is not installed";
    return converted;
  }
  converted.available = true;
  const std::filesystem::path folder(work_folder);
  const std::filesystem::path profile = folder / "libreoffice-profile";
  const std::filesystem::path out = folder / "libreoffice-text";
  std::filesystem::create_directories(out);
  // A profile of its own, so that runs at the same time do not meet.
  std::vector<std::string> argv = {
      "soffice",
      "--headless",
      "--norestore",
      "-env:UserInstallation=file://" +
          std::filesystem::absolute(profile).string(),
      "--convert-to",
      "txt:Text (encoded):UTF8",
      "--outdir",
      out.string()};
  auto convert = [&](const std::vector<std::string>& files, bool html) {
    if (files.empty()) return true;
    std::vector<std::string> args = argv;
    // The last argument is still the output folder here; this must come before the files are
    // appended. Separate folders keep "a.rtf" and "a.html" from both writing the same "a.txt".
    args.back() = (out / (html ? "pages" : "documents")).string();
    if (html) {
      args.insert(args.begin() + 3, "--infilter=HTML (StarWriter)");
    }
    args.insert(args.end(), files.begin(), files.end());
    std::string error;
    if (!RunCommand(args, &error)) {
      converted.error = error;
      return false;
    }
    return true;
  };
  // One run for the documents, one for the pages, each with its filter.
  std::vector<std::string> documents, pages;
  for (const std::string& path : paths) {
    (std::filesystem::path(path).extension() == ".html" ? pages : documents)
        .push_back(path);
  }
  if (!convert(documents, false) || !convert(pages, true)) return converted;
  for (const std::string& path : paths) {
    const bool html = std::filesystem::path(path).extension() == ".html";
    const std::filesystem::path text =
        out / (html ? "pages" : "documents") /
        std::filesystem::path(path).filename().replace_extension(".txt");
    // One missing text does not stop the others from being read; error keeps the last one missed.
    if (!std::filesystem::exists(text)) {
      converted.error = "no text made of " + path;
      continue;
    }
    std::string content = ReadAll(text.string());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
    std::vector<std::string> lines;
    std::string line;
    for (char c : content) {
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    converted.lines[path] = lines;
    // Left in place, the text could pass for the result of a later call with the same work folder.
    std::filesystem::remove(text);
  }
  return converted;
}

bool ChromiumScreenshot(const std::string& html, const std::string& png,
                        const std::string& work_folder, std::string& error) {
  return RunChromium(
             {"--hide-scrollbars", "--window-size=800,600",
              "--screenshot=" + std::filesystem::absolute(png).string()},
             html, work_folder, error) &&
         std::filesystem::exists(png);
}

bool ChromiumPrint(const std::string& html, const std::string& pdf,
                   const std::string& work_folder, std::string& error) {
  return RunChromium(
             {"--no-pdf-header-footer",
              "--print-to-pdf=" + std::filesystem::absolute(pdf).string()},
             html, work_folder, error) &&
         std::filesystem::exists(pdf);
}

std::string Shown(const std::string& text) {
  std::string out;
  // Encodes up to three bytes, enough for the signs used here, the highest being U+FFFD. For
  // example, 0x2401 becomes E2 90 81.
  auto put = [&](unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      // The signs stand in the order of the control codes, so adding is enough: a newline, 0x0A,
      // becomes U+240A.
      put(0x2400 + c);
      ++i;
    } else if (c == 0x7F) {
      put(0x2421);
      ++i;
    } else {
      // Lead bytes and continuations only: the tests use no overlong forms.
      const std::size_t length = c >= 0xF0 && c < 0xF5   ? 4
                                 : c >= 0xE0 && c < 0xF0 ? 3
                                 : c >= 0xC2 && c < 0xE0 ? 2
                                                         : 0;
      // Length 0 marks a byte that cannot begin a character. The size check comes first so that
      // the loop does not read past the end of a cut-off character.
      bool valid = length > 0 && i + length <= text.size();
      for (std::size_t k = 1; valid && k < length; ++k) {
        valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      }
      // Only one byte is used up, and the next is judged afresh: E2 82 41 gives two U+FFFD and
      // then "A".
      if (!valid) {
        put(0xFFFD);
        ++i;
      } else if (length == 2 && c == 0xC2 &&
                 static_cast<unsigned char>(text[i + 1]) < 0xA0) {
        // U+0080 to U+009F are written C2 80 to C2 9F, so one sign stands for both bytes. C2 A0,
        // the no-break space, is kept.
        put(0xFFFD);
        i += 2;
      } else {
        out.append(text, i, length);
        i += length;
      }
    }
  }
  return out;
}

std::vector<PdfWord> ReadPdfWords(const std::string& pdf,
                                  std::vector<double>* page_widths) {
  std::vector<PdfWord> words;
  const std::optional<std::string> boxes =
      RunCommand({"pdftotext", "-bbox", pdf, "-"});
  if (!boxes) return words;
  const std::regex item(
      R"re(<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  int page = -1;
  for (std::sregex_iterator it(boxes->begin(), boxes->end(), item), last;
       it != last; ++it) {
    if ((*it)[1].matched) {
      ++page;
      if (page_widths != nullptr) page_widths->push_back(std::stod((*it)[1]));
      continue;
    }
    std::string text = (*it)[5];
    for (const auto& [entity, shown] :
         {std::pair<std::string, std::string>{"&lt;", "<"},
          {"&gt;", ">"},
          {"&quot;", "\""},
          {"&amp;", "&"}}) {
      for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
        text.replace(at, entity.size(), shown);
      }
    }
    words.push_back({std::max(page, 0), std::stod((*it)[2]),
                     std::stod((*it)[3]), std::stod((*it)[4]), text});
  }
  return words;
}

// A name with a slash is tested as a path, and the PATH is not searched. On Windows the answer is
// false, so the readers report themselves as not available.
bool HaveProgram(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return false;
#else
  if (name.find('/') != std::string::npos)
    return access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  for (const std::string& dir : Split(path ? path : "", ':')) {
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
#endif
}

std::optional<std::string> RunCommand(const std::vector<std::string>& argv,
                                      std::string* error) {
#ifdef _WIN32
  (void)argv;
  if (error) *error = "not on Windows";
  return std::nullopt;
#else
  char err_template[] = "/tmp/tabulon-reader-XXXXXX";
  // Messages go to a file and not to a second pipe, so the child cannot block on a full pipe that
  // nobody is reading. mkstemp writes the real name into err_template.
  const int err_fd = mkstemp(err_template);
  int out_pipe[2];
  if (err_fd < 0 || pipe(out_pipe) != 0) {
    if (error) *error = "cannot start " + argv[0];
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr,
                                   args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own write end, or the read loop below would never see the end of
  // the output.
  close(out_pipe[1]);
  std::string output;
  if (started == 0) {
    char buffer[65536];
    // The pipe is emptied before waitpid: a child with more output than the pipe holds would
    // otherwise wait for the reader while the parent waits for its exit.
    for (ssize_t n; (n = read(out_pipe[0], buffer, sizeof buffer)) > 0;) {
      output.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(out_pipe[0]);
  int status = 0;
  const bool finished = started == 0 && waitpid(pid, &status, 0) == pid;
  close(err_fd);
  // Opening the file by name reads it from the start, wherever the child's writing left err_fd.
  const std::string messages = ReadAll(err_template);
  unlink(err_template);
  // A child ended by a signal counts as failed, like a nonzero exit. Output read up to then is
  // dropped.
  if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (error) *error = argv[0] + " failed: " + messages;
    return std::nullopt;
  }
  return output;
#endif
}

}  // namespace tabulon::testing
