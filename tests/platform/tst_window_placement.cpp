// The stored window placement counts device pixels: a start under another
// scale factor opens the window where and as large as the last one left it.

#include "ini_file.h"
#include "seams.h"
#include "window_placement.h"

#include <memory>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// One 1920×1080 screen seen at `ratio` device pixels per Qt pixel.
class ScaledScreen : public Screen
{
public:
    explicit ScaledScreen(qreal ratio)
        : m_ratio(ratio)
    { }
    QSize primarySize() const override { return QSize(qRound(1920 / m_ratio), qRound(1080 / m_ratio)); }
    QList<DesktopScreen> screens() const override
    {
        return {{QRect(QPoint(0, 0), primarySize()), true, m_ratio, QPoint(0, 0)}};
    }

private:
    qreal m_ratio;
};

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Seams::setScreen(nullptr); }

    void conversion_data()
    {
        QTest::addColumn<QRect>("scaled");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QRect>("stored");
        QTest::newRow("factor 1") << QRect(600, 400, 421, 324) << 1.0 << QPoint() << QRect(600, 400, 421, 324);
        QTest::newRow("factor 2") << QRect(300, 200, 421, 324) << 2.0 << QPoint() << QRect(600, 400, 842, 648);
        QTest::newRow("factor 1.5") << QRect(100, 50, 400, 300) << 1.5 << QPoint() << QRect(150, 75, 600, 450);
        // A second screen keeps its corner in both kinds of pixel.
        QTest::newRow("screen at 1920,0")
            << QRect(2020, 100, 200, 100) << 2.0 << QPoint(1920, 0) << QRect(2120, 200, 400, 200);
        QTest::newRow("left of the primary")
            << QRect(-1000, 0, 200, 100) << 2.0 << QPoint(-1920, 0) << QRect(-80, 0, 400, 200);
    }
    void conversion()
    {
        QFETCH(QRect, scaled);
        QFETCH(qreal, ratio);
        QFETCH(QPoint, origin);
        QFETCH(QRect, stored);
        const DesktopScreen screen{QRect(origin, QSize(1920, 1080)), true, ratio, origin};
        QCOMPARE(storedPlacementRect(scaled, screen), stored);
        QCOMPARE(scaledPlacementRect(stored, screen), scaled);
    }

    // A start at factor 2, then at factor 1 (and the other way round): the
    // window stands where the user left it, as large as before.
    void startsUnderAnotherFactor_data()
    {
        QTest::addColumn<qreal>("first");
        QTest::addColumn<qreal>("second");
        QTest::newRow("2 then 1") << 2.0 << 1.0;
        QTest::newRow("1 then 2") << 1.0 << 2.0;
        QTest::newRow("2 then 2") << 2.0 << 2.0;
    }
    void startsUnderAnotherFactor()
    {
        QFETCH(qreal, first);
        QFETCH(qreal, second);
        QTemporaryDir dir;
        const std::string file = dir.filePath(u"p.INI"_s).toStdString();
        {
            IniFile ini(file);
            ini.WriteString("Generale", "Posizione", "0 400 600 300 500");
            ini.UpdateFile();
        }
        for (const qreal ratio : {first, second}) {
            Seams::setScreen(std::make_unique<ScaledScreen>(ratio));
            QWidget window;
            window.resize(100, 100);
            RestoreWindowPlacement(&window, IniFile(file), u"Generale"_s, u"Posizione"_s, 1);
            QCOMPARE(QRect(window.pos(), window.size()),
                QRect(qRound(600 / ratio), qRound(400 / ratio), qRound(500 / ratio), qRound(300 / ratio)));
            IniFile ini(file);
            SaveWindowPlacement(&window, ini, u"Generale"_s, u"Posizione"_s);
            ini.UpdateFile();
            QCOMPARE(IniFile(file).ReadString("Generale", "Posizione", ""), std::string("0 400 600 300 500"));
        }
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
