// The viewer's captions as the window system shows them, on an X server of
// the test's own: each exactly its text, nothing appended.

#include "user_folders.h"
#include "viewer_main.h"
#include "viewer_window.h"
#include "x_server.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestViewerCaptions : public QObject
{
    Q_OBJECT

public:
    explicit TestViewerCaptions(const QByteArray& display)
        : m_x(display)
    { }

private:
    XReader m_x;
    QTemporaryDir m_home;
    QTemporaryDir m_program;
    std::unique_ptr<ViewerWindow> m_form;

    // The title the window manager gets for the window.
    QString caption(QWidget* window) const
    {
        return QString::fromUtf8(m_x.property(xcb_window_t(window->winId()), "_NET_WM_NAME"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_x.connected());
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        isolateUserFolders(m_home);
        QFile settings(m_program.filePath(u"velaria.INI"_s));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Impostazioni]\nChiudi automaticamente=0\nRiproduci musica=0\nSfondo=\n");
        settings.close();
        QVERIFY(QFile::copy(QStringLiteral(VELARIA_BIN_DIR "/velaria.pak"), m_program.filePath(u"velaria.pak"_s)));
        ViewerOptions options;
        options.programFile = m_program.filePath(u"velaria"_s);
        // An error box at the start would wait for a user: it is noted and closed.
        QStringList unexpected;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&unexpected] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                unexpected << dialog->windowTitle();
                dialog->reject();
            }
        });
        watch.start(100);
        m_form = std::make_unique<ViewerWindow>(options);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u", "_s)));
    }

    void cleanupTestCase() { m_form.reset(); }

    void theWindowKeepsItsTitle() { QTRY_COMPARE(caption(m_form.get()), u"Velaria 2000"_s); }

    void dialogCaptionsAreTheirTextsAlone_data()
    {
        QTest::addColumn<QString>("page"); // the menu item that shows the page holding the opener
        QTest::addColumn<QString>("opener"); // a menu item or a button
        QTest::addColumn<QString>("expected");
        QTest::newRow("appearance") << QString() << u"Aspetto1"_s << u"Aspetto programma"_s;
        QTest::newRow("archive choice") << u"Impostazioni1"_s << u"ArchiveBtn"_s << u"Scelta archivio velaria"_s;
        QTest::newRow("music choice") << u"Impostazioni1"_s << u"MidifileBtn"_s << u"Scelta file audio"_s;
    }

    void dialogCaptionsAreTheirTextsAlone()
    {
        QFETCH(QString, page);
        QFETCH(QString, opener);
        QFETCH(QString, expected);
        if (!page.isEmpty())
            m_form->findChild<QAction*>(page)->trigger();

        // The dialog runs its own loop: it is read and closed from inside it.
        QString seen;
        QTimer reader;
        connect(&reader, &QTimer::timeout, this, [this, &seen] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            seen = caption(dialog);
            if (!seen.isEmpty())
                dialog->reject();
        });
        reader.start(50);
        QTimer::singleShot(20000, this, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        if (auto* action = m_form->findChild<QAction*>(opener))
            action->trigger();
        else
            m_form->findChild<QAbstractButton*>(opener)->click();
        QCOMPARE(seen, expected);
    }
};

int main(int argc, char** argv)
{
    const XServer server;
    if (server.display().isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // As the program names itself.
    nameViewerApplication();
    TestViewerCaptions test(server.display());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewer_captions.moc"
