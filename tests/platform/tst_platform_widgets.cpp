// The platform's widgets and dialogs both programs use, judged by what they paint and do.

#include "fake_seams.h"
#include "filled_pixmap.h"
#include "tiled_wallpaper.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestPlatformWidgets : public QObject
{
    Q_OBJECT

private slots:
    void init() { installFakeSeams(); }

    void wallpaperRepeatsItsPicture()
    {
        TiledWallpaper wallpaper;
        wallpaper.resize(50, 30);
        wallpaper.setPicture(filled(QSize(10, 10), Qt::blue, Qt::red));
        const QImage image = wallpaper.grab().toImage();
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(image.pixelColor(45, 25), QColor(Qt::red));
        QCOMPARE(image.pixelColor(40, 20), QColor(Qt::blue));
    }

    // The real open dialog of the seam: it starts in the folder asked for and
    // keeps its usual places, with the given ones added.
    void openDialogStartsInItsFolderWithThePlaces()
    {
        Seams::setDialogs(nullptr);
        QTemporaryDir start, place;
        QString shownFolder;
        QList<QUrl> sidebar;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shownFolder = dialog->directory().absolutePath();
            sidebar = dialog->sidebarUrls();
            dialog->reject();
        });
        QString filter;
        const QString chosen = Seams::dialogs().openFileNameAndFilter(
            nullptr, u"Apri"_s, start.path() + u'/', u"Testo (*.txt)"_s, u"txt"_s, &filter, {place.path() + u'/'});
        QVERIFY(chosen.isEmpty());
        QCOMPARE(shownFolder, start.path());
        QVERIFY(sidebar.contains(QUrl::fromLocalFile(place.path())));
        QVERIFY(sidebar.contains(QUrl::fromLocalFile(QDir::homePath())));
    }
};

QTEST_MAIN(TestPlatformWidgets)
#include "tst_platform_widgets.moc"
