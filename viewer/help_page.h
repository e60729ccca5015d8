#pragma once

// The help page: a title over the help text; "OK" signals `confirmed`.

#include "page_widgets.h"

class PictureButton;
class QFrame;
class WrapLabel;
struct SkinnedWidgets;

class HelpPage : public NotebookPage
{
    Q_OBJECT
public:
    explicit HelpPage(QWidget* parent);

    void addSkinnedParts(SkinnedWidgets& widgets) const;
    // The title, then the help itself.
    QString readerText() const override;

signals:
    void confirmed();

private:
    // Each control's design name is its object name.
    QLabel* m_title = nullptr; // HelpLabel
    QFrame* m_line = nullptr; // TopLine4
    WrapLabel* m_text = nullptr; // HelpL
    PictureButton* m_okButton = nullptr; // Ok2Btn
};
