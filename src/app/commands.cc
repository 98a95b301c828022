#include "app/commands.h"

#include "listing/listing_generator.h"
#include "options/details_dialog.h"
#include "options/options_dialog.h"
#include "output/print_listing.h"
#include "output/save_listing.h"
#include "output/text_styles.h"
#include "state/app.h"
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"

namespace tabulon {

void DispatchCommand(App& app, std::uint32_t command) {
  // The whole word is the command: a pane's notification carries a non-zero
  // code in the high word and must not be taken for Print (0).
  switch (command) {
    case kCmdPrint:
      PrintListing(app);
      break;
    case kCmdPrintPreview:
      PreviewListing(app);
      break;
    case kCmdDetails:
      // The dialog rebuilds the listing itself on OK.
      RunDetailsDialog(app);
      break;
    case kCmdPageSetup:
      RunPageSetup(app);
      break;
    case kCmdSaveAs:
      SaveListingAs(app);
      break;
    case kCmdOptions:
      // The dialog rebuilds the listing itself on OK.
      RunOptionsDialog(app);
      break;
    case kCmdItemFont:
      // Rebuilt even when the dialog was cancelled.
      ApplyFontChoice(app, app.fonts.ItemFont, app.ItemStyle);
      GenerateListing(app);
      break;
    case kCmdHelp:
      app.dialogs.ShowHelp();
      break;
    case kCmdFolderFont:
      ApplyFontChoice(app, app.fonts.FolderFont, app.FolderStyle);
      GenerateListing(app);
      break;
    case kCmdAbout:
      app.dialogs.ShowAbout();
      break;
    case kCmdListFolder:
      ListFolder(app);
      break;
    case kCmdUnListFolder:
      UnListFolder(app);
      break;
    case kCmdListSubFolders:
      MarkSubFolders(app, true);
      GenerateListing(app);
      break;
    case kCmdUnListSubFolders:
      MarkSubFolders(app, false);
      GenerateListing(app);
      break;
    case kCmdCancel:
    default:
      break;
  }
}

void StartUp(App& app) {
  InitTextStyles(app);
  InsertDrives(app);
  PopulateFolder(app, app.tree_state.RootNode);
  // Reported to the tree handler before this returns; for the root it does
  // nothing.
  app.tree.SelectItem(app.tree_state.RootNode);
}

}  // namespace tabulon
