#pragma once

// How the viewer's window meets screen readers: as a window (not a filler
// inside one) named by its title, whose description says what it shows now,
// so that a reader reads it when the window appears and again when it changes.

#include <QString>

class QWidget;

namespace ViewerAccess {

// Makes widgets of the class `className` windows to screen readers; once per class.
void presentAsWindow(const QString& className);
// Describes `window` by `text` and tells the readers listening.
void describe(QWidget* window, const QString& text);

} // namespace ViewerAccess
