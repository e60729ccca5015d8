#pragma once

// How the viewer meets screen readers: its window is a window (not a filler
// inside one) named by its title, whose description says what it shows now,
// so that a reader reads it when the window appears or gets the focus back;
// and what changes on screen (another aphorism, another page) is announced
// through a notification, which readers speak as it appears.

#include <QAccessible>
#include <QString>
#include <QWidget>

namespace ViewerAccess {

// Widgets of the class `className` meet readers in `role`; once per class.
// A window of that kind is not the active one while one of its popup menus is
// open: the menu then has the keyboard, and readers speak its entries, not the window.
void presentAs(const QString& className, QAccessible::Role role);
// Describes `window` by `text`; readers listening hear of the change.
void describe(QWidget* window, const QString& text);

} // namespace ViewerAccess

// A notification that readers hear each time it announces: it appears anew
// with the text as its description. It shows nothing on screen.
class ViewerAnnouncer : public QWidget
{
    Q_OBJECT
public:
    // `window` is described by what is told.
    explicit ViewerAnnouncer(QWidget* window);
    void announce(const QString& text);
    // What the window shows now: its description follows it, so that the focus
    // back on the window reads that, and once the window is on screen each
    // change is announced.
    void tell(const QString& shown);
};
