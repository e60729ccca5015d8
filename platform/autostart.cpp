/*
 * Writes, reads and removes the desktop file that starts a program at login. The path functions
 * return an empty string when there is no configuration folder, and their callers test for that
 * before touching the disk. Writing builds the whole text in memory, then replaces the file in one
 * step; reading goes through autostartTextEnabled(), which works on bytes alone and needs no file.
 */
#include "autostart.h"

#include "atomic_file.h"
#include "byte_stream.h"
#include "errors.h"
#include "file_access.h"
#include "program_places.h"
#include "qt_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Escapes of a desktop-file string value; a leading blank would otherwise be trimmed away.
QString escapeValue(const QString& value)
{
    // Each character is escaped once as it is copied, so the added backslashes are not escaped
    // again. A blank followed by a\b becomes \sa\\b, while blanks further on stay as they are.
    QString escaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            escaped += u"\\\\"_s;
        else if (c == u'\n')
            escaped += u"\\n"_s;
        else if (c == u'\r')
            escaped += u"\\r"_s;
        else if (c == u'\t')
            escaped += u"\\t"_s;
        else if (c == u' ' && i == 0)
            escaped += u"\\s"_s;
        else
            escaped += c;
    }
    return escaped;
}

// One argument of an Exec line, always quoted: inside the quotes the
// characters " ` $ \ take a backslash, and % is doubled so it is no field code.
QString quoteExecArgument(const QString& argument)
{
    // The path /opt/a$b 50% becomes "/opt/a\$b 50%%", with the quotes as part of the result.
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

} // namespace

QString autostartFolder()
{
    const std::string config = UserConfigFolder();
    // The name is appended directly, so the configuration folder must come with its closing
    // separator.
    return config.empty() ? QString() : fromNative(config) + u"autostart"_s;
}

QString autostartFilePath(const QString& name)
{
    const QString folder = autostartFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + name + u".desktop"_s;
}

bool autostartEntryExists(const QString& name)
{
    const QString path = autostartFilePath(name);
    return !path.isEmpty() && QFile::exists(path);
}

bool autostartEntryEnabled(const QString& name)
{
    const QString path = autostartFilePath(name);
    if (path.isEmpty())
        return false;
    // Desktop files are small; a huge one is no entry of ours, and a FIFO or a
    // device in its place must not hold the window up.
    constexpr std::uint64_t kLongestEntry = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    try {
        // The size limit and the file type are left to ReadRegularFile(); its stream errors, a
        // missing file among them, count as switched off.
        bytes = ReadRegularFile(toNative(path), kLongestEntry);
    } catch (const EStreamError&) {
        return false;
    }
    return autostartTextEnabled(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

// Text is enabled unless a key in the main group says otherwise, so even an empty text counts as
// enabled.
bool autostartTextEnabled(const QByteArray& text)
{
    // Only the main group counts; later groups (actions) may repeat keys.
    bool inMainGroup = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // This skips lines without an equals sign and lines with nothing before it, besides the
        // keys of other groups.
        if (!inMainGroup || equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        // Only the value is lowercased: "Hidden = TRUE" switches the entry off, while
        // "hidden=true" is a different key and is ignored.
        const QByteArray value = line.mid(equals + 1).trimmed().toLower();
        if (key == "Hidden" && (value == "true" || value == "1"))
            return false;
        if (key == "X-GNOME-Autostart-enabled" && (value == "false" || value == "0"))
            return false;
    }
    return true;
}

QString autostartIcon(const QString& programFolder, const QString& iconName, bool installed)
{
    const QString picture = programFolder + iconName + u".png"_s;
    // isFile() is false for a folder, so a folder with the picture's name leads to the theme icon
    // too.
    if (!installed && QFileInfo(picture).isFile())
        return picture;
    return iconName;
}

QString autostartFileText(const AutostartEntry& entry)
{
    QString text = u"[Desktop Entry]\n"
                   "Type=Application\n"_s;
    text += u"Name="_s + escapeValue(entry.name) + u'\n';
    text += u"Comment="_s + escapeValue(entry.comment) + u'\n';
    text += u"TryExec="_s + escapeValue(entry.program) + u'\n';
    // Two layers are needed, in this order: the quoting belongs to the command line, the escaping
    // to the desktop file's string value around it. A $ becomes \$ when quoted and \\$ in the
    // file, and a reader undoes them in reverse. TryExec holds a plain path and not a command
    // line, so it gets the escaping alone.
    text += u"Exec="_s + escapeValue(quoteExecArgument(entry.program)) + u'\n';
    text += u"Path="_s + escapeValue(entry.folder) + u'\n';
    if (!entry.icon.isEmpty())
        text += u"Icon="_s + escapeValue(entry.icon) + u'\n';
    text += u"Terminal=false\n"_s;
    return text;
}

void writeAutostartEntry(const AutostartEntry& entry)
{
    const QByteArray bytes = autostartFileText(entry).toUtf8();
    try {
        const QString folder = autostartFolder();
        // mkpath() also succeeds when the folder already exists, so a second write passes here.
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw Exception("Write error.");
        writeFileAtomically(toNative(autostartFilePath(entry.name)),
            [&bytes](TStream& stream) { stream.WriteBuffer(bytes.constData(), std::size_t(bytes.size())); });
    } catch (const EStreamError&) {
        // Stream errors are replaced by the one message callers are promised, which leaves out the
        // cause.
        throw Exception("Write error.");
    }
}

void removeAutostartEntry(const QString& name)
{
    // Without a configuration folder the path is empty and there is nothing to delete.
    if (const QString path = autostartFilePath(name); !path.isEmpty())
        QFile::remove(path);
}
