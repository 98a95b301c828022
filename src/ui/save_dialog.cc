#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "ui/platform_dialogs.h"

namespace tabulon::ui {
namespace {

QString FromLocal(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// The request's folder when it exists; else the documents folder, else home.
QString InitialFolder(const std::string& requested) {
  if (!requested.empty()) {
    QFileInfo folder(FromLocal(requested));
    if (folder.isDir()) return folder.absoluteFilePath();
  }
  QString documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

}  // namespace

std::optional<std::string> RunSaveDialog(QWidget* owner,
                                         SaveFileRequest& request) {
  QFileDialog dialog(owner);
  dialog.setObjectName("SaveListingDialog");
  // Qt's own dialog: the same on every desktop, and testable.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // An existing file is replaced without a question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setWindowTitle(QCoreApplication::translate("SaveDialog", "Save As"));

  QStringList filters;
  for (const auto& [text, pattern] : request.filters) {
    // The file types in the user's language; chosen by their place.
    QString display = QCoreApplication::translate("SaveDialog", text.c_str());
    QString glob = QString::fromStdString(pattern);
    // Qt reads the patterns from the parentheses of the display text.
    if (!display.contains('(' + glob + ')')) display += " (" + glob + ')';
    filters << display;
  }
  dialog.setNameFilters(filters);
  if (request.filter_index >= 1 && request.filter_index <= filters.size()) {
    dialog.selectNameFilter(filters[request.filter_index - 1]);
  }
  // A name typed without an extension takes the chosen filter's; a filter
  // of every name gives the request's own.
  const auto suffix_of = [&](qsizetype index) {
    QString pattern =
        index >= 0 && index < static_cast<qsizetype>(request.filters.size())
            ? QString::fromStdString(request.filters[index].second)
            : QString();
    if (pattern.startsWith("*.") && pattern.indexOf(QChar('*'), 2) < 0) {
      return pattern.mid(2);
    }
    return QString::fromStdString(request.default_extension);
  };
  dialog.setDefaultSuffix(suffix_of(request.filter_index - 1));
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, [&](const QString& filter) {
        dialog.setDefaultSuffix(suffix_of(filters.indexOf(filter)));
      });
  dialog.setDirectory(InitialFolder(request.initial_dir));
  dialog.selectFile(QString());

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const qsizetype chosen_filter = filters.indexOf(dialog.selectedNameFilter());
  if (chosen_filter >= 0) request.filter_index = chosen_filter + 1;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  return QFile::encodeName(QDir::cleanPath(chosen.first())).toStdString();
}

}  // namespace tabulon::ui
