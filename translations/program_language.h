#pragma once

// Which language the product speaks: Italian, its own, for an Italian session,
// a session that names no language (C/POSIX) and any language it has no
// translation for; English for an English session.

#include <QStringList>

class QTranslator;

enum class ProgramLanguage { Italian, English };

// The first language of `uiLanguages` (most wanted first, as
// QLocale::uiLanguages() gives them) that the product speaks; Italian when none.
ProgramLanguage programLanguageFor(const QStringList& uiLanguages);

// The language of this session (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
ProgramLanguage sessionProgramLanguage();

// Loads the product's catalogue for `language` into `translator`; false for
// Italian (the texts are written in it) or when the catalogue is missing.
bool loadProgramCatalogue(QTranslator& translator, ProgramLanguage language);
