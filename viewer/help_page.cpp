/*
 * Sets out the help page at fixed pixel positions, passes the button's click on as `confirmed`,
 * and hands its widgets to the skinning code by the role each one plays.
 */
#include "help_page.h"

#include "builtin_pictures.h"
#include "picture_button.h"
#include "skin_wearing.h"
#include "viewer_texts.h"
#include "wrap_label.h"

using namespace Qt::StringLiterals;
using namespace PageWidgets;
using namespace ViewerTexts;

HelpPage::HelpPage(QWidget* parent)
    : NotebookPage(parent, u"Help"_s, u"Wallpaper2"_s)
{
    setAccessibleName(kHelpCaption);
    m_title = makeLabel(this, u"HelpLabel"_s, QRect(123, 6, 125, 16), kHelpCaption, pixelFont(u"Arial"_s, 13, true),
        kMaroon, Qt::AlignHCenter);
    m_line = makeLine(this, u"TopLine4"_s, QRect(13, 28, 345, 1), kMaroon);
    m_text = makeLabel<WrapLabel>(this, u"HelpL"_s, QRect(21, 34, 329, 150), kHelpText,
        pixelFont(u"Comic Sans MS"_s, 11), kMaroon, Qt::AlignHCenter);
    m_text->setWordWrap(true);
    m_okButton = makeButton(this, u"Ok2Btn"_s, QRect(148, 240, 75, 25));
    // Passes the drawing function itself, not a finished picture, so the button can ask for either
    // state.
    setButtonPictures(m_okButton, BuiltinPictures::okButton, false, false, true);
    m_okButton->setAccessibleName(kOkButton);
    connect(m_okButton, &QAbstractButton::clicked, this, &HelpPage::confirmed);
}

QString HelpPage::readerText() const
{
    // Reads the text back from the label, so the spoken help matches what is shown.
    return accessibleName() + u". "_s + m_text->text();
}

void HelpPage::addSkinnedParts(SkinnedWidgets& widgets) const
{
    // Appends to the lists and clears nothing, so several pages can fill the same `widgets`.
    widgets.otherWallpapers << wallpaper();
    widgets.texts << m_title << m_text;
    widgets.lines << m_line;
    widgets.okButtons << m_okButton;
}
