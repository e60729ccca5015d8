#pragma once

// Draws one cell of a list row: the row's background (highlight when
// selected, light yellow for rows 2, 4, 6, ..., white otherwise) and its text
// on one line, clipped at the column's edge (ten pixels early for the text
// column). Every row is 18 pixels high whatever the font.

#include <QStyledItemDelegate>

class SlotRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 18;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
