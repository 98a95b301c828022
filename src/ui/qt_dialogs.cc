#include "ui/qt_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>

#include "app/commands.h"
#include "qt_listing/qt_conversions.h"
#include "ui/pictures.h"
#include "ui/platform_dialogs.h"

namespace tabulon::ui {
namespace {

struct NodeMenuItem {
  std::uint32_t command;
  const char* text;
  MenuPictureId picture;
};

constexpr NodeMenuItem kNodeMenuItems[] = {
    {kCmdListFolder, QT_TRANSLATE_NOOP("NodeMenu", "&List Folder"),
     kPictureListFolder},
    {kCmdUnListFolder, QT_TRANSLATE_NOOP("NodeMenu", "&UnList Folder"),
     kPictureUnListFolder},
    {kCmdListSubFolders, QT_TRANSLATE_NOOP("NodeMenu", "List &Sub-Folders"),
     kPictureListSubFolders},
    {kCmdUnListSubFolders, QT_TRANSLATE_NOOP("NodeMenu", "UnList Sub-&Folders"),
     kPictureUnListSubFolders},
    {kCmdCancel, QT_TRANSLATE_NOOP("NodeMenu", "&Cancel"), kNoPicture},
};

// BuildNodeMenu writes this property and TrackNodeMenu reads it; under differing names each choice
// would read back as 0.
constexpr char kCommandProperty[] = "tabulonCommand";

// The logic's captions are English; shown in the user's language.
QString Caption(std::string_view caption) {
  return QCoreApplication::translate("Messages", std::string(caption).c_str());
}

}  // namespace

// owner_ is a QPointer, so it turns null when the widget is destroyed, and later boxes then open
// without a parent.
QtDialogs::QtDialogs(QWidget* owner, CommandSink sink)
    : owner_(owner), sink_(std::move(sink)) {}

bool QtDialogs::ChooseFont(LOGFONT& font, COLORREF& color) {
  return RunFontDialog(owner_, font, color);
}

std::optional<std::string> QtDialogs::GetSaveFileName(
    SaveFileRequest& request) {
  return RunSaveDialog(owner_, request);
}

std::optional<PrintChoice> QtDialogs::PrintDlg() {
  return RunPrintDialog(owner_);
}

bool QtDialogs::PageSetupDlg(PageSetup& setup, std::string_view default_title) {
  return RunPageSetupDialog(owner_, setup, default_title);
}

void QtDialogs::PrintPreview(const std::function<void(PrintSurface&)>& paint,
                             const PreviewOffers& offers) {
  RunPreviewDialog(owner_, paint, offers);
}

bool QtDialogs::AskYesNo(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, Caption(caption), FromUtf8(text),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  box.setWindowFlags(kDialogFrame);
  // What the user typed is shown as typed, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  // A box sized to a short question would cut its title in the title bar;
  // room for the title and the frame's buttons beside it.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    // Title bars draw in a bolder font than the box's own.
    QFont title_font = box.font();
    title_font.setBold(true);
    const int title_width =
        QFontMetrics(title_font).horizontalAdvance(box.windowTitle()) +
        8 * box.fontMetrics().height();
    grid->addItem(new QSpacerItem(title_width, 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box.exec() == QMessageBox::Yes;
}

void QtDialogs::ShowError(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Warning, Caption(caption), FromUtf8(text),
                  QMessageBox::Ok, owner_);
  box.setWindowFlags(kDialogFrame);
  // Names of folders and files are shown as they are, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::intptr_t QtDialogs::DialogBox(int resource_id,
                                   DialogProcedure& procedure) {
  return RunDialogResource(owner_, resource_id, procedure);
}

QMenu* QtDialogs::BuildNodeMenu(QWidget* parent,
                                const std::vector<ExtraItem>& extra) {
  auto* menu = new QMenu(parent);
  for (const NodeMenuItem& item : kNodeMenuItems) {
    if (item.command == kCmdCancel) menu->addSeparator();
    QAction* action =
        menu->addAction(QCoreApplication::translate("NodeMenu", item.text));
    if (item.picture != kNoPicture) action->setIcon(MenuPicture(item.picture));
    action->setIconVisibleInMenu(true);
    action->setProperty(kCommandProperty, item.command);
  }
  // After the menu's own items, so theirs keep their places and letters.
  if (!extra.empty()) menu->addSeparator();
  for (const ExtraItem& item : extra) {
    QAction* action =
        menu->addAction(QCoreApplication::translate("NodeMenu", item.text));
    action->setProperty(kCommandProperty, item.command);
  }
  return menu;
}

std::optional<std::uint32_t> QtDialogs::TrackNodeMenu() {
  std::unique_ptr<QMenu> menu(BuildNodeMenu(
      owner_, extra_items_ ? extra_items_() : std::vector<ExtraItem>{}));
  // Where the pointer is now, after any loading the right click did.
  std::optional<QPoint> anchor = anchor_ ? anchor_() : std::nullopt;
  QAction* chosen = menu->exec(anchor.value_or(QCursor::pos()));
  if (!chosen) return std::nullopt;
  return chosen->property(kCommandProperty).toUInt();
}

void QtDialogs::PostCommand(std::uint32_t command) {
  if (!owner_) return;
  // Queued, so the command runs after the handler that chose it is over.
  QTimer::singleShot(0, owner_.data(), [this, command] {
    // The sink may be empty, as it is by default; the command is then dropped.
    if (sink_) sink_(command);
  });
}

void QtDialogs::ShowHelp() {
  QMessageBox box(
      QMessageBox::NoIcon, QCoreApplication::translate("Help", "Tabulon Help"),
      QCoreApplication::translate("Help", "<b>Making a listing</b>"),
      QMessageBox::Ok, owner_);
  box.setWindowFlags(kDialogFrame);
  box.setInformativeText(QCoreApplication::translate(
      "Help",
      "<p>Click a drive or folder in the tree to open it; click it again "
      "to close it.</p>"
      "<p>Right-click a folder and choose <i>List Folder</i> to add it to "
      "the listing, or <i>List Sub-Folders</i> to add every folder below "
      "it. The <i>UnList</i> commands take them out again.</p>"
      "<p>The listing on the right shows, for each listed folder, its name "
      "and the files that match the pattern chosen under <i>View, "
      "Options</i>. <i>Item Font</i> and <i>Folder Font</i> set how the "
      "two kinds of line look.</p>"
      "<p>You can edit the listing by hand, save it with <i>File, Save "
      "As</i> or print it with <i>File, Print</i>. Any change of marks, "
      "fonts or options rebuilds the listing and discards hand edits.</p>"));
  box.setIconPixmap(MenuPicture(kPictureHelp).pixmap(QSize(26, 26)));
  box.exec();
}

void QtDialogs::ShowAbout() {
  QMessageBox box(QMessageBox::NoIcon,
                  QCoreApplication::translate("Help", "About Tabulon"),
                  QStringLiteral("<b>Tabulon</b>"), QMessageBox::Ok, owner_);
  box.setWindowFlags(kDialogFrame);
  box.setInformativeText(
      QCoreApplication::translate("Help",
                                  "Version %1<br><br>Printable listings of "
                                  "folders.")
          .arg(QStringLiteral(TABULON_VERSION)));
  box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
  box.exec();
}

}  // namespace tabulon::ui
