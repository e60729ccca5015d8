#include "window_placement.h"

#include "ini_file.h"
#include "placement.h"
#include "seams.h"

#include <QWidget>

namespace {

WindowState stateOf(const QWidget* window)
{
    if (window->isMaximized())
        return WindowState::Maximized;
    if (window->isMinimized())
        return WindowState::Minimized;
    return WindowState::Normal;
}

} // namespace

void SaveWindowPlacement(QWidget* window, IniFile& settings, const QString& section, const QString& key)
{
    PlacementRec placement;
    // The frame's outer position and the window's own size, as the restore applies them.
    const QRect geometry = window->geometry();
    placement.Top = window->y();
    placement.Left = window->x();
    placement.Height = geometry.height();
    placement.Width = geometry.width();
    placement.State = WindowStateToInt(stateOf(window));
    settings.WriteString(section.toStdString(), key.toStdString(), PlacementToText(placement));
}

void RestoreWindowPlacement(
    QWidget* window, const IniFile& settings, const QString& section, const QString& key, int restoreSize)
{
    const std::string stored = settings.ReadString(section.toStdString(), key.toStdString(), "Default");
    PlacementRec current;
    current.Top = window->y();
    current.Left = window->x();
    current.Height = window->height();
    current.Width = window->width();
    std::vector<ScreenArea> desktop;
    for (const DesktopScreen& screen : Seams::screen().screens()) {
        const QRect& area = screen.available;
        desktop.push_back({area.x(), area.y(), area.width(), area.height(), screen.primary});
    }
    const RestoredPlacement restored = RestorePlacement(stored, current, desktop, restoreSize);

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
        window->resize(restored.window.Width, restored.window.Height);
        window->move(restored.window.Left, restored.window.Top);
    }
}
