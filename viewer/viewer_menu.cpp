/*
 * Builds the popup menu once, in its constructor, and from then on only turns choices into
 * signals. A chosen entry's QAction fires the matching request signal, so the code that opens the
 * menu decides what happens and the menu itself acts on nothing. The entries never change after
 * construction; just the first one is switched on and off, through setBrowsingEnabled, and the
 * keyboard opening relies on that state to pick where it starts.
 */
#include "viewer_menu.h"

#include "page_widgets.h"
#include "viewer_texts.h"

#include <QAction>
#include <QKeySequence>
#include <utility>

using namespace Qt::StringLiterals;
using namespace PageWidgets;
using namespace ViewerTexts;

ViewerMenu::ViewerMenu(QWidget* parent)
    : StyledPopupMenu(parent)
{
    setObjectName(u"MainMenu"_s);
    setFont(pixelFont(u"Comic Sans MS"_s, 11));
    setBandText(kTitle);
    setBandWidth(30);
    setBandFont(pixelFont(u"Comic Sans MS"_s, 15, true));
    setBandTextColor(Qt::white);
    setBandColors(kMenuMaroon, QColor(214, 160, 140));
    PopupMenuColors colors;
    colors.border = Qt::black;
    colors.menu = QColor(250, 251, 227);
    colors.menuText = kMenuMaroon;
    colors.highlight = kMenuMaroon;
    colors.highlightText = Qt::white;
    colors.line = kMaroon;
    setColors(colors);
    setRightMargin(2);

    // Ties caption, object name and signal together in one call, so an entry cannot be added
    // without its request. `chosen` is a pointer to a signal, which makes the action's triggered
    // signal pass straight on to it with no slot between.
    auto addItem = [this](const QString& name, const QString& caption, void (ViewerMenu::*chosen)()) {
        QAction* action = addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, chosen);
        return action;
    };
    auto addSeparatorNamed = [this](const QString& name) { addSeparator()->setObjectName(name); };
    m_anotherAction = addItem(u"Unaltro1"_s, kAnotherItem, &ViewerMenu::anotherRequested);
    m_anotherAction->setEnabled(false); // until an archive of two entries or more is read
    m_copyAction = addItem(u"Copia1"_s, kCopyItem, &ViewerMenu::copyRequested);
    addSeparatorNamed(u"N0"_s);
    m_settingsAction = addItem(u"Impostazioni1"_s, kSettingsCaption, &ViewerMenu::settingsRequested);
    m_appearanceAction = addItem(u"Aspetto1"_s, kAppearanceItem, &ViewerMenu::appearanceRequested);
    addSeparatorNamed(u"N1"_s);
    m_helpAction = addItem(u"Aiuto1"_s, kHelpCaption, &ViewerMenu::helpRequested);
    m_websiteAction = addItem(u"Vaialsito1"_s, kWebsiteItem, &ViewerMenu::websiteRequested);
    m_informationAction = addItem(u"Informazioni1"_s, kInformationItem, &ViewerMenu::informationRequested);
    addSeparatorNamed(u"N2"_s);
    m_exitAction = addItem(u"Esci1"_s, kExitItem, &ViewerMenu::exitRequested);
    // The menu shows the window's keys beside their entries; the window handles
    // the keys itself, so these never act as shortcuts of their own.
    const std::pair<QAction*, QKeySequence> keys[]
        = {{m_anotherAction, QKeySequence(Qt::Key_Space)}, {m_copyAction, QKeySequence(QKeySequence::Copy)},
            {m_helpAction, QKeySequence(Qt::Key_F1)}, {m_exitAction, QKeySequence(Qt::Key_Escape)}};
    for (const auto& [action, key] : keys) {
        // The context is set before the key because an action's default context is the whole
        // window, where the key would compete with the window's own handling.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcut(key);
    }
}

void ViewerMenu::setBrowsingEnabled(bool enabled)
{
    m_anotherAction->setEnabled(enabled);
}

void ViewerMenu::popupFromKeyboard(const QPoint& position)
{
    // A second key press while the menu is open leaves the user's current entry alone instead of
    // starting again at the top.
    if (isVisible())
        return;
    popup(position);
    // Runs after popup(), which returns at once. With browsing off, the loop passes over the
    // disabled first entry and stops at the copy entry.
    for (QAction* action : actions()) {
        if (action->isEnabled() && !action->isSeparator() && action->isVisible()) {
            setActiveAction(action);
            break;
        }
    }
}
