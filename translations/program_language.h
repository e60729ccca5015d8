#pragma once

// Which language the product speaks in this session (the rule itself is
// TextLanguageFor, shared with the programs' other choices such as the guide),
// and its catalogue for that language.

#include "text_language.h"

#include <QStringList>

class QTranslator;

// The language for `uiLanguages`, most wanted first, as QLocale::uiLanguages()
// gives them.
TextLanguage programLanguageFor(const QStringList& uiLanguages);

// The language of this session (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
TextLanguage sessionProgramLanguage();

// Loads the product's catalogue for `language` into `translator`; false for
// Italian (the texts are written in it) or when the catalogue is missing.
bool loadProgramCatalogue(QTranslator& translator, TextLanguage language);

// The format library's texts (VL_TEXT) read through the application's installed
// catalogues (QCoreApplication::translate): for the windowed programs.
void translateLibraryTextsWithApplication();

// The format library's texts read through `translator` alone, for a program that
// has no QCoreApplication to install it on (vlpak). The translator must outlive
// every text asked for; nullptr gives the Italian texts again.
void translateLibraryTextsWith(const QTranslator* translator);
