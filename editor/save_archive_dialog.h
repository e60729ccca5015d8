#pragma once

// The pack dialog: the archive's file name and the header data written into
// it (maker's name, e-mail address, password). It works on its own copy of the
// header, which the caller takes back when the dialog closes with OK.

#include "archive_file.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

class SaveArchiveDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 446;
    static constexpr int ClientHeight = 230;

    explicit SaveArchiveDialog(QWidget* parent = nullptr);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    const HeaderRec& header() const { return m_header; }
    void setHeader(const HeaderRec& header) { m_header = header; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The file name and the header into the boxes.
    void showValues();
    // "..." : the file dialog for the archive's name.
    void chooseFile();
    // "Salva": asks before replacing a file, then takes the boxes back.
    void confirm();

    QString m_fileName;
    HeaderRec m_header;

    QLineEdit* m_fileBox = nullptr;
    QLineEdit* m_authorBox = nullptr;
    QLineEdit* m_emailBox = nullptr;
    QLineEdit* m_passwordBox = nullptr;
    QToolButton* m_browseButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
