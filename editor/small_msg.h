#pragma once

// The progress window: a small silver box without a title bar that stays on
// top and shows one centred line while a file is read or written. It takes no
// input and never takes the focus from the editor.

#include <QString>
#include <QWidget>

class QLabel;

class TSmallMsg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 272;
    static constexpr int ClientHeight = 84;

    TSmallMsg();

    QString message() const;
    // Shows `text` at once: the window is up while the program is busy and
    // the event loop does not run.
    void setMessage(const QString& text);

    // Places the window centred on `outer` (halves truncated towards zero).
    void centreOn(const QRect& outer);

private:
    QLabel* L = nullptr;
};
