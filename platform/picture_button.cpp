/*
 * Draws a button from one picture per state, holding each twice: as given, and as drawn, with
 * white made transparent when that is switched on. The setters renew the drawn copies and ask for
 * a repaint, so painting only picks one by the enabled, pressed and hover state.
 */
#include "picture_button.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::setPicture(State state, const QPixmap& picture)
{
    m_pictures[int(state)] = picture;
    m_drawn[int(state)] = prepared(picture);
    update();
}

QPixmap PictureButton::picture(State state) const
{
    return m_pictures[int(state)];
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
    // Starts from the pictures as given, so switching transparency off brings the white back.
    for (int i = 0; i < 4; ++i)
        m_drawn[i] = prepared(m_pictures[i]);
    update();
}

QPixmap PictureButton::prepared(const QPixmap& picture) const
{
    if (!m_whiteTransparent || picture.isNull())
        return picture;
    QPixmap masked = picture;
    masked.setMask(picture.createMaskFromColor(Qt::white, Qt::MaskInColor));
    return masked;
}

PictureButton::State PictureButton::shownState() const
{
    // The order decides: a disabled button ignores press and hover, and a pressed one ignores
    // hover.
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
    const QPixmap& up = m_pictures[int(State::Up)];
    // In device-independent pixels: a 40x40 picture with ratio 2 asks for 20x20.
    return up.isNull() ? QSize(20, 20) : up.size() / up.devicePixelRatio();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPixmap shown = m_drawn[int(shownState())];
    // A state without a picture borrows the Up one.
    if (shown.isNull())
        shown = m_drawn[int(State::Up)];
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, shown);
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
