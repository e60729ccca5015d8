#include "user_store.h"

#include "file_access.h"
#include "program_places.h"
#include "qt_text.h"

#include <QSettings>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The store's file, where Qt keeps an organization's settings, in the one
// configuration folder both programs use; empty when the user has none.
QString storeFile(const QString& organization, const QString& application)
{
    const std::string config = UserConfigFolder();
    if (config.empty())
        return {};
    return fromNative(config) + organization + u'/' + application + u".conf"_s;
}

// QSettings reads the file whole and would wait on a FIFO: only a missing file
// or a regular one of a settings file's size is handed to it.
bool safeToOpen(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat info = {};
    if (::stat(toNative(path).c_str(), &info) != 0)
        return true;
    return S_ISREG(info.st_mode) && std::uint64_t(info.st_size) <= kMaxSettingsFileBytes;
}

} // namespace

QString userStoreFile(const QString& organization, const QString& application)
{
    return storeFile(organization, application);
}

void writeUserStore(const QString& organization, const QString& application, const UserStoreValues& values)
{
    const QString path = storeFile(organization, application);
    if (!safeToOpen(path))
        return;
    QSettings store(path, QSettings::IniFormat);
    for (const auto& [name, value] : values)
        store.setValue(name, value);
    store.sync();
}

QString readUserStore(const QString& organization, const QString& application, const QString& name)
{
    const QString path = storeFile(organization, application);
    if (!safeToOpen(path))
        return {};
    const QSettings store(path, QSettings::IniFormat);
    return store.value(name).toString();
}
