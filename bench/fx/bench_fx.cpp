// One frame of the effect image on the viewer's whole frame picture (421 × 324) at the smallest block size: the
// blocks the frame reveals plus the paint that shows them. At 60 frames a second a frame must stay well under 4 ms.
//
// bench_fx --contact-sheet=DIR [--box=N] instead writes PNG sheets of every effect at 0, 25, 50, 75 and 100 %;
// bench_fx --pace plays every effect on the real timer and reports its length and the gaps between its paints.

#include "fx_effects.h"
#include "fx_image.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize FrameSize(421, 324);

// A picture busy enough that a reviewer can tell revealed from hidden at a glance.
QImage samplePicture()
{
    QImage picture(FrameSize, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, FrameSize.height());
    sky.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    sky.setColorAt(0.6, QColor(0xf6, 0xd3, 0x65));
    sky.setColorAt(1, QColor(0xfd, 0xa0, 0x85));
    painter.fillRect(picture.rect(), sky);
    QRadialGradient sun(300, 110, 60);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(0.6, QColor(255, 220, 120));
    sun.setColorAt(1, QColor(255, 220, 120, 0));
    painter.fillRect(picture.rect(), sun);
    QPainterPath hills;
    hills.moveTo(0, 240);
    hills.cubicTo(90, 170, 170, 280, 260, 220);
    hills.cubicTo(330, 175, 380, 230, 421, 210);
    hills.lineTo(421, 324);
    hills.lineTo(0, 324);
    painter.fillPath(hills, QColor(0x2e, 0x8b, 0x57));
    painter.setPen(QPen(Qt::white, 6));
    painter.drawRect(picture.rect().adjusted(3, 3, -4, -4));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 20, FrameSize.width(), 60), Qt::AlignHCenter, u"Velaria"_s);
    return picture;
}

void playOneFrame(benchmark::State& state)
{
    const int effect = static_cast<int>(state.range(0));
    const int box = static_cast<int>(state.range(1));
    FxImage fx;
    fx.resize(FrameSize);
    fx.setEffect(effect);
    fx.setBoxWidth(box);
    fx.setPicture(samplePicture());
    QImage screen(FrameSize, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::black);
    for (auto _ : state) {
        if (!fx.isPlaying()) {
            state.PauseTiming();
            fx.replay();
            state.ResumeTiming();
        }
        fx.stepFrame();
        // The paint the frame asks for; the whole control, which is more than a frame's update region.
        fx.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.SetLabel(fx::effectName(effect));
}

// Working out the order of all blocks happens once, when a play starts.
void startPlay(benchmark::State& state)
{
    const int effect = static_cast<int>(state.range(0));
    FxImage fx;
    fx.setEffect(effect);
    fx.setBoxWidth(2);
    fx.setPicture(samplePicture());
    for (auto _ : state)
        fx.replay();
    state.SetLabel(fx::effectName(effect));
}

// The part of it that is the pattern's own: the order of the blocks and their frames.
void workOutOrder(benchmark::State& state)
{
    const int effect = static_cast<int>(state.range(0));
    const int columns = (FrameSize.width() + 1) / 2;
    const int rows = (FrameSize.height() + 1) / 2;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const fx::RevealSchedule schedule = fx::revealSchedule(fx::revealOrder(effect, columns, rows, ++seed), 63);
        benchmark::DoNotOptimize(schedule.blocks.data());
    }
    state.SetLabel(fx::effectName(effect));
}

void everyEffect(benchmark::internal::Benchmark* bench)
{
    for (int effect = 1; effect < fx::EffectCount; ++effect)
        bench->Arg(effect);
}

void everyEffectAtSmallestBlocks(benchmark::internal::Benchmark* bench)
{
    for (int effect = 1; effect < fx::EffectCount; ++effect)
        bench->Args({effect, fx::MinBoxWidth});
}

BENCHMARK(playOneFrame)->Apply(everyEffectAtSmallestBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(startPlay)->Apply(everyEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK(workOutOrder)->Apply(everyEffect)->Unit(benchmark::kMicrosecond);

double shownShare(const QImage& revealed)
{
    if (revealed.isNull())
        return 0;
    qint64 shown = 0;
    for (int y = 0; y < revealed.height(); ++y)
        for (int x = 0; x < revealed.width(); ++x)
            shown += qAlpha(revealed.pixel(x, y)) != 0;
    return double(shown) / (qint64(revealed.width()) * revealed.height());
}

// Five frames of every effect, seven effects to a sheet, half size.
int writeContactSheets(const QString& folder, int box)
{
    const QImage picture = samplePicture();
    const QList<int> percents = {0, 25, 50, 75, 100};
    const QSize cell = FrameSize / 2;
    const int gap = 8;
    const int caption = 22;
    const int perSheet = 7;
    QDir().mkpath(folder);

    for (int first = 0; first < fx::EffectCount; first += perSheet) {
        const int count = std::min(perSheet, fx::EffectCount - first);
        QImage sheet(gap + int(percents.size()) * (cell.width() + gap), gap + count * (caption + cell.height() + gap),
            QImage::Format_RGB32);
        sheet.fill(QColor(0xee, 0xee, 0xee));
        QPainter painter(&sheet);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        for (int i = 0; i < count; ++i) {
            const int effect = first + i;
            const int top = gap + i * (caption + cell.height() + gap);
            painter.setPen(Qt::black);
            painter.drawText(QRect(gap, top, sheet.width(), caption), Qt::AlignVCenter,
                u"%1 - %2   (blocks of %3)"_s.arg(effect).arg(QString::fromLatin1(fx::effectName(effect))).arg(box));
            FxImage fx;
            fx.setEffect(effect);
            fx.setBoxWidth(box);
            fx.setPicture(picture);
            for (int column = 0; column < percents.size(); ++column) {
                const int frame = (fx.frameCount() * percents[column] + 50) / 100;
                while (fx.currentFrame() < frame && fx.stepFrame()) { }
                QImage shown(FrameSize, QImage::Format_RGB32);
                shown.fill(QColor(0x20, 0x24, 0x2c));
                QPainter framePainter(&shown);
                if (!fx.revealedImage().isNull())
                    framePainter.drawImage(0, 0, fx.revealedImage());
                framePainter.end();
                const QPoint at(gap + column * (cell.width() + gap), top + caption);
                painter.drawImage(QRect(at, cell), shown.scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                painter.setPen(Qt::white);
                // The time into the play, and how much of the picture is out by then.
                painter.drawText(QRect(at + QPoint(4, 2), QSize(cell.width(), 16)), Qt::AlignLeft,
                    u"%1% (%2% shown)"_s.arg(percents[column]).arg(qRound(shownShare(fx.revealedImage()) * 100)));
            }
        }
        painter.end();
        const QString path = u"%1/fx_sheet_%2.png"_s.arg(folder).arg(first / perSheet + 1);
        if (!sheet.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}

// Counts the paints of a control and when they happened.
class PaintClock : public QObject
{
public:
    explicit PaintClock(QElapsedTimer& clock)
        : m_clock(clock)
    { }
    std::vector<qint64> paints;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints.push_back(m_clock.nsecsElapsed());
        return false;
    }

private:
    QElapsedTimer& m_clock;
};

// Plays every effect on the real timer and reports how long each play took and how evenly its frames came.
int reportPace()
{
    const QImage picture = samplePicture();
    QWidget window;
    window.resize(FrameSize);
    FxImage fx(&window);
    fx.resize(FrameSize);
    fx.setBoxWidth(2);
    window.show();
    std::printf("%-26s %8s %7s %9s %9s\n", "effect", "play ms", "paints", "mean gap", "max gap");
    for (int effect = 1; effect < fx::EffectCount; ++effect) {
        QElapsedTimer clock;
        PaintClock paints(clock);
        fx.installEventFilter(&paints);
        fx.setEffect(effect);
        QEventLoop loop;
        QObject::connect(&fx, &FxImage::effectFinished, &loop, &QEventLoop::quit);
        clock.start();
        fx.setPicture(picture);
        loop.exec();
        const qint64 playNs = clock.nsecsElapsed();
        QCoreApplication::processEvents();
        fx.removeEventFilter(&paints);
        qint64 maxGap = 0;
        for (std::size_t i = 1; i < paints.paints.size(); ++i)
            maxGap = std::max(maxGap, paints.paints[i] - paints.paints[i - 1]);
        const double meanGap = paints.paints.size() > 1
            ? double(paints.paints.back() - paints.paints.front()) / double(paints.paints.size() - 1)
            : 0;
        std::printf("%-26s %8.1f %7zu %9.2f %9.2f\n", fx::effectName(effect), playNs / 1e6, paints.paints.size(),
            meanGap / 1e6, maxGap / 1e6);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString sheetFolder;
    int box = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--contact-sheet=", 16) == 0)
            sheetFolder = QString::fromLocal8Bit(argv[i] + 16);
        else if (std::strncmp(argv[i], "--box=", 6) == 0)
            box = fx::boxWidthFromValue(std::atoi(argv[i] + 6));
    }
    if (!sheetFolder.isEmpty())
        return writeContactSheets(sheetFolder, box);
    if (argc > 1 && std::strcmp(argv[1], "--pace") == 0)
        return reportPace();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
