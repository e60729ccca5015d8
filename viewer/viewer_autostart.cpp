/*
 * Turns starting at login on or off through the shared autostart functions. The title identifies
 * the entry for asking, writing and removing, so all three must use the same one.
 */
#include "viewer_autostart.h"

#include "autostart.h"
#include "program_places.h"
#include "qt_text.h"
#include "viewer_texts.h"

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
    // "/opt/velaria/" becomes "/opt/velaria", while the root "/" stays whole because of the size
    // check.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    entry.folder = folder;
    entry.icon = autostartIcon(programFolder, u"velaria"_s, places.installed);
    writeAutostartEntry(entry);
}
