#pragma once

// The editor's pictures, drawn here at run time: the toolbar's background tile
// and the small pictures of its buttons.

#include <QIcon>
#include <QPixmap>

QPixmap toolbarTile();

QIcon newPicture();
QIcon loadPicture();
QIcon saveTextPicture();
QIcon packPicture();
QIcon deletePicture();
QIcon confirmPicture();
QIcon cancelPicture();
