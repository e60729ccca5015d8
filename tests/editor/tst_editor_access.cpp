// The editor as a screen reader meets it: every control named and tied to its
// label, the slot list read row by row, and the progress of long commands
// heard as it is seen.

#include "accessible_tree.h"
#include "editor_fixture.h"
#include "progress_window.h"
#include "spoken_notice.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

QList<QPair<QObject*, QAccessible::Event>> g_events;

void recordEvent(QAccessibleEvent* event)
{
    g_events.append({event->object(), event->type()});
}

// What the progress window said, as a reader had it, each time it was drawn:
// its accessible role and name at that moment.
class ProgressListener : public QObject
{
public:
    QList<QPair<QAccessible::Role, QString>> heard;
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* line = qobject_cast<QLabel*>(watched);
        if (event->type() == QEvent::Paint && line && line->objectName() == u"L"_s) {
            QAccessibleInterface* window = QAccessible::queryAccessibleInterface(line->window());
            heard.append({window->role(), window->text(QAccessible::Name)});
            seen << line->text();
        }
        return QObject::eventFilter(watched, event);
    }
};

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class TestEditorAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordEvent);
        QAccessible::setActive(true);
    }

    void everyControlOfTheWindowIsNamed()
    {
        EditorFixture f;
        QStringList problems = AccessibleTree::unannounced(f.form.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

        // The find bar, once open, with its clear button.
        QTest::keyClick(f.form.get(), Qt::Key_F, Qt::ControlModifier);
        auto* find = ctl<QLineEdit>(*f.form, "FindEdit");
        QVERIFY(find->isVisible());
        find->setText(u"x"_s);
        problems = AccessibleTree::unannounced(f.form.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

        QCOMPARE(accessible(ctl<QPlainTextEdit>(*f.form, "Memo"))->text(QAccessible::Name), u"Velarium"_s);
        QAccessibleInterface* author = accessible(ctl<QComboBox>(*f.form, "AutorCB"));
        QVERIFY(!author->relations(QAccessible::Label).isEmpty());
        QCOMPARE(accessible(ctl<QComboBox>(*f.form, "AutorCB")->lineEdit())->text(QAccessible::Name), u"Autore"_s);
    }

    void theSlotListIsReadRowByRow()
    {
        EditorFixture f;
        f.setSlot(0, "Chi va piano", "Proverbio");
        f.setSlot(1, "Senza autore");
        auto* list = ctl<QTableView>(*f.form, "LB");
        QAccessibleInterface* table = accessible(list);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), u"Elenco dei velaria"_s);
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells);
        // Each cell says its own part, so a reader reading the row's cells hears the row once.
        QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), u"1"_s);
        QCOMPARE(cells->cellAt(1, 1)->text(QAccessible::Name), u"Senza autore"_s);
        QCOMPARE(cells->cellAt(2, 1)->text(QAccessible::Name), u"vuoto"_s);
        QCOMPARE(cells->cellAt(0, 1)->text(QAccessible::Name), u"Chi va piano"_s);
        QCOMPARE(cells->cellAt(0, 2)->text(QAccessible::Name), u"Proverbio"_s);
        QCOMPARE(cells->cellAt(1, 2)->text(QAccessible::Name), u"nessun autore"_s);
    }

    void everyControlOfThePackDialogIsNamed()
    {
        EditorFixture f;
        f.setSlot(0, "Uno");
        QStringList problems;
        QAccessible::Role passwordRole = QAccessible::NoRole;
        bool passwordHidden = false;
        bool opened = false;
        whenPakDialogOpens(
            [&](SaveArchiveDialog& dialog) {
                problems = AccessibleTree::unannounced(&dialog);
                QAccessibleInterface* password = accessible(ctl<QLineEdit>(dialog, "PED"));
                passwordRole = password->role();
                passwordHidden = password->state().passwordEdit;
                QCOMPARE(
                    accessible(ctl<QToolButton>(dialog, "SpeedButton1"))->text(QAccessible::Name), u"Scegli il file"_s);
                for (const char* name : {"FED", "AEd", "EED", "PED"})
                    problems << (accessible(ctl<QLineEdit>(dialog, name))->text(QAccessible::Name).isEmpty()
                            ? QString::fromLatin1(name)
                            : QString());
                problems.removeAll(QString());
            },
            &opened);
        click(ctl<QToolButton>(*f.form, "PackBtn"));
        QVERIFY(opened);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(passwordRole, QAccessible::EditableText);
        QVERIFY(passwordHidden);
    }

    void progressIsHeardAsItIsSeen()
    {
        ProgressWindow window;
        window.setMessage(u"Caricamento 40%"_s);
        QCOMPARE(accessible(&window)->text(QAccessible::Name), u"Caricamento 40%"_s);
        // A window that never takes the focus is read as a notification, the moment it speaks.
        QCOMPARE(accessible(&window)->role(), QAccessible::Notification);
        window.setMessage(u"Caricamento 60%"_s);
        QCOMPARE(accessible(&window)->text(QAccessible::Name), u"Caricamento 60%"_s);
        // Where a bridge listens (not on the headless platform), each change is an event it hears.
        if (QAccessible::isActive())
            QVERIFY(g_events.contains(qMakePair(static_cast<QObject*>(&window), QAccessible::NameChanged)));
    }

    // Load, save and pack: each step of progress is read as it is drawn, and
    // what the window shows when they end is read as it is shown.
    void commandsAreHeardAsTheyAreSeen()
    {
        EditorFixture f;
        QByteArray lines;
        for (int i = 0; i < 120; ++i)
            lines += "voce " + QByteArray::number(i) + "\tAutore\r\n";
        writeBytes(f.path(u"lista.txt"_s), lines);
        ProgressListener progress;
        qApp->installEventFilter(&progress);
        const auto heardAsSeen = [&progress] {
            QList<QPair<QAccessible::Role, QString>> expected;
            for (const QString& text : std::as_const(progress.seen))
                expected.append({QAccessible::Notification, text});
            return !progress.seen.isEmpty() && progress.heard == expected;
        };

        f.load(f.path(u"lista.txt"_s));
        QVERIFY2(heardAsSeen(), qPrintable(progress.seen.join(u'|')));
        QVERIFY(progress.seen.constFirst().startsWith(u"Caricamento"_s));
        // The result: the document's name in the caption and its count in the status bar.
        QVERIFY(f.form->windowTitle().contains(u"lista.txt"_s));
        QCOMPARE(accessible(f.form.get())->text(QAccessible::Name), f.form->windowTitle());
        QCOMPARE(f.panel(4), u"120 "_s);
        QCOMPARE(accessible(statusPanel(*f.form, 3))->text(QAccessible::Name), f.panel(4));
        // The outcome, which the progress window took away with it, is seen and said.
        // What a reader heard last, and what the status bar shows.
        const auto said = [&f] {
            auto* notice = f.form->statusBar()->findChild<SpokenNotice*>();
            QAccessibleInterface* reader = notice ? accessible(notice) : nullptr;
            const bool heard = reader && notice->isVisible() && reader->role() == QAccessible::Notification;
            return QPair<QString, QString>(heard ? reader->text(QAccessible::Name) : u"<unheard>"_s, f.panel(5));
        };
        QCOMPARE(said(), (QPair<QString, QString>(u"120 voci caricate"_s, u"120 voci caricate"_s)));

        // Saving clears the "modified" mark, as the eye and the reader both find.
        typeInto(*f.form, 1, u"x"_s);
        const QString modified = f.panel(2);
        QCOMPARE(accessible(statusPanel(*f.form, 1))->text(QAccessible::Name), modified);
        progress.seen.clear();
        progress.heard.clear();
        f.saveText(f.path(u"salvata.txt"_s));
        QVERIFY(QFile::exists(f.path(u"salvata.txt"_s)));
        QVERIFY(f.panel(2) != modified);
        QCOMPARE(said().first, u"File di testo salvato: salvata.txt"_s);
        QCOMPARE(accessible(statusPanel(*f.form, 1))->text(QAccessible::Name), f.panel(2));

        progress.seen.clear();
        progress.heard.clear();
        packAs(f, f.path(u"archivio.pak"_s));
        QVERIFY(QFile::exists(f.path(u"archivio.pak"_s)));
        QVERIFY2(heardAsSeen(), qPrintable(progress.seen.join(u'|')));
        QCOMPARE(said(),
            (QPair<QString, QString>(u"Archivio salvato: archivio.pak"_s, u"Archivio salvato: archivio.pak"_s)));
        qApp->removeEventFilter(&progress);
    }

    void openingTheFindBarAndASearchWithoutMatchAreSaid()
    {
        EditorFixture f;
        f.setSlot(0, "Chi va piano", "Proverbio");
        QTest::keyClick(f.form.get(), Qt::Key_F, Qt::ControlModifier);
        auto* box = ctl<QLineEdit>(*f.form, "FindEdit");
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(accessible(box)->text(QAccessible::Name), u"Trova"_s);
        auto* notice = ctl<QWidget>(*f.form, "FindBar")->findChild<SpokenNotice*>();
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(accessible(notice)->text(QAccessible::Name), u"Cerca nell'elenco"_s);
        QTest::keyClicks(box, u"nulla di simile"_s);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(accessible(notice)->role(), QAccessible::Notification);
        QCOMPARE(accessible(notice)->text(QAccessible::Name), u"Non trovato"_s);
        // The focus stays in the box, where the user goes on typing.
        QVERIFY(box->hasFocus());
    }
};

EDITOR_TEST_MAIN(TestEditorAccess)
#include "tst_editor_access.moc"
