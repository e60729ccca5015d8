#pragma once

// The main page: the aphorism shown and its author, the date line (or, with
// another aphorism than the day's, a note saying so), and the menu and close
// buttons, which it signals.

#include "page_widgets.h"

class PictureButton;
class QFrame;
class WrapLabel;
struct ShownAphorism;
struct SkinnedWidgets;

class AphorismPage : public NotebookPage
{
    Q_OBJECT
public:
    explicit AphorismPage(QWidget* parent);

    // Shows `aphorism` with today's date when it is the day's own.
    void showAphorism(const ShownAphorism& aphorism);
    // Where the menu opens, in the page's coordinates.
    QPoint menuAnchor() const;
    // The aphorism shown and its author.
    QString readerText() const override { return m_spoken; }

    // Adds the page's texts, line, buttons and tile to what a skin dresses.
    void addSkinnedParts(SkinnedWidgets& widgets) const;

signals:
    void menuRequested();
    void closeRequested();

private:
    // Each control's design name is its object name.
    PictureButton* m_menuButton = nullptr; // MenuBtn
    QLabel* m_date = nullptr; // Dt
    PictureButton* m_closeButton = nullptr; // CloseBtn
    QFrame* m_line = nullptr; // TopLine1
    WrapLabel* m_aphorism = nullptr; // L
    QLabel* m_author = nullptr; // Sign
    QString m_spoken;
};
