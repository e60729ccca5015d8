#pragma once

// A line a screen reader speaks when something ends that the eye sees elsewhere
// (a load's outcome, a search without a match), without moving the focus.
//
// Orca speaks an object of the notification role when it appears, by its name;
// Qt 6.4 has no announcement event of its own. The notice is therefore a small
// widget that takes no room and no focus: saying a line names it after the line
// and shows it anew. The notice lives as long as its window, so the reader can
// still ask its name after the line was said.

#include <QString>
#include <QWidget>

class SpokenNotice : public QWidget
{
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget* parent);

    // Says `line` to a screen reader; also the same line again.
    void say(const QString& line);
    // The last line said (empty before the first).
    QString lastLine() const { return m_line; }

private:
    QString m_line;
};
