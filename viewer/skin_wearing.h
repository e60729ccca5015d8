#pragma once

// Wearing a skin: its colours, margins and pictures put on the widgets of a
// window, whichever window holds them.

#include <QList>
#include <QString>

class FxImage;
class HoverCheckBox;
class PictureButton;
class QFrame;
class QWidget;
class StyledPopupMenu;
class TiledWallpaper;
struct SkinRec;

// The widgets a skin dresses, by the part they play.
struct SkinnedWidgets
{
    QWidget* window = nullptr; // background colour
    QWidget* pages = nullptr; // background colour, and placed within the skin's margins
    QList<QWidget*> texts; // text colour
    QList<HoverCheckBox*> checkBoxes; // text colour, highlight colour under the mouse
    QList<QFrame*> lines; // drawn in the text colour
    FxImage* frame = nullptr; // the frame picture
    TiledWallpaper* wallpaper = nullptr; // the background tile
    QList<TiledWallpaper*> otherWallpapers; // take the same tile
    PictureButton* menuButton = nullptr;
    PictureButton* closeButton = nullptr;
    QList<PictureButton*> okButtons;
    QList<PictureButton*> fileButtons;
    StyledPopupMenu* menu = nullptr;
};

// Dresses `widgets` in `skin`, whose files lie in `folder` (ending with a
// separator). Each step that fails ends the whole: what the steps before it
// did stays.
void wearSkin(const SkinRec& skin, const QString& folder, const SkinnedWidgets& widgets);
