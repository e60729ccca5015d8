#pragma once

// Everything a test needs to replace lives behind these small interfaces:
// message boxes, file dialogs, the input box, the clock, randomness and the
// screen size. Production code reaches them through Seams only.

#include <memory>
#include <optional>
#include <QDateTime>
#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The buttons a question box can have.
    enum class Answer { Yes, No, Save, Discard, Cancel };
    // A question as its box puts it: Enter presses `defaultAnswer`, Escape
    // `escapeAnswer`. `losing` names the answer after which something is gone for
    // good (changes discarded, a file replaced), when one is; it is never the
    // default, so that Enter pressed without reading costs nothing.
    struct Question
    {
        QString title;
        QString text;
        QList<Answer> buttons;
        Answer defaultAnswer = Answer::No;
        Answer escapeAnswer = Answer::No;
        std::optional<Answer> losing;
    };
    virtual Answer ask(QWidget* parent, const Question& question) = 0;

    // Yes/No with Yes the default, for a question whose Yes loses nothing; Escape
    // answers No. True for Yes.
    bool question(QWidget* parent, const QString& title, const QString& text);
    // Yes/No with No the default, for a question whose Yes would lose something.
    bool questionDefaultNo(QWidget* parent, const QString& title, const QString& text);
    // Save / Discard / Cancel, before unsaved changes would be lost: Save the
    // default, Escape cancels.
    Answer askSaveDiscardCancel(QWidget* parent, const QString& title, const QString& text);

    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;

    // Filters in Qt form ("Name (*.a *.b);;Other (*.c)"); empty result on cancel.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
        const QString& filter, const QString& defaultSuffix)
        = 0;
    // The same, also telling which filter the user left chosen (`selectedFilter`, Qt form; empty when
    // unknown). A filter that matches every name adds no default suffix, so that files without an
    // extension can be opened through it. `places`: folders added to the dialog's side bar.
    virtual QString openFileNameAndFilter(QWidget* parent, const QString& caption, const QString& directory,
        const QString& filter, const QString& defaultSuffix, QString* selectedFilter, const QStringList& places)
    {
        Q_UNUSED(places);
        if (selectedFilter)
            selectedFilter->clear();
        return openFileName(parent, caption, directory, filter, defaultSuffix);
    }
    // `confirmOverwrite`: ask before replacing an existing file.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& fileName,
        const QString& directory, const QString& filter, const QString& defaultSuffix, bool confirmOverwrite)
        = 0;
    // Input box; `ok` false on cancel.
    virtual QString inputText(
        QWidget* parent, const QString& title, const QString& label, QLineEdit::EchoMode echo, int maxLength, bool* ok)
        = 0;
};

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class Random
{
public:
    virtual ~Random() = default;
    // Uniform in [0, bound); 0 when bound <= 0.
    virtual int bounded(int bound) = 0;
};

// The part of one screen that windows may use (panels left out), in desktop coordinates.
struct DesktopScreen
{
    // A constructor, so that a screen named by its area alone needs no other field.
    DesktopScreen(
        const QRect& available = QRect(), bool primary = false, qreal pixelRatio = 1.0, const QPoint& origin = QPoint())
        : available(available)
        , primary(primary)
        , pixelRatio(pixelRatio)
        , origin(origin)
    { }

    QRect available;
    bool primary = false;
    // Device pixels per desktop pixel (2 under QT_SCALE_FACTOR=2), and the
    // screen's top-left corner, where both kinds of pixel meet.
    qreal pixelRatio = 1.0;
    QPoint origin;
};

class Screen
{
public:
    virtual ~Screen() = default;
    // Size of the primary display in pixels.
    virtual QSize primarySize() const = 0;
    // Every screen of the desktop. By default the primary alone, whole and at 0,0.
    virtual QList<DesktopScreen> screens() const { return {{QRect(QPoint(0, 0), primarySize()), true}}; }
    // The usable area of the primary screen, where windows are centred.
    QRect primaryArea() const;
};

namespace Seams {
Dialogs& dialogs();
Clock& clock();
Random& random();
Screen& screen();

// Tests install replacements; passing null restores the real one.
void setDialogs(std::unique_ptr<Dialogs> dialogs);
void setClock(std::unique_ptr<Clock> clock);
void setRandom(std::unique_ptr<Random> random);
void setScreen(std::unique_ptr<Screen> screen);
} // namespace Seams

// "Desc|*.a;*.b|Other|*.c" (the form the programs' texts use) to Qt's filter form.
QString qtFileFilter(const QString& windowsFilter);
