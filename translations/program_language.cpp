#include "program_language.h"

#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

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
