// The application with the listing pane in a real widget and the rest in
// memory, for the output commands.
#ifndef TABULON_TESTS_SUPPORT_QT_PANE_APP_H_
#define TABULON_TESTS_SUPPORT_QT_PANE_APP_H_

#include "output/text_styles.h"
#include "qt_listing/listing_pane.h"
#include "support/app_fixture.h"

namespace tabulon::testing {

struct PaneApp : AppFixture<MemoryTreeView, ui::ListingPane> {
  PaneApp() {
    listing.resize(600, 400);
    listing.show();
    InitTextStyles(app);
  }
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_QT_PANE_APP_H_
