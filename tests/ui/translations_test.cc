// The window in German and French: menus, the tree's top node, Qt's own
// buttons and the plural forms in the language installed, English under
// the C locale, and the language chosen from the environment as Qt
// programs choose it.
#include "ui/translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "options/details_dialog.h"
#include "options/options_dialog.h"
#include "output/save_listing.h"
#include "platform/dialogs.h"
#include "platform/memory/null_key_store.h"
#include "support/temp_drive.h"
#include "text/messages.h"
#include "ui/find_window.h"
#include "ui/main_window.h"
#include "ui/modal_driver.h"
#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"
#include "ui/tree_pane.h"

namespace tabulon::ui {
namespace {

// Back to English for the tests after these, whatever a test left.
class WindowLanguage : public ::testing::Test {
 protected:
  void TearDown() override { InstallTranslations({}); }
};

// The letters after a single '&' of each item, which must differ within
// one menu.
void ExpectMnemonicsDiffer(const QList<QAction*>& actions,
                           const QString& where) {
  QSet<QChar> seen;
  for (const QAction* action : actions) {
    const QString text = action->text();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != QLatin1Char('&')) continue;
      if (text[i + 1] == QLatin1Char('&')) {
        ++i;
        continue;
      }
      const QChar letter = text[i + 1].toLower();
      EXPECT_FALSE(seen.contains(letter))
          << where.toStdString() << ": '" << QString(letter).toStdString()
          << "' twice, again in " << text.toStdString();
      seen.insert(letter);
      break;
    }
  }
}

TEST_F(WindowLanguage, MenusAndTreeSpeakTheLanguageWithUniqueMnemonics) {
  struct Case {
    QStringList languages;
    const char* chosen;
    QStringList menus;
    const char* first_file_item;
    const char* first_node_item;
    const char* root;
  };
  const Case cases[] = {
      {{},
       "",
       {"&File", "&View", "&Help"},
       "&Save As",
       "&List Folder",
       "My Computer"},
      {{"de-DE", "de"},
       "de",
       {"&Datei", "&Ansicht", "&Hilfe"},
       "&Speichern unter",
       "Ordner &aufnehmen",
       "Arbeitsplatz"},
      {{"fr-FR", "fr"},
       "fr",
       {"&Fichier", "&Affichage", "Ai&de"},
       "&Enregistrer sous",
       "&Lister le dossier",
       "Poste de travail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(InstallTranslations(c.languages), c.chosen);
    testing::TempDrive disk;
    std::unique_ptr<FileSystem> fs = disk.MakeFileSystem();
    NullKeyStore store;
    MainWindow window(*fs, store);

    QStringList titles;
    for (QAction* menu : window.menuBar()->actions()) {
      titles << menu->text();
      ExpectMnemonicsDiffer(menu->menu()->actions(), menu->text());
    }
    EXPECT_EQ(titles, c.menus);
    ExpectMnemonicsDiffer(window.menuBar()->actions(), "menu bar");
    EXPECT_EQ(
        window.menuBar()->actions().front()->menu()->actions().front()->text(),
        QString::fromUtf8(c.first_file_item));

    std::unique_ptr<QMenu> node_menu(QtDialogs::BuildNodeMenu(
        &window, {{"Catalo&g Folder...", kCmdCatalogFolder}}));
    EXPECT_EQ(node_menu->actions().front()->text(),
              QString::fromUtf8(c.first_node_item));
    ExpectMnemonicsDiffer(node_menu->actions(), "node menu");
    std::unique_ptr<QMenu> drive_menu(QtDialogs::BuildNodeMenu(
        &window, {{"Catalo&g Drive...", kCmdCatalogFolder},
                  {"Compare &With Catalog...", kCmdCompareWithCatalog}}));
    ExpectMnemonicsDiffer(drive_menu->actions(), "node menu of a drive");
    std::unique_ptr<QMenu> catalog_menu(QtDialogs::BuildNodeMenu(
        &window, {{"Compare With &Disc...", kCmdCompareWithDisc}}));
    ExpectMnemonicsDiffer(catalog_menu->actions(), "node menu of a catalog");

    // The root shows in the language; the tree keeps its own name for it.
    auto* tree = window.findChild<TreePane*>();
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf8(c.root));
    EXPECT_EQ(window.app().tree.GetText(window.app().tree_state.RootNode),
              "My Computer");
  }
}

TEST_F(WindowLanguage, QtsOwnButtonsComeInTheSameLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* cancel;
  };
  for (const Case& c : {Case{"", "Page Setup", "Cancel"},
                        Case{"de", "Seite einrichten", "Abbrechen"},
                        Case{"fr", "Mise en page", "Annuler"}}) {
    SCOPED_TRACE(c.language);
    InstallTranslations(QStringList{QString::fromUtf8(c.language)});
    QWidget owner;
    QtDialogs dialogs(&owner);
    QString title;
    QString cancel;
    testing::ModalDriver driver([&](QWidget* modal) {
      title = modal->windowTitle();
      if (auto* box = modal->findChild<QDialogButtonBox*>()) {
        cancel = box->button(QDialogButtonBox::Cancel)->text();
      }
      static_cast<QDialog*>(modal)->reject();
    });
    PageSetup setup;
    EXPECT_FALSE(dialogs.PageSetupDlg(setup, ""));
    EXPECT_TRUE(driver.Ran());
    EXPECT_EQ(title, QString::fromUtf8(c.title));
    EXPECT_EQ(cancel, QString::fromUtf8(c.cancel));
  }
}

TEST_F(WindowLanguage, PluralsFollowEachLanguagesRule) {
  struct Case {
    const char* language;
    int count;
    const char* text;
  };
  // French counts 0 as one; German and English do not.
  const Case cases[] = {
      {"", 0, "0 results saved"},
      {"", 1, "1 result saved"},
      {"", 2, "2 results saved"},
      {"en", 1, "1 result saved"},
      {"de", 0, "0 Ergebnisse gespeichert"},
      {"de", 1, "1 Ergebnis gespeichert"},
      {"de", 2, "2 Ergebnisse gespeichert"},
      {"fr", 0, "0 résultat enregistré"},
      {"fr", 1, "1 résultat enregistré"},
      {"fr", 2, "2 résultats enregistrés"},
  };
  for (const Case& c : cases) {
    InstallTranslations(QStringList{QString::fromUtf8(c.language)});
    EXPECT_EQ(FindWindow::tr("%n results saved", nullptr, c.count),
              QString::fromUtf8(c.text))
        << c.language << " " << c.count;
  }
}

// Find's status line in English, one and many, as the window shows it
// under the C locale.
TEST_F(WindowLanguage, EnglishCountsAreSingularForOne) {
  struct Case {
    const char* source;
    const char* one;
    const char* two;
  };
  const Case cases[] = {
      {"%n folders listed", "1 folder listed", "2 folders listed"},
      {"; %n results are in catalogs that the tree does not show",
       "; 1 result is in a catalog that the tree does not show",
       "; 2 results are in catalogs that the tree does not show"},
      {"Finding... %n found", "Finding... 1 found", "Finding... 2 found"},
  };
  InstallTranslations({});
  for (const Case& c : cases) {
    EXPECT_EQ(FindWindow::tr(c.source, nullptr, 1), QString::fromUtf8(c.one));
    EXPECT_EQ(FindWindow::tr(c.source, nullptr, 2), QString::fromUtf8(c.two));
  }
  // Texts without a count are the source's own.
  EXPECT_EQ(FindWindow::tr("Finding..."), QStringLiteral("Finding..."));
}

// Widgets whose text does not fit them, or that reach past the window:
// German runs long, and a fixed width would cut it.
std::vector<std::string> CutTexts(QWidget* window) {
  std::vector<std::string> cut;
  const QRect inside = window->rect();
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->wordWrap() || label->textFormat() == Qt::RichText) continue;
      text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
    }
    // The tables' headings; Qt's file dialog keeps its own widths.
    if (auto* header = qobject_cast<QHeaderView*>(widget);
        header != nullptr &&
        qobject_cast<QTableWidget*>(header->parentWidget()) != nullptr) {
      for (int section = 0; section < header->count(); ++section) {
        if (header->sectionSize(section) < header->sectionSizeHint(section)) {
          cut.push_back(header->model()
                            ->headerData(section, header->orientation())
                            .toString()
                            .toStdString());
        }
      }
      continue;
    }
    if (text.isEmpty()) continue;
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (widget->width() < widget->sizeHint().width() ||
        !inside.contains(place)) {
      cut.push_back(text.toStdString());
    }
  }
  return cut;
}

// Cancel where the dialog has one: Options takes Esc for its own.
void Dismiss(QWidget* modal) {
  for (auto* box : modal->findChildren<QDialogButtonBox*>()) {
    for (auto which : {QDialogButtonBox::Cancel, QDialogButtonBox::Close}) {
      if (QPushButton* button = box->button(which)) {
        button->click();
        return;
      }
    }
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

TEST_F(WindowLanguage, EveryDialogShowsItsTextsWhole) {
  struct Dialog {
    std::uint32_t command;
    const char* name;
  };
  const Dialog dialogs[] = {
      {kCmdOptions, "options"},
      {kCmdDetails, "details"},
      {kCmdItemFont, "font"},
      {kCmdPageSetup, "page-setup"},
      {kCmdPresets, "presets"},
      {kCmdSaveAs, "save-as"},
      {kCmdPrint, "print"},
      {kCmdPrintPreview, "print-preview"},
      {kCmdHelp, "help"},
      {kCmdAbout, "about"},
      {kCmdCatalogsFile, "catalogs-file"},
  };
  for (const char* language : {"", "de", "fr"}) {
    SCOPED_TRACE(language);
    InstallTranslations(QStringList{QString::fromUtf8(language)});
    const QString prefix =
        QString::fromUtf8(*language != '\0' ? language : "en") + "-";
    testing::TempDrive disk;
    disk.Make({"Music/Album/01 Song.mp3", "Music/Album/02 Song.mp3"});
    std::unique_ptr<FileSystem> fs = disk.MakeFileSystem();
    NullKeyStore store;
    MainWindow window(*fs, store);
    window.UseSettingsFolder((disk.ConfigHome() / "Tabulon").string());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.OpenFolders({disk.Root() + "Music/Album"});
    testing::KeepPicture(&window, prefix + "window");
    for (QAction* title : window.menuBar()->actions()) {
      QMenu* menu = title->menu();
      menu->popup(window.mapToGlobal(QPoint(0, 0)));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
      EXPECT_EQ(CutTexts(menu), std::vector<std::string>{});
      testing::KeepPicture(
          menu, prefix + "menu-" + title->text().remove(QLatin1Char('&')));
      menu->hide();
    }
    for (const Dialog& dialog : dialogs) {
      SCOPED_TRACE(dialog.name);
      std::vector<std::string> cut;
      testing::ModalDriver driver([&](QWidget* modal) {
        QApplication::processEvents();
        cut = CutTexts(modal);
        testing::KeepPicture(modal, prefix + dialog.name);
        Dismiss(modal);
      });
      window.Dispatch(dialog.command);
      EXPECT_TRUE(QTest::qWaitFor([&] { return driver.Ran(); }, 5000));
      EXPECT_EQ(cut, std::vector<std::string>{});
    }
    {
      std::vector<std::string> cut;
      testing::ModalDriver driver([&](QWidget* modal) {
        cut = CutTexts(modal);
        testing::KeepPicture(modal, prefix + "question");
        Dismiss(modal);
      });
      window.app().dialogs.AskYesNo(kAddQuestion, AddQuestionText("*.flac"));
      EXPECT_TRUE(driver.Ran());
      EXPECT_EQ(cut, std::vector<std::string>{});
    }
    // The two windows that are not modal: Find, and the progress of a walk.
    auto* find = window.findChild<FindWindow*>();
    ASSERT_NE(find, nullptr);
    find->ShowAgain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
    EXPECT_EQ(CutTexts(find), std::vector<std::string>{});
    testing::KeepPicture(find, prefix + "find");
    find->hide();
    ProgressWindow& progress = window.progress();
    progress.SetShowAfter(0);
    progress.SetEventsEvery(0);
    progress.Begin(Progress::Work::kWalk);
    progress.Step(disk.Root() + "Music/Album");
    ASSERT_NE(progress.Window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(progress.Window()));
    EXPECT_EQ(CutTexts(progress.Window()), std::vector<std::string>{});
    testing::KeepPicture(progress.Window(), prefix + "progress");
    progress.End();
    window.CloseWithoutAsking();
  }
}

// The logic's own texts that the window shows as they come, each with its
// translation: a caption added there and not here would show in English.
TEST_F(WindowLanguage, EveryShownTextOfTheLogicIsTranslated) {
  std::vector<std::pair<const char*, std::string>> shown;
  for (const DetailBox& box : kDetailBoxes) {
    shown.emplace_back("DetailsDialog", box.caption);
  }
  for (const char* text : {kTitleFromTagsCaption, kTotalsCaption,
                           kSubTreeTotalsCaption, kSortDescendingCaption}) {
    shown.emplace_back("DetailsDialog", text);
  }
  for (const char* entry : kSortByEntries) {
    shown.emplace_back("DetailsDialog", entry);
  }
  for (const char* entry : kSizesEntries) {
    shown.emplace_back("DetailsDialog", entry);
  }
  for (const SaveFilter& filter : SaveFilters()) {
    shown.emplace_back("SaveDialog", filter.text);
  }
  for (const char* caption : {kOptionsCaption, kAddQuestion, kRemoveQuestion}) {
    shown.emplace_back("Messages", caption);
  }
  InstallTranslations({"de"});
  for (const char* language : {"de", "fr"}) {
    QTranslator translator;
    ASSERT_TRUE(
        translator.load(QStringLiteral(":/i18n/tabulon_%1.qm").arg(language)));
    for (const auto& [context, text] : shown) {
      EXPECT_FALSE(translator.translate(context, text.c_str()).isEmpty())
          << language << ": " << context << ": " << text;
    }
  }
}

// Run alone by the test below, in the environment it sets.
TEST_F(WindowLanguage, ReportsTheLanguageChosen) {
  if (qEnvironmentVariableIsEmpty("TABULON_REPORT_LANGUAGE")) {
    GTEST_SKIP() << "run by FollowsTheEnvironment";
  }
  // The logic's messages through the C library's catalog, as the program
  // opens it.
  UseMessageCatalog();
  std::printf("chosen=%s; question=%s;\n",
              InstallTranslations(UserLanguages()).toUtf8().constData(),
              AddQuestionText("*.flac").c_str());
}

TEST_F(WindowLanguage, FollowsTheEnvironment) {
  struct Case {
    QStringList environment;
    const char* chosen;
    // The logic's message in the same language; none where the locale is
    // one the build does not make.
    const char* question;
  };
  const char* const english = "Add *.flac to the list?";
  const char* const german = "*.flac in die Liste aufnehmen?";
  const char* const french = "Ajouter *.flac à la liste\u202f?";
  const Case cases[] = {
      {{"LANG=de_DE.UTF-8"}, "de", german},
      {{"LANG=fr_FR.UTF-8"}, "fr", french},
      {{"LANGUAGE=fr:de", "LANG=de_DE.UTF-8"}, "fr", french},
      {{"LC_ALL=de_DE.UTF-8", "LANG=fr_FR.UTF-8"}, "de", german},
      {{"LC_MESSAGES=fr_FR.UTF-8", "LANG=de_DE.UTF-8"}, "fr", french},
      // A language Tabulon lacks gives way to the next one asked for.
      {{"LANGUAGE=es:fr", "LANG=es_ES.UTF-8"}, "fr", nullptr},
      {{"LANG=es_ES.UTF-8"}, "", nullptr},
      // English has no catalog, so the next language is taken, as the C
      // library's catalogs do.
      {{"LANGUAGE=en:fr", "LANG=fr_FR.UTF-8"}, "fr", french},
      // The C locale is English whatever LANGUAGE says; C.UTF-8 is a
      // locale of its own, where LANGUAGE counts.
      {{"LANGUAGE=fr:de", "LANG=C"}, "", english},
      {{"LANGUAGE=fr:de", "LC_ALL=POSIX", "LANG=de_DE.UTF-8"}, "", english},
      {{"LANGUAGE=de", "LC_ALL=C.UTF-8", "LANG=fr_FR.UTF-8"}, "de", german},
      {{}, "", english},
  };
  const bool locales = std::filesystem::exists(
      std::filesystem::path(TABULON_TEST_LOCALES) / "de_DE.UTF-8");
  QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
  for (const QString& name : base.keys()) {
    if (name == "LANG" || name == "LANGUAGE" || name.startsWith("LC_")) {
      base.remove(name);
    }
  }
  base.insert("TABULON_REPORT_LANGUAGE", "1");
  base.insert("LOCPATH", TABULON_TEST_LOCALES);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.join(' ').toStdString());
    QProcessEnvironment environment = base;
    for (const QString& setting : c.environment) {
      environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=WindowLanguage.ReportsTheLanguageChosen"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_TRUE(output.contains(QStringLiteral("chosen=%1;").arg(c.chosen)))
        << output.toStdString();
    if (c.question != nullptr && locales) {
      EXPECT_TRUE(output.contains(
          QStringLiteral("question=%1;").arg(QString::fromUtf8(c.question))))
          << output.toStdString();
    }
  }
}

}  // namespace
}  // namespace tabulon::ui
