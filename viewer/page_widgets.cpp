/*
 * Builds the small widgets that the viewer's pages share and the base class of the pages
 * themselves. Each widget made here is a child of its page, which therefore owns it. Font changes
 * can be put off: deferFont() keeps a font on the widget as a property, and NotebookPage::shown()
 * puts it on before fitting the labels still waiting.
 */
#include "page_widgets.h"

#include "builtin_pictures.h"
#include "hover_check_box.h"
#include "picture_button.h"
#include "tiled_wallpaper.h"

#include <QFrame>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace PageWidgets {

namespace {

constexpr char kDeferredFont[] = "deferredFont";

} // namespace

// The size is in pixels, not points, so text keeps its proportion to the pages' pixel geometry at
// any DPI. `pixels` must be above zero.
QFont pixelFont(const QString& family, int pixels, bool bold, bool italic, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    widget->setPalette(pal);
}

QString oneLine(QString text)
{
    // Changes its own copy, one character for one, so the length stays: a CR LF pair becomes two
    // spaces.
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

QFrame* makeLine(QWidget* page, const QString& name, const QRect& geometry, const QColor& color)
{
    auto* line = new QFrame(page);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setGeometry(geometry);
    // The line is just the widget's filled background, so the height given is its thickness: 345
    // by 1 is one pixel thick.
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
    button->setFocusColor(kMenuMaroon);
    return button;
}

void setButtonPictures(PictureButton* button, QPixmap (*draw)(bool), bool up, bool over, bool down)
{
    // The pictures may be drawn long after this call, so `draw` and the flags are captured by
    // value. With false, false, true, Up and Over use draw(false), Down draw(true), and Disabled
    // is made from draw(false).
    button->setPicture(PictureButton::State::Up, [=] { return draw(up); });
    button->setPicture(PictureButton::State::Over, [=] { return draw(over); });
    button->setPicture(PictureButton::State::Down, [=] { return draw(down); });
    button->setPicture(PictureButton::State::Disabled, [=] { return BuiltinPictures::disabled(draw(up)); });
}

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

void deferFont(QWidget* widget, const QFont& font)
{
    widget->setProperty(kDeferredFont, font);
}

void applyDeferredFonts(QWidget* page)
{
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        const QVariant font = widget->property(kDeferredFont);
        if (font.isValid()) {
            widget->setFont(font.value<QFont>());
            // An invalid QVariant removes the property, so later showings skip this widget and
            // leave its font alone.
            widget->setProperty(kDeferredFont, QVariant());
        }
    }
}

} // namespace PageWidgets

NotebookPage::NotebookPage(QWidget* parent, const QString& name, const QString& wallpaperName)
    : QWidget(parent)
{
    setObjectName(name);
    m_wallpaper = new TiledWallpaper(this);
    m_wallpaper->setObjectName(wallpaperName);
    m_wallpaper->setGeometry(0, 0, PageWidgets::kPagesGeometry.width(), PageWidgets::kPagesGeometry.height());
    m_wallpaper->setPicture(BuiltinPictures::background());
    m_wallpaper->lower();
}

void NotebookPage::resizeEvent(QResizeEvent* event)
{
    m_wallpaper->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void NotebookPage::shown()
{
    // Fonts come first, so that a label is fitted in the font it will be shown in.
    PageWidgets::applyDeferredFonts(this);
    LabelFit::fitPending(this);
}
