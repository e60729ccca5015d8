// The editor's command line through its real start: a file named after "--"
// opens even when its name begins with '-'.

#include "editor_main.h"
#include "editor_window.h"
#include "user_folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestEditorCommandLine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private slots:
    void initTestCase() { isolateUserFolders(m_home); }

    // The program makes its own application, so this test has none (and runs once).
    void aFileNamedLikeAnOptionOpensAfterTheDoubleDash()
    {
        QTemporaryDir folder;
        QVERIFY(QDir::setCurrent(folder.path()));
        {
            QFile file(u"-x"_s);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Primo aforisma\tPrimo autore\r\n");
        }
        QString caption;
        EditorRunOptions run;
        run.created = [&caption](EditorWindow& form) {
            // Waits for the file to open, then ends the run.
            auto* poll = new QTimer(&form);
            QObject::connect(poll, &QTimer::timeout, &form, [&form, &caption, rounds = 0]() mutable {
                caption = form.windowTitle();
                if (caption.endsWith(u" - -x"_s) || ++rounds > 500)
                    QCoreApplication::exit(0);
            });
            poll->start(20);
        };
        QByteArray program("vledit"), dashes("--"), name("-x"), platform("-platform"), offscreen("offscreen");
        char* argv[] = {program.data(), platform.data(), offscreen.data(), dashes.data(), name.data(), nullptr};
        QCOMPARE(runEditor(5, argv, run), 0);
        QVERIFY2(caption.endsWith(u" - -x"_s), qPrintable(caption));
    }
};

QTEST_APPLESS_MAIN(TestEditorCommandLine)
#include "tst_editor_command_line.moc"
