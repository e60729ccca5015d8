#include <QtTest>
class Testtext_format : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(Testtext_format)
#include "tst_text_format.moc"
