/*
 * Builds and runs the modal dialog for choosing a skin, the random switch and a transition effect.
 * The constructor creates the controls, connects them and lists the skins; the caller then sets
 * the starting values, and ShowModal copies them into the controls before the modal loop. The
 * handlers write the random switch, effect and block size back to the fields at once, while the
 * skin's name is taken from the list when the dialog is confirmed. The rows of LB and the images
 * in m_previews run in parallel: the delegate hands a row number to LBDrawItem, which uses it as
 * an index.
 */
#include "skin_dialog.h"

#include "application.h"
#include "fx_effects.h"
#include "fx_image.h"
#include "ini_file.h"
#include "qt_text.h"
#include "seams.h"
#include "skin_files.h"
#include "skin_pictures.h"
#include "skins.h"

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

namespace {

const QColor kNavy(0, 0, 128);

// The colour rows: label, then the field whose colour the swatch shows. The
// row labelled "Ombra linea" shows the disabled-text colour.
struct ColourRow
{
    const char* label;
    // A pointer to the field serves twice in LBClick: it gives the key to read from "skin.ini" and
    // the value to show.
    std::int32_t SkinRec::*field;
};

// The order is the layout: the first two rows stand above the "Menu" heading and the other ten
// below it, which tells the two "Sfondo" rows apart. Row i also fills swatch S[i], so the length
// must match that of S.
constexpr std::array<ColourRow, 12> kColourRows = {{
    {"Sfondo", &SkinRec::BackgroundColor},
    {"Testo", &SkinRec::FontColor},
    {"Bordo", &SkinRec::MenuBorder},
    {"Sfondo", &SkinRec::MenuColor},
    {"Testo menu", &SkinRec::MenuTextColor},
    {"Ombra", &SkinRec::MenuShadowColor},
    {"Evidenziato", &SkinRec::HighlightColor},
    {"Testo evidenziato", &SkinRec::HighlightTextColor},
    {"Ombra linea", &SkinRec::DisabledTextColor},
    {"Sfumatura 1", &SkinRec::TitleColorBegin},
    {"Sfumatura 2", &SkinRec::TitleColorEnd},
    {"Test barra titolo", &SkinRec::TitleTextColor},
}};

// Draws the skin list's items through the dialog's own drawing handler.
class SkinItemDelegate : public QStyledItemDelegate
{
public:
    SkinItemDelegate(const TSkinDlg* dialog, QObject* owner)
        : QStyledItemDelegate(owner)
        , m_dialog(dialog)
    { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // LBDrawItem changes a render hint, and the view goes on using the same painter
        // afterwards.
        painter->save();
        m_dialog->LBDrawItem(*painter, index.row(), option.rect, option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), TSkinDlg::LBMeasureItem());
    }

private:
    const TSkinDlg* m_dialog;
};

QLabel* label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Handlers bound to controls report their errors in the standard error box
// themselves, so that no exception unwinds through the toolkit's code.
template <typename F> void guarded(F handler)
{
    Application::runGuarded(handler);
}

} // namespace

ColorSwatch::ColorSwatch(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(14, 14);
}

void ColorSwatch::setFillColor(const QColor& colour)
{
    m_fill = colour;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(m_fill);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the 14 by 14
    // widget draws a 13 by 13 one to keep its right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TSkinDlg::TSkinDlg(QWidget* owner, const QStringList& skinFolders)
    : QDialog(owner)
    , m_skinFolders(skinFolders)
{
    setObjectName(u"SkinDlg"_s);
    setWindowTitle(u"Aspetto programma"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(388, 339);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setGeometry(0, 0, 388, 298);
    // The pages are created without a parent; addTab gives them to the tab control, which then
    // owns them.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(u"TabSheet1"_s);
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(u"TabSheet2"_s);
    PageControl1->addTab(TabSheet1, u"Aspetto"_s);
    PageControl1->addTab(TabSheet2, u"Effetto"_s);
    buildAppearanceTab();
    buildEffectTab();

    auto* strip = new QWidget(this);
    // The strip takes what the tab control leaves: 298 + 41 makes the dialog's height of 339.
    strip->setGeometry(0, 298, 388, 41);
    Button1 = new QPushButton(u"OK"_s, strip);
    Button1->setObjectName(u"Button1"_s);
    Button1->setGeometry(101, 7, 75, 25);
    Button2 = new QPushButton(u"Annulla"_s, strip);
    Button2->setObjectName(u"Button2"_s);
    Button2->setGeometry(209, 7, 75, 25);
    // Neither is the default button: Enter confirms nothing.
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The row is -1 when the list has no current item, and then there is no skin to show.
    connect(LB, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            guarded([this] { LBClick(); });
    });
    // Mouse events of an item view arrive at its viewport, so a filter on LB itself would not see
    // the double click.
    LB->viewport()->installEventFilter(this);
    connect(RSCB, &QCheckBox::toggled, this, [this] { guarded([this] { RSCBClick(); }); });
    connect(LB1, &QListWidget::currentRowChanged, this, [this] { guarded([this] { LB1Click(); }); });
    // This signal comes from the user's choice and not from setCurrentIndex. It also comes when
    // the same size is picked again, which replays the effect.
    connect(CB, &QComboBox::activated, this, [this] { guarded([this] { CBChange(); }); });

    FormCreate();
}

TSkinDlg::~TSkinDlg()
{
    FormDestroy();
}

void TSkinDlg::buildAppearanceTab()
{
    // Right part: the random-skin switch and the colours, in a bevelled panel.
    auto* panel = new QFrame(TabSheet1);
    panel->setObjectName(u"Panel1"_s);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    auto* inner = new QFrame(panel);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(1);

    RSCB = new QCheckBox(u"Sfondo casuale"_s, inner);
    RSCB->setObjectName(u"RSCB"_s);
    RSCB->move(17, 12);
    RSCB->adjustSize();

    auto* colours = new QGroupBox(u" Colori "_s, inner);
    colours->setObjectName(u"GroupBox1"_s);
    colours->setGeometry(13, 35, 201, 228);
    QFont bold = font();
    bold.setBold(true);
    for (std::size_t i = 0; i < kColourRows.size(); ++i) {
        // Rows are 15 pixels apart in two groups: rows 0 and 1 at y 18 and 33, then rows 2 to 11
        // from 73 to 208, leaving room for the heading at 58.
        const int y = i < 2 ? 18 + 15 * static_cast<int>(i) : 73 + 15 * static_cast<int>(i - 2);
        auto* l = new QLabel(QString::fromUtf8(kColourRows[i].label), colours);
        l->setGeometry(5, y, 100, 14);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        S[i] = new ColorSwatch(colours);
        S[i]->setObjectName(u"S%1"_s.arg(i + 1));
        S[i]->move(110, y);
    }
    auto* menuHeading = new QLabel(u"Menu"_s, colours);
    menuHeading->setFont(bold);
    menuHeading->move(90, 58);
    menuHeading->adjustSize();

    // Left part: the name of the selected skin over the list of previews.
    auto* header = new QWidget(TabSheet1);
    label(header, u"Motivo:"_s, 6, 13);
    NL = new QLabel(header);
    NL->setObjectName(u"NL"_s);
    NL->setFont(bold);
    QPalette navy = NL->palette();
    navy.setColor(QPalette::WindowText, kNavy);
    NL->setPalette(navy);
    NL->move(50, 13);
    NL->resize(110, 14);

    LB = new QListWidget(TabSheet1);
    LB->setObjectName(u"LB"_s);
    LB->setFrameShape(QFrame::NoFrame);
    LB->setItemDelegate(new SkinItemDelegate(this, LB)); // a view does not own its delegate
    // The view may measure one item and reuse the result, which holds because LBMeasureItem is a
    // constant.
    LB->setUniformItemSizes(true);
    LB->setSelectionMode(QAbstractItemView::SingleSelection);
    LB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // These must be set, and LB created, before the event filter is installed: layOutAppearanceTab
    // uses all four without a check.
    m_panel = panel;
    m_inner = inner;
    m_header = header;
    // The tab page takes its size from the tab control and its style; the
    // parts follow it whenever it is resized.
    TabSheet1->installEventFilter(this);
    layOutAppearanceTab();
}

void TSkinDlg::layOutAppearanceTab()
{
    const int panelWidth = 225;
    const QSize size = TabSheet1->size();
    // The colour panel keeps its width and the list takes the rest. That rest must stay at least
    // 143 pixels wide, as far as LBDrawItem draws: a page of 384 leaves 159.
    m_panel->setGeometry(size.width() - panelWidth, 0, panelWidth, size.height());
    m_inner->setGeometry(1, 1, panelWidth - 2, size.height() - 2);
    m_header->setGeometry(0, 0, size.width() - panelWidth, 41);
    LB->setGeometry(0, 41, size.width() - panelWidth, size.height() - 41);
}

void TSkinDlg::buildEffectTab()
{
    label(TabSheet2, u"Effetto grafico"_s, 10, 9);
    LB1 = new QListWidget(TabSheet2);
    LB1->setObjectName(u"LB1"_s);
    LB1->setGeometry(8, 31, 187, 230);
    // Effects are added in number order, so a row of LB1 is itself the effect number.
    for (int i = 0; i < fx::EffectCount; ++i)
        LB1->addItem(EffectItemText(i));

    label(TabSheet2, u"Operante su blocchi di"_s, 210, 32);
    CB = new QComboBox(TabSheet2);
    CB->setObjectName(u"CB"_s);
    CB->setGeometry(210, 51, 58, 21);
    // Entry 0 is size 2 and entry 8 is size 10. FormShow and LB1Click convert with this offset of
    // 2, so a change to the first size must be made there too.
    for (int size = 2; size <= 10; ++size)
        CB->addItem(QString::number(size));
    label(TabSheet2, u"pixels"_s, 276, 54);

    Fx = new FxImage(TabSheet2);
    Fx->setObjectName(u"Fx"_s);
    Fx->move(207, 120);
    Fx->setEffect(35);
    Fx->setBoxWidth(2);
    Fx->setAutoSize(true);
    Fx->setPicture(SamplePicture());
}

bool TSkinDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Falls through on purpose, so the page still gets its resize event.
    if (watched == TabSheet1 && event->type() == QEvent::Resize)
        layOutAppearanceTab();
    if (LB && watched == LB->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { LBDblClick(); });
        // The event ends here, so the list does not act on the double click as well. The first
        // press has already selected the row that Button1Click reads.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int TSkinDlg::ShowModal()
{
    FormShow();
    centreOnScreen();
    return exec();
}

void TSkinDlg::centreOnScreen()
{
    const QRect screen = Seams::screen().primaryArea();
    // The screen's own origin is added because the primary area need not start at 0,0. On a 1920
    // by 1080 screen at the origin the dialog goes to 766,370.
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
}

void TSkinDlg::FormCreate()
{
    // The names are listed once, at construction; showing the dialog again reloads the previews
    // but not this list.
    ListSkins(SkinList, m_skinFolders);
}

void TSkinDlg::FormDestroy()
{
    SkinList.clear();
    m_previews.clear();
}

void TSkinDlg::FormShow()
{
    // No blocker is needed: the handler just stores the same value again.
    RSCB->setChecked(RandomSkin);
    {
        // Choosing here does not touch the preview: it keeps its own effect until the user picks one.
        const QSignalBlocker effects(LB1);
        const QSignalBlocker sizes(CB);
        // A number outside the list leaves no row chosen. With the signals blocked, EffectNo
        // itself keeps its value.
        LB1->setCurrentRow(EffectNo >= 0 && EffectNo < LB1->count() ? EffectNo : -1);
        CB->setCurrentIndex(BlockSize >= 2 && BlockSize <= 10 ? BlockSize - 2 : -1);
        if (LB1->currentItem())
            LB1->scrollToItem(LB1->currentItem(), QAbstractItemView::PositionAtCenter);
    }

    // Blocked to the end of the method, so that clearing and selecting do not run LBClick through
    // its guarded connection. It is called directly below instead, and an error in it reaches the
    // caller of ShowModal rather than the error box.
    const QSignalBlocker skins(LB);
    LB->clear();
    m_previews.clear();
    int current = -1;
    for (const QString& name : SkinList) {
        // The number of previews loaded so far is the row this name is about to get: for the third
        // name it is 2. The comparison heeds case, and an empty SkinName selects nothing.
        if (!SkinName.isEmpty() && SkinName == name)
            current = static_cast<int>(m_previews.size());
        // The image goes in before its item, so a row never exists without a preview. A skin
        // folder that can no longer be found throws here.
        m_previews.push_back(LoadBitmapFile(FindSkinFile(FindSkinFolder(m_skinFolders, name), u"frame.bmp"_s)));
        new QListWidgetItem(name, LB);
    }
    if (current >= 0) {
        // The row must be current first, since LBClick reads it from the list.
        LB->setCurrentRow(current);
        LBClick();
    }
}

int TSkinDlg::LBMeasureItem()
{
    // The preview's 56 pixels with 4 above and 4 below, as LBDrawItem places it.
    return 64;
}

void TSkinDlg::LBDrawItem(QPainter& canvas, int index, const QRect& rect, bool selected) const
{
    // Guards the vector access: the delegate passes on whatever row the view asks for.
    if (index < 0 || index >= static_cast<int>(m_previews.size()))
        return;
    const int left = rect.left();
    const int top = rect.top();
    if (selected) {
        // The selection is two bars beside the preview, not a full background. They cover columns
        // 1 to 21 and 120 to 142, the preview 25 to 116, leaving a gap of 3 on both sides.
        canvas.fillRect(QRect(left + 1, top + 4, 21, 56), kNavy);
        canvas.fillRect(QRect(left + 120, top + 4, 23, 56), kNavy);
    } else {
        canvas.fillRect(rect, palette().color(QPalette::Base));
    }
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched to this rectangle whatever its own size or proportions, hence the
    // smoothing hint.
    canvas.drawImage(QRect(left + 25, top + 4, 92, 56), m_previews[static_cast<std::size_t>(index)]);
}

void TSkinDlg::LBClick()
{
    const int row = LB->currentRow();
    if (row < 0)
        return;
    const QString name = LB->item(row)->text();
    // Set before the file is read, so the heading already names the new skin if its colours fail.
    NL->setText(name);
    const IniFile ini(toNative(FindSkinFile(FindSkinFolder(m_skinFolders, name), u"skin.ini"_s)));
    const QPalette desktop = QApplication::palette();
    // Key by key: a colour that is no colour stops here, the swatches before it already show theirs.
    SkinRec skin;
    for (std::size_t i = 0; i < kColourRows.size(); ++i) {
        ReadSkinKey(ini, SkinIniKeyOf(kColourRows[i].field), skin);
        S[i]->setFillColor(SkinColorToQColor(skin.*kColourRows[i].field, desktop));
    }
}

void TSkinDlg::Button1Click()
{
    const QList<QListWidgetItem*> selected = LB->selectedItems();
    // With nothing selected the name becomes empty. Closing the dialog by "Annulla" does not come
    // through here and leaves the old name.
    SkinName = selected.isEmpty() ? QString() : selected.first()->text();
    accept();
}

void TSkinDlg::LBDblClick()
{
    Button1Click();
}

void TSkinDlg::RSCBClick()
{
    RandomSkin = RSCB->isChecked();
}

void TSkinDlg::LB1Click()
{
    // Effect and block size are applied together whichever of the two controls changed, which is
    // why CBChange comes here too. Entry 3 of CB gives blocks of 5.
    const int effect = LB1->currentRow();
    const int blockSize = CB->currentIndex() + 2;
    Fx->setEffect(effect);
    Fx->setBoxWidth(blockSize);
    EffectNo = effect;
    BlockSize = blockSize;
    // Showing the preview again plays the effect from the start.
    Fx->hide();
    Fx->show();
}

void TSkinDlg::CBChange()
{
    LB1Click();
}

QString TSkinDlg::EffectItemText(int effect)
{
    // The number is padded on the left to six characters, so the dashes line up in a font with
    // digits as wide as blanks.
    return u"%1 - %2"_s.arg(effect, 6).arg(QString::fromLatin1(fx::effectName(effect)));
}

QImage TSkinDlg::SamplePicture()
{
    // A lake at sunset under the mountains: strong shapes and colours, so
    // that every block pattern reads clearly on it.
    QImage img(160, 140, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The horizon is at y 84: sky above it and water for the 56 rows below fill all 140 rows,
    // which matters because a new QImage starts with undefined pixels.
    QLinearGradient sky(0, 0, 0, 84);
    sky.setColorAt(0, QColor(36, 44, 112));
    sky.setColorAt(0.55, QColor(196, 92, 120));
    sky.setColorAt(1, QColor(252, 188, 96));
    p.fillRect(QRect(0, 0, 160, 84), sky);

    QRadialGradient sun(QPointF(108, 70), 16);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(0.7, QColor(255, 214, 120));
    // The rim is fully transparent, so the sun fades into the sky without an edge.
    sun.setColorAt(1, QColor(255, 190, 100, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(108, 70), 16, 16);

    // Closes a skyline down to the horizon. The points must run from x 0 to x 160 to span the
    // picture. Painting goes from back to front: the nearer, darker ridge covers the farther one,
    // and both cover part of the sun.
    auto ridge = [&p](const std::vector<QPointF>& points, const QColor& colour) {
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
    ridge({{0, 74}, {30, 60}, {52, 72}, {76, 64}, {104, 78}, {130, 68}, {160, 76}}, QColor(58, 44, 84));

    QLinearGradient water(0, 84, 0, 140);
    water.setColorAt(0, QColor(236, 150, 104));
    water.setColorAt(0.35, QColor(120, 70, 120));
    water.setColorAt(1, QColor(28, 34, 84));
    p.fillRect(QRect(0, 84, 160, 56), water);
    p.setBrush(QColor(255, 226, 160, 170));
    // The sun's reflection: seven bars centred under it at x 108, narrowing from 26 to 8 as y goes
    // from 88 to 124.
    for (int i = 0; i < 7; ++i) {
        const double w = 26 - i * 3;
        p.drawRoundedRect(QRectF(108 - w / 2, 88 + i * 6, w, 2), 1, 1);
    }

    // A pine on the near shore and a sail on the lake.
    p.setBrush(QColor(20, 26, 40));
    p.drawRect(QRectF(27, 104, 3, 14));
    // Four triangles 16 high but only 11 apart, so each overlaps the next by 5 and no sky shows
    // between them. The half-width grows from 8 to 20, and the last ends at y 111, over the trunk.
    for (int i = 0; i < 4; ++i) {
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
    // Painting has to be finished before the image is handed out.
    p.end();
    return img;
}
