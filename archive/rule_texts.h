#pragma once

// How the format's limits are stated to the user, worded once for every
// program, in the user's language (library_text.h).

#include "fortune_format.h"

#include <string>

// Why rows cannot be packed, with both limits (kMaxPlainText, kMaxPlainAuthor);
// each program adds which rows.
std::string TooLongToPackText();

// Why a fortune entry was skipped.
std::string FortuneSkipText(FortuneSkipReason reason);
