#pragma once

// The per-user store of a few values about the installed program (on Linux a
// file "<organization>/<application>.conf" in the user's configuration folder,
// where Qt keeps an organization's settings; on Windows the registry key of the
// same names). Writing is best effort: a store that cannot be written, or a
// file in its place that is no small regular file, is skipped silently; a user
// without a configuration folder has no store.

#include <QList>
#include <QPair>
#include <QString>

using UserStoreValues = QList<QPair<QString, QString>>;

// Empty when the user has no configuration folder.
QString userStoreFile(const QString& organization, const QString& application);
void writeUserStore(const QString& organization, const QString& application, const UserStoreValues& values);
QString readUserStore(const QString& organization, const QString& application, const QString& name);
