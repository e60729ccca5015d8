#pragma once

// A Dialogs replacement for tests: every message box, file dialog and input box
// is answered from a script and recorded. A call with no scripted answer is
// recorded in `unexpected` and answered as a cancel (No, empty name), so a test
// fails visibly instead of hanging on a real dialog. A question whose default
// button is the answer that loses something fails the running test, whatever
// the test scripted.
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
#include <QTest>

class ScriptedDialogs : public Dialogs
{
public:
    // A box as shown: for questions, also how it was put (buttons, default, Esc, losing answer).
    struct Message : Question
    {
        QString kind; // "question", "error", "warning", "information"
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
    QList<bool> questionAnswers; // Yes/No questions: true Yes, false No
    QList<Answer> choiceAnswers; // Save/Discard/Cancel questions
    // Keys pressed on the next question boxes, before any other script: Return
    // presses the default button, Escape the escape button.
    QList<Qt::Key> questionKeys;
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
    // The questions asked with No as the default button (also in `messages`).
    QStringList defaultNoQuestions;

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

    void note(const QString& kind, const QString& title, const QString& text)
    {
        Message message;
        message.kind = kind;
        message.title = title;
        message.text = text;
        messages.append(message);
    }

    // The questions as asked, with how each box was put.
    QList<Message> askedQuestions() const
    {
        QList<Message> result;
        for (const Message& message : messages) {
            if (message.kind == QStringLiteral("question"))
                result << message;
        }
        return result;
    }

    Answer ask(QWidget*, const Question& question) override
    {
        messages.append({question, QStringLiteral("question")});
        if (question.defaultAnswer == Answer::No)
            defaultNoQuestions << question.text;
        if (question.losing && *question.losing == question.defaultAnswer) {
            const QString complaint
                = QStringLiteral("question defaulting to the answer that loses something: ") + question.text;
            unexpected << complaint;
            QTest::qFail(qPrintable(complaint), __FILE__, __LINE__);
        }
        if (!questionKeys.isEmpty()) {
            const Qt::Key key = questionKeys.takeFirst();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return question.defaultAnswer;
            if (key != Qt::Key_Escape)
                unexpected << QStringLiteral("key %1 on question: ").arg(int(key)) + question.text;
            return question.escapeAnswer;
        }
        const bool yesNo = question.buttons.contains(Answer::Yes);
        if (yesNo && onQuestion)
            return onQuestion(question.text) ? Answer::Yes : Answer::No;
        if (yesNo && !questionAnswers.isEmpty())
            return questionAnswers.takeFirst() ? Answer::Yes : Answer::No;
        if (!yesNo && !choiceAnswers.isEmpty())
            return choiceAnswers.takeFirst();
        unexpected << QStringLiteral("question: ") + question.text;
        return question.escapeAnswer;
    }
    void error(QWidget*, const QString& title, const QString& text) override
    {
        note(QStringLiteral("error"), title, text);
    }
    void warning(QWidget*, const QString& title, const QString& text) override
    {
        note(QStringLiteral("warning"), title, text);
    }
    void information(QWidget*, const QString& title, const QString& text) override
    {
        note(QStringLiteral("information"), title, text);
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
