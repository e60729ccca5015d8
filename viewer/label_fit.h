#pragma once

// Labels that grow with their text like the designer's self-sizing labels:
// never smaller than their designed box, wider when the text needs it, keeping
// the left edge (left-aligned), the right edge (right-aligned) or the centre.

class QLabel;

namespace LabelFit {
// Records the label's current geometry as its designed box.
void remember(QLabel* label);
// Sizes the label for its current text; word-wrapped labels keep their box.
void fit(QLabel* label);
} // namespace LabelFit
