/*
 * Lets the user pick a skin, the random-skin switch, a transition effect and its block size, with
 * previews of skins and effects. The constructor builds two tabs and connects them; the caller
 * then sets the starting values and calls runModal(), which copies them into the controls and runs
 * the dialog. Effect, block size and random switch are stored as they change, the skin name only
 * by confirm(). Shared indexes tie the parts together: a list row is also the index of its image
 * in m_previews, and a colour row that of its field and swatch.
 */
#include "appearance_dialog.h"

#include "application.h"
#include "fx_effects.h"
#include "fx_image.h"
#include "seams.h"
#include "skin_pictures.h"
#include "skins.h"
#include "viewer_texts.h"

#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace ViewerTexts;

namespace {

const QColor kNavy(0, 0, 128);

// The colour rows: label, then the field whose colour the swatch shows. The
// row labelled "Ombra linea" shows the disabled-text colour.
struct ColourRow
{
    UiText label;
    // A pointer to member, so that one loop can fetch any of the colours from a SkinRec.
    std::int32_t SkinRec::*field;
};

// The first two rows are the window's colours, the rest the menu's: buildAppearanceTab() splits
// the table at index 2, so a new window colour needs that index moved too.
constexpr std::array<ColourRow, 12> kColourRows = {{
    {UI_TEXT("ViewerTexts", "Sfondo"), &SkinRec::BackgroundColor},
    {UI_TEXT("ViewerTexts", "Testo"), &SkinRec::FontColor},
    {UI_TEXT("ViewerTexts", "Bordo"), &SkinRec::MenuBorder},
    {UI_TEXT("ViewerTexts", "Sfondo"), &SkinRec::MenuColor},
    {UI_TEXT("ViewerTexts", "Testo menu"), &SkinRec::MenuTextColor},
    {UI_TEXT("ViewerTexts", "Ombra"), &SkinRec::MenuShadowColor},
    {UI_TEXT("ViewerTexts", "Evidenziato"), &SkinRec::HighlightColor},
    {UI_TEXT("ViewerTexts", "Testo evidenziato"), &SkinRec::HighlightTextColor},
    {UI_TEXT("ViewerTexts", "Ombra linea"), &SkinRec::DisabledTextColor},
    {UI_TEXT("ViewerTexts", "Sfumatura 1"), &SkinRec::TitleColorBegin},
    {UI_TEXT("ViewerTexts", "Sfumatura 2"), &SkinRec::TitleColorEnd},
    {UI_TEXT("ViewerTexts", "Test barra titolo"), &SkinRec::TitleTextColor},
}};

// The fields of the colour rows, in the rows' order.
constexpr std::array<std::int32_t SkinRec::*, kColourRows.size()> kColourFields = [] {
    // Copied from the rows at compile time, so the two tables cannot fall out of step.
    std::array<std::int32_t SkinRec::*, kColourRows.size()> fields{};
    for (std::size_t i = 0; i < kColourRows.size(); ++i)
        fields[i] = kColourRows[i].field;
    return fields;
}();

// Draws the skin list's items through the dialog's own drawing handler.
class SkinItemDelegate : public QStyledItemDelegate
{
public:
    // `owner` becomes the QObject parent and deletes the delegate; the dialog is only pointed to
    // and must outlive it.
    SkinItemDelegate(const AppearanceDialog* dialog, QObject* owner)
        : QStyledItemDelegate(owner)
        , m_dialog(dialog)
    { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // drawSkinItem() turns on a render hint; restoring the painter keeps that from reaching
        // whatever the view draws next.
        painter->save();
        m_dialog->drawSkinItem(*painter, index.row(), option.rect, option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), AppearanceDialog::skinItemHeight());
    }

private:
    const AppearanceDialog* m_dialog;
};

QLabel* label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    // No layout manages these labels, so each takes its size from its text here.
    l->adjustSize();
    return l;
}

} // namespace

ColorSwatch::ColorSwatch(QWidget* parent)
    : QLabel(parent)
{
    setFixedSize(14, 14);
    updateName();
}

void ColorSwatch::setFillColor(const QColor& colour)
{
    m_fill = colour;
    updateName();
    update();
}

void ColorSwatch::setRole(const QString& role)
{
    m_role = role;
    updateName();
}

void ColorSwatch::updateName()
{
    const QColor rgb = m_fill.toRgb();
    // The fill is visible only to the eye, so the name gives the role and the red, green and blue
    // values; both setters renew it.
    setAccessibleName(kSwatchName.toString().arg(m_role).arg(rgb.red()).arg(rgb.green()).arg(rgb.blue()));
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(m_fill);
    // The one-pixel outline reaches one pixel past the rectangle's width and height: 13 by 13 is
    // drawn so that the right and bottom edges stay inside the 14 by 14 widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Members are initialised in the order of their declaration, so m_skinNames must stay declared
// before m_catalog: it reads `catalog` before that is moved from.
AppearanceDialog::AppearanceDialog(QWidget* owner, SkinCatalog catalog)
    : QDialog(owner)
    , m_skinNames(catalog.names())
    , m_catalog(std::move(catalog))
{
    setObjectName(u"SkinDlg"_s);
    setWindowTitle(kAppearanceTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(u"MS Sans Serif"_s);
    // Set in pixels, like the fixed positions below, so that the text keeps its proportion to
    // them.
    font.setPixelSize(11);
    setFont(font);
    // The height is the tab control's 298 plus the 41 of the button strip under it.
    setFixedSize(388, 339);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"PageControl1"_s);
    m_tabs->setGeometry(0, 0, 388, 298);
    m_appearanceTab = new QWidget;
    m_appearanceTab->setObjectName(u"TabSheet1"_s);
    m_effectTab = new QWidget;
    m_effectTab->setObjectName(u"TabSheet2"_s);
    m_tabs->addTab(m_appearanceTab, kAppearanceItem);
    m_tabs->addTab(m_effectTab, kEffectTab);
    buildAppearanceTab();
    buildEffectTab();

    auto* strip = new QWidget(this);
    strip->setGeometry(0, 298, 388, 41);
    m_okButton = new QPushButton(kOkButton, strip);
    m_okButton->setObjectName(u"Button1"_s);
    m_okButton->setGeometry(101, 7, 75, 25);
    m_cancelButton = new QPushButton(kCancelButton, strip);
    m_cancelButton->setObjectName(u"Button2"_s);
    m_cancelButton->setGeometry(209, 7, 75, 25);
    // Neither is the default button: Enter confirms nothing.
    for (QPushButton* b : {m_okButton, m_cancelButton}) {
        // A QPushButton inside a dialog is auto-default unless told otherwise, and could then take
        // Enter even with setDefault(false).
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Connected after both tabs are built: the controls exist by now, and filling them has not set
    // off any handler.
    connect(m_okButton, &QPushButton::clicked, this, guarded(this, &AppearanceDialog::confirm));
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_skinList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that no item is current, so there is no skin to show.
        if (row >= 0)
            guarded(this, &AppearanceDialog::showSelectedSkin)();
    });
    // Mouse events of an item view arrive at its viewport, so the double click is watched there
    // and not on the list.
    m_skinList->viewport()->installEventFilter(this);
    connect(m_randomSkinBox, &QCheckBox::toggled, this, guarded(this, &AppearanceDialog::takeRandomSkin));
    connect(m_effectList, &QListWidget::currentRowChanged, this, guarded(this, &AppearanceDialog::chooseEffect));
    // activated comes only from the user's choice, while the effect list's currentRowChanged also
    // follows calls from code; showValues() has to block that one.
    connect(m_blockSizeBox, &QComboBox::activated, this, guarded(this, &AppearanceDialog::chooseEffect));
}

void AppearanceDialog::buildAppearanceTab()
{
    // Right part: the random-skin switch and the colours, in a bevelled panel.
    auto* panel = new QFrame(m_appearanceTab);
    panel->setObjectName(u"Panel1"_s);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    auto* inner = new QFrame(panel);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(1);

    m_randomSkinBox = new QCheckBox(kRandomSkinText, inner);
    m_randomSkinBox->setObjectName(u"RSCB"_s);
    m_randomSkinBox->move(17, 12);
    m_randomSkinBox->adjustSize();

    auto* colours = new QGroupBox(kColoursHeading, inner);
    colours->setObjectName(u"GroupBox1"_s);
    colours->setGeometry(13, 35, 201, 228);
    QFont bold = font();
    bold.setBold(true);
    for (std::size_t i = 0; i < kColourRows.size(); ++i) {
        // Rows 0 and 1 lie at 18 and 33; the others start at 73, leaving room for the menu heading
        // at 58. The last, row 11, lies at 73 + 15 * 9 = 208 and ends at 222, within the box's
        // 228.
        const int y = i < 2 ? 18 + 15 * static_cast<int>(i) : 73 + 15 * static_cast<int>(i - 2);
        auto* l = new QLabel(kColourRows[i].label, colours);
        l->setGeometry(5, y, 100, 14);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_swatches[i] = new ColorSwatch(colours);
        m_swatches[i]->setObjectName(u"S%1"_s.arg(i + 1));
        m_swatches[i]->move(110, y);
        // Labels repeat between the two groups ("Sfondo" is in both), so the suffix tells a screen
        // reader which one is meant.
        m_swatches[i]->setRole(l->text() + u' ' + (i < 2 ? kSwatchWindowSuffix : kSwatchMenuSuffix).toString());
        l->setBuddy(m_swatches[i]);
    }
    auto* menuHeading = new QLabel(kMenuTip, colours);
    menuHeading->setFont(bold);
    menuHeading->move(90, 58);
    menuHeading->adjustSize();

    // Left part: the name of the selected skin over the list of previews.
    auto* header = new QWidget(m_appearanceTab);
    QLabel* skinCaption = label(header, kSkinCaption, 6, 13);
    m_skinNameLabel = new QLabel(header);
    m_skinNameLabel->setObjectName(u"NL"_s);
    m_skinNameLabel->setFont(bold);
    QPalette navy = m_skinNameLabel->palette();
    navy.setColor(QPalette::WindowText, kNavy);
    m_skinNameLabel->setPalette(navy);
    m_skinNameLabel->move(50, 13);
    m_skinNameLabel->resize(110, 14);

    m_skinList = new QListWidget(m_appearanceTab);
    m_skinList->setObjectName(u"LB"_s);
    m_skinList->setFrameShape(QFrame::NoFrame);
    m_skinList->setItemDelegate(new SkinItemDelegate(this, m_skinList)); // a view does not own its delegate
    // Every row has the height skinItemHeight() gives, so the view need not measure them one by
    // one.
    m_skinList->setUniformItemSizes(true);
    m_skinList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_skinList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_skinList->setAccessibleName(kSkinListName);
    skinCaption->setBuddy(m_skinList);

    // These three must be set before the event filter goes in, because a resize leads to
    // layOutAppearanceTab(), which uses them unchecked.
    m_panel = panel;
    m_inner = inner;
    m_header = header;
    // The tab page takes its size from the tab control and its style; the
    // parts follow it whenever it is resized.
    m_appearanceTab->installEventFilter(this);
    // The filter answers later resizes only; this call places the parts for the size the page has
    // now.
    layOutAppearanceTab();
}

void AppearanceDialog::layOutAppearanceTab()
{
    const int panelWidth = 225;
    const QSize size = m_appearanceTab->size();
    // The panel keeps its width at the right edge and the list takes the rest. A page of 384 by
    // 270 puts the panel at x 159 and gives the list 159 by 229, below the header's 41.
    m_panel->setGeometry(size.width() - panelWidth, 0, panelWidth, size.height());
    m_inner->setGeometry(1, 1, panelWidth - 2, size.height() - 2);
    m_header->setGeometry(0, 0, size.width() - panelWidth, 41);
    m_skinList->setGeometry(0, 41, size.width() - panelWidth, size.height() - 41);
}

void AppearanceDialog::buildEffectTab()
{
    QLabel* effectCaption = label(m_effectTab, kEffectCaption, 10, 9);
    m_effectList = new QListWidget(m_effectTab);
    m_effectList->setObjectName(u"LB1"_s);
    m_effectList->setAccessibleName(kEffectListName);
    effectCaption->setBuddy(m_effectList);
    m_effectList->setGeometry(8, 31, 187, 230);
    // Added in order, so that the row number is the effect number; chooseEffect() and showValues()
    // rely on it.
    for (int i = 0; i < fx::EffectCount; ++i)
        m_effectList->addItem(effectItemText(i));

    QLabel* blockSizeCaption = label(m_effectTab, kBlockSizeCaption, 210, 32);
    m_blockSizeBox = new QComboBox(m_effectTab);
    m_blockSizeBox->setObjectName(u"CB"_s);
    m_blockSizeBox->setAccessibleName(kBlockSizeName);
    blockSizeCaption->setBuddy(m_blockSizeBox);
    m_blockSizeBox->setGeometry(210, 51, 58, 21);
    // Index 0 is size 2 and index 8 is size 10: the same offset of 2 is used in showValues() and
    // chooseEffect().
    for (int size = 2; size <= 10; ++size)
        m_blockSizeBox->addItem(QString::number(size));
    label(m_effectTab, kPixelsCaption, 276, 54);

    m_effectPreview = new FxImage(m_effectTab);
    m_effectPreview->setObjectName(u"Fx"_s);
    m_effectPreview->setAccessibleName(kEffectTab);
    m_effectPreview->move(207, 120);
    // A starting effect of the preview's own, independent of m_effectNo, which stays until
    // chooseEffect() runs.
    m_effectPreview->setEffect(35);
    m_effectPreview->setBoxWidth(2);
    m_effectPreview->setAutoSize(true);
    m_effectPreview->setPicture(samplePicture());
}

bool AppearanceDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Not consumed: the event goes on below, so the page still handles its own resize.
    if (watched == m_appearanceTab && event->type() == QEvent::Resize)
        layOutAppearanceTab();
    if (m_skinList && watched == m_skinList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        guarded(this, &AppearanceDialog::confirm)();
        // Consumed, so the list does not handle a double click that has already been taken as OK.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int AppearanceDialog::runModal()
{
    // Copies the members into the controls, so the starting values must be set before runModal()
    // is called.
    showValues();
    centreOnScreen();
    return exec();
}

void AppearanceDialog::centreOnScreen()
{
    const QRect screen = Seams::screen().primaryArea();
    // The area's own origin is added, as it need not be at zero. On 1920 by 1080 at (0, 0) the
    // dialog goes to (766, 370).
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
}

void AppearanceDialog::showValues()
{
    // A change here runs takeRandomSkin(), which just stores the same value again.
    m_randomSkinBox->setChecked(m_randomSkin);
    {
        // Choosing here does not touch the preview: it keeps its own effect until the user picks one.
        const QSignalBlocker effects(m_effectList);
        const QSignalBlocker sizes(m_blockSizeBox);
        // Unblocked, a change of row would run chooseEffect(), which overwrites m_blockSize from
        // the box's old index before the next line reads it. A number outside the list selects
        // nothing.
        m_effectList->setCurrentRow(m_effectNo >= 0 && m_effectNo < m_effectList->count() ? m_effectNo : -1);
        // Size 4 gives index 2; sizes such as 1 or 11 leave the box without a choice.
        m_blockSizeBox->setCurrentIndex(m_blockSize >= 2 && m_blockSize <= 10 ? m_blockSize - 2 : -1);
        if (m_effectList->currentItem())
            m_effectList->scrollToItem(m_effectList->currentItem(), QAbstractItemView::PositionAtCenter);
    }

    // Blocked to the end of the method, so that clearing, filling and selecting do not each call
    // showSelectedSkin(); it is called once below.
    const QSignalBlocker skins(m_skinList);
    m_skinList->clear();
    m_previews.clear();
    int current = -1;
    for (const QString& name : m_skinNames) {
        if (!m_skinName.isEmpty() && m_skinName == name)
            current = static_cast<int>(m_previews.size());
        // One image for each name, in the same order as the rows, and stored before its row is
        // added, so that a row finds its image by its number.
        m_previews.push_back(LoadBitmapFile(
            SkinCatalog::fileIn(m_catalog.folderOf(name), QString::fromLatin1(SkinFileNames::kPreview))));
        new QListWidgetItem(name, m_skinList);
    }
    // With an empty or unknown skin name no row is selected, and confirming without picking one
    // gives an empty name.
    if (current >= 0) {
        m_skinList->setCurrentRow(current);
        showSelectedSkin();
    }
}

int AppearanceDialog::skinItemHeight()
{
    // The preview's 56 pixels with 4 above and 4 below, as drawSkinItem() places it.
    return 64;
}

void AppearanceDialog::drawSkinItem(QPainter& canvas, int index, const QRect& rect, bool selected) const
{
    if (index < 0 || index >= static_cast<int>(m_previews.size()))
        return;
    const int left = rect.left();
    const int top = rect.top();
    if (selected) {
        // Selection shows as a navy bar on either side of the picture: bars at 1 to 21 and 120 to
        // 142, picture at 25 to 116, which leaves a gap of 3 pixels at each side.
        canvas.fillRect(QRect(left + 1, top + 4, 21, 56), kNavy);
        canvas.fillRect(QRect(left + 120, top + 4, 23, 56), kNavy);
    } else {
        canvas.fillRect(rect, palette().color(QPalette::Base));
    }
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(QRect(left + 25, top + 4, 92, 56), m_previews[static_cast<std::size_t>(index)]);
}

void AppearanceDialog::showSelectedSkin()
{
    const int row = m_skinList->currentRow();
    if (row < 0)
        return;
    const QString name = m_skinList->item(row)->text();
    m_skinNameLabel->setText(name);
    const QPalette desktop = QApplication::palette();
    // Key by key: a colour that is no colour stops here, the swatches before it already show theirs.
    SkinRec skin;
    // kColourFields follows the rows' order, so the index passed back picks both the field just
    // read and its swatch. If reading stops early, the later swatches keep the colours they had.
    SkinCatalog::readFields(m_catalog.folderOf(name), kColourFields, skin,
        [&](std::size_t i) { m_swatches[i]->setFillColor(SkinColorToQColor(skin.*kColourRows[i].field, desktop)); });
}

void AppearanceDialog::confirm()
{
    // The selection is asked and not the current row, since a row can stay current after Ctrl and
    // a click have deselected it.
    const QList<QListWidgetItem*> selected = m_skinList->selectedItems();
    m_skinName = selected.isEmpty() ? QString() : selected.first()->text();
    accept();
}

void AppearanceDialog::takeRandomSkin()
{
    m_randomSkin = m_randomSkinBox->isChecked();
}

void AppearanceDialog::chooseEffect()
{
    const int effect = m_effectList->currentRow();
    const int blockSize = m_blockSizeBox->currentIndex() + 2;
    m_effectPreview->setEffect(effect);
    m_effectPreview->setBoxWidth(blockSize);
    // Stored while the dialog is still open; chooseAppearance() reads the values only after
    // acceptance, so cancelling drops them.
    m_effectNo = effect;
    m_blockSize = blockSize;
    // Showing the preview again plays the effect from the start.
    m_effectPreview->hide();
    m_effectPreview->show();
}

QString AppearanceDialog::effectItemText(int effect)
{
    // The number is padded on the left to six characters, so effect 7 has five spaces before it.
    return u"%1 - %2"_s.arg(effect, 6).arg(QString::fromLatin1(fx::effectName(effect)));
}

QImage AppearanceDialog::samplePicture()
{
    // A lake at sunset under the mountains: strong shapes and colours, so
    // that every block pattern reads clearly on it.
    QImage img(160, 140, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 84);
    sky.setColorAt(0, QColor(36, 44, 112));
    sky.setColorAt(0.55, QColor(196, 92, 120));
    sky.setColorAt(1, QColor(252, 188, 96));
    // A new QImage has undefined pixels. The sky fills rows 0 to 83 and the water 84 to 139, so
    // together they cover the whole picture.
    p.fillRect(QRect(0, 0, 160, 84), sky);

    QRadialGradient sun(QPointF(108, 70), 16);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(0.7, QColor(255, 214, 120));
    // Fully transparent at the rim, so the sun fades into the sky without an edge.
    sun.setColorAt(1, QColor(255, 190, 100, 0));
    // Holds for all the shapes that follow: they are filled and have no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(108, 70), 16, 16);

    auto ridge = [&p](const std::vector<QPointF>& points, const QColor& colour) {
        // The outline starts and ends on the horizon at y 84, so a caller lists only the crest
        // from left to right.
        QPainterPath path(QPointF(0, 84));
        for (const QPointF& pt : points)
            path.lineTo(pt);
        path.lineTo(160, 84);
        path.closeSubpath();
        p.setBrush(colour);
        p.drawPath(path);
    };
    ridge({{0, 62}, {22, 44}, {38, 56}, {60, 34}, {84, 60}, {100, 52}, {124, 66}, {144, 48}, {160, 58}},
        QColor(104, 72, 120));
    // Painted second, so the darker, nearer ridge covers the foot of the farther one.
    ridge({{0, 74}, {30, 60}, {52, 72}, {76, 64}, {104, 78}, {130, 68}, {160, 76}}, QColor(58, 44, 84));

    QLinearGradient water(0, 84, 0, 140);
    water.setColorAt(0, QColor(236, 150, 104));
    water.setColorAt(0.35, QColor(120, 70, 120));
    water.setColorAt(1, QColor(28, 34, 84));
    p.fillRect(QRect(0, 84, 160, 56), water);
    p.setBrush(QColor(255, 226, 160, 170));
    for (int i = 0; i < 7; ++i) {
        // Seven strips centred under the sun at x 108, narrowing from 26 to 8 as y goes from 88 to
        // 124.
        const double w = 26 - i * 3;
        p.drawRoundedRect(QRectF(108 - w / 2, 88 + i * 6, w, 2), 1, 1);
    }

    // A pine on the near shore and a sail on the lake.
    p.setBrush(QColor(20, 26, 40));
    p.drawRect(QRectF(27, 104, 3, 14));
    for (int i = 0; i < 4; ++i) {
        // Tiers start 11 apart but are 16 high, so each overlaps the next by 5; their half-widths
        // grow from 8 to 20.
        const double y = 62 + i * 11;
        const double w = 8 + i * 4;
        QPainterPath tier;
        tier.moveTo(28.5, y);
        tier.lineTo(28.5 + w, y + 16);
        tier.lineTo(28.5 - w, y + 16);
        tier.closeSubpath();
        p.drawPath(tier);
    }
    p.drawRect(QRectF(0, 116, 64, 24));
    QPainterPath sail;
    sail.moveTo(76, 92);
    sail.lineTo(76, 108);
    sail.lineTo(66, 108);
    sail.closeSubpath();
    p.setBrush(QColor(250, 240, 220));
    p.drawPath(sail);
    p.setBrush(QColor(40, 30, 40));
    p.drawRect(QRectF(64, 108, 16, 3));
    // The result is made before local objects are destroyed, so painting is ended explicitly while
    // the image is still in place.
    p.end();
    return img;
}
