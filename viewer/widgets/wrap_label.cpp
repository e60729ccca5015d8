/*
 * Breaks a label's plain text into lines with QTextLayout and paints them itself in place of
 * QLabel's own drawing. Painting and the list of shown lines run the same layout step over the
 * same inner rectangle, so their breaks agree. The layout is rebuilt on each call; nothing is
 * cached.
 */
#include "wrap_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

using namespace Qt::StringLiterals;

WrapLabel::WrapLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QRect WrapLabel::textArea() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

qreal WrapLabel::layOut(QTextLayout& layout, int width) const
{
    // A text layout breaks lines only at the line separator.
    QString shown = text();
    // CRLF goes first: replacing the bare newline first would leave a stray carriage return before
    // each separator.
    shown.replace(u"\r\n"_s, QString(QChar::LineSeparator));
    shown.replace(u'\n', QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Margins can leave a width of zero or less, so at least one pixel is passed.
        line.setLineWidth(qMax(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QStringList WrapLabel::shownLines() const
{
    QTextLayout layout;
    layOut(layout, textArea().width());
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString piece = layout.text().mid(line.textStart(), line.textLength());
        // A line's length counts the separator that ends it, so it is taken out here.
        piece.remove(QChar::LineSeparator);
        lines << piece;
    }
    return lines;
}

void WrapLabel::paintEvent(QPaintEvent*)
{
    const QRect area = textArea();
    QTextLayout layout;
    const qreal height = layOut(layout, area.width());
    qreal top = area.top();
    // QRect's bottom is top + height - 1, hence the + 1: in an area from 0 with height 20, text 15
    // high starts at 5.
    if (alignment() & Qt::AlignBottom)
        top = area.bottom() + 1 - height;
    else if (alignment() & Qt::AlignVCenter)
        top = area.top() + (area.height() - height) / 2;
    QPainter painter(this);
    painter.setClipRect(area);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}
