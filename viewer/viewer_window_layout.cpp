// Builds the window's controls: every control at its place, with its font,
// colour and text, and the popup menu; and lists what a skin dresses.

#include "builtin_pictures.h"
#include "fx_image.h"
#include "hover_check_box.h"
#include "link_label.h"
#include "page_widgets.h"
#include "picture_button.h"
#include "popup_menu.h"
#include "qt_text.h"
#include "settings_page.h"
#include "skin_wearing.h"
#include "tiled_wallpaper.h"
#include "viewer_texts.h"
#include "viewer_window.h"
#include "wrap_label.h"

#include <QAction>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QStackedWidget>
#include <QTimer>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace PageWidgets;
using namespace ViewerTexts;

namespace {

// Creates the window's widgets at fixed pixel places and stores pointers to them in members that
// the rest of the window uses. buildWindow makes the frame, the page stack, the menu and the
// timers, and calls one builder for each of the main, information and help pages; the settings
// page comes from its own class. skinnedWidgets then gathers the same pointers for the code that
// applies a skin, so it needs buildWindow to have run. No signals are connected and no timers
// started here.
constexpr int kWindowWidth = 421;
constexpr int kWindowHeight = 324;

// The program's locale is the session's, with C/POSIX taken as Italian (main).
std::vector<std::string> sessionLanguages()
{
    // uiLanguages() lists the languages by preference, and the loop keeps that order, so the first
    // entry is the one the user wants most.
    std::vector<std::string> languages;
    for (const QString& language : QLocale().uiLanguages())
        languages.push_back(language.toStdString());
    return languages;
}

} // namespace

// Runs before anything that reads the control members, since they get their values here. Widgets
// and timers created with the window as parent are deleted by Qt along with it, so they need no
// delete of their own.
void ViewerWindow::buildWindow()
{
    setObjectName(u"MainForm"_s);
    setWindowTitle(kTitle);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setFixedSize(kWindowWidth, kWindowHeight);
    setFont(pixelFont(u"MS Sans Serif"_s, 11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Lets the window itself take the keyboard focus, by Tab or by click, so that key presses can
    // reach it when no control holds the focus.
    setFocusPolicy(Qt::StrongFocus);

    // Created before the page stack on purpose: sibling widgets stack in the order they are made,
    // and the frame fills the whole 421 by 324 window. Made later, it would lie over the pages and
    // take their mouse clicks.
    m_frame = new FxImage(this);
    m_frame->setObjectName(u"FxImage"_s);
    m_frame->setGeometry(0, 0, kWindowWidth, kWindowHeight);
    // The window's event filter sees the frame's events before the frame does.
    m_frame->installEventFilter(this);
    m_frame->setAccessibleName(kFrameName);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(u"Notebook"_s);
    m_pages->setGeometry(kPagesGeometry);
    m_pages->setAutoFillBackground(true);
    m_pages->setAccessibleName(kPagesName);

    // The order of the addWidget calls fixes the page indexes, and these must match the Page
    // values: main 0, settings 1, information 2, help 3. A page inserted in between would make
    // setCurrentIndex(SetupPage) open the wrong one.
    m_mainPage = new NotebookPage(m_pages, u"Main"_s, u"Wallpaper0"_s);
    m_pages->addWidget(m_mainPage);
    m_settingsPage = new SettingsPage(m_session.settings(), m_pages);
    m_pages->addWidget(m_settingsPage);
    m_informationPage = new NotebookPage(m_pages, u"Info"_s, u"Wallpaper1"_s);
    m_pages->addWidget(m_informationPage);
    m_helpPage = new NotebookPage(m_pages, u"Help"_s, u"Wallpaper2"_s);
    m_pages->addWidget(m_helpPage);

    m_mainPage->setAccessibleName(kTitle);
    m_settingsPage->setAccessibleName(kSettingsCaption);
    m_informationPage->setAccessibleName(kInformationItem);
    m_helpPage->setAccessibleName(kHelpCaption);

    // The builders fill pages that must already exist, so they come after the stack is complete.
    buildMainPage(m_mainPage);
    buildInformationPage(m_informationPage);
    buildHelpPage(m_helpPage);
    buildMenu();

    // The page set opens on the settings page until the start-up shows the main page.
    m_pages->setCurrentIndex(SetupPage);

    // The close timer gets no interval here, because its length depends on the settings and is
    // worked out whenever the countdown starts. The rotation timer's interval comes from the
    // options, 20000 ms by default.
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(u"CloseTimer"_s);
    m_demoRotationTimer = new QTimer(this);
    m_demoRotationTimer->setObjectName(u"Timer1"_s);
    m_demoRotationTimer->setInterval(m_options.informationInterval);
}

// Positions are relative to the page, not to the window. The texts given here are starting values.
void ViewerWindow::buildMainPage(NotebookPage* page)
{
    // The button shows a picture instead of a caption, so the tip also serves as the name a screen
    // reader speaks.
    m_menuButton = makeButton(page, u"MenuBtn"_s, QRect(12, 6, 20, 20));
    m_menuButton->setToolTip(kMenuTip);
    m_menuButton->setAccessibleName(kMenuTip);
    m_menuButton->setWhiteTransparent(true);
    setButtonPictures(m_menuButton, BuiltinPictures::menuButton, false, true, true);

    m_date = makeLabel(page, u"Dt"_s, QRect(55, 6, 261, 20), u"Dt"_s, pixelFont(u"Arial"_s, 13, false, true), kMaroon,
        Qt::AlignHCenter);

    m_closeButton = makeButton(page, u"CloseBtn"_s, QRect(338, 4, 20, 20));
    m_closeButton->setToolTip(kCloseTip);
    m_closeButton->setAccessibleName(kCloseTip);
    m_closeButton->setWhiteTransparent(true);
    setButtonPictures(m_closeButton, BuiltinPictures::closeButton, false, true, true);

    m_mainLine = makeLine(page, u"TopLine1"_s, QRect(16, 28, 338, 1), kMaroon);

    // The box ends at y = 42 + 195 = 237, which leaves 8 pixels before the author's line at 245.
    // Making it taller by more than that would overlap the author. The quotation marks are added
    // here and are not part of the text constant.
    m_aphorism = makeLabel<WrapLabel>(page, u"L"_s, QRect(21, 42, 329, 195), u'"' + kBuiltInAphorism.toString() + u'"',
        pixelFont(u"Comic Sans MS"_s, 16), kMaroon, Qt::AlignHCenter);
    m_aphorism->setWordWrap(true);

    m_author = makeLabel(page, u"Sign"_s, QRect(225, 245, 126, 17), kBuiltInAttribution,
        pixelFont(u"Lucida Sans"_s, 15, false, true), kMaroon, Qt::AlignRight);
    describeAphorism();
}

void ViewerWindow::buildInformationPage(NotebookPage* page)
{
    const QFont textFont = pixelFont(u"Comic Sans MS"_s, 11);
    // Gets only its name and place here, with no picture or text.
    m_emblem = new QLabel(page);
    m_emblem->setObjectName(u"Emu"_s);
    m_emblem->setGeometry(50, 20, 80, 74);

    m_programName = makeLabel(page, u"ProgL"_s, QRect(141, 24, 120, 24), kProgramName,
        pixelFont(u"MS Sans Serif"_s, 19, true), kMaroon, Qt::AlignLeft);
    m_versionNotice = makeLabel(page, u"L0"_s, QRect(141, 57, 174, 30),
        kVersionLine.toString() + u'\n' + kMakerNotice.toString(), textFont, kMaroon, Qt::AlignLeft);
    m_quote = makeLabel<WrapLabel>(
        page, u"La"_s, QRect(29, 97, 316, 31), kAphorismQuote, textFont, kMaroon, Qt::AlignHCenter);
    m_quote->setWordWrap(true);
    m_contactCaption
        = makeLabel(page, u"L3"_s, QRect(88, 169, 177, 15), kContactCaption, textFont, kMaroon, Qt::AlignHCenter);

    const QFont linkFont = pixelFont(u"MS Sans Serif"_s, 11, true, false, true);
    m_makerEmail = makeLabel<LinkLabel>(
        page, u"Url1"_s, QRect(127, 184, 120, 13), kMakerEmail, linkFont, kMaroon, Qt::AlignHCenter);
    m_makerEmail->setLink(LinkLabel::mailtoLink(kMakerEmail, kTitle));
    m_makerEmail->setToolTip(kEmailMakerTip);
    // A product configured without an address has nobody to write to.
    if (kMakerEmail.isEmpty()) {
        // An explicitly hidden child stays hidden when its page is shown, so doing this once is
        // enough.
        m_contactCaption->hide();
        m_makerEmail->hide();
    }
    m_updatesCaption
        = makeLabel(page, u"L4"_s, QRect(46, 203, 259, 15), kUpdatesCaption, textFont, kMaroon, Qt::AlignHCenter);
    // Without a home page, the same label becomes a link to the local guide, with its own caption.
    const bool guide = kHomePage.isEmpty();
    m_website = makeLabel<LinkLabel>(page, u"Url2"_s, QRect(42, 219, 290, 19), guide ? kGuideCaption : kHomePage,
        linkFont, kMaroon, Qt::AlignHCenter);
    // The guide is looked up in either case, though its path is used only when there is no home
    // page.
    const std::string& guideFile = GuideFileFor(m_session.places(), sessionLanguages());
    // fromLocalFile turns the path into a file URL; a bare path parsed by QUrl could have its
    // drive letter taken for a scheme.
    m_website->setLink(guide ? QUrl::fromLocalFile(fromNative(guideFile)) : QUrl(kHomePage));
    m_website->setToolTip(kVisitSiteTip);

    m_informationOkButton = makeButton(page, u"OK1Btn"_s, QRect(148, 240, 75, 25));
    setButtonPictures(m_informationOkButton, BuiltinPictures::okButton, false, false, true);
    m_informationOkButton->setAccessibleName(kOkButton);
}

void ViewerWindow::buildHelpPage(NotebookPage* page)
{
    m_helpTitle = makeLabel(page, u"HelpLabel"_s, QRect(123, 6, 125, 16), kHelpCaption, pixelFont(u"Arial"_s, 13, true),
        kMaroon, Qt::AlignHCenter);
    m_helpLine = makeLine(page, u"TopLine4"_s, QRect(13, 28, 345, 1), kMaroon);
    m_helpText = makeLabel<WrapLabel>(page, u"HelpL"_s, QRect(21, 34, 329, 150), kHelpText,
        pixelFont(u"Comic Sans MS"_s, 11), kMaroon, Qt::AlignHCenter);
    m_helpText->setWordWrap(true);
    // Same rectangle as the information page's OK button, so the button stays put from page to
    // page.
    m_helpOkButton = makeButton(page, u"Ok2Btn"_s, QRect(148, 240, 75, 25));
    setButtonPictures(m_helpOkButton, BuiltinPictures::okButton, false, false, true);
    m_helpOkButton->setAccessibleName(kOkButton);
}

// Entries appear in the order they are added. The actions are kept in members so that other code
// can reach them later.
void ViewerWindow::buildMenu()
{
    m_menu = new StyledPopupMenu(this);
    m_menu->setObjectName(u"MainMenu"_s);
    m_menu->setFont(pixelFont(u"Comic Sans MS"_s, 11));
    m_menu->setBandText(kTitle);
    m_menu->setBandWidth(30);
    m_menu->setBandFont(pixelFont(u"Comic Sans MS"_s, 15, true));
    m_menu->setBandTextColor(Qt::white);
    m_menu->setBandColors(kMenuMaroon, QColor(214, 160, 140));
    PopupMenuColors colors;
    colors.border = Qt::black;
    colors.menu = QColor(250, 251, 227);
    colors.menuText = kMenuMaroon;
    colors.highlight = kMenuMaroon;
    colors.highlightText = Qt::white;
    colors.line = kMaroon;
    m_menu->setColors(colors);
    m_menu->setRightMargin(2);

    // Object names are set apart from the captions, so an entry can be found by name whatever its
    // caption says.
    auto addItem = [this](const QString& name, const QString& caption) {
        QAction* action = m_menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    auto addSeparator = [this](const QString& name) { m_menu->addSeparator()->setObjectName(name); };
    m_anotherAction = addItem(u"Unaltro1"_s, kAnotherItem);
    m_anotherAction->setEnabled(false); // until an archive of two entries or more is read
    m_copyAction = addItem(u"Copia1"_s, kCopyItem);
    addSeparator(u"N0"_s);
    m_settingsAction = addItem(u"Impostazioni1"_s, kSettingsCaption);
    m_appearanceAction = addItem(u"Aspetto1"_s, kAppearanceItem);
    addSeparator(u"N1"_s);
    m_helpAction = addItem(u"Aiuto1"_s, kHelpCaption);
    m_websiteAction = addItem(u"Vaialsito1"_s, kWebsiteItem);
    m_informationAction = addItem(u"Informazioni1"_s, kInformationItem);
    addSeparator(u"N2"_s);
    m_exitAction = addItem(u"Esci1"_s, kExitItem);
    // The menu shows the window's keys beside their entries; the window handles
    // the keys itself, so these never act as shortcuts of their own.
    const std::pair<QAction*, QKeySequence> keys[]
        = {{m_anotherAction, QKeySequence(Qt::Key_Space)}, {m_copyAction, QKeySequence(QKeySequence::Copy)},
            {m_helpAction, QKeySequence(Qt::Key_F1)}, {m_exitAction, QKeySequence(Qt::Key_Escape)}};
    for (const auto& [action, key] : keys) {
        // Set before the key: an action's default context covers the whole window, where Space or
        // Escape would be caught as a shortcut before reaching keyPressEvent.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcut(key);
    }
}

// Hands out borrowed pointers: the widgets stay owned by their Qt parents, and the result must not
// outlive the window. The const_cast is there because the method is const while the struct takes a
// window that can be changed.
SkinnedWidgets ViewerWindow::skinnedWidgets() const
{
    SkinnedWidgets widgets;
    widgets.window = const_cast<ViewerWindow*>(this);
    widgets.pages = m_pages;
    widgets.frame = m_frame;
    widgets.wallpaper = m_mainPage->wallpaper();
    // The main page's wallpaper is kept apart from the other three, so a skin can treat it
    // differently.
    widgets.otherWallpapers = {m_settingsPage->wallpaper(), m_informationPage->wallpaper(), m_helpPage->wallpaper()};
    widgets.menuButton = m_menuButton;
    widgets.closeButton = m_closeButton;
    widgets.menu = m_menu;
    // The settings page adds its own parts to the same struct, as its controls are not members of
    // the window.
    m_settingsPage->addSkinnedParts(widgets);
    // A label added to one of the pages built here has to be listed too, or it is not passed on
    // for dressing. The same goes for the lines and OK buttons below.
    widgets.texts << m_aphorism << m_date << m_author << m_programName << m_versionNotice << m_quote << m_contactCaption
                  << m_makerEmail << m_updatesCaption << m_website << m_helpTitle << m_helpText;
    widgets.lines << m_mainLine << m_helpLine;
    widgets.okButtons << m_informationOkButton << m_helpOkButton;
    return widgets;
}
