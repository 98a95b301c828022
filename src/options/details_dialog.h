// The Details dialog: which details the listing shows beside each name.
// OK applies the choice and asks for the rebuild; Cancel and closing drop it.
#ifndef TABULON_OPTIONS_DETAILS_DIALOG_H_
#define TABULON_OPTIONS_DETAILS_DIALOG_H_

#include <functional>
#include <utility>

#include "platform/dialog_procedure.h"
#include "platform/dialogs.h"
#include "state/detail_options.h"

namespace tabulon {

inline constexpr int kDetailsDialogResource = 1002;

// Controls of dialog 1002, in tab order.
enum DetailsControl : int {
  kSizeBox = 1101,
  kDateBox = 1102,
  kDurationBox = 1103,
  kBitrateBox = 1104,
  kTitleBox = 1105,
  kArtistBox = 1106,
  kAlbumBox = 1107,
  kTrackBox = 1108,
  kTitleFromTagsBox = 1109,
  kTotalsBox = 1110,
  kDetailsOkButton = 1111,
  kDetailsCancelButton = 1112,
  // After the first ones: how the files are ordered and sizes read, and
  // totals of whole sub-trees.
  kSubTreeTotalsBox = 1113,
  kSortByBox = 1114,
  kSortDescendingBox = 1115,
  kSizesBox = 1116,
};

// Each column's box and caption, in the order of the columns in the listing.
struct DetailBox {
  int id;
  DetailColumn column;
  const char* caption;
};
inline constexpr DetailBox kDetailBoxes[] = {
    {kTrackBox, DetailColumn::kTrack, "Track"},
    {kTitleBox, DetailColumn::kTitle, "Title"},
    {kArtistBox, DetailColumn::kArtist, "Artist"},
    {kAlbumBox, DetailColumn::kAlbum, "Album"},
    {kDurationBox, DetailColumn::kDuration, "Playing Time"},
    {kBitrateBox, DetailColumn::kBitrate, "Bit Rate"},
    {kSizeBox, DetailColumn::kSize, "Size"},
    {kDateBox, DetailColumn::kDate, "Date"},
};
inline constexpr char kTitleFromTagsCaption[] = "Title From Tags";
inline constexpr char kTotalsCaption[] = "Totals";
inline constexpr char kSubTreeTotalsCaption[] = "Totals of sub-folders";
inline constexpr char kSortDescendingCaption[] = "Descending";

// The entries of the Sort by box, in the order of kAllSortKeys, and of the
// Sizes box, in the order of SizeUnits.
inline constexpr const char* kSortByEntries[] = {
    "Name",  "Size",   "Date",  "Playing Time", "Track",
    "Title", "Artist", "Album", "Extension",
};
inline constexpr const char* kSizesEntries[] = {"kB", "KiB", "bytes"};

class DetailsDialog : public DialogProcedure {
 public:
  // `confirmed` runs on OK, once the choice is in `details`.
  DetailsDialog(DetailOptions& details, std::function<void()> confirmed)
      : details_(details), confirmed_(std::move(confirmed)) {}

  void OnInitDialog(DialogControls& controls) override;
  void OnCommand(DialogControls& controls, int control_id,
                 int notification_code) override;
  void OnClose(DialogControls& controls) override;
  void OnHotKey(DialogControls&, int) override {}

 private:
  DetailOptions& details_;
  std::function<void()> confirmed_;
};

// View, "&Details...": runs the dialog modally; `confirmed` as above.
void RunDetailsDialog(DetailOptions& details, Dialogs& dialogs,
                      std::function<void()> confirmed);

}  // namespace tabulon

#endif  // TABULON_OPTIONS_DETAILS_DIALOG_H_
