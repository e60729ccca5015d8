/*
 * Chooses the session's language, loads its catalogue and connects the library's texts to a
 * translator. sessionProgramLanguage() reads the environment and leaves the choice to
 * programLanguageFor(). The two translateLibraryTexts functions set the same hook, so the later
 * call replaces the earlier one.
 */
#include "program_language.h"

#include "library_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// A plain function for the library's hook, so it reaches the translator here.
const QTranslator* g_libraryTranslator = nullptr;

std::string translateWithApplication(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source).toStdString();
}

// Gives an empty string when no translator is set.
std::string translateWithTranslator(const char* context, const char* source)
{
    return g_libraryTranslator ? g_libraryTranslator->translate(context, source).toStdString() : std::string();
}

} // namespace

TextLanguage programLanguageFor(const QStringList& uiLanguages)
{
    std::vector<std::string> names;
    for (const QString& name : uiLanguages)
        names.push_back(name.toStdString());
    return TextLanguageFor(names);
}

TextLanguage sessionProgramLanguage()
{
    // As the C library does, a session whose messages locale is C/POSIX gets no
    // translation whatever LANGUAGE lists; Qt reads LANGUAGE even then.
    QString messages;
    // The first variable that is not empty decides: LC_ALL=it_IT wins over LANG=C.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qEnvironmentVariable(name);
        if (!messages.isEmpty())
            break;
    }
    // "C.UTF-8" is cut to "C" and "it_IT.UTF-8" to "it". Without a separator indexOf() gives -1,
    // and left(-1) keeps the whole string.
    const QString language = messages.left(messages.indexOf(QRegularExpression(u"[._@]"_s)));
    if (language.isEmpty() || language == u"C"_s || language == u"POSIX"_s)
        return programLanguageFor({});
    return programLanguageFor(QLocale::system().uiLanguages());
}

bool loadProgramCatalogue(QTranslator& translator, TextLanguage language)
{
    switch (language) {
    case TextLanguage::Italian:
        return false;
    case TextLanguage::English:
        return translator.load(u":/i18n/velaria_en.qm"_s);
    }
    return false;
}

void translateLibraryTextsWithApplication()
{
    SetTextTranslator(translateWithApplication);
}

void translateLibraryTextsWith(const QTranslator* translator)
{
    // Set before the hook, so translateWithTranslator() finds the new translator from its first
    // call. Pass nullptr before destroying the translator, as only its address is kept.
    g_libraryTranslator = translator;
    SetTextTranslator(translator ? translateWithTranslator : nullptr);
}
