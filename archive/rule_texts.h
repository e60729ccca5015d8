#pragma once

// How the format's limits are stated to the user, worded once for every
// program. The windows speak Italian; vlpak's messages are in English.

#include "fortune_format.h"
#include "text_language.h"

#include <string>

// Why rows cannot be packed, with both limits (kMaxPlainText, kMaxPlainAuthor);
// each program adds which rows.
std::string TooLongToPackText(TextLanguage language);

// Why a fortune entry was skipped.
std::string FortuneSkipText(FortuneSkipReason reason, TextLanguage language);
