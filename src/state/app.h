// The application's state and the ports it works through. One instance per
// run; every test makes its own.
#ifndef TABULON_STATE_APP_H_
#define TABULON_STATE_APP_H_

#include <cstdint>

#include "platform/audio_tags.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/key_store.h"
#include "platform/progress.h"
#include "platform/rich_text.h"
#include "platform/tree_view.h"
#include "state/contexts.h"
#include "state/detail_options.h"
#include "state/folder_sources.h"
#include "state/font_state.h"
#include "state/listing_options.h"
#include "state/options_dialog_state.h"
#include "state/save_state.h"
#include "state/tree_state.h"

namespace tabulon {

struct App {
  App(TreeView& tree_view, RichText& listing_pane, FileSystem& file_system,
      KeyStore& key_store, Dialogs& platform_dialogs)
      : tree(tree_view),
        listing(listing_pane),
        fs(file_system),
        store(key_store),
        dialogs(platform_dialogs) {}

  TreeView& tree;
  RichText& listing;
  FileSystem& fs;
  KeyStore& store;
  Dialogs& dialogs;
  // Follows long walks and rebuilds; the window and tabulon-list set theirs.
  Progress* progress = &Progress::None();

  TreeState tree_state;
  ListingOptions options;
  FolderWalkOptions walk;
  CHARFORMAT FolderStyle = DefaultFolderStyle();
  CHARFORMAT ItemStyle = DefaultItemStyle();
  FontState fonts;
  std::int32_t SelectionGate = 1;
  OptionsDialogState options_dialog;
  SaveState save;
  PageSetup page_setup;  // kept for the run
  // Details beside each name; off by default.
  DetailOptions details;
  // Where playing times and tags come from; none, and audio files show
  // only their size and date.
  AudioTagReader* audio_tags = nullptr;
  // Set where `fs` reads catalogs too (the window with catalogs).
  FolderSources* sources = nullptr;

  // The narrow parts that the operations take (state/contexts.h).
  operator TreeContext() {
    return {tree, tree_state, fs, progress, walk, sources};
  }
  operator ListedFilesContext() {
    return {*this, options, audio_tags, details.sort};
  }
  operator ListingContext() {
    return {*this, listing, FolderStyle, ItemStyle, details};
  }
  operator OptionsContext() {
    return {options, walk, options_dialog, store, dialogs};
  }
  operator StyleContext() { return {FolderStyle, ItemStyle, fonts, dialogs}; }
  operator SaveContext() {
    return {*this, listing, FolderStyle, dialogs, save, details, page_setup};
  }
  operator PrintContext() {
    return {tree,      tree_state, listing, FolderStyle,
            ItemStyle, page_setup, dialogs, sources};
  }
};

}  // namespace tabulon

#endif  // TABULON_STATE_APP_H_
