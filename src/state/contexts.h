// The narrow parts of the state that each group of operations takes: a few
// references into the application object, so that an operation can reach
// only what it uses. The App converts to each of them; a wider one is the
// narrower one it builds on.
#ifndef TABULON_STATE_CONTEXTS_H_
#define TABULON_STATE_CONTEXTS_H_

#include "platform/audio_tags.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/key_store.h"
#include "platform/progress.h"
#include "platform/rich_text.h"
#include "platform/tree_view.h"
#include "state/detail_options.h"
#include "state/folder_sources.h"
#include "state/folder_walk_options.h"
#include "state/font_state.h"
#include "state/listing_options.h"
#include "state/options_dialog_state.h"
#include "state/save_state.h"
#include "state/tree_state.h"

namespace tabulon {

// The tree's operations: the tree view, where it stands, the disk, who
// follows a long walk, which folders it shows and walks, and, with
// catalogs, which of them `fs` reads.
struct TreeContext {
  TreeView& tree;
  TreeState& tree_state;
  FileSystem& fs;
  Progress* progress;
  const FolderWalkOptions& walk = kDefaultFolderWalk;
  FolderSources* sources = nullptr;
};

// The listed files as they are on disk: the listed folders of the tree, the
// options that pick their files, and the tag reader.
struct ListedFilesContext : TreeContext {
  const ListingOptions& options;
  AudioTagReader* audio_tags;
  // The order of each folder's files, the listing's.
  FileSort sort = {};
};

// The rebuild of the listing: the listed files, the listing pane and the
// styles and details the listing shows them with.
struct ListingContext : ListedFilesContext {
  RichText& listing;
  const CHARFORMAT& FolderStyle;
  const CHARFORMAT& ItemStyle;
  const DetailOptions& details;
};

// The Options dialog: the options it edits, its own state, the store of
// patterns, and the message boxes it asks with.
struct OptionsContext {
  ListingOptions& options;
  FolderWalkOptions& walk;
  OptionsDialogState& options_dialog;
  KeyStore& store;
  Dialogs& dialogs;
};

// The two styles and the fonts behind them, chosen with the font dialog.
struct StyleContext {
  CHARFORMAT& FolderStyle;
  CHARFORMAT& ItemStyle;
  FontState& fonts;
  Dialogs& dialogs;
};

// Save As: the listing pane for the documents, the listed files for the
// data and the details they show, the save dialog and the folder it opens
// in.
struct SaveContext : ListedFilesContext {
  RichText& listing;
  const CHARFORMAT& FolderStyle;
  Dialogs& dialogs;
  SaveState& save;
  const DetailOptions& details;
  const PageSetup& page_setup;  // its paper, for the RTF
};

// Printing: the listing pane, its styles, the page layout, the tree for the
// first listed folder's name, and the print dialogs.
struct PrintContext {
  const TreeView& tree;
  const TreeState& tree_state;
  RichText& listing;
  const CHARFORMAT& FolderStyle;
  const CHARFORMAT& ItemStyle;
  PageSetup& page_setup;
  Dialogs& dialogs;
  const FolderSources* sources = nullptr;
};

}  // namespace tabulon

#endif  // TABULON_STATE_CONTEXTS_H_
