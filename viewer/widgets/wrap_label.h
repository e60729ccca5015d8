#pragma once

// A transparent label that breaks its plain text into lines within its width:
// at word boundaries, and inside a word only when the word alone is wider than
// the label, so that no text is ever cut at its sides. Text is never taken as
// markup; line breaks in it are kept.

#include <QLabel>
#include <QStringList>

class QTextLayout;

class WrapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrapLabel(QWidget* parent = nullptr);

    // The lines as they are painted at the label's present width.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
    // Lays out the text in lines of `width` pixels, one under the other from 0;
    // returns the height they take.
    qreal layOut(QTextLayout& layout, int width) const;
};
