#include "viewer_session.h"

#include "archive_ops.h"
#include "qt_text.h"

#include <QCoreApplication>
#include <utility>

namespace {

// Shown when an installed viewer finds no home folder to keep its settings in.
const char* const kNoSettingsFolder = QT_TRANSLATE_NOOP(
    "ViewerSession", "Impossibile salvare le impostazioni: non c'è una cartella personale in cui conservarle.");

} // namespace

ViewerSession::ViewerSession(const std::string& programFile)
    : ViewerSession(ProgramPlacesFor(programFile))
{ }

ViewerSession::ViewerSession(ProgramPlaces places)
    : m_places(std::move(places))
    , m_stored(std::string())
{
    QStringList skinFolders;
    for (const std::string& folder : m_places.skinFolders)
        skinFolders.append(fromNative(folder));
    m_skins = SkinCatalog(skinFolders);
}

void ViewerSession::loadSettings(std::int32_t randomEffect, EffectSettings& effect)
{
    m_stored = IniFile(m_places.settingsFile);
    readViewerSettings(m_stored, m_places.dataFolder, randomEffect, m_settings, effect);
}

void ViewerSession::saveSettings(const EffectSettings& effect, const std::function<void(IniFile&)>& more)
{
    // The settings page, the appearance dialog and the exit each save: a file
    // that cannot be written is said once, not at every one of them.
    if (m_places.settingsFile.empty()) {
        if (!std::exchange(m_saveFailureReported, true))
            throw Exception(QCoreApplication::translate("ViewerSession", kNoSettingsFolder).toStdString());
        return;
    }
    // Read afresh: the file may have been changed since the start.
    MakeSettingsFolder(m_places);
    IniFile ini(m_places.settingsFile);
    if (more)
        more(ini);
    writeViewerSettings(ini, m_settings, effect);
    try {
        ini.UpdateFile();
    } catch (const EIniFileException&) {
        if (!std::exchange(m_saveFailureReported, true))
            throw;
    }
}

void ViewerSession::openArchive(int year, int month, int day)
{
    m_demoArchive = false;
    m_dayEntry.reset();
    m_dayIndex = -1;
    m_archive.reset();
    auto loaded = std::make_unique<Archive>();
    Archive& archive = *loaded;
    OpenArchiveOptions options;
    options.checkPassword = false;
    OpenArchive(m_settings.ArchiveFile, archive, options);
    m_header = archive.ArchiveHeader;
    m_demoArchive = archive.DemoFlag == 1;
    if (std::optional<DayEntry> chosen = EntryOfTheDay(archive, year, month, day)) {
        m_dayEntry = std::move(chosen->entry);
        m_dayIndex = chosen->index;
        m_archive = std::move(loaded);
    }
}

void ViewerSession::readSkin(const QString& folder)
{
    SkinCatalog::readSkin(folder, m_skin);
}
