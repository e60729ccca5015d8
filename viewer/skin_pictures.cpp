/*
 * Reads skin pictures into QImage, with every decode ending in readWith. A path is first opened by
 * openForReading, so a file that cannot be opened throws EFOpenError, while data that gives no
 * image throws EInvalidGraphic. LoadPictureFile picks the route by extension and hands bitmaps to
 * LoadBitmapFile.
 */
#include "skin_pictures.h"

#include "qt_text.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace {

const char* const kNotABitmap = "Bitmap image is not valid";

void openForReading(QFile& file)
{
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        throw EFOpenError(toNative(file.fileName()));
}

QImage readWith(QImageReader& reader)
{
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw EInvalidGraphic(kNotABitmap);
    return image;
}

bool isKnownPictureExtension(const QString& extension)
{
    const QByteArray ext = extension.toLower().toUtf8();
    // The Windows picture kinds count as known even where they cannot be read here.
    if (ext == "bmp" || ext == "ico" || ext == "emf" || ext == "wmf")
        return true;
    // Qt lists its formats in lower case and without a dot, hence the lowered copy.
    return !ext.isEmpty() && QImageReader::supportedImageFormats().contains(ext);
}

} // namespace

QString PictureExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "blue.v2/frame" the dot at 4 comes before the slash at 7, so it belongs to a folder and
    // there is no extension.
    if (dot < 0 || dot < slash)
        return QString();
    return path.mid(dot + 1);
}

QImage LoadBitmapFile(const QString& path)
{
    QFile file(path);
    openForReading(file);
    return ReadBitmap(file);
}

QImage ReadBitmap(QIODevice& device)
{
    QImageReader reader(&device, "bmp");
    // Without this Qt would try other formats when the bitmap reader declines.
    reader.setAutoDetectImageFormat(false);
    return readWith(reader);
}

QImage LoadPictureFile(const QString& path)
{
    const QString extension = PictureExtension(path);
    if (!isKnownPictureExtension(extension))
        throw EInvalidGraphic("Unknown picture file extension (." + toNative(extension) + ")");
    if (extension.compare(u"bmp"_s, Qt::CaseInsensitive) == 0)
        return LoadBitmapFile(path);
    QFile file(path);
    openForReading(file);
    QImageReader reader(&file);
    // The extension only admits the file; its content picks the decoder, so a PNG named .jpg still
    // loads.
    reader.setDecideFormatFromContent(true);
    return readWith(reader);
}
