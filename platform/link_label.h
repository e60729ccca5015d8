#pragma once

// A label that opens a link through the desktop when clicked: its link when
// one is set, otherwise its own caption. A link that fails to open is ignored.

#include <QLabel>
#include <QUrl>

class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

    void setLink(const QUrl& link);
    QUrl link() const { return m_link; }

    // What a click opens: the link, or the trimmed caption when there is no
    // link; an empty URL means nothing.
    QUrl target() const;

    // A "mailto:" link whose address is taken literally: characters such as
    // '?' or '&' in the address stay part of it and never add headers.
    static QUrl mailtoLink(const QString& address, const QString& subject = {});

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QUrl m_link;
};
