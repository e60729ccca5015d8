#pragma once

// The editor's pictures, drawn here at run time: the toolbar's background tile
// and the small pictures of its buttons.

#include <QIcon>
#include <QPixmap>
#include <QWidget>

QPixmap toolbarTile();

QIcon newPicture();
QIcon loadPicture();
QIcon saveTextPicture();
QIcon packPicture();
QIcon deletePicture();
QIcon confirmPicture();
QIcon cancelPicture();

// A strip whose background is the toolbar tile repeated.
class TiledStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TiledStrip(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_tile;
};
