/*
 * Converts a window's placement between Qt's scaled pixels and the device pixels that are stored.
 * Saving finds the screen under the window's corner, scales the rectangle by that screen's ratio,
 * adds the state and writes the text to the settings. Restoring gives RestorePlacement the stored
 * text, the current placement and the screens' areas, all in device pixels, then scales the answer
 * back and applies state and geometry only where they are reported as changed.
 */
#include "window_placement.h"

#include "ini_file.h"
#include "placement.h"
#include "seams.h"

#include <QWidget>

namespace {

WindowState stateOf(const QWidget* window)
{
    // Checked first, so a window that is both maximized and minimized is stored as maximized.
    if (window->isMaximized())
        return WindowState::Maximized;
    if (window->isMinimized())
        return WindowState::Minimized;
    return WindowState::Normal;
}

QRect deviceArea(const DesktopScreen& screen)
{
    return storedPlacementRect(screen.available, screen);
}

// The screen holding `point` (in device pixels when `device`), else the primary one.
DesktopScreen screenAt(const QPoint& point, bool device)
{
    const QList<DesktopScreen> screens = Seams::screen().screens();
    for (const DesktopScreen& screen : screens)
        if ((device ? deviceArea(screen) : screen.available).contains(point))
            return screen;
    // A point outside every screen, such as a window corner dragged past the edge, falls back to
    // the primary screen, then to the first; with no screens a default DesktopScreen is returned.
    for (const DesktopScreen& screen : screens)
        if (screen.primary)
            return screen;
    return screens.isEmpty() ? DesktopScreen() : screens.constFirst();
}

PlacementRec placementOf(const QRect& rect)
{
    PlacementRec placement;
    placement.Left = rect.x();
    placement.Top = rect.y();
    placement.Width = rect.width();
    placement.Height = rect.height();
    return placement;
}

QRect rectOf(const PlacementRec& placement)
{
    return QRect(placement.Left, placement.Top, placement.Width, placement.Height);
}

} // namespace

QRect storedPlacementRect(const QRect& scaled, const DesktopScreen& screen)
{
    const qreal ratio = screen.pixelRatio > 0 ? screen.pixelRatio : 1.0;
    const QPoint from = screen.origin;
    // Only the distance from the screen's origin is scaled; the origin is the same in both units.
    // With origin x 1920 and ratio 1.5, x 2020 becomes 1920 + 150 = 2070 and width 800 becomes
    // 1200.
    return QRect(from.x() + qRound((scaled.x() - from.x()) * ratio), from.y() + qRound((scaled.y() - from.y()) * ratio),
        qRound(scaled.width() * ratio), qRound(scaled.height() * ratio));
}

QRect scaledPlacementRect(const QRect& stored, const DesktopScreen& screen)
{
    // The same fallback as in storedPlacementRect; here it also prevents a division by zero.
    const qreal ratio = screen.pixelRatio > 0 ? screen.pixelRatio : 1.0;
    const QPoint from = screen.origin;
    return QRect(from.x() + qRound((stored.x() - from.x()) / ratio), from.y() + qRound((stored.y() - from.y()) / ratio),
        qRound(stored.width() / ratio), qRound(stored.height() / ratio));
}

void SaveWindowPlacement(QWidget* window, IniFile& settings, const QString& section, const QString& key)
{
    // The frame's outer position and the window's own size, as the restore applies them.
    const QRect scaled(window->pos(), window->geometry().size());
    PlacementRec placement = placementOf(storedPlacementRect(scaled, screenAt(scaled.topLeft(), false)));
    placement.State = WindowStateToInt(stateOf(window));
    settings.WriteString(section.toStdString(), key.toStdString(), PlacementToText(placement));
}

void RestoreWindowPlacement(
    QWidget* window, const IniFile& settings, const QString& section, const QString& key, int restoreSize)
{
    const std::string stored = settings.ReadString(section.toStdString(), key.toStdString(), "Default");
    // The stored placement is checked against the desktop in device pixels, then placed in Qt's.
    const QRect now(window->pos(), window->size());
    const PlacementRec current = placementOf(storedPlacementRect(now, screenAt(now.topLeft(), false)));
    std::vector<ScreenArea> desktop;
    for (const DesktopScreen& screen : Seams::screen().screens()) {
        const QRect area = deviceArea(screen);
        desktop.push_back({area.x(), area.y(), area.width(), area.height(), screen.primary});
    }
    // The window is first touched after this call, so an exception thrown here leaves it
    // unchanged.
    const RestoredPlacement restored = RestorePlacement(stored, current, desktop, restoreSize);
    const QRect device = rectOf(restored.window);
    // Only the device position is known at this point, so the screen is looked up by its device
    // area.
    const QRect scaled = scaledPlacementRect(device, screenAt(device.topLeft(), true));

    if (restored.stateChanged) {
        switch (IntToWindowState(restored.window.State)) {
        case WindowState::Maximized:
            window->setWindowState(Qt::WindowMaximized);
            break;
        case WindowState::Minimized:
            window->setWindowState(Qt::WindowMinimized);
            break;
        case WindowState::Normal:
            window->setWindowState(Qt::WindowNoState);
            break;
        }
    }
    if (restored.geometryChanged) {
        window->resize(scaled.size());
        window->move(scaled.topLeft());
    }
}
