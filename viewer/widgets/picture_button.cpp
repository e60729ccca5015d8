/*
 * Paints a button from one pixmap per state, held in two layers: picture() resolves the source,
 * running a pending draw function on first demand, and drawn() keeps the copy ready for painting,
 * with white masked out if asked. Setting a picture drops that state's prepared copy; switching
 * white transparency drops them all but leaves the sources. Painting picks the state from the
 * enabled, down and hover flags and falls back to the Up picture when the chosen one is null.
 */
#include "picture_button.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::setPicture(State state, const QPixmap& picture)
{
    m_pictures[int(state)] = picture;
    // A draw function still pending from an earlier call would later overwrite this pixmap in
    // picture().
    m_drawLater[int(state)] = nullptr;
    m_drawnReady[int(state)] = false;
    update();
}

void PictureButton::setPicture(State state, std::function<QPixmap()> draw)
{
    m_pictures[int(state)] = QPixmap();
    m_drawLater[int(state)] = std::move(draw);
    m_drawnReady[int(state)] = false;
    update();
}

QPixmap PictureButton::picture(State state) const
{
    const int i = int(state);
    if (m_drawLater[i]) {
        m_pictures[i] = m_drawLater[i]();
        // Clearing the function makes it run once per setPicture() call; even a null result is
        // kept and not tried again.
        m_drawLater[i] = nullptr;
    }
    return m_pictures[i];
}

const QPixmap& PictureButton::drawn(State state) const
{
    const int i = int(state);
    // A flag is used because a null pixmap is a legitimate result, which a test for null would
    // prepare again at each paint.
    if (!m_drawnReady[i]) {
        m_drawn[i] = prepared(picture(state));
        m_drawnReady[i] = true;
    }
    return m_drawn[i];
}

void PictureButton::setWhiteTransparent(bool on)
{
    if (m_whiteTransparent == on)
        return;
    m_whiteTransparent = on;
    rebuild();
}

void PictureButton::rebuild()
{
    for (bool& ready : m_drawnReady)
        ready = false;
    update();
}

QPixmap PictureButton::prepared(const QPixmap& picture) const
{
    if (!m_whiteTransparent || picture.isNull())
        return picture;
    QPixmap masked = picture;
    // MaskInColor makes only pixels of exactly this colour transparent; near-white ones, such as
    // smoothed edges, stay opaque.
    masked.setMask(picture.createMaskFromColor(Qt::white, Qt::MaskInColor));
    return masked;
}

PictureButton::State PictureButton::shownState() const
{
    // The order sets the priority: disabled beats pressed, and pressed beats hovered.
    if (!isEnabled())
        return State::Disabled;
    if (isDown())
        return State::Down;
    if (m_hovered)
        return State::Over;
    return State::Up;
}

QSize PictureButton::sizeHint() const
{
    const QPixmap up = picture(State::Up);
    // Pixels are divided by the device pixel ratio, so a 64 by 32 picture at ratio 2 asks for 32
    // by 16. Asking for the hint also runs a pending draw function for Up.
    return up.isNull() ? QSize(20, 20) : up.size() / up.devicePixelRatio();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPixmap shown = drawn(shownState());
    if (shown.isNull())
        shown = drawn(State::Up);
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, shown);
    if (hasFocus()) {
        QPen pen(focusColor(), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // On a button 40 pixels wide the rectangle starts at 1 with width 37, so the outline
        // covers columns 1 to 38 and leaves one free on either side.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void PictureButton::setFocusColor(const QColor& color)
{
    m_focusColor = color;
    update();
}

QColor PictureButton::focusColor() const
{
    return m_focusColor.isValid() ? m_focusColor : palette().color(QPalette::Highlight);
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Space goes on to QAbstractButton, while Return and Enter are turned into a click here.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            click();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Arrows belong to the window the button stands in, not to moving the focus.
        event->ignore();
        return;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
