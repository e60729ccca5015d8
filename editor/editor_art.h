#pragma once

// The editor's look: the font its windows are designed with, and its pictures,
// drawn here at run time: the toolbar's background tile and the small pictures
// of its buttons.

#include <QFont>
#include <QIcon>
#include <QPixmap>

QFont designFont();

QPixmap toolbarTile();

QIcon newPicture();
QIcon loadPicture();
QIcon saveTextPicture();
QIcon packPicture();
QIcon deletePicture();
QIcon confirmPicture();
QIcon cancelPicture();
