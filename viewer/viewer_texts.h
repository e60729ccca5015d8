#pragma once

// The program's fixed texts and addresses, each written once here: the
// Italian texts are shown exactly as written (spellings included); the UiText
// ones are read in the user's language.

#include "product_links.h"
#include "ui_text.h"

#include <QString>

namespace ViewerTexts {

using namespace Qt::StringLiterals;

inline const QString kTitle = u"Velaria 2000"_s;
inline const QString kVersion = u"1.0"_s;
inline const QString kOrganization = u"Quorvan"_s;
// The installed desktop entry's name, without ".desktop".
inline const QString kDesktopEntry = u"it.quorvan.velaria"_s;

// The maker's contact addresses, chosen when the product is configured; an
// empty web address makes the links open the user guide instead.
inline const QString kMakerEmail = QString::fromUtf8(VELARIA_EMAIL);
inline const QString kHomePage = QString::fromUtf8(VELARIA_WEBSITE);
inline constexpr UiText kGuideCaption = UI_TEXT("ViewerTexts", "Guida di Velaria 2000");

inline constexpr UiText kBuiltInAphorism = UI_TEXT("ViewerTexts", "Se qualcosa può andar male lo farà.");
inline constexpr UiText kBuiltInAttribution = UI_TEXT("ViewerTexts", " Legge di Murphy ");

inline const QString kProgramName = u"Velaria2000"_s;
inline constexpr UiText kVersionLine = UI_TEXT("ViewerTexts", "Ver. 1.0. per Linux");
inline constexpr UiText kMakerNotice = UI_TEXT("ViewerTexts", "© 2000 Quorvan. Tutti i diritti riservati.");
inline constexpr UiText kAphorismQuote = UI_TEXT("ViewerTexts",
    "Un aforisma non coincide mai con la verità: o è una mezza verità o una verità e mezza. (Karl Kraus)");

inline constexpr UiText kHelpText = UI_TEXT("ViewerTexts",
    "Velaria 2000 funziona con Linux. \n"
    "Mostra un nuovo velarium ogni giorno.\n"
    "Nelle impostazioni è possibile definire l'avvio automatico del programma all'avvio "
    "della sessione, in tal modo verrà presentato l'velarium del giorno ad  ogni avvio del "
    "sistema.\n"
    "E' anche possibile impostare il programma in modo che si chiuda automaticamente "
    "dopo un certo numero di secondi.\n"
    " \n"
    "Per caricare un nuovo archivio di velaria selezionare la voce \"Usa archivio "
    "velaria\" dal menu Impostazioni.");

// The settings page, and the file dialogs it opens (filters as "name|pattern" pairs).
inline constexpr UiText kSettingsCaption = UI_TEXT("ViewerTexts", "Impostazioni"); // the page's title and the menu item
inline constexpr UiText kArchiveCaption = UI_TEXT("ViewerTexts", "Usa archivio velaria :");
inline const QString kArchiveNamePlaceholder = u"velaria.pak"_s;
inline constexpr UiText kAuthorCaption = UI_TEXT("ViewerTexts", "Archivio creato da :");
inline constexpr UiText kEmailCaption = UI_TEXT("ViewerTexts", "Email :");
inline constexpr UiText kEmailAuthorTip = UI_TEXT("ViewerTexts", "Clicca qui per spedire un'email all'autore");
inline constexpr UiText kPackedCaption = UI_TEXT("ViewerTexts", "Creato il :");
inline constexpr UiText kStartAtLoginText = UI_TEXT("ViewerTexts", "Mostra un velarium nuovo all'avvio del sistema");
inline constexpr UiText kAutoCloseText = UI_TEXT("ViewerTexts", "Chiudi automaticamente dopo");
inline const QString kSecondsPlaceholder = u"60"_s;
inline constexpr UiText kSecondsText = UI_TEXT("ViewerTexts", "secondi");
inline constexpr UiText kPlayMusicText = UI_TEXT("ViewerTexts", "Riproduci musica");
inline const QString kMusicNamePlaceholder = u"filename"_s;
inline constexpr UiText kChooseArchiveCaption = UI_TEXT("ViewerTexts", "Scelta archivio velaria");
inline constexpr UiText kArchiveFilter = UI_TEXT("ViewerTexts", "Database velaria (*.pak)|*.pak");
inline constexpr UiText kChooseMusicCaption = UI_TEXT("ViewerTexts", "Scelta file audio");
inline constexpr UiText kMusicFilter = UI_TEXT("ViewerTexts", "file midi (*.MID)|*.mid|file wav (*.WAV)|*.wav");

// The main, information and help pages.
// In place of the date while an aphorism other than the day's is shown.
inline constexpr UiText kNotTheDaysAphorism = UI_TEXT("ViewerTexts", "Non è l'aforisma di oggi");
inline constexpr UiText kMenuTip = UI_TEXT("ViewerTexts", "Menu"); // also the heading of the menu colours
inline constexpr UiText kCloseTip = UI_TEXT("ViewerTexts", "Chiudi");
inline constexpr UiText kContactCaption = UI_TEXT("ViewerTexts", "Per contattare l'autore scrivere a :");
inline constexpr UiText kEmailMakerTip = UI_TEXT("ViewerTexts", "Clicca qui per spedirmi un'email");
inline constexpr UiText kUpdatesCaption = UI_TEXT("ViewerTexts", "Per ottenere gli aggiornamenti fare riferimento a: ");
inline constexpr UiText kVisitSiteTip = UI_TEXT("ViewerTexts", "Clicca qui per visitare il sito");
inline constexpr UiText kHelpCaption = UI_TEXT("ViewerTexts", "Aiuto"); // the page's title and the menu item
// Between the aphorism and its author on the clipboard.
inline const QString kAuthorDash = u" \u2014 "_s;

// The popup menu.
inline constexpr UiText kAnotherItem = UI_TEXT("ViewerTexts", "Un altro");
inline constexpr UiText kCopyItem = UI_TEXT("ViewerTexts", "Copia");
inline constexpr UiText kAppearanceItem = UI_TEXT("ViewerTexts", "Aspetto"); // also the appearance dialog's first tab
inline constexpr UiText kWebsiteItem = UI_TEXT("ViewerTexts", "Vai al sito");
inline constexpr UiText kInformationItem = UI_TEXT("ViewerTexts", "Informazioni");
inline constexpr UiText kExitItem = UI_TEXT("ViewerTexts", "Esci");

// The appearance dialog.
inline constexpr UiText kAppearanceTitle = UI_TEXT("ViewerTexts", "Aspetto programma");
inline constexpr UiText kEffectTab = UI_TEXT("ViewerTexts", "Effetto");
inline const QString kOkButton = u"OK"_s;
inline constexpr UiText kCancelButton = UI_TEXT("ViewerTexts", "Annulla");
inline constexpr UiText kRandomSkinText = UI_TEXT("ViewerTexts", "Sfondo casuale");
inline constexpr UiText kColoursHeading = UI_TEXT("ViewerTexts", " Colori ");
inline constexpr UiText kSkinCaption = UI_TEXT("ViewerTexts", "Motivo:");
inline constexpr UiText kEffectCaption = UI_TEXT("ViewerTexts", "Effetto grafico");
inline constexpr UiText kBlockSizeCaption = UI_TEXT("ViewerTexts", "Operante su blocchi di");
inline constexpr UiText kPixelsCaption = UI_TEXT("ViewerTexts", "pixels");

// What a screen reader says of controls that show a picture instead of a text.
inline constexpr UiText kChooseArchiveName = UI_TEXT("ViewerTexts", "Scegli l'archivio velaria");
inline constexpr UiText kChooseMusicName = UI_TEXT("ViewerTexts", "Scegli il file audio");
inline constexpr UiText kSecondsName = UI_TEXT("ViewerTexts", "Secondi prima della chiusura automatica");
inline constexpr UiText kPagesName = UI_TEXT("ViewerTexts", "Pagine");
inline constexpr UiText kFrameName = UI_TEXT("ViewerTexts", "Cornice");
inline constexpr UiText kSkinListName = UI_TEXT("ViewerTexts", "Motivo");
inline constexpr UiText kEffectListName = UI_TEXT("ViewerTexts", "Effetto grafico");
inline constexpr UiText kBlockSizeName = UI_TEXT("ViewerTexts", "Operante su blocchi di pixels");
inline constexpr UiText kSwatchWindowSuffix = UI_TEXT("ViewerTexts", "della finestra");
inline constexpr UiText kSwatchMenuSuffix = UI_TEXT("ViewerTexts", "del menu");
// "Sfondo del menu: rosso 250, verde 251, blu 227"
inline constexpr UiText kSwatchName = UI_TEXT("ViewerTexts", "%1: rosso %2, verde %3, blu %4");

} // namespace ViewerTexts
