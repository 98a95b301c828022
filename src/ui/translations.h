// The window in the user's language: Tabulon's own texts and Qt's (the
// buttons of its dialogs), German and French beside the English source.
#ifndef TABULON_UI_TRANSLATIONS_H_
#define TABULON_UI_TRANSLATIONS_H_

#include <QString>
#include <QStringList>

namespace tabulon::ui {

// The user's languages, most wanted first, as Qt reads them (LANGUAGE,
// then LC_ALL, LC_MESSAGES, LANG); none under the C or POSIX locale, where
// the C library's catalogs ignore LANGUAGE too, so that the window's texts
// and the logic's messages are in one language.
QStringList UserLanguages();

// Installs the translations of the first of `languages` that Tabulon has
// ("de-DE" finds "de") and Qt's own for it, in place of any installed
// before. English, the source, has only the singulars of texts with a
// count, installed when no other language is chosen: "en:fr" is French, as
// it is for the C library's catalogs. Returns the language used ("de",
// "fr"), or "" for English.
QString InstallTranslations(const QStringList& languages);

}  // namespace tabulon::ui

#endif  // TABULON_UI_TRANSLATIONS_H_
