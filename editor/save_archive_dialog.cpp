#include "save_archive_dialog.h"

#include "editor_art.h"
#include "editor_texts.h"
#include "password_box.h"
#include "paths.h"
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

SaveArchiveDialog::SaveArchiveDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Each control keeps its design name as its object name, which tests find it by.
    setObjectName(u"SavePakDlg"_s);
    // "Crazione" is the caption as users have always seen it: the spelling stays.
    setWindowTitle(tr("Crazione archivio velaria"));
    setFixedSize(ClientWidth, ClientHeight);
    const QFont font = designFont();
    setFont(font);

    auto* intro
        = new QLabel(tr("Questa procedura consente la creazione di un archivio compatibile con Velaria 2000"), this);
    intro->setObjectName(u"Label5"_s);
    intro->setGeometry(17, 8, 402, 29);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = font;
    bold.setBold(true);
    intro->setFont(bold);
    QPalette grey = intro->palette();
    grey.setColor(QPalette::WindowText,
        readableInk(QColor(128, 128, 128), grey.color(QPalette::Window), grey.color(QPalette::WindowText)));
    intro->setPalette(grey);

    m_fileBox = box(this, u"FED"_s, {123, 55, 267, 21});
    m_browseButton = new QToolButton(this);
    m_browseButton->setObjectName(u"SpeedButton1"_s);
    m_browseButton->setText(u"..."_s);
    m_browseButton->setGeometry(391, 54, 25, 25);
    // Reached by Tab after the file box; a click leaves the focus where it was.
    m_browseButton->setFocusPolicy(Qt::TabFocus);
    m_browseButton->setAccessibleName(tr("Scegli il file"));
    m_authorBox = box(this, u"AEd"_s, {123, 82, 300, 21});
    m_emailBox = box(this, u"EED"_s, {122, 109, 300, 21});
    m_passwordBox = box(this, u"PED"_s, {123, 136, 202, 21});
    makePasswordBox(m_passwordBox);
    m_passwordBox->setMaxLength(24);
    // The header fields hold Windows-1252 text only.
    for (QLineEdit* field : {m_authorBox, m_emailBox, m_passwordBox})
        field->setValidator(new EntryTextValidator({}, field));

    rightLabel(this, u"Label4"_s, tr("Nome del file"), 55)->setBuddy(m_fileBox);
    rightLabel(this, u"Label1"_s, tr("Archivio creato da"), 82)->setBuddy(m_authorBox);
    rightLabel(this, u"Label2"_s, tr("email autore"), 109)->setBuddy(m_emailBox);
    rightLabel(this, u"Label3"_s, tr("password"), 136)->setBuddy(m_passwordBox);

    m_saveButton = new QPushButton(confirmPicture(), tr("Salva"), this);
    m_saveButton->setObjectName(u"BitBtn1"_s);
    m_saveButton->setGeometry(268, 184, 75, 25);
    // Enter in any box saves.
    m_saveButton->setDefault(true);
    m_cancelButton = new QPushButton(cancelPicture(), tr("Annulla"), this);
    m_cancelButton->setObjectName(u"BitBtn2"_s);
    m_cancelButton->setGeometry(351, 184, 75, 25);

    setTabOrder(m_authorBox, m_emailBox);
    setTabOrder(m_emailBox, m_passwordBox);
    setTabOrder(m_passwordBox, m_saveButton);
    setTabOrder(m_saveButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_fileBox);
    setTabOrder(m_fileBox, m_browseButton);

    connect(m_saveButton, &QPushButton::clicked, this, &SaveArchiveDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browseButton, &QToolButton::clicked, this, &SaveArchiveDialog::chooseFile);
}

void SaveArchiveDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        showValues();
        m_saveButton->setFocus();
    }
    QDialog::showEvent(event);
}

void SaveArchiveDialog::showValues()
{
    m_fileBox->setText(m_fileName);
    m_authorBox->setText(fromCp1252(m_header.AuthorName.str()));
    m_emailBox->setText(fromCp1252(m_header.AuthorEmail.str()));
    m_passwordBox->setText(fromCp1252(m_header.Password.str()));
}

void SaveArchiveDialog::chooseFile()
{
    const QString folder = fromNative(ExtractFilePath(toNative(m_fileName)));
    const QString chosen = Seams::dialogs().saveFileName(
        this, kSaveAsCaption, m_fileName, folder, qtFileFilter(kArchiveFileType), u"pak"_s, true);
    if (!chosen.isEmpty())
        m_fileBox->setText(chosen);
}

void SaveArchiveDialog::confirm()
{
    const QString typed = m_fileBox->text();
    if (!typed.isEmpty() && QFileInfo::exists(typed)
        && !Seams::dialogs().questionDefaultNo(this, kConfirmTitle, tr("Il file esiste già, lo sostituisco?")))
        return;
    HeaderRec header = m_header;
    header.AuthorName.assign(cp1252Bytes(m_authorBox->text()));
    header.AuthorEmail.assign(cp1252Bytes(m_emailBox->text()));
    // Zero the whole field first: a shorter new password must not leave the old one's tail in the file.
    header.Password = {};
    header.Password.assign(cp1252Bytes(m_passwordBox->text()));
    QString path = typed;
    if (m_write && !m_write(path, header)) {
        if (path != typed)
            m_fileBox->setText(path);
        return;
    }
    m_fileName = path;
    m_header = header;
    accept();
}
