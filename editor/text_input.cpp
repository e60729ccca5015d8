/*
 * Filters what enters the memo by key, input method or paste, and what a line edit holds, through
 * entryCharacters(), so one character rule serves them all. The memo then compares the filtered
 * text with room(), which allows for the selection about to be replaced. A key press is taken or
 * refused whole, while committed and pasted text loses its refused characters and is cut to fit.
 */
#include "text_input.h"

#include "cp1252.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

bool isEntryCharacter(char32_t c)
{
    // 0x80 to 0x9F are control characters as code points. The printable characters that
    // Windows-1252 stores in those bytes have other code points, such as U+20AC for the euro sign,
    // and are not caught here.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F))
        return false;
    return IsCp1252CodePoint(c);
}

QString entryCharacters(const QString& text, bool keepLineBreaks, int* refused)
{
    QString kept;
    kept.reserve(text.size());
    int dropped = 0;
    // Working on code points makes a surrogate pair, such as an emoji, count as one refused
    // character instead of two halves.
    const QList<uint> codePoints = text.toUcs4();
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        if (isLineBreak(c) && keepLineBreaks) {
            // CR LF is one break.
            if (c == u'\r' && i + 1 < codePoints.size() && codePoints[i + 1] == u'\n')
                ++i;
            kept += u'\n';
        } else if (isEntryCharacter(c)) {
            // The cast loses nothing, because the code points of Windows-1252 all fit in one
            // UTF-16 unit.
            kept += QChar(char16_t(c));
        } else {
            ++dropped;
        }
    }
    if (refused)
        *refused = dropped;
    return kept;
}

MemoEdit::MemoEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

QString MemoEdit::joinedText() const
{
    QString text;
    // A block's text comes without its paragraph break, so appending joins the lines: "ab" and
    // "cd" give "abcd". A line separator sits inside a block and has to be removed afterwards.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        text += block.text();
    text.remove(QChar::LineSeparator);
    return text;
}

int MemoEdit::room() const
{
    // characterCount() includes the document's closing paragraph separator, so an empty memo
    // counts 1. With 250 characters of which 10 are selected, the room is 256 - 240 = 16. Text set
    // by the program is not limited here, so the result can be negative.
    const int length = document()->characterCount() - 1;
    const int selected = int(textCursor().selectionEnd() - textCursor().selectionStart());
    return MaxLength - (length - selected);
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    bool printable = !typed.isEmpty();
    for (const QChar c : typed) {
        // Enter arrives as a carriage return and stays printable, so a line break is held to the
        // length limit too.
        if (c.unicode() < 0x20 && c != u'\r' && c != u'\n')
            printable = false; // shortcuts and editing keys
    }
    if (printable && !isReadOnly()) {
        int refused = 0;
        const QString allowed = entryCharacters(typed, true, &refused);
        if (refused > 0) {
            event->accept();
            emit charactersRefused();
            return;
        }
        if (allowed.size() > room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // A composition still in progress commits nothing, so there is nothing to filter yet.
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    int refused = 0;
    QString allowed = entryCharacters(event->commitString(), true, &refused);
    allowed.truncate(std::max(0, room()));
    if (refused > 0)
        emit charactersRefused();
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    // The event is passed on even when nothing is left to commit, so that the base class still
    // updates the pre-edit text.
    filtered.setCommitString(allowed, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

bool MemoEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    int refused = 0;
    QString allowed = entryCharacters(source->text(), true, &refused);
    allowed.truncate(std::max(0, room()));
    if (refused > 0)
        emit charactersRefused();
    QTextCursor cursor = textCursor();
    // insertText() replaces the selection even with an empty string, so a paste of which nothing
    // is kept still deletes the selected text.
    if (!allowed.isEmpty() || cursor.hasSelection()) {
        cursor.insertText(allowed);
        setTextCursor(cursor);
    }
    ensureCursorVisible();
}

EntryTextValidator::EntryTextValidator(std::function<void()> onRefused, QObject* parent)
    : QValidator(parent)
    , m_onRefused(std::move(onRefused))
{ }

QValidator::State EntryTextValidator::validate(QString& input, int&) const
{
    int refused = 0;
    // Line breaks are not kept here, so in a line edit they count as refused. Returning Invalid
    // makes the line edit reject the change.
    entryCharacters(input, false, &refused);
    if (refused == 0)
        return Acceptable;
    if (m_onRefused)
        m_onRefused();
    return Invalid;
}
