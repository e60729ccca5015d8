#pragma once

// Typing and pasting into the memo and the author box accept only characters
// that the files can hold: Windows-1252 characters other than control
// characters (a TAB or a NUL would split or cut an entry in the text file).
// Line breaks in the memo are accepted; they are joined away when stored.

#include <functional>
#include <QPlainTextEdit>
#include <QString>
#include <QValidator>

// Whether one character may be typed into an entry.
bool isEntryCharacter(char32_t codePoint);
// Keeps the characters that may be typed (and line breaks, as "\n", when asked);
// `refused` receives how many others were dropped.
QString entryCharacters(const QString& text, bool keepLineBreaks, int* refused = nullptr);

// The memo: plain text, at most MaxLength characters (line breaks count as one).
class MemoEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int MaxLength = 256;

    explicit MemoEdit(QWidget* parent = nullptr);

    // The text with every line break removed, the lines joined directly.
    QString joinedText() const;

signals:
    // Characters were refused because the files cannot hold them.
    void charactersRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const;
};

// For line edits: refuses an edit that would bring in a character the files
// cannot hold, and reports it.
class EntryTextValidator : public QValidator
{
    Q_OBJECT
public:
    explicit EntryTextValidator(std::function<void()> onRefused, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    std::function<void()> m_onRefused;
};
