// The viewer in an English session: its pages, menu and appearance dialog read
// the English catalogue; the day's date follows the session's locale as before.

#include "popup_menu.h"
#include "qt_translations.h"
#include "viewer_fixture.h"
#include "viewer_window.h"
#include "wrap_label.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>

using namespace Qt::StringLiterals;

class TestViewerEnglish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As the programs start in an English session.
        installProgramTranslations(*QCoreApplication::instance(), TextLanguage::English);
    }

    void pagesAndMenuSpeakEnglish()
    {
        const ProgramFolder folder;
        const std::unique_ptr<ViewerWindow> shown = startQuietViewer(folder);
        ViewerWindow& form = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(ctl<QAction>(form, "Unaltro1")->text(), u"Another"_s);
        QCOMPARE(ctl<QAction>(form, "Impostazioni1")->text(), u"Settings"_s);
        QCOMPARE(ctl<QAction>(form, "Esci1")->text(), u"Exit"_s);
        QCOMPARE(ctl<QLabel>(form, "SetupLabel")->text(), u"Settings"_s);
        QCOMPARE(ctl<QLabel>(form, "L1")->text(), u"Use aphorism archive:"_s);
        QCOMPARE(ctl<QCheckBox>(form, "CB3")->text(), u"Play music"_s);
        QVERIFY(ctl<WrapLabel>(form, "HelpL")->text().startsWith(u"Velaria 2000 runs on Linux."_s));
        QCOMPARE(ctl<QLabel>(form, "L3")->text(), u"To contact the author, write to:"_s);
    }
};

QTEST_MAIN(TestViewerEnglish)
#include "tst_viewer_english.moc"
