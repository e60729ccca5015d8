/*
 * Turns a label into a link by deriving one URL from the stored link or the caption, and lets
 * mouse, keyboard and screen readers open it through the same activate(). Whether that URL leads
 * anywhere decides both the focus policy and the accessible role: the setters recompute the first,
 * while the second is worked out at each query. The accessible interface comes from a factory
 * installed with the first label constructed.
 */
#include "link_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// A link to screen readers: named by its caption, described by its tooltip,
// and opened by the reader's press action as by a click.
class LinkLabelAccessible : public QAccessibleWidget
{
public:
    explicit LinkLabelAccessible(LinkLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    { }

    // A caption that opens nothing is only text.
    QAccessible::Role role() const override
    {
        return link()->leadsSomewhere() ? QAccessible::Link : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        // An accessible name set on the widget wins; the caption fills in only when the base class
        // has none to give.
        if (t == QAccessible::Name && own.isEmpty())
            return link()->text().trimmed();
        return own;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (link()->leadsSomewhere())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && link()->leadsSomewhere())
            link()->activate();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    LinkLabel* link() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* linkAccessible(const QString& className, QObject* object)
{
    // Qt tries the class names up the inheritance chain, so an object of a derived class can
    // arrive here under this name too. Returning null leaves the object to other factories.
    if (className == u"LinkLabel"_s && object && object->isWidgetType())
        return new LinkLabelAccessible(static_cast<LinkLabel*>(object));
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
{
    // The initialiser of a local static runs once, so later labels do not install the factory
    // again.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(linkAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    updateFocusPolicy();
}

void LinkLabel::setLink(const QUrl& link)
{
    m_link = link;
    updateFocusPolicy();
}

void LinkLabel::setText(const QString& text)
{
    // The caption has to be stored first, because updateFocusPolicy() reads it back through
    // text().
    QLabel::setText(text);
    updateFocusPolicy();
}

bool LinkLabel::leadsSomewhere() const
{
    if (text().trimmed().isEmpty())
        return false;
    const QUrl url = target();
    if (!url.isValid() || url.isEmpty())
        return false;
    // A mailto URL without an address still counts as non-empty because it has a scheme, so its
    // path is checked as well.
    return url.scheme() != u"mailto"_s || !url.path().isEmpty();
}

void LinkLabel::updateFocusPolicy()
{
    // Tab only: a click opens the link and leaves the focus where it was.
    setFocusPolicy(leadsSomewhere() ? Qt::TabFocus : Qt::NoFocus);
    // The policy governs only how focus is gained. A label that already holds it when its link
    // goes dead must hand it on.
    if (!leadsSomewhere() && hasFocus())
        focusNextChild();
}

void LinkLabel::activate()
{
    // Directly connected slots run before the target is read, so a link they set in response is
    // the one that opens. The signal goes out even when there is nothing to open.
    emit clicked();
    const QUrl url = target();
    if (url.isValid() && !url.isEmpty())
        QDesktopServices::openUrl(url);
}

QUrl LinkLabel::target() const
{
    if (!m_link.isEmpty())
        return m_link;
    const QString caption = text().trimmed();
    if (caption.isEmpty())
        return {};
    // Strict parsing rejects a malformed caption instead of repairing it, and the invalid URL that
    // results is turned down by leadsSomewhere() and activate() alike.
    return QUrl(caption, QUrl::StrictMode);
}

QUrl LinkLabel::mailtoLink(const QString& address, const QString& subject)
{
    QUrl url;
    url.setScheme(u"mailto"_s);
    // In decoded mode a percent sign is literal too, so an address containing "%41" is not turned
    // into one containing "A".
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    if (!subject.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(u"Subject"_s, subject);
        url.setQuery(query);
    }
    return url;
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes the label receive the matching release. A plain-text QLabel would
    // ignore the press and let it pass to the parent.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // While the button is held the label keeps getting mouse events wherever the pointer goes, so
    // sliding off before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    activate();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the keypad carries KeypadModifier and must be let through; with Ctrl, Alt or
        // Shift held the key goes to QLabel.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            activate();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The mark takes the link's own colour, which suits whatever page it is on.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond its rectangle's width and height, so a 100 by
    // 20 label needs a 99 by 19 rectangle to keep all four sides visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
