/*
 * Paints each cell directly instead of through the style: background first, then the text in an
 * ink that readableInk picks against that same background. Unselected rows take their colour from
 * SlotListModel::rowColor.
 */
#include "slot_delegate.h"

#include "editor_art.h"
#include "slot_model.h"

#include <QFontMetrics>
#include <QPainter>

void SlotRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect cell = option.rect;

    painter->save();
    const QColor paper
        = selected ? option.palette.color(QPalette::Highlight) : SlotListModel::rowColor(index.row(), option.palette);
    painter->fillRect(cell, paper);
    const QColor ink
        = readableInk(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), paper, Qt::black);

    QRect clip = cell;
    if (index.column() == TextColumn)
        clip.setRight(cell.right() - 10);
    // A text column of 10 pixels or less has no room left after the margin, so only its background
    // is drawn.
    if (clip.width() > 0) {
        const QFontMetrics metrics(option.font);
        // Centred, then one pixel lower: a 13 pixel font in an 18 pixel row gives 2 + 1 = 3.
        const int top = cell.top() + (cell.height() - metrics.height()) / 2 + 1;
        painter->setClipRect(clip, Qt::IntersectClip);
        painter->setFont(option.font);
        painter->setPen(ink);
        painter->drawText(QPoint(cell.left(), top + metrics.ascent()), index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

QSize SlotRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
}
