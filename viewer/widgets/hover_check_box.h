#pragma once

// A check box without a background of its own whose caption takes another
// colour while the mouse is over it.

#include <QCheckBox>
#include <QColor>

class HoverCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit HoverCheckBox(QWidget* parent = nullptr);

    void setTextColor(const QColor& color);
    QColor textColor() const { return m_textColor; }
    void setEnterColor(const QColor& color);
    QColor enterColor() const { return m_enterColor; }

    // The caption colour in use now.
    QColor shownColor() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyColor();

    QColor m_textColor = Qt::black;
    QColor m_enterColor = Qt::black;
    bool m_hovered = false;
};
