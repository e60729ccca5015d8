// The sound font subset: what a song plays is read from its MIDI bytes; the
// synthesizer makes exactly the same sound from the subset as from the whole
// sound font; a damaged sound font gives no subset at all.

#include "sound_font_subset.h"

#include <fluidsynth.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Builds small MIDI songs from hexadecimal events, checks which programs and percussion are found
// in them, and checks that a sound font cut down to those instruments plays identically. The path
// runs from the song bytes through instrumentsOfSong and SoundFontSubset::make to a file in the
// test's folder, which FluidSynth then renders beside the whole sound font. The damage tests
// change a copy of the installed sound font and expect no subset from it. Tests that need that
// sound font are skipped where it is not installed. The declaration here lets a set of program
// numbers serve as a column of test data.
Q_DECLARE_METATYPE(std::set<int>)

namespace {

const QString kSoundFont = u"/usr/share/sounds/sf2/TimGM6mb.sf2"_s;

// A format-0 MIDI file around one track's events.
QByteArray midiFile(const QByteArray& events)
{
    // The header gives a length of 6, format 0, one track and 0x00F0 = 240 ticks per quarter note.
    QByteArray midi = QByteArray::fromHex("4D546864000000060000000100F0") + "MTrk";
    const quint32 n = quint32(events.size());
    // The track length is written as four bytes, highest first, as MIDI files require: 300 bytes
    // (0x12C) become 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        midi += char(n >> shift);
    return midi + events;
}

// A second or two of a song on two melodic channels and the percussion one,
// with a bank select the sound font lacks (the synthesizer falls back).
QByteArray songWithDrums()
{
    // Each event starts with its delay. 83 60 is a variable-length number: 3 * 128 + 96 = 480
    // ticks, or two quarter notes, which make one second at MIDI's default tempo. The two such
    // delays put the last note off two seconds in.
    return midiFile(QByteArray::fromHex("00C108" // channel 2: celesta
                                        "00B00008" // channel 1: bank 8
                                        "00C030" // channel 1: strings
                                        "00903C60" // note on, channel 1
                                        "00913F60" // note on, channel 2
                                        "0099247F" // bass drum
                                        "8360267F" // running status: snare, 480 ticks later
                                        "8360803C00" // note off, channel 1
                                        "00813F00"
                                        "00FF2F00"));
}

// Owns the FluidSynth objects of one rendering, so that an early return frees whatever had been
// made by then.
struct Synth
{
    fluid_settings_t* settings = new_fluid_settings();
    // Stays null until the settings have their values, because the synthesizer is created from
    // them.
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    // Frees in the reverse order of creation: the player uses the synthesizer, and the synthesizer
    // uses the settings.
    ~Synth()
    {
        if (player)
            delete_fluid_player(player);
        if (synth)
            delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
};

// Seconds of the song as the synthesizer plays it from `soundFont`.
QByteArray render(const QString& soundFont, const QByteArray& song, int seconds)
{
    Synth s;
    fluid_settings_setnum(s.settings, "synth.sample-rate", 44100);
    fluid_settings_setnum(s.settings, "synth.gain", 1.2);
    // Samples are loaded as presets get selected, so rendering from the whole sound font does not
    // need to load every sample in it.
    fluid_settings_setint(s.settings, "synth.dynamic-sample-loading", 1);
    s.synth = new_fluid_synth(s.settings);
    // An empty result marks a sound font that could not be loaded; the caller has to tell it from
    // real sound.
    if (fluid_synth_sfload(s.synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
        return {};
    s.player = new_fluid_player(s.synth);
    fluid_player_add_mem(s.player, song.constData(), std::size_t(song.size()));
    fluid_player_play(s.player);
    // Each frame takes 4 bytes, two channels of 16 bits, so 8 seconds need 44100 * 4 * 8 =
    // 1,411,200 bytes.
    QByteArray sound(44100 * 4 * seconds, 0);
    // Left and right go into the same buffer, starting at samples 0 and 1 and each advancing by 2,
    // which interleaves them. The player moves on with the samples rendered and not with the
    // clock, so two runs can be compared byte by byte.
    fluid_synth_write_s16(s.synth, 44100 * seconds, sound.data(), 0, 2, sound.data(), 1, 2);
    return sound;
}

} // namespace

class TestSoundFontSubset : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Goes from the song to a finished subset file and returns its path, or an empty string as
    // soon as any step fails.
    QString writeSubset(const QString& name, const QByteArray& song)
    {
        SongInstruments instruments;
        if (!instrumentsOfSong(
                reinterpret_cast<const unsigned char*>(song.constData()), std::size_t(song.size()), instruments))
            return {};
        const auto subset = SoundFontSubset::make(QFile::encodeName(kSoundFont).toStdString(), instruments);
        if (!subset)
            return {};
        QByteArray bytes(qsizetype(subset->size()), 0);
        // The whole subset has to be readable in one go, while two bytes asked for at the last
        // position reach one byte past the end and have to be refused.
        if (!subset->read(0, bytes.data(), subset->size()) || subset->read(subset->size() - 1, bytes.data(), 2))
            return {};
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    void initTestCase()
    {
        // A null function silences FluidSynth's warnings; its errors are still reported.
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        QVERIFY(m_dir.isValid());
    }

    void readsWhatASongPlays_data()
    {
        QTest::addColumn<QByteArray>("song");
        QTest::addColumn<bool>("readable");
        // Program 0 is expected in every readable row, even where no event selects it. In the rows
        // that are not readable, this column and the next are placeholders that are never
        // compared.
        QTest::addColumn<std::set<int>>("programs");
        QTest::addColumn<bool>("drums");
        QTest::newRow("programs, running status, meta events")
            << midiFile(QByteArray::fromHex("00FF030474697475" // track name
                                            "00C005" // program 5, channel 1
                                            "00C328" // program 40, channel 4
                                            "00903C40" // note on
                                            "103C00" // running status: note off
                                            "00FF2F00"))
            << true << std::set<int>{0, 5, 40} << false;
        // The strings' program 0x30 is 48 and the celesta's is 8. The bank select adds nothing to
        // the set, and the percussion notes show in the drums column instead of as a program.
        QTest::newRow("percussion") << songWithDrums() << true << std::set<int>{0, 8, 48} << true;
        QTest::newRow("percussion note on at velocity zero is a note off") << midiFile(QByteArray::fromHex("00992400"
                                                                                                           "00FF2F00"))
                                                                           << true << std::set<int>{0} << false;
        // The track holds no note at all, yet percussion is expected: the message alone is enough.
        QTest::newRow("a system-exclusive message may make a percussion channel") << midiFile(
            QByteArray::fromHex("00F00A41101242400015017F00F7"
                                "00FF2F00")) << true << std::set<int>{0} << true;
        // The note on at the end lacks both of its data bytes.
        QTest::newRow("track cut short") << midiFile(QByteArray::fromHex("00C005"
                                                                         "0090"))
                                         << false << std::set<int>{0} << false;
        // Byte 21 is the lowest byte of the track length, after 14 bytes of header, 4 of "MTrk"
        // and 3 higher length bytes. The track now claims 0x40 = 64 bytes where 4 follow.
        QTest::newRow("track longer than the file")
            << midiFile(QByteArray::fromHex("00C005")).append(char(0)).replace(21, 1, "\x40") << false
            << std::set<int>{0} << false;
        // 3C is a data byte, and there is no earlier status for it to continue.
        QTest::newRow("data before any status")
            << midiFile(QByteArray::fromHex("003C40")) << false << std::set<int>{0} << false;
        QTest::newRow("not a MIDI file") << QByteArray("RIFF....WAVEfmt ") << false << std::set<int>{0} << false;
    }

    void readsWhatASongPlays()
    {
        QFETCH(QByteArray, song);
        QFETCH(bool, readable);
        QFETCH(std::set<int>, programs);
        QFETCH(bool, drums);
        SongInstruments found;
        QCOMPARE(instrumentsOfSong(
                     reinterpret_cast<const unsigned char*>(song.constData()), std::size_t(song.size()), found),
            readable);
        // What was gathered from a song that turned out unreadable has no defined meaning, so it
        // is not compared.
        if (readable) {
            QVERIFY(found.programs == programs);
            QCOMPARE(found.drums, drums);
        }
    }

    // Bit for bit the same sound, from a fraction of the sound font's instruments.
    void soundsExactlyAsTheWholeSoundFont_data()
    {
        QTest::addColumn<QByteArray>("song");
        QFile bundled(QStringLiteral(VELARIA_BIN_DIR "/music.mid"));
        // Without the bundled music the test fails here instead of being skipped.
        QVERIFY(bundled.open(QIODevice::ReadOnly));
        QTest::newRow("bundled music") << bundled.readAll();
        QTest::newRow("melody and percussion") << songWithDrums();
    }

    void soundsExactlyAsTheWholeSoundFont()
    {
        QFETCH(QByteArray, song);
        if (!QFile::exists(kSoundFont))
            QSKIP("the TimGM6mb sound font is not installed");
        const QString subset = writeSubset(u"subset.sf2"_s, song);
        QVERIFY(!subset.isEmpty());
        QVERIFY(QFileInfo(subset).size() < QFileInfo(kSoundFont).size());
        // Both renderings use the same settings, song and length, so the sound font is the one
        // thing that differs.
        const QByteArray whole = render(kSoundFont, song, 8);
        const QByteArray part = render(subset, song, 8);
        // Two failed loads would both give empty arrays and compare as equal, and so would two
        // silent renderings; this check and the next rule that out.
        QVERIFY(!whole.isEmpty());
        QVERIFY(whole.count('\0') < whole.size() / 2); // real sound, not silence
        QVERIFY2(whole == part, "the subset sounds different");
    }

    void refusesADamagedSoundFont_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not RIFF") << u"riff"_s;
        QTest::newRow("cut short") << u"short"_s;
        QTest::newRow("preset data longer than the file") << u"listSize"_s;
        QTest::newRow("preset zone index out of range") << u"bagIndex"_s;
        QTest::newRow("preset records of a wrong size") << u"phdrSize"_s;
        QTest::newRow("a folder") << u"folder"_s;
        QTest::newRow("a named pipe") << u"fifo"_s;
    }

    void refusesADamagedSoundFont()
    {
        QFETCH(QString, damage);
        if (!QFile::exists(kSoundFont))
            QSKIP("the TimGM6mb sound font is not installed");
        QFile original(kSoundFont);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        // The search finds the list type, which stands after the 4-byte "LIST" mark and its 4-byte
        // size, hence the 8 bytes back. If nothing is found, the result is -9 and the check below
        // stops the test.
        const qsizetype list = bytes.indexOf("pdtaphdr") - 8;
        // The first chunk inside the list starts after mark, size and type, 4 bytes each.
        const qsizetype phdr = list + 12;
        QVERIFY(list > 0);
        const QString path = m_dir.filePath(damage);
        QFile::remove(path);
        // Sizes are stored lowest byte first, so 00 FF FF 00 claims 16,776,960 bytes for the list.
        // The zone index is hit in the second preset record: 8 bytes of chunk header, one record
        // of 38 bytes, then offset 24, where it becomes 65535. Adding 2 to the chunk size leaves a
        // size that is no longer a multiple of 38. The folder and pipe rows leave the bytes as
        // they are.
        if (damage == u"riff"_s)
            bytes.replace(0, 4, "RIFX");
        else if (damage == u"short"_s)
            bytes.truncate(list + 400);
        else if (damage == u"listSize"_s)
            bytes.replace(list + 4, 4, QByteArray::fromHex("00FFFF00"));
        else if (damage == u"bagIndex"_s)
            bytes.replace(phdr + 8 + 38 + 24, 2, QByteArray::fromHex("FFFF"));
        else if (damage == u"phdrSize"_s)
            bytes.replace(phdr + 4, 1, QByteArray(1, char(bytes[phdr + 4] + 2)));
        if (damage == u"folder"_s) {
            QVERIFY(QDir().mkpath(path));
        } else if (damage == u"fifo"_s) {
            // Nobody ever writes to this pipe, so an ordinary blocking open for reading would hang
            // the test; the refusal has to come without one.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Asks for all 128 programs and the percussion, so that the damaged part cannot go
        // unnoticed for lack of an instrument that needs it.
        SongInstruments all;
        for (int program = 0; program < 128; ++program)
            all.programs.insert(program);
        all.drums = true;
        QVERIFY(!SoundFontSubset::make(QFile::encodeName(path).toStdString(), all));
    }
};

// Runs without a graphical application object, so no display is needed.
QTEST_GUILESS_MAIN(TestSoundFontSubset)
#include "tst_sound_font_subset.moc"
