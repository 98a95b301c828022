// Runs tabulon-list: builds the listing of the folders named and writes it.
#ifndef TABULON_CLI_LIST_COMMAND_H_
#define TABULON_CLI_LIST_COMMAND_H_

#include <cstdio>
#include <functional>
#include <string>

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

}  // namespace tabulon::cli

#endif  // TABULON_CLI_LIST_COMMAND_H_
