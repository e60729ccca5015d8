/*
 * Builds the samples in memory first, because the header in front of them states their length,
 * then writes both at once.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// A mono 16-bit WAV file of a loud 440 Hz tone.
inline void writeToneWav(const QString& path, double seconds, int rate = 22050)
{
    const int samples = int(seconds * rate);
    QByteArray data;
    data.reserve(samples * 2);
    // The integer division counts half periods: at rate 22050 it first reaches 1 at i = 26, where
    // the sign flips.
    for (int i = 0; i < samples; ++i) {
        // A square wave is enough: only its presence matters.
        const qint16 value = ((i * 440 * 2 / rate) % 2) ? 12000 : -12000;
        data.append(char(value & 0xff));
        data.append(char((value >> 8) & 0xff));
    }
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xff);
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        b[0] = char(v & 0xff);
        b[1] = char(v >> 8);
        return b;
    };
    // The 36 counts the header bytes after the size field: 4 for WAVE, 24 for the format chunk, 8
    // for the data chunk's head.
    QByteArray wav = "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
        + le32(quint32(rate)) + le32(quint32(rate * 2)) + le16(2) + le16(16) + "data" + le32(quint32(data.size()))
        + data;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(wav);
}
