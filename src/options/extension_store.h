// The per-user list of extensions that the Options dialog offers as
// patterns: stored bare (mp3), shown as "*." and the name (*.mp3).
#ifndef TABULON_OPTIONS_EXTENSION_STORE_H_
#define TABULON_OPTIONS_EXTENSION_STORE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialog_procedure.h"
#include "platform/key_store.h"

namespace tabulon {

inline constexpr char kPatternPrefix[] = "*.";
// Created, in this order, when there is no store yet.
inline constexpr const char* kDefaultExtensions[] = {"mp3", "txt", "jpg",
                                                     "bmp"};
// A stored name of this many bytes or more does not fit a list entry; it is
// neither shown nor stored.
inline constexpr std::size_t kStoredNameLimit = 50;

// The bare extension that a typed text names: the text without its leading
// '*' and the character after it ("*.mp3" and "*xmp3" give "mp3", a lone
// "*" gives ""), or the whole text when it does not begin with '*'.
std::string NameFromEditText(std::string_view text);

// What a typed text becomes: the pattern it stands for and the name stored
// for it. A text without ';' follows NameFromEditText; in a list each
// wildcard does ("mp3;flac" and "*.mp3;*.flac" both give "*.mp3;*.flac",
// stored as "mp3;*.flac"). A list with a blank wildcard or one too long to
// be a pattern is refused: the message says why.
struct TypedEntry {
  std::string pattern;
  std::string name;
  std::optional<std::string> error;
};
TypedEntry EntryFromEditText(std::string_view text);

// Whether a name can be stored and shown again as a list entry.
bool IsStorableName(std::string_view name);

// Creates the store with its defaults when it cannot be opened, then
// appends one entry per stored name to the combo box `box_id`, in the
// store's order. Over-long names are skipped; the rest are still shown.
void LoadExtensions(KeyStore& store, DialogControls& controls, int box_id);

// Stores a name; the empty name and names that cannot be stored add
// nothing.
void AddExtension(KeyStore& store, std::string_view name);

// Deletes the entry that an edit text names, by the same rule that turns a
// typed text into the name to store (EntryFromEditText).
void RemoveExtension(KeyStore& store, std::string_view text);

}  // namespace tabulon

#endif  // TABULON_OPTIONS_EXTENSION_STORE_H_
