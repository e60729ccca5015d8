// The settings page: archive and music choice, start at login, auto-close.

#include "archive_file.h"
#include "autostart.h"
#include "common_utils.h"
#include "hover_check_box.h"
#include "main_form.h"
#include "qt_text.h"
#include "seams.h"
#include "viewer_texts.h"

#include <QFile>
#include <QLineEdit>

using namespace Qt::StringLiterals;

void TMainForm::ArchiveBtnClick()
{
    const QString chosen = Seams::dialogs().openFileName(this, u"Scelta archivio velaria"_s,
        fromNative(ExtractFilePath(m_session.settings().ArchiveFile)),
        qtFileFilter(u"Database velaria (*.pak)|*.pak"_s), QString());
    if (chosen.isEmpty())
        return;
    m_session.settings().ArchiveFile = toNative(chosen);
    setArchiveFileLabel();
    // Only the header is shown now; the aphorisms of the new archive come at the next start.
    TVlList archive;
    HeaderRec header;
    archive.ReadHeader(header, m_session.settings().ArchiveFile);
    ShowArchiveHeader(header);
}

void TMainForm::MidifileBtnClick()
{
    const QString chosen = Seams::dialogs().openFileName(this, u"Scelta file audio"_s,
        fromNative(ExtractFilePath(m_session.settings().AudioFile)),
        qtFileFilter(u"file midi (*.MID)|*.mid|file wav (*.WAV)|*.wav"_s), QString());
    if (chosen.isEmpty())
        return;
    m_session.settings().AudioFile = toNative(chosen);
    setAudioFileLabel();
}

void TMainForm::CB1Click()
{
    UpdateStartupShortcut();
}

void TMainForm::CB2Click()
{
    m_session.settings().AutoClose = CB2->isChecked();
}

// The music is neither started nor stopped here: the choice counts from the next start.
void TMainForm::CB3Click()
{
    m_session.settings().PlayMusic = CB3->isChecked();
}

void TMainForm::EdTChange()
{
    // An unreadable number raises the conversion error and keeps the previous value.
    m_session.settings().AutoCloseSeconds = StrToInt(EdT->text().toStdString());
}

void TMainForm::UpdateStartupShortcut()
{
    if (!CB1->isChecked()) {
        removeAutostartEntry(ViewerTexts::kTitle);
        return;
    }
    AutostartEntry entry;
    entry.name = ViewerTexts::kTitle;
    entry.comment = ViewerTexts::kTitle;
    entry.program = m_programFile;
    // The working folder is the program's folder, without the closing separator.
    QString folder = m_programFolder;
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    entry.folder = folder;
    // Installed, the icon theme holds the program's icon; portable, a picture beside it may.
    const QString icon = m_programFolder + u"velaria.png"_s;
    if (m_session.places().installed)
        entry.icon = u"velaria"_s;
    else if (QFile::exists(icon))
        entry.icon = icon;
    writeAutostartEntry(entry);
}

void TMainForm::StartMusic()
{
    // The window comes first: the music starts right after its first frame.
    afterFirstFrame([this] {
        if (!m_closingDone)
            m_music.start(fromNative(m_session.settings().AudioFile));
    });
}

void TMainForm::StopMusic()
{
    m_music.stop();
}
