#include <QtTest>
class Testini_file : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(Testini_file)
#include "tst_ini_file.moc"
