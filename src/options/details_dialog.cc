#include "options/details_dialog.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace tabulon {

void DetailsDialog::OnInitDialog(DialogControls& controls) {
  const DetailOptions& details = details_;
  for (const DetailBox& box : kDetailBoxes) {
    controls.SetCheck(box.id,
                      details.Shows(box.column) ? BST_CHECKED : BST_UNCHECKED);
  }
  controls.SetCheck(kTitleFromTagsBox,
                    details.title_from_tags ? BST_CHECKED : BST_UNCHECKED);
  controls.SetCheck(kTotalsBox, details.totals ? BST_CHECKED : BST_UNCHECKED);
  controls.SetCheck(kSubTreeTotalsBox,
                    details.tree_totals ? BST_CHECKED : BST_UNCHECKED);
  for (const char* entry : kSortByEntries)
    controls.AddString(kSortByBox, entry);
  controls.SetCurSel(kSortByBox, static_cast<int>(details.sort.key));
  controls.SetCheck(kSortDescendingBox,
                    details.sort.descending ? BST_CHECKED : BST_UNCHECKED);
  for (const char* entry : kSizesEntries) controls.AddString(kSizesBox, entry);
  controls.SetCurSel(kSizesBox, static_cast<int>(details.units));
}

void DetailsDialog::OnCommand(DialogControls& controls, int control_id,
                              int notification_code) {
  if (notification_code != BN_CLICKED) return;
  if (control_id == kDetailsCancelButton) {
    controls.EndDialog(0);
    return;
  }
  if (control_id != kDetailsOkButton) return;
  DetailOptions chosen;
  // The columns a command line gave keep their order while they stay
  // chosen; new ones follow in the dialog's order.
  for (DetailColumn column : details_.columns) {
    for (const DetailBox& box : kDetailBoxes) {
      if (box.column == column && controls.GetCheck(box.id) == BST_CHECKED) {
        chosen.columns.push_back(column);
      }
    }
  }
  for (const DetailBox& box : kDetailBoxes) {
    if (controls.GetCheck(box.id) == BST_CHECKED && !chosen.Shows(box.column)) {
      chosen.columns.push_back(box.column);
    }
  }
  chosen.title_from_tags = controls.GetCheck(kTitleFromTagsBox) == BST_CHECKED;
  chosen.totals = controls.GetCheck(kTotalsBox) == BST_CHECKED;
  chosen.tree_totals = controls.GetCheck(kSubTreeTotalsBox) == BST_CHECKED;
  // No choice (a dialog without the box) is the first entry.
  const auto entry = [&](int box, std::size_t count) {
    const int at = controls.GetCurSel(box);
    return at >= 0 && static_cast<std::size_t>(at) < count
               ? static_cast<std::size_t>(at)
               : 0;
  };
  chosen.sort.key = kAllSortKeys[entry(kSortByBox, std::size(kAllSortKeys))];
  chosen.sort.descending = controls.GetCheck(kSortDescendingBox) == BST_CHECKED;
  chosen.units =
      static_cast<SizeUnits>(entry(kSizesBox, std::size(kSizesEntries)));
  details_ = chosen;
  controls.EndDialog(1);
  if (confirmed_) confirmed_();
}

void DetailsDialog::OnClose(DialogControls& controls) { controls.EndDialog(0); }

void RunDetailsDialog(DetailOptions& details, Dialogs& dialogs,
                      std::function<void()> confirmed) {
  DetailsDialog dialog(details, std::move(confirmed));
  dialogs.DialogBox(kDetailsDialogResource, dialog);
}

}  // namespace tabulon
