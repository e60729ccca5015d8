#pragma once

// A background that repeats its picture over the whole widget from the
// top-left corner. Without a picture it draws nothing, so what lies behind
// shows.

#include <QPixmap>
#include <QWidget>

class TiledWallpaper : public QWidget
{
    Q_OBJECT
public:
    explicit TiledWallpaper(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
