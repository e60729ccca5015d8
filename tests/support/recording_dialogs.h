#pragma once

// Collects the texts of the error boxes and answers every other dialog with
// "no" or "cancel", so a test sees exactly which errors the window showed.

#include "seams.h"

#include <QStringList>

class RecordingDialogs : public Dialogs
{
public:
    explicit RecordingDialogs(QStringList* errors)
        : m_errors(errors)
    { }
    Answer ask(QWidget*, const Question& question) override { return question.escapeAnswer; }
    void error(QWidget*, const QString&, const QString& text) override { m_errors->append(text); }
    void warning(QWidget*, const QString&, const QString&) override { }
    void information(QWidget*, const QString&, const QString&) override { }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString saveFileName(
        QWidget*, const QString&, const QString&, const QString&, const QString&, const QString&, bool) override
    {
        return {};
    }
    QString inputText(QWidget*, const QString&, const QString&, QLineEdit::EchoMode, int, bool* ok) override
    {
        *ok = false;
        return {};
    }

private:
    QStringList* m_errors;
};
