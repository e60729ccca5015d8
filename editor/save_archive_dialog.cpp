#include "save_archive_dialog.h"

#include "design_sized.h"
#include "editor_art.h"
#include "editor_texts.h"
#include "password_box.h"
#include "paths.h"
#include "qt_text.h"
#include "seams.h"
#include "text_input.h"

#include <algorithm>
#include <iterator>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit* box(QWidget* parent, const QString& name, int leastWidth)
{
    auto* edit = new DesignSized<QLineEdit>(QSize(leastWidth, 21), parent);
    edit->setObjectName(name);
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

    auto* intro
        = new QLabel(tr("Questa procedura consente la creazione di un archivio compatibile con Velaria 2000"), this);
    intro->setObjectName(u"Label5"_s);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    intro->setContentsMargins(9, 0, 0, 0);
    intro->setMinimumHeight(29);
    QFont bold;
    bold.setBold(true);
    intro->setFont(bold);
    QPalette grey = intro->palette();
    grey.setColor(QPalette::WindowText,
        readableInk(QColor(128, 128, 128), grey.color(QPalette::Window), grey.color(QPalette::WindowText)));
    intro->setPalette(grey);

    m_fileBox = box(this, u"FED"_s, 267);
    m_browseButton = new DesignSized<QToolButton>(QSize(25, 25), this);
    m_browseButton->setObjectName(u"SpeedButton1"_s);
    m_browseButton->setText(u"..."_s);
    // Reached by Tab after the file box; a click leaves the focus where it was.
    m_browseButton->setFocusPolicy(Qt::TabFocus);
    m_browseButton->setAccessibleName(tr("Scegli il file"));
    m_authorBox = box(this, u"AEd"_s, 300);
    m_emailBox = box(this, u"EED"_s, 300);
    m_passwordBox = box(this, u"PED"_s, 202);
    makePasswordBox(m_passwordBox);
    m_passwordBox->setMaxLength(24);
    // The header fields hold Windows-1252 text only.
    for (QLineEdit* field : {m_authorBox, m_emailBox, m_passwordBox})
        field->setValidator(new EntryTextValidator({}, field));

    m_saveButton = new DesignSized<QPushButton>(QSize(75, 25), confirmPicture(), tr("Salva"), this);
    m_saveButton->setObjectName(u"BitBtn1"_s);
    // Enter in any box saves.
    m_saveButton->setDefault(true);
    m_cancelButton = new DesignSized<QPushButton>(QSize(75, 25), cancelPicture(), tr("Annulla"), this);
    m_cancelButton->setObjectName(u"BitBtn2"_s);

    // The design's sizes are the least each control takes (ClientWidth by
    // ClientHeight for the whole dialog): a larger desktop font or a longer
    // translation widens and deepens the dialog instead of cutting its texts.
    // The boxes start in one column, each label right-aligned before its box.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(5);
    fields->setVerticalSpacing(6);
    fields->setColumnMinimumWidth(0, 110);
    const struct
    {
        QString name;
        QString text;
        QLineEdit* box;
        QWidget* beside;
        bool fillsRow; // else as wide as the design has it, whatever room the row has
    } rows[] = {
        {u"Label4"_s, tr("Nome del file"), m_fileBox, m_browseButton, true},
        {u"Label1"_s, tr("Archivio creato da"), m_authorBox, nullptr, true},
        {u"Label2"_s, tr("email autore"), m_emailBox, nullptr, true},
        {u"Label3"_s, tr("password"), m_passwordBox, nullptr, false},
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        auto* label = new QLabel(rows[i].text, this);
        label->setObjectName(rows[i].name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(rows[i].box);
        fields->addWidget(label, i, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(1);
        line->addWidget(rows[i].box, rows[i].fillsRow ? 1 : 0);
        if (rows[i].beside)
            line->addWidget(rows[i].beside);
        if (!rows[i].fillsRow)
            line->addStretch(1);
        fields->addLayout(line, i, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 20, 21);
    column->setSpacing(0);
    column->addWidget(intro);
    column->addSpacing(18);
    column->addLayout(fields);
    column->addSpacing(27);
    column->addStretch(1);
    column->addLayout(buttons);
    fitToFont();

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

void SaveArchiveDialog::fitToFont()
{
    // A dialog of one size, never smaller than the design's, deep enough for
    // its first line wrapped at the width the dialog takes. The inner layouts
    // are brought up to date first: a font change reaches them later otherwise.
    layout()->activate();
    const int width = std::max(int(ClientWidth), sizeHint().width());
    setFixedSize(width, std::max({int(ClientHeight), sizeHint().height(), heightForWidth(width)}));
}

void SaveArchiveDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange)
        fitToFont();
    QDialog::changeEvent(event);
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
