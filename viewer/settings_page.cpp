/*
 * Lays out the settings controls at fixed places, fills them from the settings and archive header
 * it is given, and turns each edit into a signal. Both the user's clicks and showSettings() end in
 * the same small handlers, which read the control's state and emit the page's signal. The paths
 * kept beside the file labels decide where the choosers open next. Text from files and paths is
 * flattened to one line and its label fitted again after each change.
 */
#include "settings_page.h"

#include "application.h"
#include "archive_file.h"
#include "builtin_pictures.h"
#include "day_of_year.h"
#include "hover_check_box.h"
#include "link_label.h"
#include "paths.h"
#include "picture_button.h"
#include "qt_text.h"
#include "seams.h"
#include "skin_wearing.h"
#include "text_utils.h"
#include "viewer_settings.h"
#include "viewer_texts.h"

#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;
using namespace PageWidgets;
using namespace ViewerTexts;

namespace {

// An edit box drawn flat: a single dark line instead of a sunken border.
class FlatLineEdit : public QLineEdit
{
public:
    // The margins keep the text clear of the outline that paintEvent() draws inside the widget.
    explicit FlatLineEdit(QWidget* parent)
        : QLineEdit(parent)
    {
        setFrame(false);
        setTextMargins(2, 1, 2, 1);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first, since its background would cover the outline. A one-pixel
        // pen draws one pixel beyond a rectangle's width and height, hence the -1: a 45 by 19 box
        // is outlined on its own outermost pixels.
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The separator the user's locale puts between day, month and year.
QChar dateSeparator()
{
    // Takes the first character of the short date format that is not a letter, a quote or a space:
    // "dd.MM.yyyy" gives a dot, "M/d/yy" a slash. A format without one falls back to the slash.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return c;
    }
    return u'/';
}

} // namespace

SettingsPage::SettingsPage(QWidget* parent)
    : NotebookPage(parent, u"Setup"_s, u"Wallpaper3"_s)
{
    // readerText() returns the accessible name, so this is also what a screen reader says when the
    // page comes into view.
    setAccessibleName(kSettingsCaption);
    const QFont labelFont = pixelFont(u"Comic Sans MS"_s, 12);
    m_title = makeLabel(this, u"SetupLabel"_s, QRect(145, 6, 81, 16), kSettingsCaption, pixelFont(u"Arial"_s, 13, true),
        kMaroon, Qt::AlignHCenter);
    m_titleLine = makeLine(this, u"TopLine2"_s, QRect(13, 28, 345, 1), kMaroon);

    m_archiveCaption
        = makeLabel(this, u"L1"_s, QRect(15, 52, 127, 17), kArchiveCaption, labelFont, Qt::black, Qt::AlignRight);
    m_archiveButton = makeButton(this, u"ArchiveBtn"_s, QRect(144, 48, 25, 25));
    setButtonPictures(m_archiveButton, BuiltinPictures::fileButton, false, false, true);
    m_archiveButton->setAccessibleName(kChooseArchiveName);
    m_archiveName = makeLabel(
        this, u"FL"_s, QRect(173, 52, 198, 16), kArchiveNamePlaceholder, labelFont, Qt::black, Qt::AlignLeft);

    // The three header captions are right-aligned to end at x = 153 (43 + 110, 115 + 38, 96 + 57),
    // and their values all start at 160. Keep these sums when moving a caption.
    m_authorCaption
        = makeLabel(this, u"L11"_s, QRect(43, 83, 110, 17), kAuthorCaption, labelFont, Qt::black, Qt::AlignRight);
    m_author = makeLabel(this, u"AuL"_s, QRect(160, 83, 211, 17), QString(), labelFont, Qt::black, Qt::AlignLeft);
    m_emailCaption
        = makeLabel(this, u"L22"_s, QRect(115, 99, 38, 17), kEmailCaption, labelFont, Qt::black, Qt::AlignRight);
    QFont linkFont = labelFont;
    linkFont.setUnderline(true);
    m_email
        = makeLabel<LinkLabel>(this, u"EmL"_s, QRect(160, 99, 211, 17), QString(), linkFont, Qt::black, Qt::AlignLeft);
    m_email->setToolTip(kEmailAuthorTip);
    m_packedCaption
        = makeLabel(this, u"L33"_s, QRect(96, 115, 57, 17), kPackedCaption, labelFont, Qt::black, Qt::AlignRight);
    m_packedOn = makeLabel(this, u"PsL"_s, QRect(160, 115, 211, 17), QString(), labelFont, Qt::black, Qt::AlignLeft);

    m_startAtLoginBox = makeCheckBox(this, u"CB1"_s, QRect(22, 153, 278, 17), kStartAtLoginText);
    m_autoCloseBox = makeCheckBox(this, u"CB2"_s, QRect(22, 179, 170, 17), kAutoCloseText);

    // An edit box measures its text as soon as it exists, loading its font.
    // Made under the aphorism's font, which the first frame needs anyway, it
    // loads nothing more; its own font comes when the page is first shown.
    setFont(pixelFont(u"Comic Sans MS"_s, 16));
    m_secondsEdit = new FlatLineEdit(this);
    m_secondsEdit->setObjectName(u"EdT"_s);
    m_secondsEdit->setGeometry(196, 178, 45, 19);
    deferFont(m_secondsEdit, pixelFont(u"MS Sans Serif"_s, 11));
    m_secondsEdit->setText(kSecondsPlaceholder);

    // Read as one line with the box: the caption spans the box's height, its text centred on the box's.
    m_secondsCaption = makeLabel(this, u"L03"_s, QRect(246, m_secondsEdit->y(), 39, m_secondsEdit->height()),
        kSecondsText, pixelFont(u"Comic Sans MS"_s, 11), Qt::black, Qt::AlignHCenter);
    // makeLabel() adds AlignTop to whatever it is given, so vertical centring has to be set
    // afterwards.
    m_secondsCaption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_secondsCaption->setBuddy(m_secondsEdit);
    m_secondsEdit->setAccessibleName(kSecondsName);
    m_playMusicBox = makeCheckBox(this, u"CB3"_s, QRect(22, 204, 110, 17), kPlayMusicText);
    m_musicButton = makeButton(this, u"MidifileBtn"_s, QRect(137, 201, 25, 25));
    setButtonPictures(m_musicButton, BuiltinPictures::fileButton, false, false, true);
    m_musicButton->setAccessibleName(kChooseMusicName);
    m_musicName = makeLabel(
        this, u"SoundL"_s, QRect(170, 204, 45, 15), kMusicNamePlaceholder, labelFont, kMaroon, Qt::AlignLeft);

    m_okButton = makeButton(this, u"OK0Btn"_s, QRect(148, 240, 75, 25));
    setButtonPictures(m_okButton, BuiltinPictures::okButton, false, false, true);
    m_okButton->setAccessibleName(kOkButton);

    // Connected only now, so that the placeholder put into the seconds box above does not reach
    // secondsEdited() and go out as an edit.
    connect(m_okButton, &QAbstractButton::clicked, this, &SettingsPage::confirmed);
    connect(m_archiveButton, &QAbstractButton::clicked, this, guarded(this, &SettingsPage::chooseArchive));
    connect(m_musicButton, &QAbstractButton::clicked, this, guarded(this, &SettingsPage::chooseMusic));
    connect(m_startAtLoginBox, &QCheckBox::toggled, this, guarded(this, &SettingsPage::startAtLoginClicked));
    connect(m_autoCloseBox, &QCheckBox::toggled, this, guarded(this, &SettingsPage::autoCloseClicked));
    connect(m_playMusicBox, &QCheckBox::toggled, this, guarded(this, &SettingsPage::playMusicClicked));
    connect(m_secondsEdit, &QLineEdit::textChanged, this, guarded(this, &SettingsPage::secondsEdited));
}

void SettingsPage::showSettings(const ViewerSettings& settings, bool startsAtLogin)
{
    showArchiveName(settings.ArchiveFile);
    // The blocker silences the box, not the page: `toggled` stays quiet while the handler, called
    // directly, still emits the page's signal, once. Calling it directly also lets a listener's
    // error end this function instead of passing through the guarded connection. An unchanged box
    // signals nothing.
    if (m_startAtLoginBox->isChecked() != startsAtLogin) {
        const QSignalBlocker block(m_startAtLoginBox);
        m_startAtLoginBox->setChecked(startsAtLogin);
        startAtLoginClicked();
    }
    if (m_autoCloseBox->isChecked() != settings.AutoClose) {
        const QSignalBlocker block(m_autoCloseBox);
        m_autoCloseBox->setChecked(settings.AutoClose);
        autoCloseClicked();
    }
    if (m_playMusicBox->isChecked() != settings.PlayMusic) {
        const QSignalBlocker block(m_playMusicBox);
        m_playMusicBox->setChecked(settings.PlayMusic);
        playMusicClicked();
    }
    showMusicName(settings.AudioFile);
    const QString seconds = QString::number(settings.AutoCloseSeconds);
    // The comparison is of text, not numbers: "07" in the box differs from 7, so it is rewritten
    // as "7" and signalled.
    if (m_secondsEdit->text() != seconds) {
        const QSignalBlocker block(m_secondsEdit);
        m_secondsEdit->setText(seconds);
        secondsEdited();
    }
}

void SettingsPage::showStartsAtLogin(bool on)
{
    // Without the blocker, `toggled` would run startAtLoginClicked() and report a choice the user
    // did not make.
    const QSignalBlocker block(m_startAtLoginBox);
    m_startAtLoginBox->setChecked(on);
}

void SettingsPage::showArchiveName(const std::string& archiveFile)
{
    // The whole path is kept for chooseArchive(), which opens in its folder; the label shows only
    // the file name.
    m_archiveFile = archiveFile;
    m_archiveName->setText(oneLine(fromNative(ExtractFileName(archiveFile))));
    LabelFit::fit(m_archiveName);
}

void SettingsPage::showMusicName(const std::string& audioFile)
{
    m_audioFile = audioFile;
    m_musicName->setText(oneLine(fromNative(ExtractFileName(audioFile))));
    LabelFit::fit(m_musicName);
}

void SettingsPage::showArchiveHeader(const HeaderRec& header)
{
    m_author->setText(oneLine(fromCp1252(header.AuthorName.str())));
    const QString email = oneLine(fromCp1252(header.AuthorEmail.str()));
    m_email->setText(email);
    // Whatever the archive holds, the link stays an e-mail link.
    m_email->setLink(LinkLabel::mailtoLink(email));
    int year = 0, month = 0, day = 0;
    DecodeDate(header.PackedAt, year, month, day);
    // Only the separator follows the locale; the order is day, month, year everywhere.
    const QChar separator = dateSeparator();
    // Each arg() fills the lowest marker left, so the separator takes both places of %2 at once.
    // With a dot, 5 March 2004 becomes "05.03.2004".
    m_packedOn->setText(u"%1%2%3%2%4"_s.arg(day, 2, 10, QLatin1Char('0'))
                            .arg(separator)
                            .arg(month, 2, 10, QLatin1Char('0'))
                            .arg(year, 4, 10, QLatin1Char('0')));
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (QLabel* label : {m_author, static_cast<QLabel*>(m_email), m_packedOn})
        LabelFit::fit(label);
}

void SettingsPage::addSkinnedParts(SkinnedWidgets& widgets) const
{
    // The page still owns these widgets, so the lists must not be used after it is gone. The
    // seconds edit box is in none of them and keeps its own look.
    widgets.texts << m_title << m_archiveCaption << m_archiveName << m_authorCaption << m_emailCaption
                  << m_packedCaption << m_author << m_email << m_packedOn << m_secondsCaption << m_musicName;
    widgets.checkBoxes << m_startAtLoginBox << m_autoCloseBox << m_playMusicBox;
    widgets.lines << m_titleLine;
    widgets.okButtons << m_okButton;
    widgets.fileButtons << m_archiveButton << m_musicButton;
    widgets.otherWallpapers << wallpaper();
}

void SettingsPage::chooseArchive()
{
    // Opens in the folder of the archive now shown. An empty answer means the user cancelled, and
    // nothing changes. Otherwise listeners hear of the choice first, so one that throws leaves the
    // old name in place.
    const QString chosen = Seams::dialogs().openFileName(window(), kChooseArchiveCaption,
        fromNative(ExtractFilePath(m_archiveFile)), qtFileFilter(kArchiveFilter), QString());
    if (chosen.isEmpty())
        return;
    const std::string path = toNative(chosen);
    emit archiveFileChosen(path);
    showArchiveName(path);
    // Only the header is shown now; the aphorisms of the new archive come at the next start.
    Archive archive;
    HeaderRec header;
    archive.ReadHeader(header, path);
    showArchiveHeader(header);
}

void SettingsPage::chooseMusic()
{
    // Runs like chooseArchive(), but the chosen file is not opened here.
    const QString chosen = Seams::dialogs().openFileName(
        window(), kChooseMusicCaption, fromNative(ExtractFilePath(m_audioFile)), qtFileFilter(kMusicFilter), QString());
    if (chosen.isEmpty())
        return;
    const std::string path = toNative(chosen);
    emit audioFileChosen(path);
    showMusicName(path);
}

void SettingsPage::startAtLoginClicked()
{
    // Reads the box rather than taking a parameter, so showSettings() must set the box before
    // calling this.
    emit startAtLoginChanged(m_startAtLoginBox->isChecked());
}

void SettingsPage::autoCloseClicked()
{
    emit autoCloseChanged(m_autoCloseBox->isChecked());
}

// The music is neither started nor stopped here: the choice counts from the next start.
void SettingsPage::playMusicClicked()
{
    emit playMusicChanged(m_playMusicBox->isChecked());
}

// Runs at each change of the text, not when editing ends: typing 15 into an empty box signals 1,
// then 15. The conversion comes before the emit, so a failed one signals nothing.
void SettingsPage::secondsEdited()
{
    // An unreadable number raises the conversion error and keeps the previous value.
    emit autoCloseSecondsChanged(StrToInt(m_secondsEdit->text().toStdString()));
}
