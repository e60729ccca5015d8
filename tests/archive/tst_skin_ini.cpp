/*
 * Writes skin files, reads them back and checks how the reader treats missing, malformed and
 * unreadable input. A table of keys links each section and key name to a field of SkinRec, and the
 * tests walk that table instead of naming every field. Formatting must reproduce the shipped skins
 * byte for byte, while reading is more tolerant. Failures show up as exceptions whose text is
 * checked too.
 */
#include "errors.h"
#include "ini_file.h"
#include "skin_ini.h"
#include "test_support.h"

#include <QtTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The folder is shared by the tests of this class, so each file put there needs a name of its own.
class TestSkinIni : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The generator writes what the viewer and the appearance dialog read back, key for key.
    void writtenFileReadsBack()
    {
        SkinRec skin;
        skin.FrameImage = "window.bmp";
        skin.BackImage = "tile.bmp";
        std::int32_t value = 0x000001;
        // Numbers the numeric fields 1, 2, 3 and so on in table order, so two fields swapped in
        // writing or reading would show. A key without a number member holds text, and using its
        // null member pointer would be undefined.
        for (const SkinIniKey& key : SkinIniKeys()) {
            if (key.number)
                skin.*key.number = value++;
        }
        // Colours keep blue in the high byte and red in the low one. These three replace their
        // counted values to cover a plain colour, a system colour and "none", each of which is
        // written by name.
        skin.MenuColor = 0x00FF0000; // clBlue by name
        skin.LineColor = static_cast<std::int32_t>(0x8000000F); // clBtnFace
        skin.LineShadowColor = kSkinColorNone;
        const QString path = m_dir.filePath(u"skin.ini"_s);
        WriteSkinIni(stdPath(path), skin);
        const QByteArray text = readFileBytes(path);
        // The first number, 1, appears as a colour: a dollar sign and eight hex digits. Left below
        // is a plain decimal.
        QVERIFY(text.startsWith("[Main]\nFrame image=window.bmp\nBack image=tile.bmp\nBackground color=$00000001\n"));
        QVERIFY(text.contains("\n\n[Panel Text]\nLeft=3\n"));
        QVERIFY(text.contains("\nHeigth=6\n\n[Menu]\n"));
        QVERIFY(text.contains("\nMenu=clBlue\n"));
        QVERIFY(text.contains("\nLine=clBtnFace\nLineShadow=clNone\n"));

        // Starts from a fresh record, so every matching field really came from the file.
        SkinRec read;
        ReadSkinFile(IniFile(stdPath(path)), read);
        for (const SkinIniKey& key : SkinIniKeys()) {
            if (key.number)
                QCOMPARE(read.*key.number, skin.*key.number);
            else
                QCOMPARE(read.*key.text, skin.*key.text);
        }
    }

    void shippedSkinsAreWrittenAsTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"artistic", "marble", "night"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Reading and formatting again must give the identical file, so an edit to a shipped skin has
    // to keep the writer's key order, number style and blank lines.
    void shippedSkinsAreWrittenAsTheyAre()
    {
        QFETCH(QString, name);
        const QString shipped = QFINDTESTDATA(u"../../assets/skins/"_s + name + u"/skin.ini"_s);
        // QFINDTESTDATA gives an empty path when it finds nothing; stopping here names that cause
        // instead of a confusing difference in content.
        QVERIFY(!shipped.isEmpty());
        SkinRec skin;
        ReadSkinFile(IniFile(stdPath(shipped)), skin);
        QCOMPARE(qbytes(FormatSkinIni(skin)), readFileBytes(shipped));
    }

    // Section names, key names and colour names match in any case. A bad plain number falls back
    // to its default, but a colour key that is present and empty throws.
    void missingKeysAndBadValues()
    {
        const QString path = m_dir.filePath(u"partial.ini"_s);
        QVERIFY(writeFileBytes(path,
            "[main]\nBACKGROUND COLOR=clred\n[Panel Text]\nLeft=$10\nTop=x\n"
            "[Menu]\nBorder=0x20\nMenu=\nMenuText=clWhite\n"));
        SkinRec skin;
        // A marker: had reading gone on past the empty Menu colour, clWhite would have replaced
        // it.
        skin.MenuTextColor = 7;
        QCOMPARE(thrownText<EConvertError>([&] { ReadSkinFile(IniFile(stdPath(path)), skin); }),
            QByteArray("'' is not a valid integer value"));
        // Fields read before the exception keep their new values; nothing is rolled back, so a
        // caller that catches it holds a partly filled record.
        QCOMPARE(skin.BackgroundColor, 0x0000FF);
        QCOMPARE(skin.FontColor, 0); // missing colour: black
        QCOMPARE(skin.PanelLeft, 16);
        QCOMPARE(skin.PanelTop, 22); // not a number: the default
        QCOMPARE(skin.PanelHeight, 282);
        QCOMPARE(skin.MenuBorder, 0x20);
        QCOMPARE(skin.MenuTextColor, 7); // after the failing key: untouched
    }

    // Goes from a field back to its table entry, which gives the section and key under which the
    // field is stored.
    void keyOfAField()
    {
        const SkinIniKey& key = SkinIniKeyOf(&SkinRec::DisabledTextColor);
        QCOMPARE(QByteArray(key.section), QByteArray("Menu"));
        QCOMPARE(QByteArray(key.key), QByteArray("DisabledText"));
    }

    // A skin.ini that is there but cannot be read names itself and why; a
    // missing one reads as empty, like any INI file.
    void unreadableFilesAreNamedWithTheirCause_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause"); // empty: read without error
        QTest::newRow("FIFO") << u"fifo"_s << u"non è un file normale"_s;
        QTest::newRow("folder") << u"folder"_s << u"è una cartella"_s;
        QTest::newRow("over 1 MiB") << u"large"_s << u"più di 1048576 byte"_s;
        QTest::newRow("exactly 1 MiB") << u"limit"_s << QString();
        QTest::newRow("missing") << u"missing"_s << QString();
    }

    void unreadableFilesAreNamedWithTheirCause()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        // Every row uses the name skin.ini for a different kind of entry, so each gets a folder of
        // its own.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"skin.ini"_s);
        // The closing semicolon turns all the filler into one long comment, so the file at the
        // limit is still a valid INI with one key.
        const QByteArray start = "[Main]\nFrame image=window.bmp\n;";
        if (kind == u"fifo"_s) {
            // Opening a FIFO for reading normally waits for a writer, and none comes here: a
            // reader that failed to refuse it could hang the test.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"folder"_s) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind != u"missing"_s) {
            // Closed at the end of this block, so all bytes are in the file before it is read.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The limit itself is still accepted: 1048576 bytes pass, 1048577 fail. The start
            // takes 31 bytes, so the file at the limit gets 1048545 of filler.
            const qint64 size = kind == u"large"_s ? 1024 * 1024 + 1 : 1024 * 1024;
            file.write(start + QByteArray(size - start.size(), 'x'));
        }
        // Both outcomes are checked: returning is right only for a row without a cause, and an
        // exception in such a row fails the comparison of the message.
        try {
            const IniFile ini = ReadSkinIniFile(path.toStdString());
            QVERIFY2(cause.isEmpty(), "no error");
            QCOMPARE(ini.ReadString("Main", "Frame image", ""), std::string(kind == u"missing"_s ? "" : "window.bmp"));
        } catch (const Exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), u"Impossibile leggere "_s + path + u": "_s + cause);
        }
    }
};

QTEST_GUILESS_MAIN(TestSkinIni)
#include "tst_skin_ini.moc"
