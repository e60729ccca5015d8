#pragma once

// Loading the pictures of a skin. A picture that cannot be read always ends
// in one of the fixed messages, whatever is wrong with the file.

#include "errors.h"

#include <QImage>
#include <QIODevice>
#include <QString>

// "Bitmap image is not valid", "Unknown picture file extension (.%s)"
class EInvalidGraphic : public Exception
{
public:
    using Exception::Exception;
};

// A Windows bitmap, whatever the file's name says. Throws EFOpenError
// ("Cannot open file %s") when the file is missing, a folder or unreadable,
// and EInvalidGraphic ("Bitmap image is not valid") when it is no bitmap.
QImage LoadBitmapFile(const QString& path);
// The same for bytes already opened for reading.
QImage ReadBitmap(QIODevice& device);

// A picture chosen by its file name's extension: bitmaps as above; other
// picture kinds are read when this system can read them, otherwise they are
// "Bitmap image is not valid". An unknown or missing extension throws
// "Unknown picture file extension (.%s)" before the file is looked at.
QImage LoadPictureFile(const QString& path);

// The extension of the file-name part, without its dot ("" when there is none).
QString PictureExtension(const QString& path);
