// The viewer as a screen reader meets it: the accessible tree of every page and
// of the appearance dialog, the window's own name and description, and the
// news of another aphorism.

#include "accessible_tree.h"
#include "appearance_dialog.h"
#include "picture_button.h"
#include "skin_catalog.h"
#include "spoken_notice.h"
#include "viewer_fixture.h"
#include "viewer_window.h"

#include <algorithm>
#include <functional>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Asks Qt's accessibility layer what a screen reader would be told and compares the answers with
// what the widgets show. Names, roles and descriptions are queried through accessible(), while
// changes are caught in two ways: recordEvent(), installed once in initTestCase(), collects
// accessibility updates in the list below, and ShowCounter counts how often the notification
// widget appears. The list is shared by all tests, so init() empties it, and a test that looks for
// one particular event empties it again just before causing it.
QList<QPair<QObject*, QAccessible::Event>> g_events;

// The event is valid only during this call, so its object and type are copied out. The object may
// be gone later: use the stored pointer for comparison only, never to reach the object.
void recordEvent(QAccessibleEvent* event)
{
    g_events.append({event->object(), event->type()});
}

// Counts the times a widget appears.
class ShowCounter : public QObject
{
public:
    // Counts on until the test sets it back to 0, which it does before every step.
    int shown = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        // False lets the event go on to the widget; true would swallow it and change what is being
        // watched.
        return false;
    }
};

} // namespace

class TestViewerAccess : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    // Kept as a member so that the program folder outlives the viewer, which is a local of each
    // test.
    std::unique_ptr<ProgramFolder> m_folder;

    std::unique_ptr<ViewerWindow> startViewer()
    {
        m_folder = std::make_unique<ProgramFolder>();
        return startQuietViewer(*m_folder);
    }

    // Qt keeps the interface and frees it with its object, so callers must not delete it.
    static QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

private slots:
    void initTestCase()
    {
        isolateUserFolders(m_home);
        QAccessible::installUpdateHandler(recordEvent);
        // Only a request: whether updates are really delivered depends on the platform, which is
        // why a later test asks isActive() before it expects an event.
        QAccessible::setActive(true);
    }
    void init()
    {
        installFakeSeams();
        g_events.clear();
    }

    void everyControlOfEveryPageIsNamed_data()
    {
        QTest::addColumn<int>("page");
        QTest::addRow("main") << int(ViewerWindow::MainPage);
        QTest::addRow("settings") << int(ViewerWindow::SetupPage);
        QTest::addRow("information") << int(ViewerWindow::InformationPage);
        QTest::addRow("help") << int(ViewerWindow::HelpPage);
    }

    // Opens the page named by the row, then checks it twice: once over the whole accessible tree,
    // where an empty list of problems is a pass, and once button by button.
    void everyControlOfEveryPageIsNamed()
    {
        QFETCH(int, page);
        auto form = startViewer();
        switch (page) {
        case ViewerWindow::SetupPage:
            form->showSettings();
            break;
        case ViewerWindow::InformationPage:
            form->showInformation();
            break;
        case ViewerWindow::HelpPage:
            form->showHelp();
            break;
        default:
            break;
        }
        QCOMPARE(form->currentPage(), page);
        const QStringList problems = AccessibleTree::unannounced(form.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

        // Every picture button of the page is a button a reader can reach and name.
        const QList<PictureButton*> buttons = form->findChildren<PictureButton*>();
        int shown = 0;
        for (PictureButton* button : buttons) {
            // findChildren() also returns the buttons of the pages not on show, and only those of
            // the current page are to be judged here.
            if (!button->isVisible())
                continue;
            ++shown;
            QAccessibleInterface* iface = accessible(button);
            QCOMPARE(iface->role(), QAccessible::Button);
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(button->objectName()));
            QVERIFY(iface->state().focusable);
        }
        // Without this, a page whose buttons were all hidden would pass, as the loop would have
        // checked nothing.
        QVERIFY(shown > 0);
    }

    void picturesButtonsAreNamedByWhatTheyDo()
    {
        auto form = startViewer();
        const std::pair<const char*, QString> names[] = {{"MenuBtn", u"Menu"_s}, {"CloseBtn", u"Chiudi"_s},
            {"ArchiveBtn", u"Scegli l'archivio velaria"_s}, {"MidifileBtn", u"Scegli il file audio"_s},
            {"OK0Btn", u"OK"_s}, {"OK1Btn", u"OK"_s}, {"Ok2Btn", u"OK"_s}};
        // Covers buttons of several pages while the main page is showing, so the names must be in
        // place before a page is first opened.
        for (const auto& [name, expected] : names)
            QCOMPARE(accessible(ctl<PictureButton>(*form, name))->text(QAccessible::Name), expected);

        // The seconds box is tied to its label and named for what it holds.
        QAccessibleInterface* seconds = accessible(ctl<QLineEdit>(*form, "EdT"));
        QCOMPARE(seconds->text(QAccessible::Name), u"Secondi prima della chiusura automatica"_s);
        // The buddy is what ties the two together: Qt derives the label relation checked next from
        // it.
        QCOMPARE(ctl<QLabel>(*form, "L03")->buddy(), ctl<QLineEdit>(*form, "EdT"));
        QVERIFY(!seconds->relations(QAccessible::Label).isEmpty());
    }

    void theWindowIsAWindowNamedByItsTitleAndDescribedByTheAphorism()
    {
        auto form = startViewer();
        QAccessibleInterface* window = accessible(form.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), u"Velaria 2000"_s);
        const QString shown = ctl<QLabel>(*form, "L")->text();
        const QString author = ctl<QLabel>(*form, "Sign")->text().trimmed();
        QVERIFY(shown.startsWith(u"\"Aforisma "_s));
        // The description is the quoted text, a dash and the author without surrounding spaces, in
        // the form: "Aforisma 3" — Autore.
        QCOMPARE(window->text(QAccessible::Description), shown + u" \u2014 "_s + author);

        // Another aphorism is announced: the description follows it and says so.
        g_events.clear();
        // The events were cleared just before this, so a description change found below can only
        // stem from this action.
        ctl<QAction>(*form, "Unaltro1")->trigger();
        const QString next = ctl<QLabel>(*form, "L")->text();
        QVERIFY(next != shown);
        QVERIFY(window->text(QAccessible::Description).startsWith(next));
        // Where a bridge listens (not on the headless platform), the change is an event it hears.
        if (QAccessible::isActive())
            QVERIFY(g_events.contains(qMakePair(static_cast<QObject*>(form.get()), QAccessible::DescriptionChanged)));
    }

    // Walks through the pages and checks after each step that the window's description and the
    // notification's name both give the new content, and that the notification appeared exactly
    // once.
    void readersAreToldEachChangeOfWhatTheWindowShows()
    {
        auto form = startViewer();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QAccessibleInterface* window = accessible(form.get());
        auto* announcer = form->findChild<SpokenNotice*>();
        QVERIFY(announcer);
        QCOMPARE(accessible(announcer)->role(), QAccessible::Notification);
        // Reads the labels at each call instead of keeping a text, because the first step changes
        // the aphorism that later steps have to compare with.
        const auto aphorism = [&form]() -> QString {
            return ctl<QLabel>(*form, "L")->text() + u" \u2014 "_s + ctl<QLabel>(*form, "Sign")->text().trimmed();
        };
        QCOMPARE(window->text(QAccessible::Description), aphorism());

        // The order matters: each step starts from the page the one before it left, and each must
        // lead to a text different from the last.
        const struct
        {
            const char* step;
            std::function<void()> act;
            std::function<QString()> shown;
        } steps[] = {
            {"another", [&form] { ctl<QAction>(*form, "Unaltro1")->trigger(); }, aphorism},
            {"help", [&form] { form->showHelp(); },
                [&form]() -> QString { return u"Aiuto. "_s + ctl<QLabel>(*form, "HelpL")->text(); }},
            {"back", [&form] { form->returnToMainPage(); }, aphorism},
            {"information", [&form] { form->showInformation(); }, [] { return u"Informazioni"_s; }},
            {"back again", [&form] { form->returnToMainPage(); }, aphorism},
            {"settings", [&form] { form->showSettings(); }, [] { return u"Impostazioni"_s; }},
        };
        QString before = aphorism();
        ShowCounter appearances;
        announcer->installEventFilter(&appearances);
        for (const auto& step : steps) {
            // Reset for each step, so that exactly one appearance is demanded every time: none
            // would leave the change unspoken, two would have it spoken twice.
            appearances.shown = 0;
            step.act();
            const QString shown = step.shown();
            // Guards the test itself: if a step changed nothing, the old texts would satisfy all
            // the checks that follow.
            QVERIFY2(shown != before, step.step);
            before = shown;
            // Focus back on the window reads what it shows; the change itself is announced.
            QCOMPARE(window->text(QAccessible::Description), shown);
            QCOMPARE(accessible(announcer)->text(QAccessible::Name), shown);
            // Readers speak a notification as it appears.
            QVERIFY2(appearances.shown == 1 && announcer->isVisible(), step.step);
        }
        // The notification shows nothing, and no mouse or key reaches it.
        QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
        // Mouse events pass through to whatever lies beneath, so the notification can't block a
        // control under it.
        QVERIFY(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void theWindowLeavesTheKeyboardToItsOpenMenu()
    {
        auto form = startViewer();
        form->activateWindow();
        // The active state means nothing until the window system has made the window active, so
        // this has to come before the first check.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(accessible(form.get())->state().active);
        form->showMenuFromKeyboard();
        auto* menu = form->findChild<QMenu*>(u"MainMenu"_s);
        QVERIFY(menu->isVisible());
        // Readers speak the menu's entry, not the window over it.
        QVERIFY(!accessible(form.get())->state().active);
        menu->hide();
        // The state must come back once the menu is hidden, or readers would take the window for
        // inactive from then on.
        QVERIFY(accessible(form.get())->state().active);
    }

    void everyControlOfTheAppearanceDialogIsNamed()
    {
        m_folder = std::make_unique<ProgramFolder>();
        AppearanceDialog dialog(nullptr, SkinCatalog({m_folder->dir.path() + u'/'}));
        dialog.setSkinName(u"artistic"_s);
        // Name first, then values, then show(), so that the dialog is filled before it is looked
        // at.
        dialog.showValues();
        dialog.show();
        auto* tabs = dialog.findChild<QTabWidget*>(u"PageControl1"_s);
        QVERIFY(tabs);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // Each tab is brought to the front before the check, so that its controls are examined
            // while they are on show.
            tabs->setCurrentIndex(tab);
            const QStringList problems = AccessibleTree::unannounced(&dialog);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        }

        // The swatches say what they colour and the colour, each by the row it stands in.
        auto* menuBackground = ctl<ColorSwatch>(dialog, "S4");
        // Read from the swatch instead of being written out, as the starting colour depends on the
        // skin.
        const QColor colour = menuBackground->fillColor();
        QCOMPARE(accessible(menuBackground)->text(QAccessible::Name),
            u"Sfondo del menu: rosso %1, verde %2, blu %3"_s.arg(colour.red()).arg(colour.green()).arg(colour.blue()));
        QVERIFY(accessible(ctl<ColorSwatch>(dialog, "S1"))
                    ->text(QAccessible::Name)
                    .startsWith(u"Sfondo della finestra: "_s));
        menuBackground->setFillColor(QColor(1, 2, 3));
        // The name must follow the colour after the dialog has been set up, so a text fixed once
        // at the start would fail here.
        QCOMPARE(accessible(menuBackground)->text(QAccessible::Name), u"Sfondo del menu: rosso 1, verde 2, blu 3"_s);

        QCOMPARE(accessible(ctl<QListWidget>(dialog, "LB"))->text(QAccessible::Name), u"Motivo"_s);
        QCOMPARE(accessible(ctl<QListWidget>(dialog, "LB1"))->text(QAccessible::Name), u"Effetto grafico"_s);
        QVERIFY(!accessible(ctl<QComboBox>(dialog, "CB"))->relations(QAccessible::Label).isEmpty());
    }
};

QTEST_MAIN(TestViewerAccess)
#include "tst_viewer_access.moc"
