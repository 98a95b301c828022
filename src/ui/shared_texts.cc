// Texts of the shared logic that the window shows as they come: the
// Details dialog's captions and lists, Save As's file types and the
// captions of the logic's messages. Listed here for lupdate; the window
// translates them where it shows them, and its tests check that every
// text of the logic's tables has its translations.
#include <QtGlobal>

namespace {

[[maybe_unused]] const char* const kDetailsTexts[] = {
    QT_TRANSLATE_NOOP("DetailsDialog", "Track"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Title"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Artist"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Album"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Playing Time"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Bit Rate"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Size"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Date"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Title From Tags"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Totals"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Totals of sub-folders"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Descending"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Name"),
    QT_TRANSLATE_NOOP("DetailsDialog", "Extension"),
    QT_TRANSLATE_NOOP("DetailsDialog", "kB"),
    QT_TRANSLATE_NOOP("DetailsDialog", "KiB"),
    QT_TRANSLATE_NOOP("DetailsDialog", "bytes"),
};

[[maybe_unused]] const char* const kSaveTexts[] = {
    QT_TRANSLATE_NOOP("SaveDialog", "Word Doc (*.doc)"),
    QT_TRANSLATE_NOOP("SaveDialog", "Plain Text, Aligned (*.txt)"),
    QT_TRANSLATE_NOOP("SaveDialog", "Rich Text (*.rtf)"),
    QT_TRANSLATE_NOOP("SaveDialog", "Web Page (*.html)"),
    QT_TRANSLATE_NOOP("SaveDialog", "Plain Text (*.txt)"),
    QT_TRANSLATE_NOOP("SaveDialog", "Markdown (*.md)"),
    QT_TRANSLATE_NOOP("SaveDialog", "OpenDocument Text (*.odt)"),
    QT_TRANSLATE_NOOP("SaveDialog",
                      "CSV of the listed folders, not the pane (*.csv)"),
    QT_TRANSLATE_NOOP("SaveDialog",
                      "JSON of the listed folders, not the pane (*.json)"),
    QT_TRANSLATE_NOOP("SaveDialog", "Web Page, Browsable (*.html)"),
    QT_TRANSLATE_NOOP("SaveDialog", "All Files (*.*)"),
};

[[maybe_unused]] const char* const kMessageTexts[] = {
    QT_TRANSLATE_NOOP("Messages", "Options"),
    QT_TRANSLATE_NOOP("Messages", "Add String To List?"),
    QT_TRANSLATE_NOOP("Messages", "Remove String From List?"),
    QT_TRANSLATE_NOOP("Messages", "Save As"),
    QT_TRANSLATE_NOOP("Messages", "Presets"),
};

}  // namespace
