#pragma once

// The editor's texts that more than one of its files shows. A text used in one
// place only is written there. All are shown to the user exactly as written in
// an Italian session, and in the user's language otherwise.

#include "ui_text.h"

// The title of the editor's Yes/No questions.
inline constexpr UiText kConfirmTitle = UI_TEXT("EditorTexts", "Conferma");
// The caption of the save dialogs (text file, archive).
inline constexpr UiText kSaveAsCaption = UI_TEXT("EditorTexts", "Salva con nome");
// File types, in the "Description|patterns" form of qtFileFilter (seams.h).
inline constexpr UiText kTextFileType = UI_TEXT("EditorTexts", "File di testo (*.txt)|*.txt");
inline constexpr UiText kArchiveFileType = UI_TEXT("EditorTexts", "Database velaria (*.pak)|*.pak");
