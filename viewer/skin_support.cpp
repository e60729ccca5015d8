// Skins on the window: the start-up choice, wearing a skin, and the
// appearance dialog.

#include "application.h"
#include "fx_image.h"
#include "hover_check_box.h"
#include "link_label.h"
#include "main_form.h"
#include "picture_button.h"
#include "popup_menu.h"
#include "qt_text.h"
#include "seams.h"
#include "skin_dialog.h"
#include "skin_files.h"
#include "skin_pictures.h"
#include "skins.h"
#include "tiled_wallpaper.h"
#include "wrap_label.h"

#include <functional>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

void setBackgroundColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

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

void TMainForm::ChooseStartupSkin()
{
    if (m_session.settings().RandomSkin) {
        SkinList = std::make_unique<QStringList>();
        ListSkins(*SkinList, m_skinFolders);
        m_session.settings().SkinName = toNative(ChooseRandomSkin(*SkinList, Seams::random()));
        ApplySkin();
    } else if (!m_session.settings().SkinName.empty()) {
        ApplySkin();
    }
}

void TMainForm::ApplySkin()
{
    // Each step that fails ends the whole: what the steps before it did stays.
    const QString folder = FindSkinFolder(m_skinFolders, fromNative(m_session.settings().SkinName));
    m_session.readSkin(toNative(FindSkinFile(folder, u"skin.ini"_s)));
    const SkinRec& skin = m_session.skin();
    const QPalette desktop = QApplication::palette();
    auto colour = [&desktop](std::int32_t value) { return SkinColorToQColor(value, desktop); };

    setBackgroundColour(this, colour(skin.BackgroundColor));
    setBackgroundColour(Notebook, colour(skin.BackgroundColor));

    Notebook->setGeometry(PageArea(size(), skin.PanelLeft, skin.PanelTop));

    const QColor font = colour(skin.FontColor);
    const QList<QWidget*> texts = {L, Dt, Sign, SetupLabel, L1, FL, L11, L22, L33, AuL, EmL, PsL, L03, SoundL, ProgL,
        L0, La, L3, Url1, L4, Url2, HelpLabel, HelpL};
    for (QWidget* text : texts)
        setTextColour(text, font);
    for (HoverCheckBox* box : {CB1, CB2, CB3}) {
        box->setTextColor(font);
        box->setEnterColor(colour(skin.HighlightColor));
    }
    for (QFrame* line : {TopLine1, TopLine2, TopLine4})
        setBackgroundColour(line, font);

    FxImage->setPicture(LoadPictureFile(FindSkinFile(folder, fromNative(skin.FrameImage))));

    Wallpaper0->setPicture(QPixmap::fromImage(LoadBitmapFile(FindSkinFile(folder, fromNative(skin.BackImage)))));

    // A picture that serves several buttons is decoded once.
    QHash<QString, QPixmap> decoded;
    auto bitmap = [&folder, &decoded](const QString& file) {
        auto found = decoded.constFind(file);
        if (found == decoded.cend())
            found = decoded.insert(file, QPixmap::fromImage(LoadBitmapFile(FindSkinFile(folder, file))));
        return *found;
    };
    using State = PictureButton::State;
    MenuBtn->setPicture(State::Up, bitmap(u"menuup.bmp"_s));
    MenuBtn->setPicture(State::Over, bitmap(u"menudown.bmp"_s));
    MenuBtn->setPicture(State::Down, bitmap(u"menudown.bmp"_s));
    CloseBtn->setPicture(State::Up, bitmap(u"closeup.bmp"_s));
    CloseBtn->setPicture(State::Down, bitmap(u"closedown.bmp"_s));
    CloseBtn->setPicture(State::Over, bitmap(u"closedown.bmp"_s));
    for (PictureButton* ok : {OK0Btn, OK1Btn, Ok2Btn}) {
        ok->setPicture(State::Up, bitmap(u"ok_up.bmp"_s));
        ok->setPicture(State::Over, bitmap(u"ok_up.bmp"_s));
        ok->setPicture(State::Down, bitmap(u"ok_down.bmp"_s));
    }
    for (PictureButton* file : {ArchiveBtn, MidifileBtn}) {
        file->setPicture(State::Up, bitmap(u"file_up.bmp"_s));
        file->setPicture(State::Over, bitmap(u"file_up.bmp"_s));
        file->setPicture(State::Down, bitmap(u"file_down.bmp"_s));
    }

    PopupMenuColors menu;
    menu.border = colour(skin.MenuBorder);
    menu.menu = colour(skin.MenuColor);
    menu.menuText = colour(skin.MenuTextColor);
    menu.menuShadow = colour(skin.MenuShadowColor);
    menu.highlight = colour(skin.HighlightColor);
    menu.highlightText = colour(skin.HighlightTextColor);
    menu.disabledText = colour(skin.DisabledTextColor);
    menu.disabledShadow = colour(skin.DisabledShadowColor);
    menu.line = colour(skin.LineColor);
    menu.lineShadow = colour(skin.LineShadowColor);
    MainMenu->setColors(menu);
    MainMenu->setBandColors(colour(skin.TitleColorBegin), colour(skin.TitleColorEnd));
    MainMenu->setBandTextColor(colour(skin.TitleTextColor));

    for (TiledWallpaper* wallpaper : {Wallpaper3, Wallpaper1, Wallpaper2}) {
        wallpaper->setPicture(Wallpaper0->picture());
        wallpaper->lower();
    }
}

void TMainForm::Aspetto1Click()
{
    setStayOnTop(this, false);

    // While the dialog is open the frame is drawn at once, without a transition.
    const int rememberedEffect = FxImage->effect();
    FxImage->setEffect(0);
    FxImage->setPicture(FxImage->picture());
    repaint();

    bool effectChosen = false;
    const auto restore = qScopeGuard([&] {
        if (!effectChosen)
            FxImage->setEffect(rememberedEffect);
        setStayOnTop(this, true);
    });

    TSkinDlg dialog(this, m_skinFolders);
    dialog.setSkinName(fromNative(m_session.settings().SkinName));
    dialog.setEffectNo(rememberedEffect);
    dialog.setBlockSize(FxImage->boxWidth());
    dialog.setRandomSkin(m_session.settings().RandomSkin);

    // The auto-close countdown may close the window while the dialog is open:
    // the dialog then ends as cancelled, and the effect is back in place
    // before the closing steps save it.
    const CloseWatcher watcher(this, [&] {
        if (!effectChosen)
            FxImage->setEffect(rememberedEffect);
        dialog.reject();
    });

    if (dialog.ShowModal() != QDialog::Accepted)
        return;
    m_session.settings().RandomSkin = dialog.randomSkin();
    if (!dialog.skinName().isEmpty())
        m_session.settings().SkinName = toNative(dialog.skinName());
    FxImage->setEffect(dialog.effectNo());
    FxImage->setBoxWidth(dialog.blockSize());
    effectChosen = true;
    // Saved at once, as the settings page does on OK; a failed write is shown and the skin still applied.
    Application::runGuarded([this] { SaveSettings(); });
    if (!m_session.settings().SkinName.empty())
        ApplySkin();
}
