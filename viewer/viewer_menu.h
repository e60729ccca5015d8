#pragma once

// The viewer's popup menu: its entries, each signalled when chosen, with the
// window's keys shown beside them.

#include "popup_menu.h"

class QAction;

class ViewerMenu : public StyledPopupMenu
{
    Q_OBJECT
public:
    explicit ViewerMenu(QWidget* parent);

    // "Another aphorism" can be chosen only with an archive of two entries or more.
    void setBrowsingEnabled(bool enabled);
    // Opens at `position` with its first entry that can be chosen ready for Enter.
    void popupFromKeyboard(const QPoint& position);

signals:
    void anotherRequested();
    void copyRequested();
    void settingsRequested();
    void appearanceRequested();
    void helpRequested();
    void websiteRequested();
    void informationRequested();
    void exitRequested();

private:
    // Each entry's design name is its object name.
    QAction* m_anotherAction = nullptr; // Unaltro1
    QAction* m_copyAction = nullptr; // Copia1
    QAction* m_settingsAction = nullptr; // Impostazioni1
    QAction* m_appearanceAction = nullptr; // Aspetto1
    QAction* m_helpAction = nullptr; // Aiuto1
    QAction* m_websiteAction = nullptr; // Vaialsito1
    QAction* m_informationAction = nullptr; // Informazioni1
    QAction* m_exitAction = nullptr; // Esci1
};
