#pragma once

// How the viewer meets screen readers: its window is a window (not a filler
// inside one) named by its title, whose description says what it shows now,
// so that a reader reads it when the window appears or gets the focus back;
// what changes on screen (another aphorism, another page) is also said
// through a SpokenNotice.

#include <QAccessible>
#include <QString>

class QWidget;

namespace ViewerAccess {

// Widgets of the class `className` meet readers in `role`; once per class.
// A window of that kind is not the active one while one of its popup menus is
// open: the menu then has the keyboard, and readers speak its entries, not the window.
void presentAs(const QString& className, QAccessible::Role role);
// Describes `window` by `text`; readers listening hear of the change.
void describe(QWidget* window, const QString& text);

} // namespace ViewerAccess
