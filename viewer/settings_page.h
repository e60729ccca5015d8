#pragma once

// The settings page: the archive and its header, the music, starting with the
// desktop session, and the auto-close countdown. It edits the settings it is
// given as the user works its controls; "OK" signals `confirmed`. Writing the
// autostart entry is left to whoever is told through onStartAtLoginChanged.

#include "page_widgets.h"

#include <functional>

class HoverCheckBox;
class LinkLabel;
class PictureButton;
class QFrame;
class QLabel;
class QLineEdit;
struct HeaderRec;
struct SkinnedWidgets;
struct ViewerSettings;

class SettingsPage : public NotebookPage
{
    Q_OBJECT
public:
    SettingsPage(ViewerSettings& settings, QWidget* parent);

    // Called with the box's new state whenever "start with the session" changes.
    void onStartAtLoginChanged(std::function<void(bool)> handler) { m_startAtLoginChanged = std::move(handler); }
    bool startsAtLogin() const;

    // Shows the settings being edited: the archive and music names, the three
    // boxes and the seconds (`startsAtLogin` for the first box). A control
    // whose state changes runs its handler, as a click would; the first
    // handler that fails ends the showing.
    void showSettings(bool startsAtLogin);
    void showArchiveName();
    void showArchiveHeader(const HeaderRec& header);

    // Adds the page's texts, boxes, line, buttons and tile to what a skin dresses.
    void addSkinnedParts(SkinnedWidgets& widgets) const;

signals:
    void confirmed();

private:
    void chooseArchive();
    void chooseMusic();
    void startAtLoginClicked();
    void autoCloseClicked();
    void playMusicClicked();
    void secondsEdited();
    void showMusicName();

    ViewerSettings& m_settings;
    std::function<void(bool)> m_startAtLoginChanged;

    // Each control's design name is its object name.
    QLabel* m_title = nullptr; // SetupLabel
    QFrame* m_titleLine = nullptr; // TopLine2
    QLabel* m_archiveCaption = nullptr; // L1
    PictureButton* m_archiveButton = nullptr; // ArchiveBtn
    QLabel* m_archiveName = nullptr; // FL
    QLabel* m_authorCaption = nullptr; // L11
    QLabel* m_author = nullptr; // AuL
    QLabel* m_emailCaption = nullptr; // L22
    LinkLabel* m_email = nullptr; // EmL
    QLabel* m_packedCaption = nullptr; // L33
    QLabel* m_packedOn = nullptr; // PsL
    HoverCheckBox* m_startAtLoginBox = nullptr; // CB1
    HoverCheckBox* m_autoCloseBox = nullptr; // CB2
    QLineEdit* m_secondsEdit = nullptr; // EdT
    QLabel* m_secondsCaption = nullptr; // L03
    HoverCheckBox* m_playMusicBox = nullptr; // CB3
    PictureButton* m_musicButton = nullptr; // MidifileBtn
    QLabel* m_musicName = nullptr; // SoundL
    PictureButton* m_okButton = nullptr; // OK0Btn
};
