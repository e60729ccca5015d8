/*
 * Puts message catalogues on the application and picks the locale that dates are written in. The
 * translators belong to the application once installed and are deleted here when loading or
 * installing fails, so a missing catalogue leaves the source texts in use.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool installItalianQtTranslations(QCoreApplication& app, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Loading comes first and a failure skips the installation; either failure ends in the same
    // clean-up.
    if (!translator->load(u"qtbase_it"_s, from) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

void installProgramTranslations(QCoreApplication& app, TextLanguage language)
{
    // The format library's messages (a damaged archive, a file too large) speak
    // the windows' language.
    translateLibraryTextsWithApplication();
    if (language == TextLanguage::Italian) {
        installItalianQtTranslations(app);
        return;
    }
    auto* translator = new QTranslator(&app);
    if (!loadProgramCatalogue(*translator, language) || !QCoreApplication::installTranslator(translator))
        delete translator;
}

QLocale programLocaleFor(const QLocale& system)
{
    // Only the C locale is replaced; any other language passes through unchanged.
    return system.language() == QLocale::C ? QLocale(QLocale::Italian, QLocale::Italy) : system;
}

QString longDateText(QDate date, const QLocale& locale)
{
    const QLocale program = programLocaleFor(locale);
    // Qt's Italian long format drops the comma and the day's leading zero.
    const QString format
        = program.language() == QLocale::Italian ? u"dddd, dd MMMM yyyy"_s : program.dateFormat(QLocale::LongFormat);
    // With the Italian format, the 5th of a month comes out as "05".
    return program.toString(date, format);
}
