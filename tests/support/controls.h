#pragma once

// Finding a window's controls the way a user sees them: by name. A control
// that is missing or of another type stops the test at once with its name,
// rather than crashing on a null pointer later.

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <QTimer>
#include <typeinfo>

template <typename T> T* ctl(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no control \"%s\" of type %s", qPrintable(parent.objectName()), name, typeid(T).name());
    return found;
}

// Fires a timer now, as if its interval had run out.
inline void fire(QTimer* timer)
{
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}
