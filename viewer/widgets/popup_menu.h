#pragma once

// A popup menu drawn in its own colours, with a vertical title band along its
// left edge (text read bottom to top over a gradient) and a short opening
// animation picked at random each time it opens.

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPoint>

class QVariantAnimation;

// The ten colour roles of the menu.
struct PopupMenuColors
{
    QColor border = Qt::black;
    QColor menu = QColor(250, 251, 227);
    QColor menuText = QColor(128, 64, 64);
    QColor menuShadow = QColor(128, 128, 128);
    QColor highlight = QColor(128, 64, 64);
    QColor highlightText = Qt::white;
    QColor disabledText = QColor(128, 128, 128);
    QColor disabledShadow = Qt::white;
    QColor line = QColor(128, 0, 0);
    QColor lineShadow = QColor(250, 251, 227);
};

class StyledPopupMenu : public QMenu
{
    Q_OBJECT
public:
    enum class Animation { None, UnrollDown, UnrollRight, Diagonal };

    explicit StyledPopupMenu(QWidget* parent = nullptr);

    void setColors(const PopupMenuColors& colors);
    const PopupMenuColors& colors() const { return m_colors; }

    void setBandText(const QString& text);
    QString bandText() const { return m_bandText; }
    void setBandWidth(int width);
    int bandWidth() const { return m_bandWidth; }
    void setBandColors(const QColor& begin, const QColor& end);
    QColor bandColorBegin() const { return m_bandBegin; }
    QColor bandColorEnd() const { return m_bandEnd; }
    void setBandTextColor(const QColor& color);
    QColor bandTextColor() const { return m_bandTextColor; }
    void setBandFont(const QFont& font);
    QFont bandFont() const { return m_bandFont; }

    void setRightMargin(int margin);
    int rightMargin() const { return m_rightMargin; }

    // Fixes the animation instead of a random one (None turns it off).
    void setFixedAnimation(Animation animation);
    Animation lastAnimation() const { return m_lastAnimation; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateMargins();
    void paintBand(QPainter& painter, const QRect& band);
    void paintItem(QPainter& painter, QAction* action, const QRect& rect);
    void startAnimation();

    PopupMenuColors m_colors;
    QString m_bandText;
    int m_bandWidth = 30;
    QColor m_bandBegin = QColor(128, 64, 64);
    QColor m_bandEnd = QColor(220, 170, 150);
    QColor m_bandTextColor = Qt::white;
    QFont m_bandFont;
    int m_rightMargin = 2;
    bool m_animationFixed = false;
    Animation m_fixedAnimation = Animation::None;
    Animation m_lastAnimation = Animation::None;
    QVariantAnimation* m_animation = nullptr;
    // Where the pointer was when the menu opened, and whether it has left that place since.
    QPoint m_restingPointer;
    bool m_pointerMoved = false;
};
