#pragma once

// The editor's texts that more than one of its files shows. A text used in one
// place only is written there. All are shown to the user exactly as written.

#include <QString>

// The title of the editor's Yes/No questions.
inline const QString kConfirmTitle = QStringLiteral("Conferma");
// The caption of the save dialogs (text file, archive).
inline const QString kSaveAsCaption = QStringLiteral("Salva con nome");
// File types, in the "Description|patterns" form of qtFileFilter (seams.h).
inline const QString kTextFileType = QStringLiteral("File di testo (*.txt)|*.txt");
inline const QString kArchiveFileType = QStringLiteral("Database velaria (*.pak)|*.pak");
