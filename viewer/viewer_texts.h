#pragma once

// The program's fixed texts and addresses, each written once here: the
// Italian texts are shown exactly as written (spellings included).

#include "product_links.h"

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
inline const QString kGuideCaption = u"Guida di Velaria 2000"_s;

inline const QString kBuiltInAphorism = u"Se qualcosa può andar male lo farà."_s;
inline const QString kBuiltInAttribution = u" Legge di Murphy "_s;

inline const QString kProgramName = u"Velaria2000"_s;
inline const QString kVersionLine = u"Ver. 1.0. per Linux"_s;
inline const QString kMakerNotice = u"© 2000 Quorvan. Tutti i diritti riservati."_s;
inline const QString kAphorismQuote
    = u"Un aforisma non coincide mai con la verità: o è una mezza verità o una verità e mezza. (Karl Kraus)"_s;

inline const QString kHelpText
    = u"Velaria 2000 funziona con Linux. \n"
      "Mostra un nuovo velarium ogni giorno.\n"
      "Nelle impostazioni è possibile definire l'avvio automatico del programma all'avvio "
      "della sessione, in tal modo verrà presentato l'velarium del giorno ad  ogni avvio del "
      "sistema.\n"
      "E' anche possibile impostare il programma in modo che si chiuda automaticamente "
      "dopo un certo numero di secondi.\n"
      " \n"
      "Per caricare un nuovo archivio di velaria selezionare la voce \"Usa archivio "
      "velaria\" dal menu Impostazioni."_s;

// The settings page, and the file dialogs it opens (filters as "name|pattern" pairs).
inline const QString kSettingsCaption = u"Impostazioni"_s; // the page's title and the menu item
inline const QString kArchiveCaption = u"Usa archivio velaria :"_s;
inline const QString kArchiveNamePlaceholder = u"velaria.pak"_s;
inline const QString kAuthorCaption = u"Archivio creato da :"_s;
inline const QString kEmailCaption = u"Email :"_s;
inline const QString kEmailAuthorTip = u"Clicca qui per spedire un'email all'autore"_s;
inline const QString kPackedCaption = u"Creato il :"_s;
inline const QString kStartAtLoginText = u"Mostra un velarium nuovo all'avvio del sistema"_s;
inline const QString kAutoCloseText = u"Chiudi automaticamente dopo"_s;
inline const QString kSecondsPlaceholder = u"60"_s;
inline const QString kSecondsText = u"secondi"_s;
inline const QString kPlayMusicText = u"Riproduci musica"_s;
inline const QString kMusicNamePlaceholder = u"filename"_s;
inline const QString kChooseArchiveCaption = u"Scelta archivio velaria"_s;
inline const QString kArchiveFilter = u"Database velaria (*.pak)|*.pak"_s;
inline const QString kChooseMusicCaption = u"Scelta file audio"_s;
inline const QString kMusicFilter = u"file midi (*.MID)|*.mid|file wav (*.WAV)|*.wav"_s;

// The main, information and help pages.
inline const QString kDateFormat = u"dddd, dd MMMM yyyy"_s;
// In place of the date while an aphorism other than the day's is shown.
inline const QString kNotTheDaysAphorism = u"Non è l'aforisma di oggi"_s;
inline const QString kMenuTip = u"Menu"_s; // also the heading of the menu colours
inline const QString kCloseTip = u"Chiudi"_s;
inline const QString kContactCaption = u"Per contattare l'autore scrivere a :"_s;
inline const QString kEmailMakerTip = u"Clicca qui per spedirmi un'email"_s;
inline const QString kUpdatesCaption = u"Per ottenere gli aggiornamenti fare riferimento a: "_s;
inline const QString kVisitSiteTip = u"Clicca qui per visitare il sito"_s;
inline const QString kHelpCaption = u"Aiuto"_s; // the page's title and the menu item
// Between the aphorism and its author on the clipboard.
inline const QString kAuthorDash = u" \u2014 "_s;

// The popup menu.
inline const QString kAnotherItem = u"Un altro"_s;
inline const QString kCopyItem = u"Copia"_s;
inline const QString kAppearanceItem = u"Aspetto"_s; // also the appearance dialog's first tab
inline const QString kWebsiteItem = u"Vai al sito"_s;
inline const QString kInformationItem = u"Informazioni"_s;
inline const QString kExitItem = u"Esci"_s;

// The appearance dialog.
inline const QString kAppearanceTitle = u"Aspetto programma"_s;
inline const QString kEffectTab = u"Effetto"_s;
inline const QString kOkButton = u"OK"_s;
inline const QString kCancelButton = u"Annulla"_s;
inline const QString kRandomSkinText = u"Sfondo casuale"_s;
inline const QString kColoursHeading = u" Colori "_s;
inline const QString kSkinCaption = u"Motivo:"_s;
inline const QString kEffectCaption = u"Effetto grafico"_s;
inline const QString kBlockSizeCaption = u"Operante su blocchi di"_s;
inline const QString kPixelsCaption = u"pixels"_s;

// What a screen reader says of controls that show a picture instead of a text.
inline const QString kChooseArchiveName = u"Scegli l'archivio velaria"_s;
inline const QString kChooseMusicName = u"Scegli il file audio"_s;
inline const QString kSecondsName = u"Secondi prima della chiusura automatica"_s;
inline const QString kPagesName = u"Pagine"_s;
inline const QString kFrameName = u"Cornice"_s;
inline const QString kSkinListName = u"Motivo"_s;
inline const QString kEffectListName = u"Effetto grafico"_s;
inline const QString kBlockSizeName = u"Operante su blocchi di pixels"_s;
inline const QString kSwatchWindowSuffix = u"della finestra"_s;
inline const QString kSwatchMenuSuffix = u"del menu"_s;
// "Sfondo del menu: rosso 250, verde 251, blu 227"
inline const QString kSwatchName = u"%1: rosso %2, verde %3, blu %4"_s;

} // namespace ViewerTexts
