/*
 * Keeps the caption's palette colour in step with the mouse: enter and leave events flip one flag,
 * the setters store a colour, and each then reapplies whichever colour the flag selects.
 */
#include "hover_check_box.h"

#include <QEnterEvent>

HoverCheckBox::HoverCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    setAutoFillBackground(false);
    applyColor();
}

void HoverCheckBox::setTextColor(const QColor& color)
{
    m_textColor = color;
    applyColor();
}

void HoverCheckBox::setEnterColor(const QColor& color)
{
    m_enterColor = color;
    applyColor();
}

QColor HoverCheckBox::shownColor() const
{
    return m_hovered ? m_enterColor : m_textColor;
}

void HoverCheckBox::applyColor()
{
    QPalette pal = palette();
    // Styles differ in which of these two roles they read for the caption, so both carry the
    // colour.
    pal.setColor(QPalette::WindowText, shownColor());
    pal.setColor(QPalette::ButtonText, shownColor());
    setPalette(pal);
}

void HoverCheckBox::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    applyColor();
    QCheckBox::enterEvent(event);
}

void HoverCheckBox::leaveEvent(QEvent* event)
{
    m_hovered = false;
    applyColor();
    QCheckBox::leaveEvent(event);
}
