#pragma once

// The pack dialog: the archive's file name and the header data written into
// it (maker's name, e-mail address, password). It works on its own copy of the
// header, which the caller takes back when the dialog closes with OK. The
// archive is written from within "Salva", so a write that fails leaves the
// dialog open with everything typed in it, to try again or choose another name.

#include "archive_file.h"

#include <functional>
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
    // Writes the archive `fileName` with `header`: true when done. On false the
    // dialog stays open; a `fileName` changed by the call is proposed in its box.
    using Write = std::function<bool(QString& fileName, const HeaderRec& header)>;
    void setWrite(Write write) { m_write = std::move(write); }

protected:
    void showEvent(QShowEvent* event) override;
    // A new desktop font: the dialog takes the size its texts need.
    void changeEvent(QEvent* event) override;

private:
    void fitToFont();
    // The file name and the header into the boxes.
    void showValues();
    // "..." : the file dialog for the archive's name.
    void chooseFile();
    // "Salva": asks before replacing a file, then takes the boxes back.
    void confirm();

    QString m_fileName;
    HeaderRec m_header;
    Write m_write;

    QLineEdit* m_fileBox = nullptr;
    QLineEdit* m_authorBox = nullptr;
    QLineEdit* m_emailBox = nullptr;
    QLineEdit* m_passwordBox = nullptr;
    QToolButton* m_browseButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
