#include "viewer_autostart.h"

#include "autostart.h"
#include "program_places.h"
#include "qt_text.h"
#include "viewer_texts.h"

#include <QFile>

using namespace Qt::StringLiterals;

bool viewerStartsAtLogin()
{
    return autostartEntryEnabled(ViewerTexts::kTitle);
}

void setViewerStartsAtLogin(bool on, const QString& programFile, const ProgramPlaces& places)
{
    if (!on) {
        removeAutostartEntry(ViewerTexts::kTitle);
        return;
    }
    const QString programFolder = fromNative(places.programFolder);
    AutostartEntry entry;
    entry.name = ViewerTexts::kTitle;
    entry.comment = ViewerTexts::kTitle;
    entry.program = programFile;
    // The working folder is the program's folder, without the closing separator.
    QString folder = programFolder;
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    entry.folder = folder;
    // Installed, the icon theme holds the program's icon; portable, a picture beside it may.
    const QString icon = programFolder + u"velaria.png"_s;
    if (places.installed)
        entry.icon = u"velaria"_s;
    else if (QFile::exists(icon))
        entry.icon = icon;
    writeAutostartEntry(entry);
}
