// Runs tabulon-list: builds the listing of the folders named and writes it.
#ifndef TABULON_CLI_LIST_COMMAND_H_
#define TABULON_CLI_LIST_COMMAND_H_

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "platform/audio_tags.h"
#include "platform/file_system.h"

namespace tabulon {
struct App;
}

namespace tabulon::cli {

// The exit status.
int RunList(const Invocation& invocation);

// Whether `stream` (standard output or error) is a terminal.
bool IsTerminal(std::FILE* stream);

// Why a resolved folder cannot be listed, or empty when it can.
using FolderCheck = std::function<std::string(const std::string& resolved)>;

// The same over another file system (a catalog), whose folders `check`
// tells apart.
int RunListOn(const Invocation& invocation, FileSystem& fs,
              AudioTagReader* audio_tags, const FolderCheck& check);

// Makes a document the way a listing is made, by `build` into the App's
// listing, and writes it in the invocation's document format to its output
// as a listing is written. `build` returns the exit status.
using DocumentBuilder = std::function<int(App&)>;
int WriteDocument(const Invocation& invocation, FileSystem& fs,
                  AudioTagReader* audio_tags, const DocumentBuilder& build);

// Where the listing goes, made absolute before the listing enters folders,
// and how the user named it.
struct Output {
  std::string path;  // empty for standard output
  std::string name;
};

// Writes `bytes` to the output, creating it only now; `status` when that
// went through.
int Deliver(FileSystem& fs, std::string_view bytes, const Output& output,
            int status);

// The listing `build` makes, laid out on pages and written as PDF.
int RunPdf(const Invocation& invocation, const Output& output, FileSystem& fs,
           AudioTagReader* audio_tags, const DocumentBuilder& build);

// Keeps the program's arguments (argv, ending in a null) for a hand-over.
void KeepProgramArguments(char** argv);
char** ProgramArguments();

// PDF pages are laid out with Qt, whose libraries take longer to load
// than most commands take to run: tabulon-list leaves them to a program of
// its own, tabulon-list-pdf, and runs it in its place with the same
// arguments, before anything is read. Returns the exit status when that
// program could not be started (having said why), nothing in the program
// that writes PDF itself.
std::optional<int> HandOverPdf();

}  // namespace tabulon::cli

#endif  // TABULON_CLI_LIST_COMMAND_H_
