#include <QtTest>
class Testscrambler : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(Testscrambler)
#include "tst_scrambler.moc"
