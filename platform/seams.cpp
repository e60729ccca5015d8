/*
 * Supplies the working versions of the replaceable interfaces and hands them out through four
 * global holders. A call to a Seams getter creates the real object if its holder is empty, so a
 * replacement set beforehand is used without the real one ever being made. The convenience
 * questions are built on the virtual ask, and primaryArea on the virtual screens, so a replacement
 * that overrides those steers them too. The last function turns pipe-separated file filters into
 * Qt's form.
 */
#include "seams.h"

#include "password_box.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Each call builds its dialog on the stack and runs it modally, so nothing is kept between calls.
class RealDialogs final : public Dialogs
{
public:
    // Adds the buttons in the order given, remembers which answer each stands for, and maps the
    // clicked button back to its answer. `losing` is not used here.
    Answer ask(QWidget* parent, const Question& question) override
    {
        QMessageBox box(QMessageBox::Question, question.title, question.text, QMessageBox::NoButton, parent);
        QList<QPair<QPushButton*, Answer>> buttons;
        for (const Answer answer : question.buttons) {
            QPushButton* button = box.addButton(buttonText(answer), roleOf(answer));
            buttons.append({button, answer});
            if (answer == question.defaultAnswer)
                box.setDefaultButton(button);
            if (answer == question.escapeAnswer)
                box.setEscapeButton(button);
        }
        box.exec();
        for (const auto& [button, answer] : buttons) {
            if (box.clickedButton() == button)
                return answer;
        }
        // Reached when the box closed without one of its own buttons being clicked; the harmless
        // way out is then taken.
        return question.escapeAnswer;
    }
    // Translates at each call rather than once, so the captions follow the translators installed
    // at that moment.
    static QString buttonText(Answer answer)
    {
        switch (answer) {
        case Answer::Yes:
            return QCoreApplication::translate("Dialogs", "&Sì");
        case Answer::No:
            return QCoreApplication::translate("Dialogs", "&No");
        case Answer::Save:
            return QCoreApplication::translate("Dialogs", "&Salva");
        case Answer::Discard:
            return QCoreApplication::translate("Dialogs", "&Non salvare");
        case Answer::Cancel:
            return QCoreApplication::translate("Dialogs", "Annulla");
        }
        return {};
    }
    // The role lets the platform's style place the button, so the order on screen can differ from
    // the order in the question.
    static QMessageBox::ButtonRole roleOf(Answer answer)
    {
        switch (answer) {
        case Answer::Yes:
            return QMessageBox::YesRole;
        case Answer::No:
            return QMessageBox::NoRole;
        case Answer::Save:
            return QMessageBox::AcceptRole;
        case Answer::Discard:
            return QMessageBox::DestructiveRole;
        case Answer::Cancel:
            return QMessageBox::RejectRole;
        }
        return QMessageBox::NoRole;
    }
    void error(QWidget* parent, const QString& title, const QString& text) override
    {
        QMessageBox::critical(parent, title, text);
    }
    void warning(QWidget* parent, const QString& title, const QString& text) override
    {
        QMessageBox::warning(parent, title, text);
    }
    void information(QWidget* parent, const QString& title, const QString& text) override
    {
        QMessageBox::information(parent, title, text);
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
        const QString& defaultSuffix) override
    {
        QFileDialog dialog(parent, caption, directory, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    QString openFileNameAndFilter(QWidget* parent, const QString& caption, const QString& directory,
        const QString& filter, const QString& defaultSuffix, QString* selectedFilter,
        const QStringList& places) override
    {
        QFileDialog dialog(parent, caption, directory, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Starts from the dialog's own entries because setSidebarUrls replaces the whole list.
        QList<QUrl> sidebar = dialog.sidebarUrls();
        for (const QString& place : places) {
            // Cleaning the path first makes "/a/b/" and "/a/b" the same entry, so the duplicate
            // test below catches both.
            const QUrl url = QUrl::fromLocalFile(QDir::cleanPath(place));
            if (!place.isEmpty() && !sidebar.contains(url))
                sidebar.append(url);
        }
        dialog.setSidebarUrls(sidebar);
        // The dialog would add the suffix to any name without a dot, even to an existing file.
        auto suffixFor = [defaultSuffix](const QString& chosenFilter) {
            // A filter such as "All (*)" yields no suffix, while "Text (*.txt)" yields the
            // caller's default.
            return chosenFilter.endsWith(u"(*)"_s) ? QString() : defaultSuffix;
        };
        // Set once by hand for the filter shown at the start, since the signal connected next
        // reports only later choices.
        dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, suffixFor](const QString& chosen) { dialog.setDefaultSuffix(suffixFor(chosen)); });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        // Written only after a file was accepted; on cancel the caller's string keeps its old
        // value.
        if (selectedFilter)
            *selectedFilter = dialog.selectedNameFilter();
        return dialog.selectedFiles().constFirst();
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& fileName, const QString& directory,
        const QString& filter, const QString& defaultSuffix, bool confirmOverwrite) override
    {
        QFileDialog dialog(parent, caption, directory, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        // Qt's option is the negative of the parameter, hence the inversion.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
        if (!fileName.isEmpty())
            dialog.selectFile(fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    QString inputText(QWidget* parent, const QString& title, const QString& label, QLineEdit::EchoMode echo,
        int maxLength, bool* ok) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setTextEchoMode(echo);
        dialog.setOkButtonText(u"OK"_s);
        dialog.setCancelButtonText(u"Annulla"_s);
        if (auto* edit = dialog.findChild<QLineEdit*>()) {
            // The dialog sizes itself to its contents: a wide edit box keeps the caption whole.
            edit->setMinimumWidth(300);
            // Zero or a negative length leaves the edit box's own limit in place.
            if (maxLength > 0)
                edit->setMaxLength(maxLength);
            if (echo != QLineEdit::Normal)
                makePasswordBox(edit);
        }
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (ok)
            *ok = accepted;
        // Cancel and an accepted empty text both return an empty string; only `ok` tells them
        // apart.
        return accepted ? dialog.textValue() : QString();
    }
};

class RealClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class RealRandom final : public Random
{
public:
    // Seeded from the system at each start, so every start draws anew.
    int bounded(int bound) override { return bound > 0 ? int(m_generator.bounded(quint32(bound))) : 0; }

private:
    // Kept as a member so that successive draws continue one sequence instead of reseeding each
    // time.
    QRandomGenerator m_generator{QRandomGenerator::securelySeeded()};
};

class RealScreen final : public Screen
{
public:
    QSize primarySize() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // With no screen known to Qt, callers still get a plausible size to lay windows out in,
        // never an empty one.
        return screen ? screen->geometry().size() : QSize(1024, 768);
    }
    QList<DesktopScreen> screens() const override
    {
        QList<DesktopScreen> areas;
        const QScreen* primary = QGuiApplication::primaryScreen();
        for (const QScreen* screen : QGuiApplication::screens())
            areas.append({screen->availableGeometry(), screen == primary, screen->devicePixelRatio(),
                screen->geometry().topLeft()});
        // Falls back on the base class, which makes one primary screen from primarySize(): without
        // any screen that is 1024 by 768 at 0,0.
        if (areas.isEmpty())
            return Screen::screens();
        return areas;
    }
};

// Returns the object in the holder, making a Real on first use. The reference holds only until a
// setter replaces the object, so callers should fetch it anew rather than store it.
template <typename T, typename Real> T& slot(std::unique_ptr<T>& holder)
{
    if (!holder)
        holder = std::make_unique<Real>();
    return *holder;
}

// A null holder means that the real object is made at the next request, which is how setting null
// brings it back.
std::unique_ptr<Dialogs> g_dialogs;
std::unique_ptr<Clock> g_clock;
std::unique_ptr<Random> g_random;
std::unique_ptr<Screen> g_screen;

} // namespace

bool Dialogs::question(QWidget* parent, const QString& title, const QString& text)
{
    // Closing the box by Escape counts as No, so the result is true only after an explicit Yes.
    return ask(parent, {title, text, {Answer::Yes, Answer::No}, Answer::Yes, Answer::No, std::nullopt}) == Answer::Yes;
}

bool Dialogs::questionDefaultNo(QWidget* parent, const QString& title, const QString& text)
{
    // Default and escape are both No here, and Yes is named as the losing answer.
    return ask(parent, {title, text, {Answer::Yes, Answer::No}, Answer::No, Answer::No, Answer::Yes}) == Answer::Yes;
}

Dialogs::Answer Dialogs::askSaveDiscardCancel(QWidget* parent, const QString& title, const QString& text)
{
    return ask(parent,
        {title, text, {Answer::Save, Answer::Discard, Answer::Cancel}, Answer::Save, Answer::Cancel, Answer::Discard});
}

// Prefers the screen marked primary, then the first in the list, and only for an empty list the
// full primary size at 0,0.
QRect Screen::primaryArea() const
{
    const QList<DesktopScreen> all = screens();
    for (const DesktopScreen& screen : all) {
        if (screen.primary)
            return screen.available;
    }
    return all.isEmpty() ? QRect(QPoint(0, 0), primarySize()) : all.constFirst().available;
}

namespace Seams {
Dialogs& dialogs()
{
    return slot<Dialogs, RealDialogs>(g_dialogs);
}
Clock& clock()
{
    return slot<Clock, RealClock>(g_clock);
}
Random& random()
{
    return slot<Random, RealRandom>(g_random);
}
Screen& screen()
{
    return slot<Screen, RealScreen>(g_screen);
}

void setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    // The previous object is destroyed here, which ends the life of references obtained from
    // dialogs().
    g_dialogs = std::move(dialogs);
}
void setClock(std::unique_ptr<Clock> clock)
{
    g_clock = std::move(clock);
}
void setRandom(std::unique_ptr<Random> random)
{
    g_random = std::move(random);
}
void setScreen(std::unique_ptr<Screen> screen)
{
    g_screen = std::move(screen);
}
} // namespace Seams

// Takes the parts in pairs of description and patterns. "Text (*.txt)|*.txt;*.log|All|*.*" gives
// "Text (*.txt *.log);;All (*.*)": the first description is cut at its parenthesis and the
// semicolon becomes a space.
QString qtFileFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    // A last description without patterns is dropped, and an empty input, which splits into a
    // single part, gives an empty filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        QString description = parts.at(i);
        // Descriptions that already show their patterns keep only the name part.
        const qsizetype paren = description.indexOf(u'(');
        // A parenthesis at position 0 is left alone, as cutting there would leave no name.
        if (paren > 0)
            description = description.left(paren).trimmed();
        filters << description + u" ("_s + patterns + u')';
    }
    return filters.join(u";;"_s);
}
