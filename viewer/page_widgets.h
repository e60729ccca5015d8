#pragma once

// The pieces the viewer's pages are built from: fonts in pixels, labels that
// fit their text, lines, picture buttons, check boxes, and the page that
// keeps its background tile covering it.

#include "label_fit.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

class HoverCheckBox;
class PictureButton;
class QFrame;
class TiledWallpaper;

namespace PageWidgets {

inline const QColor kMaroon(128, 0, 0);
inline const QColor kMenuMaroon(128, 64, 64);

// Where the page set stands in the window before a skin moves it.
inline constexpr QRect kPagesGeometry(25, 21, 371, 282);

QFont pixelFont(const QString& family, int pixels, bool bold = false, bool italic = false, bool underline = false);
void setTextColor(QWidget* widget, const QColor& color);

template <typename T = QLabel>
T* makeLabel(QWidget* page, const QString& name, const QRect& geometry, const QString& text, const QFont& font,
    const QColor& color, Qt::Alignment alignment)
{
    auto* label = new T(page);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColor(label, color);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setGeometry(geometry);
    label->setText(text);
    LabelFit::remember(label);
    LabelFit::fit(label);
    return label;
}

// `text` for a label of one line: line breaks and tabs become spaces, so that
// nothing spills over the labels below.
QString oneLine(QString text);

QFrame* makeLine(QWidget* page, const QString& name, const QRect& geometry, const QColor& color);
PictureButton* makeButton(QWidget* page, const QString& name, const QRect& geometry);
// The built-in button pictures, drawn only if shown: a skin worn at start-up
// replaces all but the disabled one before the first frame.
void setButtonPictures(PictureButton* button, QPixmap (*draw)(bool), bool up, bool over, bool down);
HoverCheckBox* makeCheckBox(QWidget* page, const QString& name, const QRect& geometry, const QString& text);

// A font that waits until the widget's page is first shown (applyDeferredFonts).
void deferFont(QWidget* widget, const QFont& font);
void applyDeferredFonts(QWidget* page);

} // namespace PageWidgets

// A page of the window's page set, whose background tile always covers it,
// whatever size the page set takes.
class NotebookPage : public QWidget
{
public:
    // The page is named `name`, its tile `wallpaperName`.
    NotebookPage(QWidget* parent, const QString& name, const QString& wallpaperName);
    TiledWallpaper* wallpaper() const { return m_wallpaper; }

    // Called each time the window brings the page into view: work for pages
    // not yet seen (deferred fonts, labels to fit) waits until then, and a page
    // with something to say on showing says it here.
    virtual void shown();
    // What a screen reader says of the page when it comes into view: its name
    // (its title) unless the page has more to say.
    virtual QString readerText() const { return accessibleName(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TiledWallpaper* m_wallpaper = nullptr;
};
