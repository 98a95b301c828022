#include "ui/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

// Q_INIT_RESOURCE only works outside any namespace.
static void InitTranslationResources() { Q_INIT_RESOURCE(translations); }

namespace tabulon::ui {
namespace {

std::unique_ptr<QTranslator>& Installed(int which) {
  static std::unique_ptr<QTranslator> translators[2];
  return translators[which];
}

void Replace(int which, std::unique_ptr<QTranslator> translator) {
  std::unique_ptr<QTranslator>& slot = Installed(which);
  if (slot) QCoreApplication::removeTranslator(slot.get());
  slot = std::move(translator);
  if (slot) QCoreApplication::installTranslator(slot.get());
}

std::unique_ptr<QTranslator> Load(const QString& file, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(file, folder)) return nullptr;
  return translator;
}

}  // namespace

QStringList UserLanguages() {
  QByteArray messages = qgetenv("LC_ALL");
  if (messages.isEmpty()) messages = qgetenv("LC_MESSAGES");
  if (messages.isEmpty()) messages = qgetenv("LANG");
  if (messages.isEmpty() || messages == "C" || messages == "POSIX") {
    return {};
  }
  return QLocale::system().uiLanguages();
}

QString InstallTranslations(const QStringList& languages) {
  InitTranslationResources();
  QString chosen;
  for (const QString& language : languages) {
    // "de-Latn-DE", "de_DE" and "de" all ask for German.
    const QString base = language.section(QLatin1Char('-'), 0, 0)
                             .section(QLatin1Char('_'), 0, 0)
                             .toLower();
    // English, the source, holds only the singulars of texts with a count,
    // so "en:fr" stays French, as it is for the C library's catalogs.
    if (base == QLatin1String("en")) continue;
    if (QFile::exists(QStringLiteral(":/i18n/tabulon_%1.qm").arg(base))) {
      chosen = base;
      break;
    }
  }
  if (chosen.isEmpty()) {
    Replace(0, nullptr);
    // "1 folder listed", not "1 folders listed".
    Replace(1, Load(QStringLiteral("tabulon_en"), QStringLiteral(":/i18n")));
    return chosen;
  }
  Replace(0, Load(QStringLiteral("qtbase_") + chosen,
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  Replace(1,
          Load(QStringLiteral("tabulon_") + chosen, QStringLiteral(":/i18n")));
  return chosen;
}

}  // namespace tabulon::ui
