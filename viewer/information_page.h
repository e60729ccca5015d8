#pragma once

// The information page: the program's emblem, name and version, a quotation,
// and where to write to its maker and find its guide or web site; "OK" signals
// `confirmed`.

#include "page_widgets.h"

#include <QUrl>

class LinkLabel;
class PictureButton;
class WrapLabel;
struct ProgramPlaces;
struct SkinnedWidgets;

class InformationPage : public NotebookPage
{
    Q_OBJECT
public:
    // `places` tell where the installed user guide is.
    InformationPage(const ProgramPlaces& places, QWidget* parent);

    // The guide or web site the page links to.
    QUrl websiteLink() const;
    // Opens it, when there is one.
    void openWebsite() const;

    void shown() override;
    void addSkinnedParts(SkinnedWidgets& widgets) const;

signals:
    void confirmed();

private:
    // Each control's design name is its object name.
    QLabel* m_emblem = nullptr; // Emu
    QLabel* m_programName = nullptr; // ProgL
    QLabel* m_versionNotice = nullptr; // L0
    WrapLabel* m_quote = nullptr; // La
    QLabel* m_contactCaption = nullptr; // L3
    LinkLabel* m_makerEmail = nullptr; // Url1
    QLabel* m_updatesCaption = nullptr; // L4
    LinkLabel* m_website = nullptr; // Url2
    PictureButton* m_okButton = nullptr; // OK1Btn
};
