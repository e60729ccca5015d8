/*
 * Collects a file name and three header texts for an archive and holds them for the caller to
 * fetch; no archive is written here. FormShow copies the stored values into the boxes when the
 * program shows the dialog, and BitBtn1Click copies the boxes back just before accepting. In
 * between, edits live in the boxes alone, so Annulla leaves PakFileName and PakHeader as they
 * were.
 */
#include "save_pak_dlg.h"

#include "common_utils.h"
#include "editor_art.h"
#include "qt_text.h"
#include "seams.h"
#include "text_input.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QLabel* rightLabel(QWidget* parent, const QString& name, const QString& text, int boxTop)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Right edge at x = 118, level with its box.
    label->setGeometry(8, boxTop, 110, 21);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* box(QWidget* parent, const QString& name, QRect geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

QString pakFileNameFor(const QString& documentPath)
{
    const qsizetype nameStart = documentPath.lastIndexOf(QChar::fromLatin1(kPathSeparator)) + 1;
    const qsizetype dot = documentPath.lastIndexOf(u'.');
    // A dot left of the name belongs to a folder and must not be cut at. With '/' as the
    // separator, "v1.2/doc" has nameStart 5 and dot 2, so ".pak" is appended; "v1.2/doc.txt" has
    // dot 8 and loses ".txt". No dot gives -1, which also appends.
    if (dot >= nameStart)
        return documentPath.left(dot) + u".pak"_s;
    return documentPath + u".pak"_s;
}

TSavePakDlg::TSavePakDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"SavePakDlg"_s);
    setWindowTitle(u"Crazione archivio velaria"_s);
    // The controls sit at absolute coordinates with no layout to move them, hence the fixed window
    // and a font sized in pixels, which does not grow with the screen's resolution.
    setFixedSize(ClientWidth, ClientHeight);
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(11);
    setFont(font);

    Label5 = new QLabel(u"Questa procedura consente la creazione di un archivio compatibile con Velaria 2000"_s, this);
    Label5->setObjectName(u"Label5"_s);
    Label5->setGeometry(17, 8, 402, 29);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = font;
    bold.setBold(true);
    Label5->setFont(bold);
    QPalette grey = Label5->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    Label5->setPalette(grey);

    FED = box(this, u"FED"_s, {123, 55, 267, 21});
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"..."_s);
    SpeedButton1->setGeometry(391, 54, 25, 25);
    // A click leaves the focus where it was, and Tab passes the button by.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    AEd = box(this, u"AEd"_s, {123, 82, 300, 21});
    EED = box(this, u"EED"_s, {122, 109, 300, 21});
    PED = box(this, u"PED"_s, {123, 136, 202, 21});
    PED->setEchoMode(QLineEdit::Password);
    PED->setMaxLength(24);
    // The header fields hold Windows-1252 text only.
    for (QLineEdit* field : {AEd, EED, PED})
        field->setValidator(new EntryTextValidator({}, field));

    // The last argument repeats the top of the matching box above, so a box and its label must be
    // moved together.
    Label4 = rightLabel(this, u"Label4"_s, u"Nome del file"_s, 55);
    Label1 = rightLabel(this, u"Label1"_s, u"Archivio creato da"_s, 82);
    Label2 = rightLabel(this, u"Label2"_s, u"email autore"_s, 109);
    Label3 = rightLabel(this, u"Label3"_s, u"password"_s, 136);

    BitBtn1 = new QPushButton(confirmPicture(), u"Salva"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(268, 184, 75, 25);
    // Enter in any box saves.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(cancelPicture(), u"Annulla"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn2->setGeometry(351, 184, 75, 25);

    // Each call puts its second widget right after its first, so the chain has to be built in this
    // order.
    setTabOrder(AEd, EED);
    setTabOrder(EED, PED);
    setTabOrder(PED, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, FED);

    connect(BitBtn1, &QPushButton::clicked, this, &TSavePakDlg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QToolButton::clicked, this, &TSavePakDlg::SpeedButton1Click);
}

void TSavePakDlg::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; refilling the boxes then would wipe out what the user has typed.
    if (!event->spontaneous()) {
        FormShow();
        BitBtn1->setFocus();
    }
    QDialog::showEvent(event);
}

void TSavePakDlg::FormShow()
{
    FED->setText(PakFileName);
    AEd->setText(fromCp1252(PakHeader.AuthorName.str()));
    EED->setText(fromCp1252(PakHeader.AuthorEmail.str()));
    PED->setText(fromCp1252(PakHeader.Password.str()));
}

void TSavePakDlg::SpeedButton1Click()
{
    // The file dialog starts from the stored name, not from text typed in FED since. The choice
    // goes into the box only; PakFileName waits for Salva.
    const QString folder = fromNative(ExtractFilePath(toNative(PakFileName)));
    const QString chosen = Seams::dialogs().saveFileName(this, u"Salva con nome"_s, PakFileName, folder,
        qtFileFilter(u"Database velaria (*.pak)|*.pak"_s), u"pak"_s, true);
    if (!chosen.isEmpty())
        FED->setText(chosen);
}

void TSavePakDlg::BitBtn1Click()
{
    const QString path = FED->text();
    // Answering no returns before any member has changed, and the dialog stays open with its boxes
    // untouched.
    if (!path.isEmpty() && QFileInfo::exists(path)
        && !Seams::dialogs().question(this, u"Conferma"_s, u"Il file esiste già, lo sostituisco?"_s))
        return;
    PakFileName = path;
    PakHeader.AuthorName.assign(cp1252Bytes(AEd->text()));
    PakHeader.AuthorEmail.assign(cp1252Bytes(EED->text()));
    // Zero the whole field first: a shorter new password must not leave the old one's tail in the file.
    PakHeader.Password = {};
    PakHeader.Password.assign(cp1252Bytes(PED->text()));
    accept();
}
