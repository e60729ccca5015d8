#pragma once

// The editor's look: colours that stay readable in any theme, and its pictures,
// drawn here at run time: the toolbar's background tile and the small pictures
// of its buttons.

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The contrast of two colours as readers of text feel it, from 1 (none) to 21
// (black on white); text reads well from 4.5 on.
double contrastRatio(const QColor& first, const QColor& second);
// The design's colours hold in a light theme and may vanish in a dark one: `preferred`
// when it reads well on `background`, else the first shade on the way to `fallback`
// that does (black or white, whichever reads better, when even `fallback` does not).
QColor readableInk(const QColor& preferred, const QColor& background, const QColor& fallback);

QPixmap toolbarTile();

QIcon newPicture();
QIcon loadPicture();
QIcon saveTextPicture();
QIcon packPicture();
QIcon deletePicture();
// A curved arrow back (undo) and its mirror (redo).
QIcon undoPicture();
QIcon redoPicture();
QIcon confirmPicture();
QIcon cancelPicture();
