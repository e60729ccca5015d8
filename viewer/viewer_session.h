#pragma once

// What the viewer shows, apart from its widgets: the settings read at start and
// written at the exit, the archive's header and the entry of the day, and the
// skin worn. The window shows these and hands user changes back here.

#include "archive_file.h"
#include "ini_file.h"
#include "program_places.h"
#include "skin_catalog.h"
#include "skin_ini.h"
#include "viewer_settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ViewerSession
{
public:
    // `programFile` is the full path of the program (native bytes); where the
    // settings, the default archive and music and the skins are follows from it.
    explicit ViewerSession(const std::string& programFile);
    explicit ViewerSession(ProgramPlaces places);

    const ProgramPlaces& places() const { return m_places; }
    const std::string& programFolder() const { return m_places.programFolder; }
    const std::string& settingsFile() const { return m_places.settingsFile; }

    ViewerSettings& settings() { return m_settings; }
    const ViewerSettings& settings() const { return m_settings; }

    // Reads the settings file, once; `effect` receives the frame effect's values.
    void loadSettings(std::int32_t randomEffect, EffectSettings& effect);
    // The settings file as loadSettings read it (the window's placement is kept there too).
    const IniFile& storedSettings() const { return m_stored; }
    // Stores what `more` writes (the window's placement), then the settings and
    // `effect`, and saves the file once, making an installed program's settings
    // folder first. Throws EIniFileException the first time the file cannot be
    // written, and Exception (in Italian) the first time there is no settings file
    // to write (no home folder); later failures of the run are silent.
    void saveSettings(const EffectSettings& effect, const std::function<void(IniFile&)>& more = {});

    // Reads the chosen archive whatever its password, keeping its header, its
    // demo flag and the entry for the given date, and (when it has entries) the
    // archive itself, for showing other entries.
    void openArchive(int year, int month, int day);
    const HeaderRec& archiveHeader() const { return m_header; }
    bool demoArchive() const { return m_demoArchive; }
    const std::optional<PlainEntry>& dayEntry() const { return m_dayEntry; }
    std::int32_t dayIndex() const { return m_dayIndex; }
    const Archive* archive() const { return m_archive.get(); }

    // The installed skins, in the places' skin folders.
    const SkinCatalog& skins() const { return m_skins; }
    // Reads the "skin.ini" of the skin in `folder` over the skin worn now:
    // should a key fail, the keys before it keep their new values.
    void readSkin(const QString& folder);
    const SkinRec& skin() const { return m_skin; }

private:
    ProgramPlaces m_places;
    SkinCatalog m_skins;
    ViewerSettings m_settings;
    IniFile m_stored;
    HeaderRec m_header;
    bool m_demoArchive = false;
    std::optional<PlainEntry> m_dayEntry;
    std::int32_t m_dayIndex = -1;
    std::unique_ptr<Archive> m_archive;
    SkinRec m_skin;
    bool m_saveFailureReported = false;
};
