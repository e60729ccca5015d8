#pragma once

// The viewer's state, apart from its widgets, with its one owner: the settings
// read at start and written at the exit, the archive's header, the aphorism
// shown, and the skin worn. The window shows these and hands what the user does
// to the verbs here; nothing else changes them.

#include "aphorism_browser.h"
#include "appearance_choice.h"
#include "archive_file.h"
#include "ini_file.h"
#include "program_places.h"
#include "skin_catalog.h"
#include "skin_ini.h"
#include "viewer_settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <QStringList>
#include <string>

class Random;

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

    const ViewerSettings& settings() const { return m_settings; }

    // Reads the settings file, once; `randomEffect` is the frame's effect when the file names none.
    void loadSettings(std::int32_t randomEffect);
    // The settings file as loadSettings read it (the window's placement is kept there too).
    const IniFile& storedSettings() const { return m_stored; }
    // Stores what `more` writes (the window's placement), then the settings, and saves the file once, making an
    // installed program's settings folder first. Throws EIniFileException the first time the file cannot be written,
    // and Exception (in Italian) the first time there is no settings file to write (no home folder); later failures of
    // the run are silent.
    void saveSettings(const std::function<void(IniFile&)>& more = {});

    // Edits of the settings page; they count from the next start, or the next save.
    void setArchiveFile(const std::string& path);
    void setAudioFile(const std::string& path);
    void setAutoClose(bool on);
    void setAutoCloseSeconds(std::int32_t seconds);
    void setPlayMusic(bool on);

    // The appearance the dialog shows, and the one the user confirmed there:
    // the skin (kept when none was selected), random or not, and the frame's effect.
    AppearanceChoice appearance() const;
    void applyAppearance(const AppearanceChoice& choice);

    // When the settings ask for a skin drawn at random, draws it from the
    // installed skins, and keeps their list until forgetStartupSkins. Whether
    // a skin is to be worn at start: one named, or drawn.
    bool drawStartupSkin(Random& random);
    // The installed skins the start-up skin was drawn from, or null.
    const QStringList* startupSkinCandidates() const { return m_startupSkins.get(); }
    void forgetStartupSkins() { m_startupSkins.reset(); }

    // Reads the chosen archive whatever its password, keeping its header, its
    // demo flag, and (when it has entries) the archive itself showing the entry
    // for the given date.
    void openArchive(int year, int month, int day);
    const HeaderRec& archiveHeader() const { return m_header; }
    bool demoArchive() const { return m_demoArchive; }

    // The aphorism shown: the built-in one until an archive was opened.
    const ShownAphorism& shownAphorism() const { return m_aphorisms.shown(); }
    bool canBrowseAphorisms() const { return m_aphorisms.canBrowse(); }
    // Another entry of the archive (its order is kept in the settings), or the
    // day's own again; false when what is shown does not change.
    bool nextAphorism(Random& random);
    bool dayAphorism() { return m_aphorisms.showDays(); }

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
    AphorismBrowser m_aphorisms;
    std::unique_ptr<QStringList> m_startupSkins;
    SkinRec m_skin;
    bool m_saveFailureReported = false;
};
