#pragma once

// A picture control that reveals its picture block by block in one of the 42 patterns of fx_effects.h.
//
// The reveal is an animation on a timer: about one second from the first block to the last at any block size, at an
// even frame rate, and the event loop keeps running in between, so input is never held up. It plays whenever the
// control gets a new picture and whenever it is shown again after being hidden; effect 0 shows the picture at once.
// The picture is drawn unscaled from the top-left corner; on a high-density screen it keeps its size in logical
// pixels and the blocks are counted in device pixels.

#include "fx_effects.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

class QPixmap;

class FxImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QImage Picture READ picture WRITE setPicture)
    Q_PROPERTY(int Effect READ effect WRITE setEffect)
    Q_PROPERTY(int BoxWidth READ boxWidth WRITE setBoxWidth)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)

public:
    static constexpr int DefaultDurationMs = 1000;
    static constexpr int DefaultFrameIntervalMs = 16;

    explicit FxImage(QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    // A new picture (also a null one, which clears the control) replays the effect.
    void setPicture(const QImage& picture);
    void setPicture(const QPixmap& picture);

    // Neither setter repaints; the values are taken when the next play starts. While the effect is 0, any paint
    // shows the whole picture at once, also in the middle of a play.
    int effect() const { return m_effect; }
    void setEffect(int value);
    int boxWidth() const { return m_boxWidth; }
    void setBoxWidth(int value);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Pace of the reveal. Tests shorten it; `frameIntervalMs` is the timer's interval.
    void setTiming(int durationMs, int frameIntervalMs);
    int durationMs() const { return m_durationMs; }
    int frameIntervalMs() const { return m_frameIntervalMs; }

    // Starts the effect over, as a new picture does.
    void replay();
    // From the start of a play until its last frame; a hidden control keeps its play waiting until it is shown.
    bool isPlaying() const { return m_frame < m_schedule.frameCount; }
    // Frames of the current play: 0 before the first, frameCount() once the whole picture is shown.
    int currentFrame() const { return m_frame; }
    int frameCount() const { return m_schedule.frameCount; }
    // Draws the next frame at once, whatever the clock says; false when no frame was left to draw.
    bool stepFrame();

    // What has been revealed so far, in device pixels (its device pixel ratio set); null without a picture.
    const QImage& revealedImage() const { return m_revealed; }

    QSize sizeHint() const override;

signals:
    // The whole picture is shown: the last frame of a play, or at once for effect 0.
    void effectFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void prepareSource();
    void startClock();
    void finish(bool repaint);
    void tick();
    // Copies the blocks of frames m_frame + 1 .. frame into the revealed image; returns their bounds in device pixels.
    QRect revealUpTo(int frame);
    void updateDeviceRect(const QRect& deviceRect);
    void applyAutoSize();
    QSize logicalPictureSize() const;

    QImage m_picture;
    int m_effect = 0;
    int m_boxWidth = 2;
    bool m_autoSize = false;
    int m_durationMs = DefaultDurationMs;
    int m_frameIntervalMs = DefaultFrameIntervalMs;

    // The picture at the screen's pixel density, and the part of it revealed so far.
    QImage m_source;
    QImage m_revealed;

    // The play in progress: its block size and grid, its frames, and how far it has got.
    int m_playEffect = 0;
    int m_playBox = 2;
    int m_columns = 0;
    fx::RevealSchedule m_schedule;
    int m_frame = 0;
    bool m_waitingForShow = false;

    QTimer m_timer;
    QElapsedTimer m_clock;
};
