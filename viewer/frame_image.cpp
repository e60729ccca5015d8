/*
 * Shows a pixmap at its own size and keeps two settings that its painting does not use, so
 * changing them asks for no repaint.
 */
#include "frame_image.h"

#include <QMouseEvent>
#include <QPainter>

FrameImage::FrameImage(QWidget* parent)
    : QWidget(parent)
{ }

int FrameImage::effectFor(int value)
{
    // Only the low byte counts, and it is cut before the limit: 300 becomes 44 and then 41, and -1
    // becomes 255 and then 41.
    const int byte = int(std::uint8_t(value));
    return byte > kLastEffect ? kLastEffect : byte;
}

int FrameImage::boxWidthFor(int value)
{
    const int byte = int(std::uint8_t(value));
    return byte < 2 ? 2 : byte;
}

void FrameImage::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void FrameImage::setEffect(int effect)
{
    m_effect = effectFor(effect);
}

void FrameImage::setBoxWidth(int boxWidth)
{
    m_boxWidth = boxWidthFor(boxWidth);
}

void FrameImage::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void FrameImage::mousePressEvent(QMouseEvent* event)
{
    // Taking the press keeps the following moves here, where the window drag is decided.
    event->accept();
}
