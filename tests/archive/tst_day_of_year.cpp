#include <QtTest>
class Testday_of_year : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(Testday_of_year)
#include "tst_day_of_year.moc"
