#pragma once

// The language the product speaks to a user: Italian, its own, for an Italian
// session and a session that names no language (C/POSIX); English for an
// English session and for any language it has no translation for, since a
// reader of that language more likely reads English than Italian (and the
// installed man pages, launchers and metainfo speak English too).

#include <string>
#include <vector>

enum class TextLanguage { Italian, English };

// The first language of `uiLanguages` (most wanted first: "it-IT", "en_US",
// "de") that the product speaks; otherwise English, or Italian when the list
// names no language at all (empty, or only "C"/"POSIX").
TextLanguage TextLanguageFor(const std::vector<std::string>& uiLanguages);
