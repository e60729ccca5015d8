/*
 * Holds the viewer's state and moves it between disk and memory. Settings go from the file into
 * m_settings, are edited there by the setters and applyAppearance, and reach the disk only through
 * saveSettings. loadSettings has to come before drawStartupSkin and openArchive, which both act on
 * what it read. An opened archive is handed to m_aphorisms, while its header and demo flag are
 * kept here so that they can be shown even when it has no entry to show.
 */
#include "viewer_session.h"

#include "archive_ops.h"
#include "fx_effects.h"
#include "qt_text.h"
#include "seams.h"
#include "skins.h"

#include <limits>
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
    // Reads m_places, not the parameter, which has already been moved from.
    QStringList skinFolders;
    for (const std::string& folder : m_places.skinFolders)
        skinFolders.append(fromNative(folder));
    m_skins = SkinCatalog(skinFolders);
}

void ViewerSession::loadSettings(std::int32_t randomEffect)
{
    // m_stored stays as it was read here: saveSettings works on an IniFile of its own and does not
    // refresh it.
    m_stored = IniFile(m_places.settingsFile);
    readViewerSettings(m_stored, m_places.dataFolder, randomEffect, m_settings);
    // Kept as the frame can show them, and so written back.
    m_settings.Effect = fx::effectFromValue(m_settings.Effect);
    m_settings.BlockSize = fx::boxWidthFromValue(m_settings.BlockSize);
}

void ViewerSession::saveSettings(const std::function<void(IniFile&)>& more)
{
    // The settings page, the appearance dialog and the exit each save: a file
    // that cannot be written is said once, not at every one of them.
    if (m_places.settingsFile.empty()) {
        // std::exchange sets the flag and gives back its old value: the first failure sees false
        // and throws, the next sees true and returns quietly. The write failure below shares the
        // flag, and a successful save does not reset it.
        if (!std::exchange(m_saveFailureReported, true))
            throw Exception(QCoreApplication::translate("ViewerSession", kNoSettingsFolder).toStdString());
        return;
    }
    // Read afresh: the file may have been changed since the start.
    MakeSettingsFolder(m_places);
    IniFile ini(m_places.settingsFile);
    // `more` runs before the settings are written, so a key that both write ends up with the
    // settings' value.
    if (more)
        more(ini);
    writeViewerSettings(ini, m_settings);
    // Covers the write alone. An exception from making the folder, reading the file or `more`
    // reaches the caller each time.
    try {
        ini.UpdateFile();
    } catch (const EIniFileException&) {
        if (!std::exchange(m_saveFailureReported, true))
            throw;
    }
}

void ViewerSession::setArchiveFile(const std::string& path)
{
    m_settings.ArchiveFile = path;
}

void ViewerSession::setAudioFile(const std::string& path)
{
    m_settings.AudioFile = path;
}

void ViewerSession::setAutoClose(bool on)
{
    m_settings.AutoClose = on;
}

void ViewerSession::setAutoCloseSeconds(std::int32_t seconds)
{
    m_settings.AutoCloseSeconds = seconds;
}

void ViewerSession::setPlayMusic(bool on)
{
    m_settings.PlayMusic = on;
}

AppearanceChoice ViewerSession::appearance() const
{
    return {fromNative(m_settings.SkinName), m_settings.RandomSkin, m_settings.Effect, m_settings.BlockSize};
}

void ViewerSession::applyAppearance(const AppearanceChoice& choice)
{
    m_settings.Effect = fx::effectFromValue(choice.effect);
    m_settings.BlockSize = fx::boxWidthFromValue(choice.blockSize);
    m_settings.RandomSkin = choice.randomSkin;
    // An empty name stands for no selection in the dialog, so the skin in the settings stays.
    if (!choice.skinName.isEmpty())
        m_settings.SkinName = toNative(choice.skinName);
}

bool ViewerSession::drawStartupSkin(Random& random)
{
    if (m_settings.RandomSkin) {
        m_startupSkins = std::make_unique<QStringList>(m_skins.names());
        // The drawn name replaces the one in the settings, so the next save stores it, and wearing
        // the skin needs no separate path for a random one.
        m_settings.SkinName = toNative(ChooseRandomSkin(*m_startupSkins, random));
        return true;
    }
    return !m_settings.SkinName.empty();
}

bool ViewerSession::nextAphorism(Random& random)
{
    return m_aphorisms.showAnother(m_settings.ShuffleSeed, m_settings.ShufflePosition,
        [&random] { return random.bounded(std::numeric_limits<int>::max()); });
}

void ViewerSession::openArchive(int year, int month, int day)
{
    // Flag and browser are cleared before the file is touched. If OpenArchive throws, nothing of
    // an earlier archive is still shown, though m_header keeps its former value.
    m_demoArchive = false;
    m_aphorisms.close();
    auto loaded = std::make_unique<Archive>();
    Archive& archive = *loaded;
    OpenArchiveOptions options;
    options.checkPassword = false;
    OpenArchive(m_settings.ArchiveFile, archive, options);
    // Copied out now because the archive may be freed when this method ends.
    m_header = archive.ArchiveHeader;
    m_demoArchive = archive.DemoFlag == 1;
    // Ownership passes to the browser only when the date yields an entry. Otherwise `loaded` frees
    // the archive on return and the browser stays closed.
    if (const std::optional<DayEntry> chosen = EntryOfTheDay(archive, year, month, day))
        m_aphorisms.open(std::move(loaded), *chosen);
}

void ViewerSession::readSkin(const QString& folder)
{
    SkinCatalog::readSkin(folder, m_skin);
}
