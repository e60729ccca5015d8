#pragma once

// Replacements for the seams: dialogs that record errors and answer file
// requests from a queue, a clock stopped at one moment, a random generator
// that always draws the same value and a screen of a fixed size.

#include "seams.h"

#include <memory>
#include <QDateTime>
#include <QQueue>
#include <QSize>
#include <QStringList>

class FakeDialogs : public Dialogs
{
public:
    QStringList errors;
    QStringList errorTitles;
    QQueue<QString> openAnswers; // empty string = cancelled
    QStringList openCaptions;
    QStringList openFilters;
    QStringList openFolders;

    Answer ask(QWidget*, const Question& question) override { return question.escapeAnswer; }
    void error(QWidget*, const QString& title, const QString& text) override
    {
        errorTitles << title;
        errors << text;
    }
    void warning(QWidget*, const QString&, const QString& text) override { errors << text; }
    void information(QWidget*, const QString&, const QString&) override { }
    QString openFileName(
        QWidget*, const QString& caption, const QString& directory, const QString& filter, const QString&) override
    {
        openCaptions << caption;
        openFolders << directory;
        openFilters << filter;
        return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
    }
    QString saveFileName(
        QWidget*, const QString&, const QString&, const QString&, const QString&, const QString&, bool) override
    {
        return {};
    }
    QString inputText(QWidget*, const QString&, const QString&, QLineEdit::EchoMode, int, bool* ok) override
    {
        if (ok)
            *ok = false;
        return {};
    }
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now)
        : m_now(std::move(now))
    { }
    QDateTime now() const override { return m_now; }

private:
    QDateTime m_now;
};

// Draws `value` (modulo the bound) and remembers the last bound asked for.
class FixedRandom : public Random
{
public:
    explicit FixedRandom(int value)
        : m_value(value)
    { }
    int bounded(int bound) override
    {
        lastBound = bound;
        return bound > 0 ? m_value % bound : 0;
    }
    int lastBound = -1;

private:
    int m_value;
};

class FixedScreen : public Screen
{
public:
    QSize primarySize() const override { return QSize(1280, 800); }
};

// Installs the replacements and hands back the dialogs so a test can read them.
inline FakeDialogs* installFakeSeams(
    const QDateTime& now = QDateTime(QDate(2024, 3, 5), QTime(10, 30)), int random = 17)
{
    auto dialogs = std::make_unique<FakeDialogs>();
    FakeDialogs* raw = dialogs.get();
    Seams::setDialogs(std::move(dialogs));
    Seams::setClock(std::make_unique<FixedClock>(now));
    Seams::setRandom(std::make_unique<FixedRandom>(random));
    Seams::setScreen(std::make_unique<FixedScreen>());
    return raw;
}
