#include "editor_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap blank()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawPage(QPainter& p, int x, int y)
{
    QPainterPath page;
    page.moveTo(x + 2.5, y + 1.5);
    page.lineTo(x + 9.5, y + 1.5);
    page.lineTo(x + 12.5, y + 4.5);
    page.lineTo(x + 12.5, y + 14.5);
    page.lineTo(x + 2.5, y + 14.5);
    page.closeSubpath();
    p.setPen(QColor(70, 70, 70));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(x + 9.5, y + 1.5), QPointF(x + 9.5, y + 4.5));
    p.drawLine(QPointF(x + 9.5, y + 4.5), QPointF(x + 12.5, y + 4.5));
}

} // namespace

QFont designFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

QPixmap toolbarTile()
{
    // A soft steel-blue band with fine diagonal hatching.
    QPixmap tile(32, 34);
    QPainter p(&tile);
    QLinearGradient band(0, 0, 0, 34);
    band.setColorAt(0.0, QColor(214, 224, 238));
    band.setColorAt(0.5, QColor(184, 200, 222));
    band.setColorAt(1.0, QColor(150, 168, 196));
    p.fillRect(tile.rect(), band);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int x = -34; x < 32; x += 8)
        p.drawLine(QPointF(x, 34), QPointF(x + 34, 0));
    return tile;
}

QIcon newPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    drawPage(p, 0, 0);
    p.setPen(QColor(230, 170, 20));
    p.drawLine(11, 9, 15, 9);
    p.drawLine(13, 7, 13, 11);
    return QIcon(pixmap);
}

QIcon loadPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    p.setBrush(QColor(252, 226, 140));
    QPolygonF flap({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)});
    p.drawPolygon(flap);
    return QIcon(pixmap);
}

QIcon saveTextPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    drawPage(p, 0, 0);
    p.setPen(QColor(90, 110, 160));
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(4, y, 10, y);
    return QIcon(pixmap);
}

QIcon packPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(110, 70, 30));
    p.setBrush(QColor(200, 150, 90));
    p.drawRect(1, 5, 13, 9);
    p.setBrush(QColor(225, 180, 120));
    p.drawRect(0, 2, 15, 3);
    p.setBrush(QColor(250, 240, 200));
    p.drawRect(5, 7, 5, 2);
    return QIcon(pixmap);
}

QIcon deletePicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return QIcon(pixmap);
}

QIcon confirmPicture()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 140, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    return QIcon(pixmap);
}

QIcon cancelPicture()
{
    return deletePicture();
}
