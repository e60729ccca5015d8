#pragma once

// Small helpers shared by the archive library's tests.

#include "errors.h"

#include <cstdint>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

inline QByteArray qbytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

inline QByteArray qbytes(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

inline std::string stdPath(const QString& path)
{
    return path.toStdString();
}

inline QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

inline bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The message of the exception of type E that f throws, or a marker when it throws none
// (or one of another type, which then propagates and fails the test).
template <class E, class F> QByteArray thrownText(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return QByteArray(e.what());
    }
    return QByteArray("<no exception>");
}

// Names of the entries of a folder, hidden ones included (temporary files start with a dot).
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
