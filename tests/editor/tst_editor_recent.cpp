// The files opened last: newest first, eight at most, kept in the settings file
// across starts, missing ones left out of the menu, and opened from the Load
// button's menu by mouse or keyboard through the discard question.

#include "editor_fixture.h"
#include "ini_file.h"

#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Opens the Load button's menu with Ctrl+Shift+O and runs `act` on it while it is open.
void withRecentMenu(EditorWindow& form, const std::function<void(QMenu&)>& act)
{
    makeActive(&form);
    bool opened = false;
    // The menu opens inside the key press; it is looked for until it is there.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        opened = true;
        act(*menu);
        if (menu->isVisible())
            menu->close();
    });
    poll.start();
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(opened);
    poll.stop();
}

QStringList menuEntries(EditorWindow& form)
{
    QStringList entries;
    withRecentMenu(form, [&](QMenu& menu) {
        for (QAction* action : menu.actions())
            entries << action->text();
    });
    return entries;
}

QString entry(int number, const QString& path)
{
    return u"&%1 %2"_s.arg(number).arg(path);
}

} // namespace

class TestEditorRecent : public QObject
{
    Q_OBJECT

private slots:
    void newestFirstEightAtMostMissingLeftOut()
    {
        EditorFixture f;
        QCOMPARE(menuEntries(*f.form), QStringList{u"Nessun file recente"_s});
        for (int i = 1; i <= 10; ++i) {
            const QString name = f.path(u"f%1.txt"_s.arg(i));
            writeBytes(name, "riga " + QByteArray::number(i) + "\tA\r\n");
            f.load(name);
        }
        // Opened again: to the top, once.
        f.load(f.path(u"f5.txt"_s));
        QStringList expected{entry(1, f.path(u"f5.txt"_s))};
        for (int i = 10, n = 2; n <= 8; --i) {
            if (i == 5)
                continue;
            expected << entry(n++, f.path(u"f%1.txt"_s.arg(i)));
        }
        QCOMPARE(menuEntries(*f.form), expected);

        // A file that is gone is not offered; the others close up.
        QVERIFY(QFile::remove(f.path(u"f9.txt"_s)));
        const QStringList shown = menuEntries(*f.form);
        QCOMPARE(shown.size(), 7);
        QVERIFY(!shown.join(u'\n').contains(u"f9.txt"_s));
        QCOMPARE(shown.at(2), entry(3, f.path(u"f8.txt"_s)));

        // A load that failed, or a file of no kind, is no file opened.
        f.load(f.path(u"manca.txt"_s));
        QCOMPARE(menuEntries(*f.form).constFirst(), entry(1, f.path(u"f5.txt"_s)));
    }

    // The list is in the settings file at once, and the next start offers it.
    void keptAcrossStarts()
    {
        EditorFixture f;
        writeBytes(f.path(u"a&b.txt"_s), "uno\tA\r\n");
        writeBytes(f.path(u"c.txt"_s), "due\tB\r\n");
        f.load(f.path(u"a&b.txt"_s));
        f.form->openFile(f.path(u"c.txt"_s));
        const IniFile ini(toNative(f.form->paths().settingsFile));
        QCOMPARE(fromNative(ini.ReadString("File recenti", "1", "")), f.path(u"c.txt"_s));
        QCOMPARE(fromNative(ini.ReadString("File recenti", "2", "")), f.path(u"a&b.txt"_s));
        QCOMPARE(ini.ReadString("File recenti", "3", ""), std::string());
        QVERIFY(f.form->close());

        EditorWindow next(f.form->paths());
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        next.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&next));
        // "&" in a name is shown, not taken as an access key.
        QCOMPARE(menuEntries(next), (QStringList{entry(1, f.path(u"c.txt"_s)), entry(2, f.path(u"a&&b.txt"_s))}));
    }

    // Ctrl+Shift+O, then the entry's number: the file opens, after the discard question.
    void opensFromTheMenuByKeyboard()
    {
        EditorFixture f;
        writeBytes(f.path(u"a.txt"_s), "uno\tA\r\n");
        writeBytes(f.path(u"fortune"_s), "Chi va piano\n\t-- Proverbio\n%\nva sano.\n");
        f.dialogs.openFilterAnswers << u"File fortune (*)"_s;
        f.load(f.path(u"fortune"_s));
        f.load(f.path(u"a.txt"_s));
        auto* memo = ctl<QPlainTextEdit>(*f.form, "Memo");
        focusOn(memo);
        QTRY_VERIFY(memo->hasFocus());
        QTest::keyClicks(memo, u"!"_s);
        focusOn(ctl<QTableView>(*f.form, "LB"));

        f.dialogs.questionKeys << Qt::Key_Return; // No: nothing is lost
        withRecentMenu(*f.form, [](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_2); });
        QCOMPARE(f.text(0), u"!uno"_s);

        f.dialogs.questionAnswers << true;
        withRecentMenu(*f.form, [](QMenu& menu) {
            QTest::keyClick(&menu, Qt::Key_Down);
            QTest::keyClick(&menu, Qt::Key_Down);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        QTRY_COMPARE(f.text(0), u"Chi va piano"_s);
        QCOMPARE(f.author(0), u"Proverbio"_s);
        QCOMPARE(f.form->document().name(), u"fortune"_s);
        QCOMPARE(f.dialogs.questions().size(), 2);
        QCOMPARE(f.dialogs.unexpected, QStringList());
    }

    // The mouse reaches the menu by the button's arrow; the tooltip names the key.
    void theLoadButtonCarriesTheMenu()
    {
        EditorFixture f;
        auto* load = ctl<QToolButton>(*f.form, "LoadBtn");
        QCOMPARE(load->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(load->menu(), ctl<QMenu>(*f.form, "RecentMenu"));
        QVERIFY(load->toolTip().contains(u"Ctrl+Maiusc+O"_s));
        QVERIFY(load->toolTip().startsWith(u"Carica (Ctrl+O"_s));
    }
};

EDITOR_TEST_MAIN(TestEditorRecent)
#include "tst_editor_recent.moc"
