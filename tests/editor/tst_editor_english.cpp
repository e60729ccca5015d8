// The editor in an English session: the window, its keys window and the pack
// dialog read the English catalogue, the shortcuts they underline stay unique.

#include "editor_fixture.h"
#include "keys_help.h"
#include "program_language.h"

#include <QTranslator>

using namespace Qt::StringLiterals;

class TestEditorEnglish : public QObject
{
    Q_OBJECT

private:
    QTranslator m_catalogue;

private slots:
    void initTestCase()
    {
        QVERIFY(loadProgramCatalogue(m_catalogue, TextLanguage::English));
        QVERIFY(QCoreApplication::installTranslator(&m_catalogue));
    }

    void windowSpeaksEnglish()
    {
        EditorFixture f;
        QCOMPARE(ctl<QToolButton>(*f.form, "NewBtn")->text(), u"&New"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "LoadBtn")->text(), u"&Load"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "SaveBtn")->text(), u"&Save (text)"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "PackBtn")->text(), u"Save a&rchive"_s);
        QCOMPARE(ctl<QToolButton>(*f.form, "DeleBtn")->text(), u"&Delete"_s);
        QCOMPARE(statusPanel(*f.form, 0)->text(), u"State"_s);
        QCOMPARE(statusPanel(*f.form, 1)->text(), u" Not modified "_s);

        // Alt+letter must still reach one control each.
        QSet<QChar> mnemonics;
        for (const QWidget* widget : f.form->findChildren<QWidget*>()) {
            QString text;
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                text = button->text();
            else if (const auto* label = qobject_cast<const QLabel*>(widget))
                text = label->text();
            const qsizetype amp = text.indexOf(u'&');
            if (amp < 0 || amp + 1 >= text.size() || text.at(amp + 1) == u'&')
                continue;
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!mnemonics.contains(key), qPrintable(text));
            mnemonics.insert(key);
        }
    }

    void keysWindowSpeaksEnglish()
    {
        KeysHelp help;
        QCOMPARE(help.windowTitle(), u"Editor keys"_s);
        QCOMPARE(editorKeys().at(3).keys, u"Ctrl+Shift+S"_s);
        QCOMPARE(editorKeys().at(3).meaning, u"Save the list into an archive"_s);
    }

    void packDialogSpeaksEnglish()
    {
        SaveArchiveDialog dialog;
        QCOMPARE(dialog.windowTitle(), u"Create a velaria archive"_s);
        QCOMPARE(ctl<QLabel>(dialog, "Label4")->text(), u"File name"_s);
    }
};

QTEST_MAIN(TestEditorEnglish)
#include "tst_editor_english.moc"
