#pragma once

// The window's own pictures, drawn in code: what it wears before a skin is
// applied, and the emblem of the information page.

#include <QPixmap>

namespace BuiltinPictures {

QPixmap frame(int width = 421, int height = 324);
QPixmap background();
QPixmap emblem();

// Small buttons (20 x 20) show white where the background should show through.
QPixmap menuButton(bool highlighted);
QPixmap closeButton(bool highlighted);
QPixmap okButton(bool pressed); // 75 x 25
QPixmap fileButton(bool pressed); // 25 x 25
QPixmap disabled(const QPixmap& picture);

} // namespace BuiltinPictures
