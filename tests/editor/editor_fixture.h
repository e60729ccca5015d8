#pragma once

// The editor's window on a temporary program folder, with scripted dialogs and
// a fixed clock, plus small helpers to drive it as a user would.

#include "application.h"
#include "archive_file.h"
#include "controls.h"
#include "editor_window.h"
#include "fake_seams.h"
#include "qt_text.h"
#include "save_archive_dialog.h"
#include "scripted_dialogs.h"
#include "seams.h"
#include "slot_model.h"
#include "text_input.h"

#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Status bar panel i (from 0), named StatusPanel1..StatusPanel5.
inline QLabel* statusPanel(const EditorWindow& form, int i)
{
    return ctl<QLabel>(form, qPrintable(QStringLiteral("StatusPanel%1").arg(i + 1)));
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Types characters as a keyboard would deliver them (any character, not only Latin-1).
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Types into row `row`'s memo as a user would.
inline void typeInto(EditorWindow& form, int row, const QString& text)
{
    form.selectRow(row);
    typeText(form.findChild<QPlainTextEdit*>(QStringLiteral("Memo")), text);
}

// Makes `window` the active window again, as the user's click would: a command's
// progress window takes the activation with it when it closes.
inline void makeActive(QWidget* window)
{
    if (window->isActiveWindow())
        return;
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
}

// Gives `widget` the keyboard focus in its active window.
inline void focusOn(QWidget* widget)
{
    makeActive(widget->window());
    widget->setFocus(Qt::OtherFocusReason);
}

inline void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

struct EditorFixture
{
    static QDateTime fixedMoment() { return QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)); }

    EditorFixture()
        : dialogs(ScriptedDialogs::install())
    {
        Seams::setClock(std::make_unique<FixedClock>(fixedMoment()));
        form = std::make_unique<EditorWindow>(EditorPaths::inFolder(dir.path()));
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        form->activateWindow();
        (void)QTest::qWaitForWindowActive(form.get());
    }
    ~EditorFixture()
    {
        form.reset();
        Seams::setDialogs(nullptr);
        Seams::setClock(nullptr);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    // "Carica" with the file dialog answering `file`.
    void load(const QString& file)
    {
        dialogs.openAnswers << file;
        click(ctl<QToolButton>(*form, "LoadBtn"));
    }
    // "Salva (testo)" with the file dialog answering `file`.
    void saveText(const QString& file)
    {
        dialogs.saveAnswers << file;
        click(ctl<QToolButton>(*form, "SaveBtn"));
    }

    QString text(int row) const { return fromCp1252(form->document().slot(row).Text.str()); }
    QString author(int row) const { return fromCp1252(form->document().slot(row).Author.str()); }
    void setSlot(int row, const QByteArray& text, const QByteArray& author = {})
    {
        form->document().slot(row).Text.assign(text.toStdString());
        form->document().slot(row).Author.assign(author.toStdString());
    }
    QString panel(int number) const { return statusPanel(*form, number - 1)->text(); }

    QTemporaryDir dir;
    ScriptedDialogs& dialogs;
    std::unique_ptr<EditorWindow> form;
};

// Runs `act` on the pack dialog once it is open (from inside its modal loop).
// `opened` tells afterwards whether a dialog was there.
inline void whenPakDialogOpens(std::function<void(SaveArchiveDialog&)> act, bool* opened = nullptr)
{
    if (opened)
        *opened = false;
    QTimer::singleShot(0, qApp, [act = std::move(act), opened] {
        auto* dialog = qobject_cast<SaveArchiveDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (opened)
            *opened = true;
        act(*dialog);
        // A check that failed inside `act` returned early: never leave the modal loop running.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Fills the pack dialog and presses "Salva".
inline void packAs(EditorFixture& fixture, const QString& file, const QString& author = {}, const QString& email = {},
    const QString& password = {}, bool* opened = nullptr)
{
    whenPakDialogOpens(
        [=](SaveArchiveDialog& dialog) {
            ctl<QLineEdit>(dialog, "FED")->setText(file);
            ctl<QLineEdit>(dialog, "AEd")->setText(author);
            ctl<QLineEdit>(dialog, "EED")->setText(email);
            ctl<QLineEdit>(dialog, "PED")->setText(password);
            click(ctl<QPushButton>(dialog, "BitBtn1"));
        },
        opened);
    click(ctl<QToolButton>(*fixture.form, "PackBtn"));
}

#define EDITOR_TEST_MAIN(TestClass)                                                                                    \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        Application app(argc, argv);                                                                                   \
        QCoreApplication::setApplicationName(QStringLiteral("Editor velaria"));                                        \
        installFontSubstitutions();                                                                                    \
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));                                                \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
