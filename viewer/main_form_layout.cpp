// Builds the window's controls: every control at its place, with its font,
// colour and text, and the popup menu.

#include "builtin_pictures.h"
#include "fx_image.h"
#include "hover_check_box.h"
#include "label_fit.h"
#include "link_label.h"
#include "main_form.h"
#include "picture_button.h"
#include "popup_menu.h"
#include "qt_text.h"
#include "tiled_wallpaper.h"
#include "viewer_texts.h"
#include "wrap_label.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace ViewerTexts;

namespace {

// An edit box drawn flat: a single dark line instead of a sunken border.
class FlatLineEdit : public QLineEdit
{
public:
    // Fixes its own palette, white base and black text, so the box looks the same whatever colours
    // the page or desktop would pass down.
    explicit FlatLineEdit(QWidget* parent)
        : QLineEdit(parent)
    {
        // The style's own frame has to go, or it would show along with the line that paintEvent
        // draws.
        setFrame(false);
        // Keeps the text clear of the one-pixel outline, which is painted inside the widget's own
        // area.
        setTextMargins(2, 1, 2, 1);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        setPalette(pal);
    }

protected:
    // The base class paints first because it fills the background; an outline drawn before it
    // would be covered.
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        painter.setPen(Qt::black);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the -1.
        // For the 45 by 19 box the rectangle is 44 by 18 and the line covers columns 0 to 44 and
        // rows 0 to 18; unadjusted, its right and bottom sides would fall outside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

const QColor kMaroon(128, 0, 0);
const QColor kMenuMaroon(128, 64, 64);

// The page area is centred in the window: 25 + 371 leaves 25 pixels at the right of 421, and 21 +
// 282 leaves 21 at the bottom of 324. Change these three values together, or the visible frame
// becomes uneven.
constexpr int kWindowWidth = 421;
constexpr int kWindowHeight = 324;
constexpr QRect kNotebookGeometry(25, 21, 371, 282);

// Sizes are in pixels, not points, because every control sits in a box measured in pixels; point
// sizes would change with the screen's resolution and outgrow those boxes.
QFont pixelFont(const QString& family, int pixels, bool bold = false, bool italic = false, bool underline = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// Labels paint with WindowText by default; Text gets the same colour for widgets that paint with
// that role instead.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    widget->setPalette(pal);
}

// T must be a QLabel or derive from it and take the parent in its constructor. Callers pass the
// horizontal alignment; the vertical one is fixed to the top here.
template <typename T = QLabel>
T* makeLabel(QWidget* page, const QString& name, const QRect& geometry, const QString& text, const QFont& font,
    const QColor& color, Qt::Alignment alignment)
{
    auto* label = new T(page);
    label->setObjectName(name);
    // Texts from the archive, such as the author's name, are later put into these labels; as plain
    // text, any markup in them appears literally instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColor(label, color);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setGeometry(geometry);
    label->setText(text);
    // The order matters: remember takes the geometry as it stands now, so setGeometry must come
    // before it, and fit depends on the font and text already being set.
    LabelFit::remember(label);
    LabelFit::fit(label);
    return label;
}

// The line is a frameless widget filled with one colour, so its thickness is simply the height of
// the geometry, 1 for each line made here.
QFrame* makeLine(QWidget* page, const QString& name, const QRect& geometry, const QColor& color)
{
    auto* line = new QFrame(page);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setGeometry(geometry);
    // A child widget does not paint its Window colour by itself; without this the line would be
    // invisible.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
    return line;
}

PictureButton* makeButton(QWidget* page, const QString& name, const QRect& geometry)
{
    auto* button = new PictureButton(page);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// The built-in button pictures, drawn only if shown: a skin worn at start-up
// replaces all but the disabled one before the first frame.
void setButtonPictures(PictureButton* button, QPixmap (*draw)(bool), bool up, bool over, bool down)
{
    // The flags choose which of a picture's two variants each state gets. Menu and close buttons
    // pass false, true, true and so change under the mouse; file and OK buttons pass false, false,
    // true and change on pressing alone. The lambdas copy the function pointer and flags, so they
    // can run after this function has returned.
    button->setPicture(PictureButton::State::Up, [=] { return draw(up); });
    button->setPicture(PictureButton::State::Over, [=] { return draw(over); });
    button->setPicture(PictureButton::State::Down, [=] { return draw(down); });
    button->setPicture(PictureButton::State::Disabled, [=] { return BuiltinPictures::disabled(draw(up)); });
}

// The box starts unchecked. FormCreate later compares that state with the stored one and, where
// they differ, sets it with signals blocked and calls the handler itself.
HoverCheckBox* makeCheckBox(QWidget* page, const QString& name, const QRect& geometry, const QString& text)
{
    auto* box = new HoverCheckBox(page);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFont(pixelFont(u"Comic Sans MS"_s, 11));
    box->setText(text);
    box->setTextColor(Qt::black);
    box->setEnterColor(kMenuMaroon);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// Dynamic property under which deferFont parks a font and applyDeferredFonts finds it again; both
// must use this same key.
constexpr char kDeferredFont[] = "deferredFont";

// Stores the font without applying it, so the widget keeps its inherited font until preparePage
// reaches its page. A second call before then replaces the first font.
void deferFont(QWidget* widget, const QFont& font)
{
    widget->setProperty(kDeferredFont, font);
}

// A page whose background always covers it, whatever size the page set takes.
class NotebookPage : public QWidget
{
public:
    explicit NotebookPage(QWidget* parent)
        : QWidget(parent)
    { }
    // Null until addWallpaper sets it.
    TiledWallpaper* wallpaper = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The page can be resized before it has been given a wallpaper. No layout manages the
        // wallpaper, so it must be resized by hand here.
        if (wallpaper)
            wallpaper->setGeometry(rect());
        QWidget::resizeEvent(event);
    }
};

TiledWallpaper* addWallpaper(NotebookPage* page, const QString& name)
{
    auto* wallpaper = new TiledWallpaper(page);
    wallpaper->setObjectName(name);
    wallpaper->setGeometry(0, 0, kNotebookGeometry.width(), kNotebookGeometry.height());
    wallpaper->setPicture(BuiltinPictures::background());
    // Puts the wallpaper beneath its siblings, so it cannot cover the page's controls.
    wallpaper->lower();
    page->wallpaper = wallpaper;
    return wallpaper;
}

} // namespace

// Called by preparePage before the pending label fits, so that those measure with the final fonts.
// The search covers all descendants of the page, but not the page itself.
void TMainForm::applyDeferredFonts(QWidget* page)
{
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        const QVariant font = widget->property(kDeferredFont);
        // An unset property reads as an invalid variant, which is how widgets without a parked
        // font are passed over.
        if (font.isValid()) {
            widget->setFont(font.value<QFont>());
            // Setting an invalid variant removes the property, so the font is applied once and
            // later visits to the page leave the widget alone.
            widget->setProperty(kDeferredFont, QVariant());
        }
    }
}

// The constructor runs this before connectHandlers and FormCreate, which both use the controls
// without null checks. It reads m_options and m_session, so both must be initialised by then.
void TMainForm::buildWindow()
{
    setObjectName(u"MainForm"_s);
    setWindowTitle(kTitle);
    // Without a system title bar the window is dragged by the top strip of the frame picture, see
    // FxImageMouseMove. Changing the flags hides a window already on screen, so they are set
    // before it is shown.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setFixedSize(kWindowWidth, kWindowHeight);
    setFont(pixelFont(u"MS Sans Serif"_s, 11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Lets the window itself hold the focus; keyPressEvent handles keys such as Escape and Space
    // when no control has it.
    setFocusPolicy(Qt::StrongFocus);

    // The leading :: is required: inside the class, the member FxImage hides the type of the same
    // name. Being created before Notebook, the picture lies beneath the pages.
    FxImage = new ::FxImage(this);
    FxImage->setObjectName(u"FxImage"_s);
    FxImage->setGeometry(0, 0, kWindowWidth, kWindowHeight);
    // eventFilter depends on this for dragging the window and for noticing the first paint.
    // Without it, work queued by afterFirstFrame would wait for the fallback timer.
    FxImage->installEventFilter(this);

    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(u"Notebook"_s);
    Notebook->setGeometry(kNotebookGeometry);
    Notebook->setAutoFillBackground(true);

    // Both name lists follow the order of the Page enum, since the loop index becomes the page's
    // index in Notebook and showPage passes the enum value as that index. The wallpaper numbers do
    // not follow it: settings has Wallpaper3, information Wallpaper1 and help Wallpaper2.
    const QString pageNames[] = {u"Main"_s, u"Setup"_s, u"Info"_s, u"Help"_s};
    const QString wallpaperNames[] = {u"Wallpaper0"_s, u"Wallpaper3"_s, u"Wallpaper1"_s, u"Wallpaper2"_s};
    NotebookPage* pages[4];
    TiledWallpaper* wallpapers[4];
    for (int i = 0; i < 4; ++i) {
        pages[i] = new NotebookPage(Notebook);
        pages[i]->setObjectName(pageNames[i]);
        wallpapers[i] = addWallpaper(pages[i], wallpaperNames[i]);
        Notebook->addWidget(pages[i]);
    }
    Wallpaper0 = wallpapers[MainPage];
    Wallpaper3 = wallpapers[SettingsPage];
    Wallpaper1 = wallpapers[InformationPage];
    Wallpaper2 = wallpapers[HelpPage];

    buildMainPage(pages[MainPage]);
    buildSettingsPage(pages[SettingsPage]);
    buildInformationPage(pages[InformationPage]);
    buildHelpPage(pages[HelpPage]);
    buildMenu();

    // The page set opens on the settings page until the start-up shows the main page.
    Notebook->setCurrentIndex(SettingsPage);

    // Both timers are created stopped. CloseTimer gets its interval in restartCloseTimer; Timer1
    // is started by FormShow for demo archives and repeats, so with the default 20000 ms the
    // information page comes after 20 seconds and the main page returns after 40, unless the help
    // page stops it.
    CloseTimer = new QTimer(this);
    CloseTimer->setObjectName(u"CloseTimer"_s);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(m_options.informationInterval);
}

void TMainForm::buildMainPage(QWidget* page)
{
    MenuBtn = makeButton(page, u"MenuBtn"_s, QRect(12, 6, 20, 20));
    MenuBtn->setToolTip(u"Menu"_s);
    MenuBtn->setWhiteTransparent(true);
    setButtonPictures(MenuBtn, BuiltinPictures::menuButton, false, true, true);

    // The text is a placeholder until FormCreate writes the date. As the label is centred, a date
    // wider than 261 pixels grows equally to both sides.
    Dt = makeLabel(page, u"Dt"_s, QRect(55, 6, 261, 20), u"Dt"_s, pixelFont(u"Arial"_s, 13, false, true), kMaroon,
        Qt::AlignHCenter);

    CloseBtn = makeButton(page, u"CloseBtn"_s, QRect(338, 4, 20, 20));
    CloseBtn->setToolTip(u"Chiudi"_s);
    CloseBtn->setWhiteTransparent(true);
    setButtonPictures(CloseBtn, BuiltinPictures::closeButton, false, true, true);

    TopLine1 = makeLine(page, u"TopLine1"_s, QRect(16, 28, 338, 1), kMaroon);

    // The built-in aphorism stays on screen when the archive cannot be opened or has no entry for
    // the day. It gets its quotes here just as showEntry adds them, so Copia1Click copies both in
    // the same form.
    L = makeLabel<WrapLabel>(page, u"L"_s, QRect(21, 42, 329, 195), u'"' + kBuiltInAphorism + u'"',
        pixelFont(u"Comic Sans MS"_s, 16), kMaroon, Qt::AlignHCenter);
    L->setWordWrap(true);

    // Right-aligned, so a long author name grows to the left while the right edge stays at 225 +
    // 126 = 351, close to the aphorism's at 350.
    Sign = makeLabel(page, u"Sign"_s, QRect(225, 245, 126, 17), kBuiltInAttribution,
        pixelFont(u"Lucida Sans"_s, 15, false, true), kMaroon, Qt::AlignRight);
}

void TMainForm::buildSettingsPage(QWidget* page)
{
    const QFont labelFont = pixelFont(u"Comic Sans MS"_s, 12);
    SetupLabel = makeLabel(page, u"SetupLabel"_s, QRect(145, 6, 81, 16), u"Impostazioni"_s,
        pixelFont(u"Arial"_s, 13, true), kMaroon, Qt::AlignHCenter);
    TopLine2 = makeLine(page, u"TopLine2"_s, QRect(13, 28, 345, 1), kMaroon);

    L1 = makeLabel(
        page, u"L1"_s, QRect(15, 52, 127, 17), u"Usa archivio velaria :"_s, labelFont, Qt::black, Qt::AlignRight);
    ArchiveBtn = makeButton(page, u"ArchiveBtn"_s, QRect(144, 48, 25, 25));
    setButtonPictures(ArchiveBtn, BuiltinPictures::fileButton, false, false, true);
    FL = makeLabel(page, u"FL"_s, QRect(173, 52, 198, 16), u"velaria.pak"_s, labelFont, Qt::black, Qt::AlignLeft);

    // The three captions end at the same x: 43 + 110, 115 + 38 and 96 + 57 all give 153. Their
    // values start at 160 and stay empty until ShowArchiveHeader fills them.
    L11 = makeLabel(
        page, u"L11"_s, QRect(43, 83, 110, 17), u"Archivio creato da :"_s, labelFont, Qt::black, Qt::AlignRight);
    AuL = makeLabel(page, u"AuL"_s, QRect(160, 83, 211, 17), QString(), labelFont, Qt::black, Qt::AlignLeft);
    L22 = makeLabel(page, u"L22"_s, QRect(115, 99, 38, 17), u"Email :"_s, labelFont, Qt::black, Qt::AlignRight);
    QFont linkFont = labelFont;
    linkFont.setUnderline(true);
    EmL = makeLabel<LinkLabel>(page, u"EmL"_s, QRect(160, 99, 211, 17), QString(), linkFont, Qt::black, Qt::AlignLeft);
    EmL->setToolTip(u"Clicca qui per spedire un'email all'autore"_s);
    L33 = makeLabel(page, u"L33"_s, QRect(96, 115, 57, 17), u"Creato il :"_s, labelFont, Qt::black, Qt::AlignRight);
    PsL = makeLabel(page, u"PsL"_s, QRect(160, 115, 211, 17), QString(), labelFont, Qt::black, Qt::AlignLeft);

    CB1 = makeCheckBox(page, u"CB1"_s, QRect(22, 153, 278, 17), u"Mostra un velarium nuovo all'avvio del sistema"_s);
    // This box, the edit field and the word after it read as one sentence: the box ends at 192,
    // the field spans 196 to 241 and the word starts at 246.
    CB2 = makeCheckBox(page, u"CB2"_s, QRect(22, 179, 170, 17), u"Chiudi automaticamente dopo"_s);

    // An edit box measures its text as soon as it exists, loading its font.
    // Made under the aphorism's font, which the first frame needs anyway, it
    // loads nothing more; its own font comes when the page is first shown.
    page->setFont(pixelFont(u"Comic Sans MS"_s, 16));
    EdT = new FlatLineEdit(page);
    EdT->setObjectName(u"EdT"_s);
    EdT->setGeometry(196, 178, 45, 19);
    deferFont(EdT, pixelFont(u"MS Sans Serif"_s, 11));
    // No handler is connected yet, so this text triggers nothing. FormCreate replaces it and calls
    // EdTChange only if the stored number of seconds differs from 60.
    EdT->setText(u"60"_s);

    L03 = makeLabel(page, u"L03"_s, QRect(246, 178, 39, 15), u"secondi"_s, pixelFont(u"Comic Sans MS"_s, 11), Qt::black,
        Qt::AlignHCenter);
    CB3 = makeCheckBox(page, u"CB3"_s, QRect(22, 204, 110, 17), u"Riproduci musica"_s);
    MidifileBtn = makeButton(page, u"MidifileBtn"_s, QRect(137, 201, 25, 25));
    setButtonPictures(MidifileBtn, BuiltinPictures::fileButton, false, false, true);
    SoundL = makeLabel(page, u"SoundL"_s, QRect(170, 204, 45, 15), u"filename"_s, labelFont, kMaroon, Qt::AlignLeft);

    // Centred on the page: 148 + 75 / 2 = 185.5, half of 371. The OK buttons of the other two
    // pages use the same place, and all three end up in OK0BtnClick.
    OK0Btn = makeButton(page, u"OK0Btn"_s, QRect(148, 240, 75, 25));
    setButtonPictures(OK0Btn, BuiltinPictures::okButton, false, false, true);
}

void TMainForm::buildInformationPage(QWidget* page)
{
    const QFont textFont = pixelFont(u"Comic Sans MS"_s, 11);
    // Left without a picture on purpose: preparePage takes the null pixmap as the sign that the
    // emblem must still be drawn.
    Emu = new QLabel(page);
    Emu->setObjectName(u"Emu"_s);
    Emu->setGeometry(50, 20, 80, 74);

    ProgL = makeLabel(page, u"ProgL"_s, QRect(141, 24, 120, 24), kProgramName, pixelFont(u"MS Sans Serif"_s, 19, true),
        kMaroon, Qt::AlignLeft);
    L0 = makeLabel(
        page, u"L0"_s, QRect(141, 57, 174, 30), kVersionLine + u'\n' + kMakerNotice, textFont, kMaroon, Qt::AlignLeft);
    La = makeLabel<WrapLabel>(
        page, u"La"_s, QRect(29, 97, 316, 31), kAphorismQuote, textFont, kMaroon, Qt::AlignHCenter);
    La->setWordWrap(true);
    L3 = makeLabel(page, u"L3"_s, QRect(88, 169, 177, 15), u"Per contattare l'autore scrivere a :"_s, textFont, kMaroon,
        Qt::AlignHCenter);

    const QFont linkFont = pixelFont(u"MS Sans Serif"_s, 11, true, false, true);
    Url1 = makeLabel<LinkLabel>(
        page, u"Url1"_s, QRect(127, 184, 120, 13), kMakerEmail, linkFont, kMaroon, Qt::AlignHCenter);
    Url1->setLink(LinkLabel::mailtoLink(kMakerEmail, kTitle));
    Url1->setToolTip(u"Clicca qui per spedirmi un'email"_s);
    // A product configured without an address has nobody to write to.
    if (kMakerEmail.isEmpty()) {
        L3->hide();
        Url1->hide();
    }
    L4 = makeLabel(page, u"L4"_s, QRect(46, 203, 259, 15), u"Per ottenere gli aggiornamenti fare riferimento a: "_s,
        textFont, kMaroon, Qt::AlignHCenter);
    // Without a home page the link shows the guide's caption and points to the local guide file.
    // Vaialsito1Click opens this link's target, so the menu entry follows the same choice.
    const bool guide = kHomePage.isEmpty();
    Url2 = makeLabel<LinkLabel>(page, u"Url2"_s, QRect(42, 219, 290, 19), guide ? kGuideCaption : kHomePage, linkFont,
        kMaroon, Qt::AlignHCenter);
    Url2->setLink(guide ? QUrl::fromLocalFile(fromNative(m_session.places().guideFile)) : QUrl(kHomePage));
    Url2->setToolTip(u"Clicca qui per visitare il sito"_s);

    OK1Btn = makeButton(page, u"OK1Btn"_s, QRect(148, 240, 75, 25));
    setButtonPictures(OK1Btn, BuiltinPictures::okButton, false, false, true);
}

void TMainForm::buildHelpPage(QWidget* page)
{
    HelpLabel = makeLabel(page, u"HelpLabel"_s, QRect(123, 6, 125, 16), u"Aiuto"_s, pixelFont(u"Arial"_s, 13, true),
        kMaroon, Qt::AlignHCenter);
    TopLine4 = makeLine(page, u"TopLine4"_s, QRect(13, 28, 345, 1), kMaroon);
    HelpL = makeLabel<WrapLabel>(page, u"HelpL"_s, QRect(21, 34, 329, 150), kHelpText,
        pixelFont(u"Comic Sans MS"_s, 11), kMaroon, Qt::AlignHCenter);
    HelpL->setWordWrap(true);
    Ok2Btn = makeButton(page, u"Ok2Btn"_s, QRect(148, 240, 75, 25));
    setButtonPictures(Ok2Btn, BuiltinPictures::okButton, false, false, true);
}

// Items appear in the order they are added. The actions are kept in members because
// connectHandlers attaches their handlers afterwards.
void TMainForm::buildMenu()
{
    MainMenu = new StyledPopupMenu(this);
    MainMenu->setObjectName(u"MainMenu"_s);
    MainMenu->setFont(pixelFont(u"Comic Sans MS"_s, 11));
    MainMenu->setBandText(kTitle);
    MainMenu->setBandWidth(30);
    MainMenu->setBandFont(pixelFont(u"Comic Sans MS"_s, 15, true));
    MainMenu->setBandTextColor(Qt::white);
    MainMenu->setBandColors(kMenuMaroon, QColor(214, 160, 140));
    PopupMenuColors colors;
    colors.border = Qt::black;
    colors.menu = QColor(250, 251, 227);
    colors.menuText = kMenuMaroon;
    colors.highlight = kMenuMaroon;
    colors.highlightText = Qt::white;
    colors.line = kMaroon;
    MainMenu->setColors(colors);
    MainMenu->setRightMargin(2);

    auto addItem = [this](const QString& name, const QString& caption) {
        QAction* action = MainMenu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    auto addSeparator = [this](const QString& name) {
        QAction* action = MainMenu->addSeparator();
        action->setObjectName(name);
        return action;
    };
    Unaltro1 = addItem(u"Unaltro1"_s, u"Un altro"_s);
    Unaltro1->setEnabled(false); // until an archive of two entries or more is read
    // Stays enabled even without an archive, since the built-in aphorism can be copied too.
    Copia1 = addItem(u"Copia1"_s, u"Copia"_s);
    addSeparator(u"N0"_s);
    Impostazioni1 = addItem(u"Impostazioni1"_s, u"Impostazioni"_s);
    Aspetto1 = addItem(u"Aspetto1"_s, u"Aspetto"_s);
    N1 = addSeparator(u"N1"_s);
    Aiuto1 = addItem(u"Aiuto1"_s, u"Aiuto"_s);
    Vaialsito1 = addItem(u"Vaialsito1"_s, u"Vai al sito"_s);
    Informazioni1 = addItem(u"Informazioni1"_s, u"Informazioni"_s);
    N2 = addSeparator(u"N2"_s);
    Esci1 = addItem(u"Esci1"_s, u"Esci"_s);
}
