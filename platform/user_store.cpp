#include "user_store.h"

#include <QSettings>

void writeUserStore(const QString& organization, const QString& application, const UserStoreValues& values)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    for (const auto& [name, value] : values)
        store.setValue(name, value);
    store.sync();
}

QString readUserStore(const QString& organization, const QString& application, const QString& name)
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    return store.value(name).toString();
}
