#pragma once

// Helpers for the viewer's tests: a program folder in a temporary directory,
// archives packed on the spot, and replacements for the dialogs, the clock,
// the random generator and the screen.

#include "archive_file.h"
#include "ini_file.h"
#include "seams.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <string>
#include <vector>

class FakeDialogs : public Dialogs
{
public:
    QStringList errors;
    QQueue<QString> openAnswers; // empty string = cancelled
    QStringList openCaptions;
    QStringList openFilters;
    QStringList openFolders;

    bool question(QWidget*, const QString&, const QString&) override { return false; }
    void error(QWidget*, const QString&, const QString& text) override { errors << text; }
    void warning(QWidget*, const QString&, const QString& text) override { errors << text; }
    void information(QWidget*, const QString&, const QString&) override { }
    QString openFileName(
        QWidget*, const QString& caption, const QString& directory, const QString& filter, const QString&) override
    {
        openCaptions << caption;
        openFolders << directory;
        openFilters << filter;
        return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
    }
    QString saveFileName(
        QWidget*, const QString&, const QString&, const QString&, const QString&, const QString&, bool) override
    {
        return {};
    }
    QString inputText(QWidget*, const QString&, const QString&, QLineEdit::EchoMode, int, bool* ok) override
    {
        if (ok)
            *ok = false;
        return {};
    }
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now)
        : m_now(std::move(now))
    { }
    QDateTime now() const override { return m_now; }
    QDateTime m_now;
};

class FixedRandom : public Random
{
public:
    explicit FixedRandom(int value)
        : m_value(value)
    { }
    int bounded(int bound) override { return bound > 0 ? m_value % bound : 0; }
    int m_value;
};

class FixedScreen : public Screen
{
public:
    QSize primarySize() const override { return QSize(1280, 800); }
};

// Installs the replacements and hands back the dialogs so a test can read them.
inline FakeDialogs* installFakeSeams(
    const QDateTime& now = QDateTime(QDate(2024, 3, 5), QTime(10, 30)), int random = 17)
{
    auto dialogs = std::make_unique<FakeDialogs>();
    FakeDialogs* raw = dialogs.get();
    Seams::setDialogs(std::move(dialogs));
    Seams::setClock(std::make_unique<FixedClock>(now));
    Seams::setRandom(std::make_unique<FixedRandom>(random));
    Seams::setScreen(std::make_unique<FixedScreen>());
    return raw;
}

// Points the user's folders (configuration, runtime, home) into a fresh
// temporary directory, so nothing the tests do reaches the real ones.
inline void isolateUserFolders(const QTemporaryDir& root)
{
    const QString base = root.path();
    for (const char* sub : {"config", "runtime", "home"})
        QDir(base).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(
        base + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + QStringLiteral("/runtime")).toUtf8());
    qputenv("HOME", (base + QStringLiteral("/home")).toUtf8());
}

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
    RegisterArchiveClasses();
    TVlList list;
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

// Fires a timer now, as if its interval had run out.
inline void fire(QTimer* timer)
{
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// A mono 16-bit WAV file of a loud 440 Hz tone.
inline void writeToneWav(const QString& path, double seconds, int rate = 22050)
{
    const int samples = int(seconds * rate);
    QByteArray data;
    data.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // A square wave is enough: only its presence matters.
        const qint16 value = ((i * 440 * 2 / rate) % 2) ? 12000 : -12000;
        data.append(char(value & 0xff));
        data.append(char((value >> 8) & 0xff));
    }
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xff);
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        b[0] = char(v & 0xff);
        b[1] = char(v >> 8);
        return b;
    };
    QByteArray wav = "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
        + le32(quint32(rate)) + le32(quint32(rate * 2)) + le16(2) + le16(16) + "data" + le32(quint32(data.size()))
        + data;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(wav);
}
