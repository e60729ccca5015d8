#include "program_language.h"

#include "library_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// A plain function for the library's hook, so it reaches the translator here.
const QTranslator* g_libraryTranslator = nullptr;

std::string translateWithApplication(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source).toStdString();
}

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
    g_libraryTranslator = translator;
    SetTextTranslator(translator ? translateWithTranslator : nullptr);
}
