/*
 * Builds a QtTest program around a test class without test slots.
 */
#include <QtTest>
class Testcommon_utils : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(Testcommon_utils)
#include "tst_common_utils.moc"
