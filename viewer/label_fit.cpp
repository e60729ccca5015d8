/*
 * Widens a label whose text outgrows its designed box. `remember` must come first, while the label
 * still has that box; `fit` measures from it each time, so repeated calls do not add up.
 */
#include "label_fit.h"

#include <QLabel>
#include <QVariant>

namespace {
constexpr char kDesignedBox[] = "designedBox";
}

namespace LabelFit {

void remember(QLabel* label)
{
    label->setProperty(kDesignedBox, label->geometry());
}

void fit(QLabel* label)
{
    const QVariant stored = label->property(kDesignedBox);
    if (!stored.isValid() || label->wordWrap())
        return;
    const QRect box = stored.toRect();
    const QRect needed = label->fontMetrics().boundingRect(
        QRect(0, 0, 100000, box.height()), int(Qt::AlignLeft | Qt::AlignTop), label->text());
    const int width = qMax(box.width(), needed.width() + 2);
    const int height = qMax(box.height(), needed.height());
    QRect fitted(box.left(), box.top(), width, height);
    // The aligned edge or centre stays put: a centred box at left 100, 50 wide, that needs 70
    // moves to left 90.
    const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        fitted.moveRight(box.right());
    else if (horizontal & Qt::AlignHCenter)
        fitted.moveLeft(box.left() - (width - box.width()) / 2);
    label->setGeometry(fitted);
}

} // namespace LabelFit
