#pragma once

// Qt's own texts (file dialogs, context menus, standard buttons) in Italian,
// like the rest of the user interface, whatever the user's locale.

#include <QLocale>
#include <QString>

class QCoreApplication;

// Installs Qt's Italian catalogue on `app`; false when it is not installed
// (the programs then run with Qt's English texts). Call before making windows.
bool installItalianQtTranslations(QCoreApplication& app, const QString& folder = QString());

// The locale for dates and sorting: the user's own, except where the system
// names none (the C/POSIX locale of a bare session), where it is Italian like
// the texts, rather than English day and month names.
QLocale programLocaleFor(const QLocale& system);
