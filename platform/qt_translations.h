#pragma once

// The language of the user interface: the product's own texts and Qt's (file
// dialogs, context menus, standard buttons) speak the same language.

#include "program_language.h"

#include <QDate>
#include <QLocale>
#include <QString>

class QCoreApplication;

// Installs Qt's Italian catalogue on `app`; false when it is not installed
// (the programs then run with Qt's English texts). Call before making windows.
bool installItalianQtTranslations(QCoreApplication& app, const QString& folder = QString());

// Installs the catalogues for `language` on `app`: for Italian, Qt's Italian
// texts (the product's are written in Italian); for English, the product's
// English catalogue (Qt's texts are English already); the format library's
// messages follow the same catalogues. Call before making windows.
void installProgramTranslations(QCoreApplication& app, TextLanguage language);

// The locale for dates and sorting: the user's own, except where the system
// names none (the C/POSIX locale of a bare session), where it is Italian like
// the texts, rather than English day and month names.
QLocale programLocaleFor(const QLocale& system);

// `date` written out in full the way `locale` writes it ("Thursday, December 17,
// 2026" in the United States, "Thursday, 17 December 2026" in Britain); Italian
// keeps the programs' own "giovedì, 17 dicembre 2026", and C/POSIX reads as Italian.
QString longDateText(QDate date, const QLocale& locale = QLocale());
