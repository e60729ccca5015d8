#pragma once

// The per-user store of a few values about the installed program (on Linux the
// user's configuration folder, on Windows the registry key of the same names).
// Writing is best effort: a store that cannot be written is skipped silently.

#include <QList>
#include <QPair>
#include <QString>

using UserStoreValues = QList<QPair<QString, QString>>;

void writeUserStore(const QString& organization, const QString& application, const UserStoreValues& values);
QString readUserStore(const QString& organization, const QString& application, const QString& name);
