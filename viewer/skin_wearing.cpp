/*
 * Puts one skin on a set of widgets in a single pass: colours and page placement first, then the
 * pictures read from the skin's folder, then the menu's colours. All colour values go through one
 * converter that resolves system colours against the application palette. The remaining wallpapers
 * come last because they copy the picture of the main one.
 */
#include "skin_wearing.h"

#include "fx_image.h"
#include "hover_check_box.h"
#include "picture_button.h"
#include "popup_menu.h"
#include "qt_text.h"
#include "skin_catalog.h"
#include "skin_pictures.h"
#include "skins.h"
#include "tiled_wallpaper.h"

#include <QApplication>
#include <QFrame>
#include <QHash>

namespace {

void setBackgroundColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    // Only this role changes in the copied palette; the widget's other colours stay as they were.
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    // Labels draw with WindowText and entry fields with Text, so both are set to suit either kind
    // of widget.
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

QString fileName(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

// The single widget pointers are used without a null check, so each must be set beforehand; the
// lists may be empty.
void wearSkin(const SkinRec& skin, const QString& folder, const SkinnedWidgets& widgets)
{
    const QPalette desktop = QApplication::palette();
    auto colour = [&desktop](std::int32_t value) { return SkinColorToQColor(value, desktop); };

    setBackgroundColour(widgets.window, colour(skin.BackgroundColor));
    setBackgroundColour(widgets.pages, colour(skin.BackgroundColor));

    // PageArea may override the margins. In a window 400 wide, a left margin of 60 would leave
    // 280, which is raised to the 358 the controls need, and the left edge moves back to 42.
    widgets.pages->setGeometry(PageArea(widgets.window->size(), skin.PanelLeft, skin.PanelTop));

    const QColor font = colour(skin.FontColor);
    for (QWidget* text : widgets.texts)
        setTextColour(text, font);
    for (HoverCheckBox* box : widgets.checkBoxes) {
        box->setTextColor(font);
        box->setEnterColor(colour(skin.HighlightColor));
    }
    for (QFrame* line : widgets.lines)
        setBackgroundColour(line, font);
    // The joined list gives all buttons the same focus colour, the one the check boxes take under
    // the mouse.
    for (PictureButton* button :
        widgets.okButtons + widgets.fileButtons + QList{widgets.menuButton, widgets.closeButton})
        button->setFocusColor(colour(skin.HighlightColor));

    // The frame may be any picture kind that can be read here, whereas the background below must
    // be a bitmap.
    widgets.frame->setPicture(LoadPictureFile(SkinCatalog::fileIn(folder, fromNative(skin.FrameImage))));

    widgets.wallpaper->setPicture(
        QPixmap::fromImage(LoadBitmapFile(SkinCatalog::fileIn(folder, fromNative(skin.BackImage)))));

    // A picture that serves several buttons is decoded once.
    QHash<QString, QPixmap> decoded;
    // The cache is keyed by file name and lasts for this call only, so wearing a skin again reads
    // its files afresh. A picture that fails to load throws before anything is inserted.
    auto bitmap = [&folder, &decoded](const char* name) {
        const QString file = fileName(name);
        auto found = decoded.constFind(file);
        if (found == decoded.cend())
            found = decoded.insert(file, QPixmap::fromImage(LoadBitmapFile(SkinCatalog::fileIn(folder, file))));
        return *found;
    };
    using State = PictureButton::State;
    using namespace SkinFileNames;
    widgets.menuButton->setPicture(State::Up, bitmap(kMenuUp));
    widgets.menuButton->setPicture(State::Over, bitmap(kMenuDown));
    widgets.menuButton->setPicture(State::Down, bitmap(kMenuDown));
    widgets.closeButton->setPicture(State::Up, bitmap(kCloseUp));
    widgets.closeButton->setPicture(State::Down, bitmap(kCloseDown));
    widgets.closeButton->setPicture(State::Over, bitmap(kCloseDown));
    for (PictureButton* ok : widgets.okButtons) {
        ok->setPicture(State::Up, bitmap(kOkUp));
        ok->setPicture(State::Over, bitmap(kOkUp));
        ok->setPicture(State::Down, bitmap(kOkDown));
    }
    for (PictureButton* file : widgets.fileButtons) {
        file->setPicture(State::Up, bitmap(kFileUp));
        file->setPicture(State::Over, bitmap(kFileUp));
        file->setPicture(State::Down, bitmap(kFileDown));
    }

    PopupMenuColors menu;
    menu.border = colour(skin.MenuBorder);
    menu.menu = colour(skin.MenuColor);
    menu.menuText = colour(skin.MenuTextColor);
    menu.menuShadow = colour(skin.MenuShadowColor);
    menu.highlight = colour(skin.HighlightColor);
    menu.highlightText = colour(skin.HighlightTextColor);
    menu.disabledText = colour(skin.DisabledTextColor);
    menu.disabledShadow = colour(skin.DisabledShadowColor);
    menu.line = colour(skin.LineColor);
    menu.lineShadow = colour(skin.LineShadowColor);
    widgets.menu->setColors(menu);
    widgets.menu->setBandColors(colour(skin.TitleColorBegin), colour(skin.TitleColorEnd));
    widgets.menu->setBandTextColor(colour(skin.TitleTextColor));

    // Each takes the tile already set on the main wallpaper, so nothing is decoded again. Lowering
    // puts it beneath its sibling widgets, which it would otherwise cover.
    for (TiledWallpaper* wallpaper : widgets.otherWallpapers) {
        wallpaper->setPicture(widgets.wallpaper->picture());
        wallpaper->lower();
    }
}
