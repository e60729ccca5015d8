// Password boxes as a screen reader meets them: it may learn that characters
// were typed, never which. Both boxes are driven: the pack dialog's and the
// question an archive's password is asked with.

#include "editor_fixture.h"
#include "password_box.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QInputDialog>
#include <QLineEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

const QString kSecret = u"segreto"_s;

struct Heard
{
    QAccessible::Event type;
    QString texts;
};

QList<Heard> g_heard;

void recordEvent(QAccessibleEvent* event)
{
    QString texts;
    switch (event->type()) {
    case QAccessible::TextInserted:
        texts = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        break;
    case QAccessible::TextRemoved:
        texts = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
        break;
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        texts = update->textRemoved() + u'|' + update->textInserted();
        break;
    }
    case QAccessible::ValueChanged:
        texts = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
        break;
    default:
        break;
    }
    g_heard.append({event->type(), texts});
}

bool holdsSecretLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return kSecret.contains(c); });
}

// The texts a reader can have of the box that say nothing of its content:
// they must read the same whatever the box holds.
QStringList describingTexts(QAccessibleInterface* box)
{
    QStringList texts;
    for (QAccessible::Text type : {QAccessible::Name, QAccessible::Description, QAccessible::Help,
             QAccessible::Accelerator, QAccessible::UserText})
        texts << box->text(type);
    return texts;
}

// Every route by which the box's content reaches a reader; each must hold
// mask characters only, one for each typed.
QStringList leaks(QAccessibleInterface* box, qsizetype typed)
{
    QStringList found;
    auto check = [&found](const QString& route, const QString& text) {
        if (holdsSecretLetter(text))
            found << route + u": \""_s + text + u'"';
    };
    check(u"value"_s, box->text(QAccessible::Value));
    if (QAccessibleValueInterface* value = box->valueInterface())
        check(u"value interface"_s, value->currentValue().toString());
    QAccessibleTextInterface* text = box->textInterface();
    if (!text)
        return found << u"no text interface: a reader cannot tell that anything was typed"_s;
    if (text->characterCount() != typed)
        found << u"%1 characters counted for %2 typed"_s.arg(text->characterCount()).arg(typed);
    const QString whole = text->text(0, text->characterCount());
    check(u"text"_s, whole);
    if (whole.size() != typed)
        found << u"the text reads \"%1\" for %2 characters typed"_s.arg(whole).arg(typed);
    check(u"text to the end"_s, text->text(0, -1));
    for (int offset = 0; offset <= text->characterCount(); ++offset) {
        for (QAccessible::TextBoundaryType boundary :
            {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            int start = 0;
            int end = 0;
            const QString where = u" at %1, boundary %2"_s.arg(offset).arg(int(boundary));
            check(u"text at"_s + where, text->textAtOffset(offset, boundary, &start, &end));
            check(u"text before"_s + where, text->textBeforeOffset(offset, boundary, &start, &end));
            check(u"text after"_s + where, text->textAfterOffset(offset, boundary, &start, &end));
        }
        int start = 0;
        int end = 0;
        check(u"attributes"_s, text->attributes(offset, &start, &end));
    }
    return found;
}

// Types the secret into `box`, and what a reader had of it, checked.
void typeSecretAndListen(QLineEdit* box)
{
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box);
    QVERIFY(reader);
    QVERIFY(reader->state().passwordEdit);
    QCOMPARE(reader->role(), QAccessible::EditableText);
    const QStringList described = describingTexts(reader);

    box->setFocus();
    typeText(box, kSecret);
    QCOMPARE(box->text(), kSecret); // the box itself holds what was typed
    QStringList found = leaks(reader, kSecret.size());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    QCOMPARE(describingTexts(reader), described);

    // A character taken back, then a selection: still nothing but mask characters.
    QTest::keyClick(box, Qt::Key_Backspace);
    box->selectAll();
    found = leaks(reader, kSecret.size() - 1);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    int start = -1;
    int end = -1;
    reader->textInterface()->selection(0, &start, &end);
    QCOMPARE(end - start, kSecret.size() - 1);
}

// The handler every announcement passes through while a password box lives.
QAccessible::UpdateHandler currentHandler()
{
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(current);
    return current;
}

} // namespace

class TestEditorPasswords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::installUpdateHandler(recordEvent); }

    void thePackDialogsBoxGivesNoCharacter()
    {
        EditorFixture f;
        f.setSlot(0, "Uno");
        bool opened = false;
        whenPakDialogOpens(
            [](SaveArchiveDialog& dialog) { typeSecretAndListen(ctl<QLineEdit>(dialog, "PED")); }, &opened);
        click(ctl<QToolButton>(*f.form, "PackBtn"));
        QVERIFY(opened);
    }

    void theArchivePasswordQuestionGivesNoCharacter()
    {
        Seams::setDialogs(nullptr);
        bool opened = false;
        QTimer::singleShot(0, qApp, [&opened] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            typeSecretAndListen(dialog->findChild<QLineEdit*>());
            dialog->reject();
        });
        bool ok = true;
        Seams::dialogs().inputText(
            nullptr, u"Archivio protetto da password"_s, u"Inserire la password"_s, QLineEdit::Password, 0, &ok);
        QVERIFY(opened);
        QVERIFY(!ok);
    }

    // What a box announces of its edits reaches the reader as mask characters;
    // what other controls announce passes as it was. (The headless platform has
    // no bridge to send these events, so they are handed in as the line edit
    // sends them.)
    void editsAreAnnouncedMasked_data()
    {
        QTest::addColumn<bool>("password");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("heard");
        QTest::newRow("password, typed") << true << int(QAccessible::TextInserted) << u"***"_s;
        QTest::newRow("password, removed") << true << int(QAccessible::TextRemoved) << u"***"_s;
        QTest::newRow("password, set") << true << int(QAccessible::TextUpdated) << u"***|*******"_s;
        QTest::newRow("other box, typed") << false << int(QAccessible::TextInserted) << u"seg"_s;
        QTest::newRow("other box, set") << false << int(QAccessible::TextUpdated) << u"seg|segreto"_s;
    }

    void editsAreAnnouncedMasked()
    {
        QFETCH(bool, password);
        QFETCH(int, type);
        QFETCH(QString, heard);
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* box = new QLineEdit(&window);
        makePasswordBox(box);
        QLineEdit* target = password ? box : other;
        // Heard as the desktop's style draws it.
        const QChar mask(char16_t(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box)));
        heard.replace(u'*', mask);

        const QAccessible::UpdateHandler handler = currentHandler();
        QVERIFY(handler != recordEvent);
        g_heard.clear();
        switch (QAccessible::Event(type)) {
        case QAccessible::TextInserted: {
            QAccessibleTextInsertEvent event(target, 0, u"seg"_s);
            handler(&event);
            break;
        }
        case QAccessible::TextRemoved: {
            QAccessibleTextRemoveEvent event(target, 0, u"seg"_s);
            handler(&event);
            break;
        }
        default: {
            QAccessibleTextUpdateEvent event(target, 0, u"seg"_s, u"segreto"_s);
            handler(&event);
            break;
        }
        }
        QCOMPARE(g_heard.size(), 1);
        QCOMPARE(int(g_heard.first().type), type);
        QCOMPARE(g_heard.first().texts, heard);
    }

    // Once no password box is left, announcements go straight on as before.
    void theMaskStepsAsideWhenNoBoxIsLeft()
    {
        {
            QLineEdit box;
            makePasswordBox(&box);
            QVERIFY(currentHandler() != recordEvent);
        }
        QVERIFY(currentHandler() == recordEvent);
    }
};

QTEST_MAIN(TestEditorPasswords)
#include "tst_editor_passwords.moc"
