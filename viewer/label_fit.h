#pragma once

// Labels that grow with their text like the designer's self-sizing labels:
// never smaller than their designed box, wider when the text needs it, keeping
// the left edge (left-aligned), the right edge (right-aligned) or the centre.
// Measuring text loads its font, so labels that are not on screen are sized
// when they come into view.

class QLabel;
class QWidget;

namespace LabelFit {
// Records the label's current geometry as its designed box.
void remember(QLabel* label);
// Sizes the label for its current text now if it is on screen, otherwise
// once fitPending reaches it; word-wrapped labels keep their box.
void fit(QLabel* label);
// Sizes the labels inside `container` that are waiting for it.
void fitPending(QWidget* container);
} // namespace LabelFit
