#pragma once

// Small helpers shared by the archive library's tests.

#include "errors.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <thread>
#include <unistd.h>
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

// Opens the write end of a FIFO whenever a reader waits on it, and closes it at once:
// a reader that blocked on the FIFO then reads an empty file instead of hanging the test.
class FifoRescuer
{
public:
    explicit FifoRescuer(std::string path)
        : m_path(std::move(path))
        , m_thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++m_rescues;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    { }
    ~FifoRescuer()
    {
        m_stop = true;
        m_thread.join();
    }
    int rescues() const { return m_rescues; }

private:
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_rescues{0};
    std::thread m_thread;
};
