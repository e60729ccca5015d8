#include "appearance_choice.h"

#include "appearance_dialog.h"
#include "fx_image.h"

#include <QEvent>
#include <QScopeGuard>
#include <QWindow>

namespace {

// Changes the stay-on-top state of a shown window in place: going through
// setWindowFlags() would hide the window and show it anew.
void setStayOnTop(QWidget* window, bool on)
{
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
    if (QWindow* handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

// Calls `onClose` when the watched window is asked to close, before it handles the request.
class CloseWatcher : public QObject
{
public:
    CloseWatcher(QWidget* watched, std::function<void()> onClose)
        : m_watched(watched)
        , m_onClose(std::move(onClose))
    {
        watched->installEventFilter(this);
    }
    ~CloseWatcher() override { m_watched->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched && event->type() == QEvent::Close)
            m_onClose();
        return false;
    }

private:
    QWidget* m_watched;
    std::function<void()> m_onClose;
};

} // namespace

void chooseAppearance(QWidget* window, FxImage* frame, const SkinCatalog& catalog, const AppearanceChoice& current,
    const std::function<void(const AppearanceChoice&)>& apply)
{
    setStayOnTop(window, false);

    // While the dialog is open the frame is drawn at once, without a transition.
    frame->setEffect(0);
    frame->setPicture(frame->picture());
    window->repaint();

    bool effectChosen = false;
    const auto restore = qScopeGuard([&] {
        if (!effectChosen)
            frame->setEffect(current.effect);
        setStayOnTop(window, true);
    });

    AppearanceDialog dialog(window, catalog);
    dialog.setSkinName(current.skinName);
    dialog.setEffectNo(current.effect);
    dialog.setBlockSize(current.blockSize);
    dialog.setRandomSkin(current.randomSkin);

    // The auto-close countdown may close the window while the dialog is open:
    // the dialog then ends as cancelled, with the frame's effect back in place.
    const CloseWatcher watcher(window, [&] {
        if (!effectChosen)
            frame->setEffect(current.effect);
        dialog.reject();
    });

    if (dialog.runModal() != QDialog::Accepted)
        return;
    effectChosen = true;
    apply({dialog.skinName(), dialog.randomSkin(), dialog.effectNo(), dialog.blockSize()});
}
