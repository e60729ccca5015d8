#pragma once

// A picture in one colour with a centred block of another, whose pixels tell
// where a widget drew it.

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QSize>

inline QPixmap filled(const QSize& size, const QColor& color, const QColor& centre)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2), centre);
    return pixmap;
}
