#pragma once

// Helpers for the viewer's tests: a program folder in a temporary directory
// and archives packed on the spot.

#include "archive_file.h"
#include "controls.h"
#include "fake_seams.h"
#include "ini_file.h"
#include "tone_wav.h"
#include "user_folders.h"
#include "viewer_window.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

struct ArchiveFixture
{
    std::vector<PlainEntry> entries;
    int demoFlag = 0;
    std::string author = "Mario Rossi";
    std::string email = "mario@example.org";
    double packedAt = 36592.0; // 7 March 2000, the date the viewer shows
};

// Entries "Aforisma 0" .. "Aforisma n-1" by "Autore 0" ..
inline std::vector<PlainEntry> numberedEntries(int count)
{
    std::vector<PlainEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"Aforisma " + std::to_string(i), "Autore " + std::to_string(i)});
    return entries;
}

inline void writeArchive(const QString& path, const ArchiveFixture& fixture)
{
    Archive list;
    list.ArchiveHeader.AuthorName.assign(fixture.author);
    list.ArchiveHeader.AuthorEmail.assign(fixture.email);
    list.ArchiveHeader.PackedAt = fixture.packedAt;
    list.ArchiveHeader.ConstructedAt = 1.0; // never shown: only the packing date is
    list.DemoFlag = fixture.demoFlag;
    for (const PlainEntry& entry : fixture.entries)
        AddScrambledEntry(list, entry);
    list.SaveToFile(path.toStdString());
}

// A program folder: velaria's settings file, default archive and music live here.
struct ProgramFolder
{
    QTemporaryDir dir;
    // Like an installed viewer, the folder holds the default skin.
    ProgramFolder() { installSkin(QStringLiteral("artistic")); }
    void installSkin(const QString& name) const
    {
        const QDir shipped(QStringLiteral(VELARIA_TEST_DATA "/../../assets/skins/") + name);
        QDir(dir.path()).mkdir(name);
        for (const QString& file : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(file), path(name + QLatin1Char('/') + file));
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString programFile() const { return path(QStringLiteral("velaria")); }
    QString settingsFile() const { return path(QStringLiteral("velaria.INI")); }
    QString archiveFile() const { return path(QStringLiteral("velaria.pak")); }
    std::string folder() const { return dir.path().toStdString() + "/"; }

    void writeSettings(const QByteArray& text) const
    {
        QFile file(settingsFile());
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    std::string setting(const char* key, const std::string& fallback = "<missing>") const
    {
        return IniFile(settingsFile().toStdString()).ReadString("Impostazioni", key, fallback);
    }
};

// A viewer that stays put for a test that drives it: three entries, no music,
// no closing by itself. Shown; the caller waits for what it needs (exposed, active).
inline std::unique_ptr<ViewerWindow> startQuietViewer(const ProgramFolder& folder)
{
    ArchiveFixture fixture;
    fixture.entries = numberedEntries(3);
    writeArchive(folder.archiveFile(), fixture);
    folder.writeSettings("[Impostazioni]\nChiudi automaticamente=0\nRiproduci musica=0\n");
    ViewerOptions options;
    options.programFile = folder.programFile();
    auto form = std::make_unique<ViewerWindow>(options);
    form->show();
    return form;
}
