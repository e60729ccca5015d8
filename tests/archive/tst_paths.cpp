/*
 * Checks the plain text functions that split a path and derive the settings file's path from the
 * program's; no file is touched.
 */
#include "paths.h"
#include "test_support.h"

#include <QtTest>

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void withTrailingSeparator()
    {
        QCOMPARE(WithTrailingSeparator("/opt/velaria"), std::string("/opt/velaria/"));
        QCOMPARE(WithTrailingSeparator("/opt/velaria/"), std::string("/opt/velaria/"));
        // An empty path stays empty: a lone slash would mean the root folder.
        QCOMPARE(WithTrailingSeparator(""), std::string());
    }

    void pathParts()
    {
        QCOMPARE(ExtractFilePath("/opt/v/velaria"), std::string("/opt/v/"));
        QCOMPARE(ExtractFileName("/opt/v/velaria"), std::string("velaria"));
        QCOMPARE(ExtractFilePath("velaria"), std::string());
        QCOMPARE(SettingsFilePathFor("/opt/v/velaria"), std::string("/opt/v/velaria.INI"));
        QCOMPARE(SettingsFilePathFor("/opt/v/VlEdit.exe"), std::string("/opt/v/VlEdit.INI"));
        // A dot in a folder name starts no extension, so .INI is appended here, whereas .exe was
        // replaced above.
        QCOMPARE(SettingsFilePathFor("/opt/v.d/vledit"), std::string("/opt/v.d/vledit.INI"));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
