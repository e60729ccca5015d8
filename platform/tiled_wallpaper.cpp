#include "tiled_wallpaper.h"

#include <QPainter>
#include <QPaintEvent>

TiledWallpaper::TiledWallpaper(QWidget* parent)
    : QWidget(parent)
{ }

void TiledWallpaper::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void TiledWallpaper::paintEvent(QPaintEvent* event)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // Tiles start at the widget's corner whatever part is repainted.
    painter.drawTiledPixmap(event->rect(), m_picture, event->rect().topLeft());
}
