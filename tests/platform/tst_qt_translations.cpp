// The language of the user interface: which one a session gets, the product's
// English catalogue, and Qt's own texts in Italian (the context menu of an edit
// box and the file dialog) once that catalogue is installed, and the format
// library's messages in the same language.

#include "errors.h"
#include "qt_translations.h"
#include "rule_texts.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

QStringList contextMenuTexts()
{
    QLineEdit edit(u"60"_s);
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

} // namespace

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    // The session's own language list decides (the full rule is tested with
    // the library's TextLanguageFor).
    void languageOfTheSession()
    {
        QCOMPARE(programLanguageFor({u"de"_s, u"en-US"_s}), TextLanguage::English);
        QCOMPARE(programLanguageFor({u"C"_s}), TextLanguage::Italian);
    }

    // The catalogue is built into the programs; Italian needs none.
    void englishCatalogueIsBuiltIn()
    {
        QTranslator italian;
        QVERIFY(!loadProgramCatalogue(italian, TextLanguage::Italian));
        QTranslator english;
        QVERIFY(loadProgramCatalogue(english, TextLanguage::English));
        QVERIFY(!english.isEmpty());
    }

    // A sample of texts from every part of the product, as an English session
    // reads them.
    void englishTexts_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("italian");
        QTest::addColumn<QString>("english");
        const auto row = [](const char* context, const char* italian, const char* english) {
            QTest::newRow(italian) << QString::fromUtf8(context) << QString::fromUtf8(italian)
                                   << QString::fromUtf8(english);
        };
        row("KeysHelp", "Tasti dell'editor", "Editor keys");
        row("KeysHelp", "Ctrl+Maiusc+S", "Ctrl+Shift+S");
        row("ViewerTexts", "Un altro", "Another");
        row("ViewerTexts", "Impostazioni", "Settings");
        row("ViewerTexts", "Non è l'aforisma di oggi", "Not today's aphorism");
        row("ViewerTexts", "%1: rosso %2, verde %3, blu %4", "%1: red %2, green %3, blue %4");
        row("EditorTexts", "Salva con nome", "Save as");
        row("EditorWindow", "Salva a&rchivio", "Save a&rchive");
        row("SaveArchiveDialog", "Crazione archivio velaria", "Create an aphorism archive");
        row("SlotListModel", "nessun autore", "no author");
        row("SlotListModel", "Velarium", "Aphorism");
        row("EditorWindow", "&Velarium", "A&phorism");
        row("EditorWindow", "Elenco dei velaria", "List of aphorisms");
        row("EditorWindow", "Velaria", "Aphorisms");
        row("ViewerTexts", "Mostra un velarium nuovo all'avvio del sistema",
            "Show a new aphorism when the session starts");
        row("EditorCommands", "%1 è un archivio velaria: sostituirlo con un file di testo?",
            "%1 is an aphorism archive: replace it with a text file?");
        row("EditorWindow", " Non modificato ", " Not modified ");
    }
    void englishTexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, italian);
        QFETCH(QString, english);
        QTranslator catalogue;
        QVERIFY(loadProgramCatalogue(catalogue, TextLanguage::English));
        QCOMPARE(catalogue.translate(context.toUtf8().constData(), italian.toUtf8().constData()), english);
    }

    // Without a catalogue nothing changes and the program runs on in English.
    void missingCatalogueLeavesEnglish()
    {
        const QTemporaryDir empty;
        QVERIFY(!installItalianQtTranslations(*qApp, empty.path()));
        QVERIFY(contextMenuTexts().join(u'|').contains(u"Select All"_s));
    }

    // Dates read "mercoledì, 16 dicembre 2026" where the system names no locale.
    void noLocaleMeansItalianDates_data()
    {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<QLocale>("program");
        const QLocale italian(QLocale::Italian, QLocale::Italy);
        QTest::newRow("C/POSIX") << QLocale::c() << italian;
        QTest::newRow("Italian") << italian << italian;
        QTest::newRow("Swiss Italian") << QLocale(QLocale::Italian, QLocale::Switzerland)
                                       << QLocale(QLocale::Italian, QLocale::Switzerland);
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    void noLocaleMeansItalianDates()
    {
        QFETCH(QLocale, system);
        QFETCH(QLocale, program);
        QCOMPARE(programLocaleFor(system), program);
        if (system.language() == QLocale::C)
            QCOMPARE(programLocaleFor(system).toString(QDate(2026, 12, 16), u"dddd, dd MMMM yyyy"_s),
                u"mercoledì, 16 dicembre 2026"_s);
    }

    // A date in full, as each locale writes it.
    void longDatesFollowTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << QLocale(u"en_US"_s) << u"Thursday, December 17, 2026"_s;
        QTest::newRow("en_GB") << QLocale(u"en_GB"_s) << u"Thursday, 17 December 2026"_s;
        QTest::newRow("it_IT") << QLocale(u"it_IT"_s) << u"giovedì, 17 dicembre 2026"_s;
        QTest::newRow("C") << QLocale::c() << u"giovedì, 17 dicembre 2026"_s;
        QTest::newRow("de_DE") << QLocale(u"de_DE"_s) << u"Donnerstag, 17. Dezember 2026"_s;
    }
    void longDatesFollowTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(longDateText(QDate(2026, 12, 17), locale), text);
        // Days below 10 keep their leading zero in Italian only.
        if (locale.language() == QLocale::English)
            QVERIFY(longDateText(QDate(2026, 3, 5), locale).contains(u" 5"_s));
        else if (locale.language() != QLocale::German)
            QCOMPARE(longDateText(QDate(2026, 3, 5), locale), u"giovedì, 05 marzo 2026"_s);
    }

    void contextMenuAndFileDialogSpeakItalian()
    {
        const QStringList english = contextMenuTexts();
        QVERIFY(installItalianQtTranslations(*qApp));
        const QStringList italian = contextMenuTexts();
        QCOMPARE(italian.size(), english.size());
        for (qsizetype i = 0; i < english.size(); ++i)
            QVERIFY2(italian.at(i) != english.at(i), qPrintable(english.at(i)));

        QFileDialog dialog(nullptr, u"Apri"_s);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        const auto* lookIn = dialog.findChild<QLabel*>(u"lookInLabel"_s);
        QVERIFY(lookIn);
        QVERIFY2(!lookIn->text().contains(u"Look in"_s), qPrintable(lookIn->text()));
    }

    // The format library's messages follow the programs' catalogue; the runtime
    // library's own texts read as they always did. Last: the catalogue stays installed.
    void libraryMessagesFollowTheProgramsLanguage()
    {
        QCOMPARE(
            std::string(EFileTooLarge("x.pak", 5).what()), std::string("File troppo grande: x.pak (più di 5 byte)"));
        installProgramTranslations(*qApp, TextLanguage::English);
        QCOMPARE(
            std::string(EFileTooLarge("x.pak", 5).what()), std::string("File too large: x.pak (more than 5 bytes)"));
        QCOMPARE(
            TooLongToPackText(), std::string("entries too long to store (text over 253 or author over 34 characters)"));
        QCOMPARE(std::string(EFOpenError("x.pak").what()), std::string("Cannot open file x.pak"));
        QCOMPARE(std::string(EListError::indexOutOfBounds(7).what()), std::string("List index out of bounds (7)"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
