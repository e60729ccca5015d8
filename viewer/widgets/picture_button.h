#pragma once

// A button drawn entirely from pictures: one for each of the states up,
// pressed, under the mouse and disabled, drawn unscaled from the top-left
// corner, with a hand cursor. Optionally white pixels are see-through, so the
// background behind the button shows. It takes the focus from the keyboard
// only (a click leaves the focus where it was), shows it with a dotted mark in
// its focus colour, and Space, Enter and Return press it.

#include <functional>
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    enum class State { Up, Down, Over, Disabled };

    void setPicture(State state, const QPixmap& picture);
    // A picture drawn only when it is first needed: a default that a skin
    // usually replaces before it is ever shown costs nothing.
    void setPicture(State state, std::function<QPixmap()> draw);
    QPixmap picture(State state) const;

    void setWhiteTransparent(bool on);
    bool whiteTransparent() const { return m_whiteTransparent; }

    // The colour of the focus mark; the palette's highlight until one is set.
    void setFocusColor(const QColor& color);
    QColor focusColor() const;

    // The state whose picture is drawn now.
    State shownState() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap prepared(const QPixmap& picture) const;
    const QPixmap& drawn(State state) const;
    void rebuild();

    mutable QPixmap m_pictures[4];
    mutable std::function<QPixmap()> m_drawLater[4];
    // The pictures as painted (white made see-through), made when first painted.
    mutable QPixmap m_drawn[4];
    mutable bool m_drawnReady[4] = {};
    QColor m_focusColor;
    bool m_whiteTransparent = false;
    bool m_hovered = false;
};
