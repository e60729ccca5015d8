#pragma once

// The pack dialog: the archive's file name and the header data written into
// it (maker's name, e-mail address, password). It works on its own copy of the
// header, which the caller takes back when the dialog closes with OK.

#include "archive_file.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TSavePakDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 446;
    static constexpr int ClientHeight = 230;

    explicit TSavePakDlg(QWidget* parent = nullptr);

    QString pakFileName() const { return PakFileName; }
    void setPakFileName(const QString& name) { PakFileName = name; }
    const HeaderRec& pakHeader() const { return PakHeader; }
    void setPakHeader(const HeaderRec& header) { PakHeader = header; }

    void FormShow();
    void BitBtn1Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString PakFileName;
    HeaderRec PakHeader;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* FED = nullptr;
    QLineEdit* AEd = nullptr;
    QLineEdit* EED = nullptr;
    QLineEdit* PED = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

// The archive path proposed for a document file: its extension (from the last
// dot of the file name) replaced by ".pak", or ".pak" appended.
QString pakFileNameFor(const QString& documentPath);
