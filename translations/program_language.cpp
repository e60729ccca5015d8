#include "program_language.h"

#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

ProgramLanguage programLanguageFor(const QStringList& uiLanguages)
{
    for (const QString& name : uiLanguages) {
        const QLocale locale(name);
        if (locale.language() == QLocale::Italian)
            return ProgramLanguage::Italian;
        if (locale.language() == QLocale::English)
            return ProgramLanguage::English;
    }
    return ProgramLanguage::Italian;
}

ProgramLanguage sessionProgramLanguage()
{
    return programLanguageFor(QLocale::system().uiLanguages());
}

bool loadProgramCatalogue(QTranslator& translator, ProgramLanguage language)
{
    switch (language) {
    case ProgramLanguage::Italian:
        return false;
    case ProgramLanguage::English:
        return translator.load(u":/i18n/velaria_en.qm"_s);
    }
    return false;
}
