#pragma once

// The language the product speaks to a user: Italian, its own, for an Italian
// session, a session that names no language (C/POSIX) and any language it has
// no translation for; English for an English session.

#include <string>
#include <vector>

enum class TextLanguage { Italian, English };

// The first language of `uiLanguages` (most wanted first: "it-IT", "en_US",
// "de") that the product speaks; Italian when none.
TextLanguage TextLanguageFor(const std::vector<std::string>& uiLanguages);
