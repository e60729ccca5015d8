// Qt's own texts in Italian: the context menu of an edit box and the file
// dialog, as the user sees them once the catalogue is installed.

#include "qt_translations.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
