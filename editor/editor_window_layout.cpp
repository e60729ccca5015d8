// Building the editor's window: its controls, where they stand, and how their
// signals reach the window and its commands.

#include "design_sized.h"
#include "editor_art.h"
#include "editor_window.h"
#include "find_bar.h"
#include "recent_font_combo.h"
#include "slot_delegate.h"
#include "slot_model.h"
#include "spoken_notice.h"
#include "text_input.h"
#include "tiled_wallpaper.h"

#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The design's navy captions, kept readable on whatever the theme puts behind them.
// Only the weight is the caption's own: family and size follow the desktop's font.
QFont boldNavy(QWidget* label, const QColor& background)
{
    // Only the weight is set explicitly, so a widget given this font takes the other attributes
    // from its surroundings.
    QFont font;
    font.setBold(true);
    QPalette palette = label->palette();
    palette.setColor(
        QPalette::WindowText, readableInk(QColor(0, 0, 128), background, palette.color(QPalette::WindowText)));
    // The colour is put on the label here, but the font is only returned: the caller still has to
    // set it.
    label->setPalette(palette);
    return font;
}

// A strip of controls in a row, as deep as its tallest control needs.
QHBoxLayout* stripRow(QWidget* strip, QMargins margins)
{
    // Made with the strip as its parent, the layout installs itself there; callers only add to the
    // row.
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(margins);
    row->setSpacing(0);
    // The fixed height keeps spare room in the window from going to the strips.
    strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return row;
}

// An editable box about `characters` wide in its own font, whatever its items.
void sizeBox(QComboBox* box, int characters)
{
    // The width comes from the character count, so a long font or author name in the items does
    // not widen the box.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(characters);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The object name and the text are used again by buildKeyboard: the name plus "Key" names the
// shortcut's action, and the text without its & begins the tooltip. Both must be set before that
// runs.
QToolButton* flatButton(QWidget* parent, const QString& name, const QString& text, const QIcon& icon, QSize least)
{
    auto* button = new DesignSized<QToolButton>(least, parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click never takes the focus, so the memo and the author box keep it
    // (and write nothing stale) while a command runs; Tab still reaches the button.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoRaise(false);
    return button;
}

} // namespace

// The model must exist before this runs, since buildListArea hands it to the list. The title strip
// is built before the memo its label leads to, so the two are joined only once both stand.
void EditorWindow::buildWindow()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());
    column->addWidget(buildFontStrip());
    column->addWidget(buildTitleStrip());

    m_splitter = new QSplitter(Qt::Vertical, central);
    m_splitter->setObjectName(u"Splitter1"_s);
    m_splitter->setHandleWidth(4);
    // Dragging the handle stops at each part's minimum size, so neither the memo nor the list can
    // be folded away.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(buildMemoArea());
    // The title strip names the memo, so its access key leads there.
    findChild<QLabel*>(u"TitleLabel"_s)->setBuddy(m_memo);
    // The label stands in another strip, where a screen reader does not look for it.
    m_memo->setAccessibleName(tr("Velarium"));
    m_splitter->addWidget(buildListArea());
    // Factor 0 against 1: when the window grows, the list takes the added height and the memo area
    // keeps its own.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // The splitter fits these figures to the height it really has. The 1000 is no measured height
    // of the list, while heightAroundTheRows counts on the same constant for the memo area.
    m_splitter->setSizes({DefaultMemoAreaHeight, 1000});
    // The one item with a stretch, so it takes the height the strips leave.
    column->addWidget(m_splitter, 1);
    setCentralWidget(central);
    buildStatusBar();
}

// Runs before buildHistoryButtons and buildRecentMenu, which need the toolbar's row and the Load
// button.
QWidget* EditorWindow::buildToolbar()
{
    m_toolbar = new TiledWallpaper(this);
    m_toolbar->setPicture(toolbarTile());
    m_toolbar->setObjectName(u"Toolbar"_s);
    // 34 pixels high at the design's font: buttons 25 high, 5 above, 4 below.
    QHBoxLayout* row = stripRow(m_toolbar, {6, 5, 6, 4});
    m_newButton = flatButton(m_toolbar, u"NewBtn"_s, tr("&Nuovo"), newPicture(), {85, 25});
    m_loadButton = flatButton(m_toolbar, u"LoadBtn"_s, tr("Car&ica"), loadPicture(), {75, 25});
    m_saveTextButton = flatButton(m_toolbar, u"SaveBtn"_s, tr("&Salva (testo)"), saveTextPicture(), {95, 25});
    m_packButton = flatButton(m_toolbar, u"PackBtn"_s, tr("Salva a&rchivio"), packPicture(), {110, 25});
    for (QToolButton* button : {m_newButton, m_loadButton, m_saveTextButton, m_packButton})
        row->addWidget(button);
    // The history's buttons come in before this stretch (buildHistoryButtons).
    row->addStretch(1);
    // The clicks go straight to the commands, without a method of the window between.
    // buildKeyboard ties the same four methods to the shortcuts, so a change of target here has to
    // be made there too.
    connect(m_newButton, &QToolButton::clicked, &m_commands, &EditorCommands::newDocument);
    connect(m_loadButton, &QToolButton::clicked, &m_commands, &EditorCommands::load);
    connect(m_saveTextButton, &QToolButton::clicked, &m_commands, &EditorCommands::saveText);
    connect(m_packButton, &QToolButton::clicked, &m_commands, &EditorCommands::pack);
    return m_toolbar;
}

QWidget* EditorWindow::buildFontStrip()
{
    auto* strip = new QWidget(this);
    // 26 pixels high at the design's font: boxes 22 high, 2 above and below.
    QHBoxLayout* row = stripRow(strip, {8, 2, 8, 2});
    auto* fontLabel = new DesignSized<QLabel>(QSize(52, 22), tr("&Carattere"), strip);
    m_fontBox = new DesignSized<RecentFontComboBox>(QSize(152, 22), strip);
    m_fontBox->setObjectName(u"FontCB"_s);
    sizeBox(m_fontBox, 18);
    // The buddy makes the label's access key move the focus to the box; a label takes no focus
    // itself.
    fontLabel->setBuddy(m_fontBox);
    m_fontBox->setAccessibleName(tr("Carattere"));
    // A combo box has a line edit only while it is editable, hence the test. The size box below is
    // made editable here and needs none.
    if (QLineEdit* typed = m_fontBox->lineEdit())
        typed->setAccessibleName(tr("Carattere"));
    auto* sizeLabel = new DesignSized<QLabel>(QSize(60, 22), tr("&Dimensione"), strip);
    m_sizeBox = new DesignSized<QComboBox>(QSize(64, 22), strip);
    m_sizeBox->setObjectName(u"SizeCB"_s);
    m_sizeBox->setEditable(true);
    // A size typed by hand is not added to the list.
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    // Without this an editable box completes from its items: typing 1 could turn into 10 before
    // the user goes on.
    m_sizeBox->setCompleter(nullptr);
    m_sizeBox->setMaxVisibleItems(8);
    m_sizeBox->addItems({u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"14"_s, u"16"_s, u"18"_s, u"20"_s, u"22"_s,
        u"24"_s, u"28"_s, u"36"_s});
    sizeBox(m_sizeBox, 3);
    sizeLabel->setBuddy(m_sizeBox);
    m_sizeBox->setAccessibleName(tr("Dimensione"));
    m_sizeBox->lineEdit()->setAccessibleName(tr("Dimensione"));
    row->addWidget(fontLabel);
    row->addSpacing(2);
    row->addWidget(m_fontBox);
    row->addSpacing(12);
    row->addWidget(sizeLabel);
    row->addSpacing(4);
    row->addWidget(m_sizeBox);
    row->addStretch(1);
    connect(m_fontBox, &RecentFontComboBox::familyChosen, this, &EditorWindow::chooseMemoFamily);
    // activated comes from the user's choice only; an index set by the program does not call
    // chooseMemoSize.
    connect(m_sizeBox, &QComboBox::activated, this, &EditorWindow::chooseMemoSize);
    return strip;
}

QWidget* EditorWindow::buildTitleStrip()
{
    auto* strip = new QWidget(this);
    QHBoxLayout* row = stripRow(strip, {8, 0, 8, 0});
    auto* title = new DesignSized<QLabel>(QSize(200, 34), tr("&Velarium"), strip);
    // No member keeps this label: buildWindow finds it by this name to set its buddy, so the two
    // strings must stay equal.
    title->setObjectName(u"TitleLabel"_s);
    // The label paints no background of its own, so the ink is chosen against the strip's window
    // colour.
    title->setFont(boldNavy(title, strip->palette().color(QPalette::Window)));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(title);
    row->addStretch(1);
    return strip;
}

QWidget* EditorWindow::buildMemoArea()
{
    auto* area = new QWidget(this);
    area->setObjectName(u"MemoArea"_s);
    // A plain child widget paints no background unless told to, and the palette set below would
    // not show.
    area->setAutoFillBackground(true);
    // White as the memo in a light theme; the memo's own dark in a dark one.
    QPalette paper = area->palette();
    paper.setColor(QPalette::Window, paper.color(QPalette::Base));
    area->setPalette(paper);
    // 48 in all: 30 for the author strip, 6 for the column's margins of 3 above and below, and 12
    // left for the memo. The handle cannot push the area below this.
    area->setMinimumHeight(30 + 6 + 12);

    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(4, 3, 4, 3);
    column->setSpacing(0);

    m_memo = new MemoEdit(area);
    m_memo->setObjectName(u"Memo"_s);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines break between words where they can, and inside a word longer than the line, so no text
    // runs out to the right.
    m_memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The window sees the memo's events before the memo does; keyboardEvent and boxHistoryKey test
    // for this very object.
    m_memo->installEventFilter(this);
    column->addWidget(m_memo, 1);

    auto* authorStrip = new DesignSized<QWidget>(QSize(0, 30), area);
    QHBoxLayout* row = stripRow(authorStrip, {});
    row->setSpacing(6);
    auto* authorLabel = new QLabel(tr("&Autore"), authorStrip);
    // Measured against the paper colour, since this strip lies on the memo area and not on the
    // window's own background.
    authorLabel->setFont(boldNavy(authorLabel, paper.color(QPalette::Window)));
    row->addWidget(authorLabel);
    m_authorBox = new DesignSized<QComboBox>(QSize(241, 0), authorStrip);
    m_authorBox->setObjectName(u"AutorCB"_s);
    m_authorBox->setEditable(true);
    // Authors typed by the user are not added to the list, and what is typed stays as typed.
    m_authorBox->setInsertPolicy(QComboBox::NoInsert);
    m_authorBox->setCompleter(nullptr);
    m_authorBox->setMaxVisibleItems(8);
    sizeBox(m_authorBox, 32);
    // The box owns the validator as its parent. Characters it refuses end in refuseCharacters, as
    // those refused by the memo do.
    m_authorBox->lineEdit()->setValidator(new EntryTextValidator([this] { refuseCharacters(); }, m_authorBox));
    m_authorBox->installEventFilter(this);
    // Both the box and its line edit are watched, because a key can be seen on either; the key
    // methods compare with both.
    m_authorBox->lineEdit()->installEventFilter(this);
    authorLabel->setBuddy(m_authorBox);
    m_authorBox->setAccessibleName(tr("Autore"));
    m_authorBox->lineEdit()->setAccessibleName(tr("Autore"));
    row->addWidget(m_authorBox);
    row->addStretch(1);
    column->addWidget(authorStrip);

    // textChanged also fires when the program fills the memo, and m_filling marks that case. The
    // author box needs two signals instead: textEdited for typing and textActivated for a pick
    // from the list, both sent for the user's actions only.
    connect(m_memo, &QPlainTextEdit::textChanged, this, &EditorWindow::memoEdited);
    connect(m_memo, &MemoEdit::charactersRefused, this, &EditorWindow::refuseCharacters);
    connect(m_authorBox->lineEdit(), &QLineEdit::textEdited, this, &EditorWindow::authorEdited);
    connect(m_authorBox, &QComboBox::textActivated, this, &EditorWindow::authorEdited);
    return area;
}

// Builds from top to bottom the Elimina strip, the list with its header, and the find bar. The
// list gets its model before anything is asked of its header or selection.
QWidget* EditorWindow::buildListArea()
{
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* buttons = new QWidget(area);
    // 30 pixels high at the design's font.
    QHBoxLayout* row = stripRow(buttons, {5, 3, 5, 2});
    m_deleteButton = flatButton(buttons, u"DeleBtn"_s, tr("&Elimina"), deletePicture(), {85, 25});
    row->addWidget(m_deleteButton);
    row->addStretch(1);
    connect(m_deleteButton, &QToolButton::clicked, this, &EditorWindow::deleteRow);
    column->addWidget(buttons);

    m_list = new QTableView(area);
    m_list->setObjectName(u"LB"_s);
    m_list->setAccessibleName(tr("Elenco dei velaria"));
    m_list->setModel(m_model);
    // A view does not own its delegate, so the list is given as its parent too.
    m_list->setItemDelegate(new SlotRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With no scroll bar sideways, columns wider than the view could not be reached by it.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The view does not sort by itself: a click on the header goes through sortByColumn, connected
    // below.
    m_list->setSortingEnabled(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lowers the style's own minimum first, which could otherwise hold the rows above RowHeight.
    m_list->verticalHeader()->setMinimumSectionSize(1);
    m_list->verticalHeader()->setDefaultSectionSize(SlotRowDelegate::RowHeight);
    m_list->installEventFilter(this);

    m_header = m_list->horizontalHeader();
    m_header->setObjectName(u"Header"_s);
    // The list shows the user's font; its header, like the window's other texts, the desktop's.
    m_header->setMinimumHeight(26);
    m_header->setStretchLastSection(false);
    m_header->setHighlightSections(false);
    // Without this the header sends no sectionClicked, and sorting by mouse would stop.
    m_header->setSectionsClickable(true);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setMinimumSectionSize(0);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setSortIndicatorShown(true);
    // A header's arrow stands on the first column by default, so it is set at once to match that
    // nothing has been sorted yet.
    showSortIndicator();
    connect(m_header, &QHeaderView::sectionClicked, this, &EditorWindow::sortByColumn);
    // Repaints the whole visible list while a column is dragged, not only the cells Qt finds
    // changed.
    connect(m_header, &QHeaderView::sectionResized, this, [this] { m_list->viewport()->update(); });
    // setModel gives the view a new selection model, so this connection must come after it;
    // setting another model later would leave it tied to the old one.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &EditorWindow::showSelectedRow);
    column->addWidget(m_list, 1);

    // The find bar gets the number of rows and three functions, and so reaches the document and
    // the list only through them.
    FindBar::Rows rows;
    rows.count = SlotCount;
    // Only the slot's side is folded here: the caller must pass `folded` already put through
    // foldForFind. Either the text or the author is enough for a match. Empty fields are skipped,
    // so an empty slot matches nothing, not even an empty search.
    rows.matches = [this](int row, const QString& folded) {
        const ArchiveEntry& slot = document().slot(row);
        return (!slot.Text.empty() && foldForFind(slotString(slot.Text.str())).contains(folded))
            || (!slot.Author.empty() && foldForFind(slotString(slot.Author.str())).contains(folded));
    };
    rows.current = [this] { return selectedRow(); };
    // Selecting and scrolling are separate steps, as in showHistoryStep, so a found row is also
    // brought into view.
    rows.select = [this](int row) {
        selectRow(row);
        m_list->scrollTo(m_model->index(row, 0));
    };
    m_findBar = new FindBar(this, std::move(rows), area);
    // The focus would otherwise be left on the closed bar; from the list the arrows can go on from
    // the found row.
    connect(m_findBar, &FindBar::closedByUser, this, [this] { m_list->setFocus(Qt::OtherFocusReason); });
    column->addWidget(m_findBar);
    return area;
}

void EditorWindow::buildStatusBar()
{
    auto* bar = statusBar();
    bar->setObjectName(u"StatusBar"_s);
    // One entry for each panel from left to right. Five is also the size of m_statusPanels, and
    // the loop below runs to the same figure.
    const struct
    {
        int width;
        Qt::Alignment alignment;
        bool lowered;
        QString text;
    } panels[5] = {
        {35, Qt::AlignRight, false, tr("Stato")},
        {100, Qt::AlignRight, true, QString()}, // the modified state
        {75, Qt::AlignRight, false, tr("Velaria")},
        {50, Qt::AlignRight, true, u"0 "_s},
        {50, Qt::AlignLeft, false, QString()},
    };
    for (int i = 0; i < 5; ++i) {
        // The last panel takes what room is left; its messages are also spoken.
        QLabel* panel = i < 4 ? new DesignSized<QLabel>(QSize(panels[i].width, 0), panels[i].text, bar)
                              : new QLabel(panels[i].text, bar);
        // Names count from 1 while the array counts from 0: the modified state is StatusPanel2 and
        // m_statusPanels[1].
        panel->setObjectName(u"StatusPanel"_s + QString::number(i + 1));
        panel->setAlignment(panels[i].alignment | Qt::AlignVCenter);
        panel->setFrameStyle(panels[i].lowered ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        // The last panel is a plain QLabel and gets its least width here; the others are given
        // theirs when made.
        if (i == 4)
            panel->setMinimumWidth(panels[i].width);
        // Stretch 0 for the first four and 1 for the last, which makes the last one grow with the
        // window.
        bar->addWidget(panel, i < 4 ? 0 : 1);
        m_statusPanels[std::size_t(i)] = panel;
    }
    m_notice = new SpokenNotice(bar);
    m_recoveryWarning = new QLabel(bar);
    m_recoveryWarning->setObjectName(u"RecoveryWarning"_s);
    QFont bold;
    bold.setBold(true);
    m_recoveryWarning->setFont(bold);
    m_recoveryWarning->hide();
    // A permanent widget stands at the right end and is not covered by the bar's temporary
    // messages, so the warning stays readable.
    bar->addPermanentWidget(m_recoveryWarning);
}

// Needs the window fully built, as it asks the finished controls for their sizes. At the design's
// font: 94 + 4 for the memo area and the handle, 34 + 26 + 34 for the strips above, 30 for the
// strip over the list and 26 for a header at its minimum make 248, and the status bar comes on
// top.
int EditorWindow::heightAroundTheRows() const
{
    // The strips above the memo, the memo area, the splitter's handle, the strip
    // above the list, the list's header and the status bar, each as tall as the
    // desktop's font makes it.
    const QLayout* column = centralWidget()->layout();
    // Counts the memo area at its default height, not at the height the user has dragged it to.
    int height = DefaultMemoAreaHeight + m_splitter->handleWidth();
    // The splitter is passed over, since its hint would take in the list; its fixed parts are in
    // the starting sum and the lines below.
    for (int i = 0; i < column->count(); ++i)
        if (column->itemAt(i)->widget() != m_splitter)
            height += column->itemAt(i)->sizeHint().height();
    // The button's parent is the strip made in buildListArea, which no member keeps.
    height += m_deleteButton->parentWidget()->sizeHint().height();
    // A size hint does not take in a minimum set by hand, so the larger counts: a hint of 22 gives
    // 26, a hint of 31 gives 31.
    height += std::max(m_header->minimumHeight(), m_header->sizeHint().height());
    return height + statusBar()->sizeHint().height();
}
