#pragma once

// The settings page: the archive and its header, the music, starting with the
// desktop session, and the auto-close countdown. It shows the settings it is
// given and signals each edit the user makes; "OK" signals `confirmed`. What
// the edits change (the session, the autostart entry) is left to its listeners.

#include "page_widgets.h"

#include <cstdint>
#include <string>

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
    explicit SettingsPage(QWidget* parent);

    // Shows `settings`: the archive and music names, the three boxes and the
    // seconds (`startsAtLogin` for the first box). A control whose state
    // changes signals its edit, as a click would; the first listener that
    // fails ends the showing.
    void showSettings(const ViewerSettings& settings, bool startsAtLogin);
    // Ticks the first box or not, signalling nothing: the entry as it is.
    void showStartsAtLogin(bool on);
    // The archive's name alone (native path), before the rest is shown.
    void showArchiveName(const std::string& archiveFile);
    void showArchiveHeader(const HeaderRec& header);

    // Adds the page's texts, boxes, line, buttons and tile to what a skin dresses.
    void addSkinnedParts(SkinnedWidgets& widgets) const;

signals:
    void confirmed();
    // The user's edits (paths in native bytes). A number of seconds that cannot
    // be read is an error, and nothing is signalled.
    void archiveFileChosen(const std::string& path);
    void audioFileChosen(const std::string& path);
    void startAtLoginChanged(bool on);
    void autoCloseChanged(bool on);
    void autoCloseSecondsChanged(std::int32_t seconds);
    void playMusicChanged(bool on);

private:
    void chooseArchive();
    void chooseMusic();
    void startAtLoginClicked();
    void autoCloseClicked();
    void playMusicClicked();
    void secondsEdited();
    void showMusicName(const std::string& audioFile);

    // The files shown, where their choosers open.
    std::string m_archiveFile;
    std::string m_audioFile;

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
