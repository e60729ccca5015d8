/*
 * Carries text between QString and byte strings with UTF-8 as the middle form, leaving every code
 * page decision to the functions of cp1252.h. The strict conversion reports a failure, and
 * cp1252Bytes falls back on stripping only after such a failure.
 */
#include "qt_text.h"

#include "cp1252.h"

#include <QList>

QString fromCp1252(const std::string& bytes)
{
    const std::string utf8 = Cp1252ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

bool toCp1252(const QString& text, std::string& bytes)
{
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), size_t(utf8.size())), bytes);
}

bool isCp1252(const QString& text)
{
    for (const char32_t codePoint : text.toUcs4()) {
        if (!IsCp1252CodePoint(codePoint))
            return false;
    }
    return true;
}

int stripNonCp1252(QString& text)
{
    // Counts whole code points, not QChars: a character stored as two surrogates is tested once
    // and adds 1 to the result, not 2.
    const QList<uint> codePoints = text.toUcs4();
    QList<uint> kept;
    kept.reserve(codePoints.size());
    for (const uint codePoint : codePoints) {
        if (IsCp1252CodePoint(char32_t(codePoint)))
            kept.append(codePoint);
    }
    const int removed = int(codePoints.size() - kept.size());
    // A text that loses nothing is not rebuilt.
    if (removed > 0)
        text = QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
    return removed;
}

std::string cp1252Bytes(const QString& text)
{
    std::string bytes;
    if (!toCp1252(text, bytes)) {
        QString kept = text;
        stripNonCp1252(kept);
        toCp1252(kept, bytes);
    }
    return bytes;
}

QString fromNative(const std::string& path)
{
    return QString::fromStdString(path);
}

std::string toNative(const QString& path)
{
    return path.toStdString();
}
