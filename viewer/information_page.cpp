/*
 * Builds the information page at fixed pixel positions and decides in the constructor, from the
 * configured address and home page, which contact lines show and where the site link leads. The
 * link is kept only in its label; `websiteLink` and `openWebsite` read it back from there. The
 * emblem waits for `shown`, and `addSkinnedParts` sorts the widgets by role.
 */
#include "information_page.h"

#include "builtin_pictures.h"
#include "link_label.h"
#include "picture_button.h"
#include "program_places.h"
#include "qt_text.h"
#include "skin_wearing.h"
#include "viewer_texts.h"
#include "wrap_label.h"

#include <QDesktopServices>
#include <QLocale>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace PageWidgets;
using namespace ViewerTexts;

namespace {

// The program's locale is the session's, with C/POSIX taken as Italian (main).
std::vector<std::string> sessionLanguages()
{
    // Keeps the order of `uiLanguages`, which lists the preferred language first, and converts
    // each name to UTF-8.
    std::vector<std::string> languages;
    for (const QString& language : QLocale().uiLanguages())
        languages.push_back(language.toStdString());
    return languages;
}

} // namespace

InformationPage::InformationPage(const ProgramPlaces& places, QWidget* parent)
    : NotebookPage(parent, u"Info"_s, u"Wallpaper1"_s)
{
    setAccessibleName(kInformationItem);
    const QFont textFont = pixelFont(u"Comic Sans MS"_s, 11);
    m_emblem = new QLabel(this);
    m_emblem->setObjectName(u"Emu"_s);
    // The same 80 x 74 as the emblem picture, so it fits without being cut.
    m_emblem->setGeometry(50, 20, 80, 74);

    m_programName = makeLabel(this, u"ProgL"_s, QRect(141, 24, 120, 24), kProgramName,
        pixelFont(u"MS Sans Serif"_s, 19, true), kMaroon, Qt::AlignLeft);
    m_versionNotice = makeLabel(this, u"L0"_s, QRect(141, 57, 174, 30),
        kVersionLine.toString() + u'\n' + kMakerNotice.toString(), textFont, kMaroon, Qt::AlignLeft);
    m_quote = makeLabel<WrapLabel>(
        this, u"La"_s, QRect(29, 97, 316, 31), kAphorismQuote, textFont, kMaroon, Qt::AlignHCenter);
    m_quote->setWordWrap(true);
    m_contactCaption
        = makeLabel(this, u"L3"_s, QRect(88, 169, 177, 15), kContactCaption, textFont, kMaroon, Qt::AlignHCenter);

    const QFont linkFont = pixelFont(u"MS Sans Serif"_s, 11, true, false, true);
    m_makerEmail = makeLabel<LinkLabel>(
        this, u"Url1"_s, QRect(127, 184, 120, 13), kMakerEmail, linkFont, kMaroon, Qt::AlignHCenter);
    m_makerEmail->setLink(LinkLabel::mailtoLink(kMakerEmail, kTitle));
    m_makerEmail->setToolTip(kEmailMakerTip);
    // A product configured without an address has nobody to write to.
    if (kMakerEmail.isEmpty()) {
        m_contactCaption->hide();
        m_makerEmail->hide();
    }
    m_updatesCaption
        = makeLabel(this, u"L4"_s, QRect(46, 203, 259, 15), kUpdatesCaption, textFont, kMaroon, Qt::AlignHCenter);
    // Without a home page the link falls back to the user guide on disk, and the caption changes
    // with it. The guide's path is looked up in both cases but used only in this one;
    // `fromLocalFile` turns it into a file URL.
    const bool guide = kHomePage.isEmpty();
    m_website = makeLabel<LinkLabel>(this, u"Url2"_s, QRect(42, 219, 290, 19), guide ? kGuideCaption : kHomePage,
        linkFont, kMaroon, Qt::AlignHCenter);
    const std::string& guideFile = GuideFileFor(places, sessionLanguages());
    m_website->setLink(guide ? QUrl::fromLocalFile(fromNative(guideFile)) : QUrl(kHomePage));
    m_website->setToolTip(kVisitSiteTip);

    m_okButton = makeButton(this, u"OK1Btn"_s, QRect(148, 240, 75, 25));
    setButtonPictures(m_okButton, BuiltinPictures::okButton, false, false, true);
    m_okButton->setAccessibleName(kOkButton);
    connect(m_okButton, &QAbstractButton::clicked, this, &InformationPage::confirmed);
}

QUrl InformationPage::websiteLink() const
{
    return m_website->target();
}

void InformationPage::openWebsite() const
{
    // An empty or malformed link is passed over silently, so callers need not check first.
    const QUrl url = websiteLink();
    if (url.isValid() && !url.isEmpty())
        QDesktopServices::openUrl(url);
}

// Later visits find the pixmap already set and skip the drawing. The base class is called every
// time, whether or not the emblem was drawn.
void InformationPage::shown()
{
    // The emblem is drawn the first time the page is seen.
    if (m_emblem->pixmap().isNull())
        m_emblem->setPixmap(BuiltinPictures::emblem());
    NotebookPage::shown();
}

void InformationPage::addSkinnedParts(SkinnedWidgets& widgets) const
{
    widgets.otherWallpapers << wallpaper();
    // The contact caption and address are listed even when the constructor has hidden them, so no
    // entry here is conditional. The emblem is left out and keeps its own picture.
    widgets.texts << m_programName << m_versionNotice << m_quote << m_contactCaption << m_makerEmail << m_updatesCaption
                  << m_website;
    widgets.okButtons << m_okButton;
}
