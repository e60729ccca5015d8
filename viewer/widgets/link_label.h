#pragma once

// A label that opens a link through the desktop when clicked: its link when
// one is set, otherwise its own caption. A link that fails to open is ignored.
// One that leads somewhere is reached by Tab, shows a dotted frame in its own
// colour while it has the focus, opens with Space or Enter, and is a link to
// screen readers, named by its caption.

#include <QLabel>
#include <QUrl>

class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

    void setLink(const QUrl& link);
    QUrl link() const { return m_link; }
    // Shadows QLabel::setText (not virtual) so that the focus follows the caption:
    // a link without a caption, or to nowhere, is no stop of the Tab chain.
    void setText(const QString& text);

    // What a click opens: the link, or the trimmed caption when there is no
    // link; an empty URL means nothing.
    QUrl target() const;

    // A "mailto:" link whose address is taken literally: characters such as
    // '?' or '&' in the address stay part of it and never add headers.
    static QUrl mailtoLink(const QString& address, const QString& subject = {});

    // Whether the caption shows and a click would open something.
    bool leadsSomewhere() const;
    // What a click does: `clicked`, then the target opened.
    void activate();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateFocusPolicy();

    QUrl m_link;
};
