#include "popup_menu.h"

#include "menu_entry_access.h"
#include "seams.h"

#include <QApplication>
#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QVariantAnimation>

namespace {

constexpr int kAnimationMs = 160;
constexpr int kTextIndent = 8;

} // namespace

StyledPopupMenu::StyledPopupMenu(QWidget* parent)
    : QMenu(parent)
{
    m_bandFont = font();
    m_bandFont.setBold(true);
    updateMargins();
    presentMenuEntriesWithKeys();
}

void StyledPopupMenu::setColors(const PopupMenuColors& colors)
{
    m_colors = colors;
    // The palette carries the same colours, for whatever the style or the
    // window system draws of the menu outside paintEvent.
    QPalette pal = palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, colors.menu);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, colors.menuText);
    pal.setColor(QPalette::Highlight, colors.highlight);
    pal.setColor(QPalette::HighlightedText, colors.highlightText);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, colors.disabledText);
    setPalette(pal);
    update();
}

void StyledPopupMenu::setBandText(const QString& text)
{
    m_bandText = text;
    update();
}

void StyledPopupMenu::setBandWidth(int width)
{
    m_bandWidth = qMax(0, width);
    updateMargins();
}

void StyledPopupMenu::setBandColors(const QColor& begin, const QColor& end)
{
    m_bandBegin = begin;
    m_bandEnd = end;
    update();
}

void StyledPopupMenu::setBandTextColor(const QColor& color)
{
    m_bandTextColor = color;
    update();
}

void StyledPopupMenu::setBandFont(const QFont& font)
{
    m_bandFont = font;
    update();
}

void StyledPopupMenu::setRightMargin(int margin)
{
    m_rightMargin = qMax(0, margin);
    updateMargins();
}

void StyledPopupMenu::setFixedAnimation(Animation animation)
{
    m_animationFixed = true;
    m_fixedAnimation = animation;
}

void StyledPopupMenu::updateMargins()
{
    // The items are laid out to the right of the band; the border takes one pixel all round.
    setContentsMargins(m_bandWidth + 1, 1, m_rightMargin + 1, 1);
    update();
}

void StyledPopupMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, m_colors.menu);
    paintBand(painter, QRect(1, 1, m_bandWidth, all.height() - 2));

    for (QAction* action : actions()) {
        if (!action->isVisible())
            continue;
        const QRect itemRect = actionGeometry(action);
        if (itemRect.isValid())
            paintItem(painter, action, itemRect);
    }

    // A soft inner shadow along the right and bottom edges, then the border.
    painter.setPen(m_colors.menuShadow);
    painter.drawLine(all.right() - 1, 1, all.right() - 1, all.bottom() - 1);
    painter.drawLine(m_bandWidth + 1, all.bottom() - 1, all.right() - 1, all.bottom() - 1);
    painter.setPen(m_colors.border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(all.adjusted(0, 0, -1, -1));
}

void StyledPopupMenu::paintBand(QPainter& painter, const QRect& band)
{
    if (band.width() <= 0 || band.height() <= 0)
        return;
    // The band starts at the bottom, where its text begins.
    QLinearGradient gradient(band.bottomLeft(), band.topLeft());
    gradient.setColorAt(0, m_bandBegin);
    gradient.setColorAt(1, m_bandEnd);
    painter.fillRect(band, gradient);

    if (m_bandText.isEmpty())
        return;
    painter.save();
    painter.setFont(m_bandFont);
    painter.setPen(m_bandTextColor);
    painter.translate(band.left(), band.bottom() + 1);
    painter.rotate(-90);
    // After rotating, x runs up the band and y across it.
    const QRect textRect(6, 0, band.height() - 12, band.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_bandText);
    painter.restore();
}

void StyledPopupMenu::paintItem(QPainter& painter, QAction* action, const QRect& rect)
{
    // Items and separators reach from the band to the right margin.
    const QRect full(m_bandWidth + 1, rect.top(), width() - m_bandWidth - 2 - m_rightMargin, rect.height());
    if (action->isSeparator()) {
        const int y = full.center().y();
        painter.setPen(m_colors.line);
        painter.drawLine(full.left(), y, full.right(), y);
        painter.setPen(m_colors.lineShadow);
        painter.drawLine(full.left(), y + 1, full.right(), y + 1);
        return;
    }

    const bool highlighted = action->isEnabled() && activeAction() == action;
    if (highlighted)
        painter.fillRect(full, m_colors.highlight);

    painter.setFont(action->font().resolve(font()));
    const QRect textRect = full.adjusted(kTextIndent, 0, -kTextIndent, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    QString text = action->text();
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
        text.truncate(tab);
    if (!action->isEnabled()) {
        painter.setPen(m_colors.disabledShadow);
        painter.drawText(textRect.translated(1, 1), flags, text);
        painter.setPen(m_colors.disabledText);
    } else {
        painter.setPen(highlighted ? m_colors.highlightText : m_colors.menuText);
    }
    painter.drawText(textRect, flags, text);
    // The entry's key, flush right, in the entry's colours.
    const QString key = menuEntryKey(action);
    if (!key.isEmpty())
        painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, key);
}

void StyledPopupMenu::showEvent(QShowEvent* event)
{
    // The pointer rests where it is until it moves: a menu that opens under it
    // gets moves at that place as it appears (and at each step of its opening
    // animation), and those must not pick the entry there over the one chosen
    // by keys.
    m_restingPointer = QCursor::pos();
    m_pointerMoved = false;
    QMenu::showEvent(event);
    startAnimation();
}

void StyledPopupMenu::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pointerMoved) {
        const QPoint travelled = event->globalPosition().toPoint() - m_restingPointer;
        if (travelled.manhattanLength() < QApplication::startDragDistance()) {
            event->accept();
            return;
        }
        m_pointerMoved = true;
    }
    QMenu::mouseMoveEvent(event);
}

void StyledPopupMenu::hideEvent(QHideEvent* event)
{
    if (m_animation)
        m_animation->stop();
    clearMask();
    QMenu::hideEvent(event);
}

void StyledPopupMenu::startAnimation()
{
    Animation kind = m_fixedAnimation;
    if (!m_animationFixed)
        kind = Animation(Seams::random().bounded(4));
    m_lastAnimation = kind;
    if (kind == Animation::None) {
        clearMask();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(kAnimationMs);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    m_animation->stop();
    m_animation->disconnect(this, nullptr);
    // Painting is clipped to the mask: each step repaints what it uncovers, or
    // the menu would show what its buffer held from the last time it was open
    // (the old skin's colours after a skin change).
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        clearMask();
        update();
    });
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this, kind](const QVariant& value) {
        const double t = value.toDouble();
        const int w = qMax(1, int(width() * t));
        const int h = qMax(1, int(height() * t));
        switch (kind) {
        case Animation::UnrollDown:
            setMask(QRegion(0, 0, width(), h));
            break;
        case Animation::UnrollRight:
            setMask(QRegion(0, 0, w, height()));
            break;
        case Animation::Diagonal: {
            // A triangle growing from the top-left corner until it covers the menu.
            const int reach = int((width() + height()) * t);
            setMask(QRegion(QPolygon({QPoint(0, 0), QPoint(reach, 0), QPoint(0, reach)}))
                | QRegion(0, 0, qMin(width(), reach / 2), qMin(height(), reach / 2)));
            break;
        }
        case Animation::None:
            break;
        }
        update();
    });
    // Nothing shows before the first frame of the animation.
    setMask(QRegion(0, 0, 1, 1));
    m_animation->start();
}
