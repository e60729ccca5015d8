/*
 * Builds the main page's controls at fixed places and fills them from a ShownAphorism. The
 * constructor puts up the built-in text and author; showAphorism() then replaces aphorism, author,
 * date line and spoken text together, and until its first call readerText() is empty. Clicks on
 * the two buttons leave as signals, and addSkinnedParts() lends the same controls to whatever
 * dresses the page.
 */
#include "aphorism_page.h"

#include "aphorism_browser.h"
#include "builtin_pictures.h"
#include "picture_button.h"
#include "qt_translations.h"
#include "seams.h"
#include "skin_wearing.h"
#include "viewer_texts.h"
#include "wrap_label.h"

#include <QLocale>

using namespace Qt::StringLiterals;
using namespace PageWidgets;
using namespace ViewerTexts;

AphorismPage::AphorismPage(QWidget* parent)
    : NotebookPage(parent, u"Main"_s, u"Wallpaper0"_s)
{
    setAccessibleName(kTitle);
    m_menuButton = makeButton(this, u"MenuBtn"_s, QRect(12, 6, 20, 20));
    m_menuButton->setToolTip(kMenuTip);
    m_menuButton->setAccessibleName(kMenuTip);
    m_menuButton->setWhiteTransparent(true);
    setButtonPictures(m_menuButton, BuiltinPictures::menuButton, false, true, true);

    m_date = makeLabel(this, u"Dt"_s, QRect(55, 6, 261, 20), u"Dt"_s, pixelFont(u"Arial"_s, 13, false, true), kMaroon,
        Qt::AlignHCenter);

    m_closeButton = makeButton(this, u"CloseBtn"_s, QRect(338, 4, 20, 20));
    m_closeButton->setToolTip(kCloseTip);
    m_closeButton->setAccessibleName(kCloseTip);
    m_closeButton->setWhiteTransparent(true);
    setButtonPictures(m_closeButton, BuiltinPictures::closeButton, false, true, true);

    m_line = makeLine(this, u"TopLine1"_s, QRect(16, 28, 338, 1), kMaroon);

    m_aphorism = makeLabel<WrapLabel>(this, u"L"_s, QRect(21, 42, 329, 195), u'"' + kBuiltInAphorism.toString() + u'"',
        pixelFont(u"Comic Sans MS"_s, 16), kMaroon, Qt::AlignHCenter);
    m_aphorism->setWordWrap(true);

    m_author = makeLabel(this, u"Sign"_s, QRect(225, 245, 126, 17), kBuiltInAttribution,
        pixelFont(u"Lucida Sans"_s, 15, false, true), kMaroon, Qt::AlignRight);

    connect(m_menuButton, &QAbstractButton::clicked, this, &AphorismPage::menuRequested);
    connect(m_closeButton, &QAbstractButton::clicked, this, &AphorismPage::closeRequested);
}

void AphorismPage::showAphorism(const ShownAphorism& aphorism)
{
    m_spoken = aphorismWithAuthor(aphorism);
    m_aphorism->setText(u'"' + aphorism.text + u'"');
    m_author->setText(u' ' + aphorism.author + u' ');
    // Fitting comes after setText(), so that it works on the new author and not the one before.
    LabelFit::fit(m_author);
    // The date belongs to the day's own aphorism: with another one shown, the line says so.
    if (aphorism.daysOwn)
        m_date->setText(longDateText(Seams::clock().now().date()));
    else
        m_date->setText(kNotTheDaysAphorism);
    LabelFit::fit(m_date);
}

QPoint AphorismPage::menuAnchor() const
{
    // Measured from the button, so the menu follows it: with the button at (12, 6) the anchor is
    // (15, 24), just inside its lower left corner.
    return QPoint(m_menuButton->x() + 3, m_menuButton->y() + 18);
}

void AphorismPage::addSkinnedParts(SkinnedWidgets& widgets) const
{
    widgets.wallpaper = wallpaper();
    widgets.menuButton = m_menuButton;
    widgets.closeButton = m_closeButton;
    // Texts and lines are appended, so what the struct already holds stays; the wallpaper and the
    // two buttons above are assigned and replace it.
    widgets.texts << m_aphorism << m_date << m_author;
    widgets.lines << m_line;
}
