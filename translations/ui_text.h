#pragma once

// A text of the user interface, written in Italian where it is defined and read
// in the user's language wherever it becomes a QString. Defined with UI_TEXT,
// which the catalogue's update reads like Qt's QT_TRANSLATE_NOOP:
//
//     inline constexpr UiText kCloseTip = UI_TEXT("ViewerTexts", "Chiudi");

#include <QCoreApplication>
#include <QString>

class UiText
{
public:
    constexpr UiText(const char* context, const char* source)
        : m_context(context)
        , m_source(source)
    { }

    QString toString() const { return QCoreApplication::translate(m_context, m_source); }
    operator QString() const { return toString(); }

    // The text's place in a catalogue, for reading it before the application exists.
    constexpr const char* context() const { return m_context; }
    constexpr const char* sourceText() const { return m_source; }

    // As written in the code, whatever the language.
    QString source() const { return QString::fromUtf8(m_source); }

private:
    const char* m_context;
    const char* m_source;
};

#define UI_TEXT(context, text) UiText(context, text)
