#pragma once

// The picture behind the pages of the window: draws its picture unscaled from
// the top-left corner and keeps the effect number and block size that steer
// how the picture is revealed, by the rules of the effect image (both held as
// unsigned bytes; effects above 41 become 41, block sizes below 2 become 2).
// This plain version shows the picture at once.

#include <cstdint>
#include <QPixmap>
#include <QWidget>

class FrameImage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLastEffect = 41;

    explicit FrameImage(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return m_picture; }

    void setEffect(int effect);
    int effect() const { return m_effect; }
    void setBoxWidth(int boxWidth);
    int boxWidth() const { return m_boxWidth; }

    static int effectFor(int value);
    static int boxWidthFor(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    int m_effect = 21;
    int m_boxWidth = 2;
};
