#pragma once

// The files the editor opened last, newest first, kept in its settings file so
// that the next start offers them again.

#include <QString>
#include <QStringList>

class RecentFiles
{
public:
    static constexpr int Capacity = 8;

    // Reads the list kept in `settingsFile`; an unreadable file gives an empty list.
    explicit RecentFiles(QString settingsFile);

    // `path` was opened: it goes to the top (once), the oldest beyond Capacity
    // goes, and the list is written to the settings file at once.
    void add(const QString& path);
    // Every kept path, newest first.
    const QStringList& all() const { return m_paths; }
    // Those that are still there as files: what the menu offers. A missing one
    // stays kept, for a disk that comes back.
    QStringList existing() const;

private:
    void read();
    void write() const;

    QString m_settingsFile;
    QStringList m_paths;
};
