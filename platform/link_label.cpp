/*
 * Opens a URL when the left button is pressed and released inside the label. The press is accepted
 * so that the release is delivered here, and the release asks target() what to open.
 */
#include "link_label.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::setLink(const QUrl& link)
{
    m_link = link;
}

QUrl LinkLabel::target() const
{
    if (!m_link.isEmpty())
        return m_link;
    const QString caption = text().trimmed();
    if (caption.isEmpty())
        return {};
    // Strict parsing makes a malformed caption an invalid URL, which mouseReleaseEvent does not
    // open.
    return QUrl(caption, QUrl::StrictMode);
}

QUrl LinkLabel::mailtoLink(const QString& address, const QString& subject)
{
    QUrl url;
    url.setScheme(u"mailto"_s);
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
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // Emitted even when there is nothing to open, and before target() is read, so a directly
    // connected slot can still call setLink().
    emit clicked();
    const QUrl url = target();
    if (url.isValid() && !url.isEmpty())
        QDesktopServices::openUrl(url);
}
