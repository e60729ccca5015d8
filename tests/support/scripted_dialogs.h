#pragma once

// A Dialogs replacement for tests: every message box, file dialog and input box
// is answered from a script and recorded. A call with no scripted answer is
// recorded in `unexpected` and answered as a cancel (No, empty name), so a test
// fails visibly instead of hanging on a real dialog.
//
//   ScriptedDialogs& dialogs = ScriptedDialogs::install();
//   dialogs.openAnswers << u"/tmp/x.txt"_s;
//   ...
//   QCOMPARE(dialogs.unexpected, QStringList());

#include "seams.h"

#include <functional>
#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

class ScriptedDialogs : public Dialogs
{
public:
    struct Message
    {
        QString kind; // "question", "error", "warning", "information"
        QString title;
        QString text;
    };
    struct FileRequest
    {
        QString caption;
        QString fileName;
        QString directory;
        QString filter;
        QString defaultSuffix;
        bool confirmOverwrite = false;
        QStringList places;
    };
    struct InputRequest
    {
        QString title;
        QString label;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        int maxLength = 0;
    };
    struct InputAnswer
    {
        QString text;
        bool ok = true;
    };

    // Installs a fresh instance as the dialogs of Seams and returns it (Seams owns it).
    static ScriptedDialogs& install()
    {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs& ref = *dialogs;
        Seams::setDialogs(std::move(dialogs));
        return ref;
    }

    // Scripts, consumed first in, first out.
    QList<bool> questionAnswers; // true Yes, false No (Escape answers No too)
    QStringList openAnswers; // empty text: cancelled
    QStringList saveAnswers;
    QStringList openFilterAnswers; // the filter left chosen with each open answer, when scripted
    QList<InputAnswer> inputAnswers;
    // When set, answers questions instead of questionAnswers (runs while the box would be open).
    std::function<bool(const QString& text)> onQuestion;
    std::function<QString(const FileRequest&)> onSave;

    // Records.
    QList<Message> messages; // every box, questions included, in order
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    QList<InputRequest> inputRequests;
    QStringList unexpected;

    QStringList texts(const QString& kind) const
    {
        QStringList result;
        for (const Message& message : messages) {
            if (message.kind == kind)
                result << message.text;
        }
        return result;
    }
    QStringList questions() const { return texts(QStringLiteral("question")); }
    QStringList errors() const { return texts(QStringLiteral("error")); }
    QStringList warnings() const { return texts(QStringLiteral("warning")); }
    QStringList informations() const { return texts(QStringLiteral("information")); }

    bool question(QWidget*, const QString& title, const QString& text) override
    {
        messages.append({QStringLiteral("question"), title, text});
        if (onQuestion)
            return onQuestion(text);
        if (questionAnswers.isEmpty()) {
            unexpected << QStringLiteral("question: ") + text;
            return false;
        }
        return questionAnswers.takeFirst();
    }
    void error(QWidget*, const QString& title, const QString& text) override
    {
        messages.append({QStringLiteral("error"), title, text});
    }
    void warning(QWidget*, const QString& title, const QString& text) override
    {
        messages.append({QStringLiteral("warning"), title, text});
    }
    void information(QWidget*, const QString& title, const QString& text) override
    {
        messages.append({QStringLiteral("information"), title, text});
    }
    QString openFileName(QWidget*, const QString& caption, const QString& directory, const QString& filter,
        const QString& defaultSuffix) override
    {
        openRequests.append({caption, QString(), directory, filter, defaultSuffix, false, {}});
        if (openAnswers.isEmpty()) {
            unexpected << QStringLiteral("open file: ") + caption;
            return {};
        }
        return openAnswers.takeFirst();
    }
    QString openFileNameAndFilter(QWidget* parent, const QString& caption, const QString& directory,
        const QString& filter, const QString& defaultSuffix, QString* selectedFilter,
        const QStringList& places) override
    {
        const QString chosen = openFileName(parent, caption, directory, filter, defaultSuffix);
        openRequests.last().places = places;
        if (selectedFilter)
            *selectedFilter = openFilterAnswers.isEmpty() ? QString() : openFilterAnswers.takeFirst();
        return chosen;
    }
    QString saveFileName(QWidget*, const QString& caption, const QString& fileName, const QString& directory,
        const QString& filter, const QString& defaultSuffix, bool confirmOverwrite) override
    {
        const FileRequest request{caption, fileName, directory, filter, defaultSuffix, confirmOverwrite, {}};
        saveRequests.append(request);
        if (onSave)
            return onSave(request);
        if (saveAnswers.isEmpty()) {
            unexpected << QStringLiteral("save file: ") + caption;
            return {};
        }
        return saveAnswers.takeFirst();
    }
    QString inputText(QWidget*, const QString& title, const QString& label, QLineEdit::EchoMode echo, int maxLength,
        bool* ok) override
    {
        inputRequests.append({title, label, echo, maxLength});
        InputAnswer answer{QString(), false};
        if (inputAnswers.isEmpty())
            unexpected << QStringLiteral("input: ") + title;
        else
            answer = inputAnswers.takeFirst();
        if (ok)
            *ok = answer.ok;
        return answer.ok ? answer.text : QString();
    }
};
