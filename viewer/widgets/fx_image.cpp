#include "fx_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QRandomGenerator>

namespace {

// A fully transparent picture. Transparent premultiplied pixels are zero bits,
// and zeroed memory costs nothing until each part is first written, so the
// first frame does not wait for a fill of the whole picture.
QImage transparentImage(QSize size)
{
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    void* bits
        = std::calloc(std::size_t(std::max(size.height(), 1)), std::size_t(std::max<qsizetype>(bytesPerLine, 4)));
    if (!bits) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    return QImage(
        static_cast<uchar*>(bits), size.width(), size.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied,
        [](void* data) { std::free(data); }, bits);
}

} // namespace

FxImage::FxImage(QWidget* parent)
    : QWidget(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FxImage::tick);
}

void FxImage::setPicture(const QImage& picture)
{
    m_picture = picture;
    applyAutoSize();
    replay();
}

void FxImage::setPicture(const QPixmap& picture)
{
    setPicture(picture.toImage());
}

void FxImage::setEffect(int value)
{
    m_effect = fx::effectFromValue(value);
}

void FxImage::setBoxWidth(int value)
{
    m_boxWidth = fx::boxWidthFromValue(value);
}

void FxImage::setAutoSize(bool on)
{
    m_autoSize = on;
    applyAutoSize();
}

void FxImage::setTiming(int durationMs, int frameIntervalMs)
{
    m_durationMs = std::max(durationMs, 1);
    m_frameIntervalMs = std::max(frameIntervalMs, 1);
}

QSize FxImage::sizeHint() const
{
    return m_picture.isNull() ? QWidget::sizeHint() : logicalPictureSize();
}

void FxImage::replay()
{
    m_timer.stop();
    m_schedule = {};
    m_frame = 0;
    m_playEffect = m_effect;
    m_playBox = m_boxWidth;
    // A hidden control prepares its play and starts it when shown.
    m_waitingForShow = !isVisible();
    prepareSource();
    if (m_source.isNull()) {
        m_revealed = QImage();
        update();
        return;
    }
    if (m_playEffect == fx::NoEffect) {
        finish(true);
        return;
    }

    m_columns = (m_source.width() + m_playBox - 1) / m_playBox;
    const int rows = (m_source.height() + m_playBox - 1) / m_playBox;
    const fx::RevealOrder order
        = fx::revealOrder(m_playEffect, m_columns, rows, QRandomGenerator::global()->generate());
    const int frames = std::max(1, (m_durationMs + m_frameIntervalMs / 2) / m_frameIntervalMs);
    m_schedule = fx::revealSchedule(order, frames);

    m_revealed = transparentImage(m_source.size());
    m_revealed.setDevicePixelRatio(m_source.devicePixelRatio());
    update();
    if (!m_waitingForShow)
        startClock();
}

void FxImage::startClock()
{
    m_clock.start();
    m_timer.start(m_frameIntervalMs);
}

bool FxImage::stepFrame()
{
    if (!isPlaying())
        return false;
    updateDeviceRect(revealUpTo(m_frame + 1));
    if (!isPlaying()) {
        m_timer.stop();
        emit effectFinished();
    }
    return true;
}

void FxImage::tick()
{
    if (!isPlaying()) {
        m_timer.stop();
        return;
    }
    // Frames follow the clock, so a late tick catches up instead of stretching the play.
    const int due = static_cast<int>(m_clock.elapsed() / m_frameIntervalMs);
    const int frame = std::clamp(due, m_frame + 1, m_schedule.frameCount);
    updateDeviceRect(revealUpTo(frame));
    if (!isPlaying()) {
        m_timer.stop();
        emit effectFinished();
    }
}

QRect FxImage::revealUpTo(int frame)
{
    frame = std::min(frame, m_schedule.frameCount);
    const int width = m_source.width();
    const int height = m_source.height();
    const qsizetype sourceLine = m_source.bytesPerLine();
    const qsizetype targetLine = m_revealed.bytesPerLine();
    const uchar* source = m_source.constBits();
    uchar* target = m_revealed.bits();

    int left = width;
    int top = height;
    int right = 0;
    int bottom = 0;
    const int first = m_schedule.frameStart[static_cast<std::size_t>(m_frame)];
    const int last = m_schedule.frameStart[static_cast<std::size_t>(frame)];
    for (int i = first; i < last; ++i) {
        const int block = m_schedule.blocks[static_cast<std::size_t>(i)];
        const int x = (block % m_columns) * m_playBox;
        const int y = (block / m_columns) * m_playBox;
        const int w = std::min(m_playBox, width - x);
        const int h = std::min(m_playBox, height - y);
        const std::size_t bytes = static_cast<std::size_t>(w) * 4;
        for (int row = y; row < y + h; ++row)
            std::memcpy(target + row * targetLine + x * 4, source + row * sourceLine + x * 4, bytes);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + w);
        bottom = std::max(bottom, y + h);
    }
    m_frame = frame;
    return left < right ? QRect(left, top, right - left, bottom - top) : QRect();
}

void FxImage::updateDeviceRect(const QRect& deviceRect)
{
    if (deviceRect.isEmpty())
        return;
    const qreal ratio = m_revealed.devicePixelRatio();
    update(
        QRectF(deviceRect.x() / ratio, deviceRect.y() / ratio, deviceRect.width() / ratio, deviceRect.height() / ratio)
            .toAlignedRect());
}

void FxImage::finish(bool repaint)
{
    m_timer.stop();
    m_revealed = m_source;
    m_frame = m_schedule.frameCount;
    if (repaint)
        update();
    emit effectFinished();
}

void FxImage::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    // Moved to a screen of another density: redo the picture for it and skip the rest of the play.
    if (!m_source.isNull() && !qFuzzyCompare(m_source.devicePixelRatio(), devicePixelRatio())) {
        prepareSource();
        finish(false);
    }
    // Effect 0 means no transition for any paint, also one that interrupts a play.
    if (m_effect == fx::NoEffect && isPlaying())
        finish(false);
    if (m_revealed.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_revealed);
}

void FxImage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The play prepared while hidden is still the right one unless the settings or the screen changed since.
    const bool prepared = m_waitingForShow && m_playEffect == m_effect && m_playBox == m_boxWidth
        && (m_source.isNull() || qFuzzyCompare(m_source.devicePixelRatio(), devicePixelRatio()));
    m_waitingForShow = false;
    if (!prepared || m_frame > 0)
        replay();
    else if (isPlaying())
        startClock();
}

void FxImage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void FxImage::prepareSource()
{
    if (m_picture.isNull()) {
        m_source = QImage();
        return;
    }
    const qreal ratio = devicePixelRatio();
    const QSizeF logical = m_picture.deviceIndependentSize();
    const QSize device(std::max(1, qRound(logical.width() * ratio)), std::max(1, qRound(logical.height() * ratio)));
    QImage source = m_picture.size() == device
        ? m_picture
        : m_picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // An opaque picture (a bitmap's usual form) already holds premultiplied pixels with full
    // alpha, so it is used as it is, shared with the picture. Any other is converted in place:
    // a single quick pass, many times faster than making a converted copy.
    if (source.format() != QImage::Format_RGB32)
        source.convertTo(QImage::Format_ARGB32_Premultiplied);
    m_source = std::move(source);
    m_source.setDevicePixelRatio(ratio);
}

void FxImage::applyAutoSize()
{
    if (!m_autoSize || m_picture.isNull())
        return;
    resize(logicalPictureSize());
    updateGeometry();
}

QSize FxImage::logicalPictureSize() const
{
    const QSizeF logical = m_picture.deviceIndependentSize();
    return QSize(static_cast<int>(std::ceil(logical.width())), static_cast<int>(std::ceil(logical.height())));
}
