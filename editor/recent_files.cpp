#include "recent_files.h"

#include "ini_file.h"
#include "qt_text.h"

#include <exception>
#include <QFileInfo>
#include <string>

namespace {

// The section and keys ("1" newest to "8") in the settings file.
constexpr char kRecentSection[] = "File recenti";

std::string keyOf(int position)
{
    return std::to_string(position + 1);
}

} // namespace

RecentFiles::RecentFiles(QString settingsFile)
    : m_settingsFile(std::move(settingsFile))
{
    read();
}

void RecentFiles::read()
{
    try {
        const IniFile ini(toNative(m_settingsFile));
        for (int i = 0; i < Capacity; ++i) {
            const QString path = fromNative(ini.ReadString(kRecentSection, keyOf(i), {}));
            if (!path.isEmpty() && !m_paths.contains(path))
                m_paths << path;
        }
    } catch (const std::exception&) {
        // The list is a convenience: without it the editor works as before.
        m_paths.clear();
    }
}

void RecentFiles::add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_paths.removeAll(absolute);
    m_paths.prepend(absolute);
    while (m_paths.size() > Capacity)
        m_paths.removeLast();
    write();
}

void RecentFiles::write() const
{
    try {
        // Read afresh: another editor may have written its settings meanwhile.
        IniFile ini(toNative(m_settingsFile));
        for (int i = 0; i < Capacity; ++i)
            ini.WriteString(kRecentSection, keyOf(i), i < m_paths.size() ? toNative(m_paths.at(i)) : std::string());
        ini.UpdateFile();
    } catch (const std::exception&) {
        // Not said here, on every file opened: the settings are written again at
        // the exit, which reports a settings file that cannot be written.
    }
}

QStringList RecentFiles::existing() const
{
    QStringList found;
    for (const QString& path : m_paths) {
        if (QFileInfo(path).isFile())
            found << path;
    }
    return found;
}
