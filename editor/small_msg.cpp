/*
 * Builds a fixed-size window in which one child frame draws both the border and the background,
 * and keeps a pointer to the label so that later messages replace its text in place.
 */
#include "small_msg.h"

#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

TSmallMsg::TSmallMsg()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(u"SmallMsg"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(ClientWidth, ClientHeight);

    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(11);
    setFont(font);

    // The panel's raised edge is the window's thin border.
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(0, 0, ClientWidth, ClientHeight);
    panel->setAutoFillBackground(true);
    QPalette silver = panel->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(silver);

    L = new QLabel(panel);
    L->setObjectName(u"L"_s);
    L->setGeometry(23, 14, 226, 40);
    L->setAlignment(Qt::AlignCenter);
}

QString TSmallMsg::message() const
{
    return L->text();
}

void TSmallMsg::setMessage(const QString& text)
{
    L->setText(text);
    // setText() only schedules a paint event, which would wait for the event loop; repaint() draws
    // before returning.
    L->repaint();
}

void TSmallMsg::centreOn(const QRect& outer)
{
    const QRect own = frameGeometry();
    // With outer.left() 100 and a width of 800, x is 100 + (800 - 272) / 2 = 364. An outer
    // narrower than the window gives a negative half, so the window sticks out on both sides.
    move(outer.left() + (outer.width() - own.width()) / 2, outer.top() + (outer.height() - own.height()) / 2);
}
