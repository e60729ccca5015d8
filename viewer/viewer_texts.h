#pragma once

// The program's fixed texts and addresses, kept together so they are changed
// in one place.

#include "product_links.h"

#include <QString>

namespace ViewerTexts {

using namespace Qt::StringLiterals;

inline const QString kTitle = u"Velaria 2000"_s;
inline const QString kVersion = u"1.0"_s;
inline const QString kOrganization = u"Quorvan"_s;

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

} // namespace ViewerTexts
