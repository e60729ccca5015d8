/*
 * Builds the editor's main window and keeps the slot list, the memo with the author box and the
 * status bar in step with one document. Choosing a row fills the boxes from its slot; typing goes
 * straight back into the selected row's slot, so the boxes must show that row whenever they are
 * edited or left. m_filling marks text put there by the program, which the change handlers ignore.
 * Closing depends on the modified mark and on m_discardAgreed, m_endingUnasked and
 * m_recoveryWritten, which settle whether the user is asked and whether the recovery file stays.
 */
#include "main_form.h"

#include "application.h"
#include "common_utils.h"
#include "editor_art.h"
#include "find_bar.h"
#include "ini_file.h"
#include "program_places.h"
#include "qt_text.h"
#include "recent_font_combo.h"
#include "seams.h"
#include "slot_delegate.h"
#include "slot_model.h"
#include "small_msg.h"
#include "text_input.h"
#include "tiled_wallpaper.h"
#include "window_placement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kSetup = u"Setup"_s;
// FormCreate() reads the placement under this section and key and SaveEditorSettings() writes it
// there; changing either loses the placements already stored.
const QString kPlacementSection = u"Generale"_s;
const QString kPlacementKey = u"Posizione"_s;
const QString kCaption = u"Editor Velaira 2000"_s;
const QString kDiscardQuestion = u"Il file non è stato salvato, le modifiche andranno perse, continuo?"_s;
const QString kRecoveryQuestion = u"L'ultima volta l'editor è stato chiuso con modifiche non salvate, che sono state "
                                  "conservate. Recuperarle? (Rispondendo No andranno perse.)"_s;

QFont windowFont()
{
    QFont font(u"MS Sans Serif"_s);
    // A size in pixels keeps the text in proportion to the strips and buttons, whose heights and
    // positions are fixed in pixels too. pointSize() of such a font is -1.
    font.setPixelSize(11);
    return font;
}

// Colours the label itself but only returns the font: the caller still has to set it on the label.
QFont boldNavy(QWidget* label)
{
    QFont font = windowFont();
    font.setBold(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    return font;
}

QToolButton* flatButton(QWidget* parent, const QString& name, const QString& text, const QIcon& icon, QRect geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click never takes the focus, so the memo and the author box keep it
    // (and write nothing stale) while a command runs; Tab still reaches the button.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoRaise(false);
    button->setGeometry(geometry);
    return button;
}

// Everything in the window but the list's rows: toolbar, font strip, title
// strip, memo area, splitter, button strip, column header, status bar.
constexpr int kAroundTheRows = 34 + 26 + 34 + TMainForm::DefaultMemoAreaHeight + 4 + 30 + 26 + 19;
// A usual frame and title bar around the window.
constexpr QSize kFrame(8, 27);

// The window's size when no placement is stored: about two thirds of the
// screen, tall enough for a good stretch of the list, never past the screen.
QSize firstClientSize(const QSize& available)
{
    // On a free area 1920 wide the width is 1920 * 2 / 3 - 8 = 1272. The height gets at least the
    // room for these rows.
    constexpr int rowsShown = 20;
    constexpr QSize smallest(564, 467); // the editor's old fixed size
    const QSize room = available - kFrame;
    QSize size(available.width() * 2 / 3 - kFrame.width(), available.height() * 2 / 3 - kFrame.height());
    size.setHeight(std::max(size.height(), kAroundTheRows + rowsShown * SlotRowDelegate::RowHeight));
    // The order matters: the screen has the last word over the smallest size. With 800 x 480
    // available the room is 792 x 453, so the height ends at 453 and not at 467.
    return size.expandedTo(smallest).boundedTo(room);
}

} // namespace

EditorPaths EditorPaths::ofProgram()
{
    const ProgramPlaces places = RunningProgramPlaces();
    // The folder is made before its path is handed out, so that the settings and the recovery file
    // have a place to be written.
    MakeSettingsFolder(places);
    return {fromNative(places.documentsFolder), fromNative(places.settingsFile)};
}

QString EditorPaths::recoveryFile() const
{
    const QFileInfo settings(settingsFile);
    // Lies beside the settings file and takes its name without the last extension: vledit.INI
    // gives vledit.recupero.txt. Two settings files in one folder thus keep separate recovery
    // files.
    return settings.dir().filePath(settings.completeBaseName() + u".recupero.txt"_s);
}

EditorPaths EditorPaths::inFolder(const QString& folder)
{
    // The file name is joined on directly below, so the folder has to end with a separator.
    const QString withSeparator = fromNative(AddBackslash(toNative(folder)));
    return {withSeparator, withSeparator + u"vledit.INI"_s};
}

TMainForm::TMainForm(const EditorPaths& paths, QWidget* parent)
    : QMainWindow(parent)
    , m_paths(paths)
{
    setObjectName(u"MainForm"_s);
    setWindowTitle(kCaption);
    setFont(windowFont());
    resize(firstClientSize(Seams::screen().primaryArea().size()));
    // The list view takes the model in buildWindow(), and FormCreate() fills widgets that must
    // exist by then, so these steps cannot change places.
    m_model = new SlotListModel(m_document, this);
    buildWindow();
    buildKeyboard();
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::buildWindow()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());
    column->addWidget(buildFontStrip());
    column->addWidget(buildTitleStrip());

    Splitter1 = new QSplitter(Qt::Vertical, central);
    Splitter1->setObjectName(u"Splitter1"_s);
    Splitter1->setHandleWidth(4);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(buildMemoArea());
    // The title strip names the memo, so its access key leads there.
    findChild<QLabel*>(u"TitleLabel"_s)->setBuddy(Memo);
    Splitter1->addWidget(buildListArea());
    // When the window grows or shrinks the list takes the difference, and the memo area keeps the
    // height the user gave it.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({DefaultMemoAreaHeight, 1000});
    column->addWidget(Splitter1, 1);
    setCentralWidget(central);
    buildStatusBar();
}

QWidget* TMainForm::buildToolbar()
{
    Toolbar = new TiledWallpaper(this);
    Toolbar->setPicture(toolbarTile());
    Toolbar->setObjectName(u"Toolbar"_s);
    Toolbar->setFixedHeight(34);
    NewBtn = flatButton(Toolbar, u"NewBtn"_s, u"&Nuovo"_s, newPicture(), {6, 5, 85, 25});
    LoadBtn = flatButton(Toolbar, u"LoadBtn"_s, u"Car&ica"_s, loadPicture(), {91, 5, 75, 25});
    SaveBtn = flatButton(Toolbar, u"SaveBtn"_s, u"&Salva (testo)"_s, saveTextPicture(), {166, 5, 95, 25});
    PackBtn = flatButton(Toolbar, u"PackBtn"_s, u"Salva a&rchivio"_s, packPicture(), {261, 5, 110, 25});
    connect(NewBtn, &QToolButton::clicked, this, &TMainForm::NewBtnClick);
    connect(LoadBtn, &QToolButton::clicked, this, &TMainForm::LoadBtnClick);
    connect(SaveBtn, &QToolButton::clicked, this, &TMainForm::SaveBtnClick);
    connect(PackBtn, &QToolButton::clicked, this, &TMainForm::PackBtnClick);
    return Toolbar;
}

QWidget* TMainForm::buildFontStrip()
{
    auto* strip = new QWidget(this);
    strip->setFixedHeight(26);
    auto* fontLabel = new QLabel(u"&Carattere"_s, strip);
    fontLabel->setGeometry(8, 2, 52, 22);
    FontCB = new RecentFontComboBox(strip);
    FontCB->setObjectName(u"FontCB"_s);
    FontCB->setGeometry(62, 2, 152, 22);
    fontLabel->setBuddy(FontCB);
    auto* sizeLabel = new QLabel(u"&Dimensione"_s, strip);
    sizeLabel->setGeometry(226, 2, 60, 22);
    SizeCB = new QComboBox(strip);
    SizeCB->setObjectName(u"SizeCB"_s);
    SizeCB->setEditable(true);
    SizeCB->setInsertPolicy(QComboBox::NoInsert);
    SizeCB->setCompleter(nullptr);
    SizeCB->setMaxVisibleItems(8);
    SizeCB->addItems({u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"14"_s, u"16"_s, u"18"_s, u"20"_s, u"22"_s, u"24"_s,
        u"28"_s, u"36"_s});
    SizeCB->setGeometry(290, 2, 64, 22);
    sizeLabel->setBuddy(SizeCB);
    connect(FontCB, &RecentFontComboBox::familyChosen, this, &TMainForm::FontCBChange);
    // activated comes from the user's choice only, so LoadEditorSettings() can set the box without
    // changing the memo's font through this handler.
    connect(SizeCB, &QComboBox::activated, this, &TMainForm::SizeCBChange);
    return strip;
}

QWidget* TMainForm::buildTitleStrip()
{
    auto* strip = new QWidget(this);
    strip->setFixedHeight(34);
    auto* title = new QLabel(u"&Velarium"_s, strip);
    title->setObjectName(u"TitleLabel"_s);
    title->setFont(boldNavy(title));
    title->setGeometry(8, 0, 200, 34);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return strip;
}

QWidget* TMainForm::buildMemoArea()
{
    auto* area = new QWidget(this);
    area->setObjectName(u"MemoArea"_s);
    area->setAutoFillBackground(true);
    QPalette white = area->palette();
    white.setColor(QPalette::Window, Qt::white);
    area->setPalette(white);
    area->setMinimumHeight(30 + 6 + 12);

    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(4, 3, 4, 3);
    column->setSpacing(0);

    Memo = new MemoEdit(area);
    Memo->setObjectName(u"Memo"_s);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo->installEventFilter(this);
    column->addWidget(Memo, 1);

    auto* authorStrip = new QWidget(area);
    authorStrip->setFixedHeight(30);
    auto* row = new QHBoxLayout(authorStrip);
    row->setContentsMargins(0, 0, 0, 0);
    auto* authorLabel = new QLabel(u"&Autore"_s, authorStrip);
    authorLabel->setFont(boldNavy(authorLabel));
    row->addWidget(authorLabel);
    AutorCB = new QComboBox(authorStrip);
    AutorCB->setObjectName(u"AutorCB"_s);
    AutorCB->setEditable(true);
    // Authors typed by the user are not added to the list, and what is typed stays as typed.
    AutorCB->setInsertPolicy(QComboBox::NoInsert);
    AutorCB->setCompleter(nullptr);
    AutorCB->setMaxVisibleItems(8);
    AutorCB->setFixedWidth(241);
    AutorCB->lineEdit()->setValidator(new EntryTextValidator([this] { refuseCharacters(); }, AutorCB));
    AutorCB->installEventFilter(this);
    // The edit field inside an editable combo box is a widget of its own with its own focus
    // events, so it is watched beside the box; eventFilter() treats both alike.
    AutorCB->lineEdit()->installEventFilter(this);
    authorLabel->setBuddy(AutorCB);
    row->addWidget(AutorCB);
    row->addStretch(1);
    column->addWidget(authorStrip);

    connect(Memo, &QPlainTextEdit::textChanged, this, &TMainForm::MemoChange);
    connect(Memo, &MemoEdit::charactersRefused, this, &TMainForm::refuseCharacters);
    // textEdited tells of typing and textActivated of a pick from the list. Neither is sent when
    // setEditText() fills the box.
    connect(AutorCB->lineEdit(), &QLineEdit::textEdited, this, &TMainForm::AutorCBChange);
    connect(AutorCB, &QComboBox::textActivated, this, &TMainForm::AutorCBChange);
    return area;
}

QWidget* TMainForm::buildListArea()
{
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* buttons = new QWidget(area);
    buttons->setFixedHeight(30);
    DeleBtn = flatButton(buttons, u"DeleBtn"_s, u"&Elimina"_s, deletePicture(), {5, 3, 85, 25});
    connect(DeleBtn, &QToolButton::clicked, this, &TMainForm::DeleBtnClick);
    column->addWidget(buttons);

    LB = new QTableView(area);
    LB->setObjectName(u"LB"_s);
    LB->setModel(m_model);
    LB->setItemDelegate(new SlotRowDelegate(LB));
    LB->setFrameShape(QFrame::NoFrame);
    LB->setShowGrid(false);
    LB->setWordWrap(false);
    LB->setSelectionBehavior(QAbstractItemView::SelectRows);
    LB->setSelectionMode(QAbstractItemView::SingleSelection);
    LB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LB->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The view must not sort by itself: the order belongs to the document, and
    // HeaderSectionClick() changes it there.
    LB->setSortingEnabled(false);
    LB->verticalHeader()->hide();
    LB->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LB->verticalHeader()->setMinimumSectionSize(1);
    LB->verticalHeader()->setDefaultSectionSize(SlotRowDelegate::RowHeight);
    LB->installEventFilter(this);

    Header = LB->horizontalHeader();
    Header->setObjectName(u"Header"_s);
    Header->setFixedHeight(26);
    Header->setStretchLastSection(false);
    Header->setHighlightSections(false);
    Header->setSectionsClickable(true);
    Header->setSectionResizeMode(QHeaderView::Interactive);
    Header->setMinimumSectionSize(0);
    Header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(Header, &QHeaderView::sectionClicked, this, &TMainForm::HeaderSectionClick);
    connect(Header, &QHeaderView::sectionResized, this, [this] { LB->viewport()->update(); });
    // The selection model is created by setModel(), so this connection has to come after it.
    // Setting another model later would need the connection made again.
    connect(LB->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TMainForm::LBClick);
    column->addWidget(LB, 1);

    FindBar::Rows rows;
    rows.count = SlotCount;
    // An empty slot never matches. Both sides are folded, so "perche" finds a slot that holds
    // "Perché".
    rows.matches = [this](int row, const QString& folded) {
        const TVelarium& slot = m_document.slot(row);
        return (!slot.Text.empty() && foldForFind(slotString(slot.Text.str())).contains(folded))
            || (!slot.Author.empty() && foldForFind(slotString(slot.Author.str())).contains(folded));
    };
    rows.current = [this] { return selectedRow(); };
    rows.select = [this](int row) {
        selectRow(row);
        LB->scrollTo(m_model->index(row, 0));
    };
    m_findBar = new FindBar(this, std::move(rows), area);
    connect(m_findBar, &FindBar::closedByUser, this, [this] { LB->setFocus(Qt::OtherFocusReason); });
    column->addWidget(m_findBar);
    return area;
}

void TMainForm::buildStatusBar()
{
    auto* bar = statusBar();
    bar->setObjectName(u"StatusBar"_s);
    bar->setFixedHeight(19);
    const struct
    {
        int width;
        Qt::Alignment alignment;
        bool lowered;
        QString text;
    } panels[5] = {
        {35, Qt::AlignRight, false, u"Stato"_s},
        {100, Qt::AlignRight, true, u" Non modificato "_s},
        {75, Qt::AlignRight, false, u"Velaria"_s},
        {50, Qt::AlignRight, true, u"0 "_s},
        {50, Qt::AlignLeft, false, QString()},
    };
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(panels[i].text, bar);
        panel->setObjectName(u"StatusPanel"_s + QString::number(i + 1));
        panel->setAlignment(panels[i].alignment | Qt::AlignVCenter);
        panel->setFrameStyle(panels[i].lowered ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        if (i < 4)
            panel->setFixedWidth(panels[i].width);
        else
            panel->setMinimumWidth(panels[i].width);
        bar->addWidget(panel, i < 4 ? 0 : 1);
        // The object names count from 1 and the array from 0: StatusPanel2 is StatusPanels[1], the
        // modified mark. StatusPanels[3] holds the count and StatusPanels[4], the only one that
        // stretches, the messages.
        StatusPanels[std::size_t(i)] = panel;
    }
}

void TMainForm::FormCreate()
{
    // Read once; each step on its own: a bad stored placement is reported and the editor still works.
    const IniFile settings(toNative(m_paths.settingsFile));
    Application::runGuarded([&] { RestoreWindowPlacement(this, settings, kPlacementSection, kPlacementKey, 1); });
    Application::runGuarded([&] { LoadEditorSettings(settings); });
    m_document.Modified = false;
    m_document.DocName.clear();
    m_document.DocFolder.clear();
    ResetDocument();
}

void TMainForm::LoadEditorSettings(const IniFile& ini)
{
    // A size that is missing, zero or negative becomes 8, since a font cannot take a point size
    // below 1.
    const auto readSize = [&ini](const char* key) {
        const int size = ini.ReadInteger("Setup", key, 8);
        return size > 0 ? size : 8;
    };
    const QString listName = fromNative(ini.ReadString("Setup", "Nome font", "Ms Sans Serif"));
    const int listSize = readSize("Dimensione font");
    const QString memoName = fromNative(ini.ReadString("Setup", "Nome font memo", "Ms Sans Serif"));
    const int memoSize = readSize("Dimensione font memo");

    QFont listFont(listName);
    listFont.setPointSize(listSize);
    LB->setFont(listFont);
    QFont memoFont(memoName);
    memoFont.setPointSize(memoSize);
    Memo->setFont(memoFont);

    FontCB->showName(memoName);
    const QSignalBlocker blocker(SizeCB);
    const QString sizeText = QString::number(memoSize);
    // A size outside the list, such as 13, gives index -1, which empties the field. The text is
    // therefore written after the index is set, and 13 is shown all the same.
    SizeCB->setCurrentIndex(SizeCB->findText(sizeText));
    SizeCB->setEditText(sizeText);
}

void TMainForm::SaveEditorSettings()
{
    // The window's placement and the fonts go to the disk in one write.
    IniFile ini(toNative(m_paths.settingsFile));
    SaveWindowPlacement(this, ini, kPlacementSection, kPlacementKey);
    ini.WriteString("Setup", "Nome font", toNative(LB->font().family()));
    // LoadEditorSettings() gave both fonts a size in points, so pointSize() has a real value here.
    // The window's own font, set in pixels, would give -1.
    ini.WriteInteger("Setup", "Dimensione font", LB->font().pointSize());
    ini.WriteString("Setup", "Nome font memo", toNative(Memo->font().family()));
    ini.WriteInteger("Setup", "Dimensione font memo", Memo->font().pointSize());
    ini.UpdateFile();
}

void TMainForm::FormDestroy()
{
    if (m_destroyed)
        return;
    // Set before the saving, so a second call does nothing even when the first one could not write
    // the file.
    m_destroyed = true;
    // One write: when the file cannot be written, one box says so.
    Application::runGuarded([this] { SaveEditorSettings(); });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Unsaved changes are never dropped without a word: the user says whether they go.
    if (m_document.Modified && !m_discardAgreed && !m_endingUnasked && !askDiscard()) {
        event->ignore();
        return;
    }
    // Changes kept aside for a session end that did not happen are not to be offered later.
    if (m_recoveryWritten && !m_endingUnasked)
        QFile::remove(m_paths.recoveryFile());
    CloseProgress();
    FormDestroy();
    event->accept();
}

void TMainForm::keepChangesAside()
{
    // Remembers how the writing went, because closeEvent() removes the file only when this run
    // wrote it.
    m_recoveryWritten = Application::runGuarded([this] { m_document.writeRecoveryFile(m_paths.recoveryFile()); });
}

bool TMainForm::askDiscard()
{
    return Seams::dialogs().question(this, u"Conferma"_s, kDiscardQuestion);
}

bool TMainForm::sessionMayEnd(bool mayAsk)
{
    if (!m_document.Modified || m_discardAgreed)
        return true;
    if (mayAsk) {
        // A yes is remembered so that closeEvent() does not ask again; the next change withdraws
        // it through setModified(). A No stops the end of the session.
        m_discardAgreed = askDiscard();
        return m_discardAgreed;
    }
    // No one to ask: the changes are kept aside and offered at the next start.
    keepChangesAside();
    m_endingUnasked = true;
    return true;
}

void TMainForm::endWithoutAsking()
{
    if (m_document.Modified)
        keepChangesAside();
    // Has to be set before close(), which runs closeEvent(): without it the user would be asked,
    // and the file just written would be removed.
    m_endingUnasked = true;
    close();
}

void TMainForm::offerRecovery()
{
    const QString path = m_paths.recoveryFile();
    if (!QFileInfo::exists(path))
        return;
    if (!Seams::dialogs().question(this, u"Conferma"_s, kRecoveryQuestion)) {
        QFile::remove(path);
        return;
    }
    Application::runGuarded([this, &path] {
        const LoadResult result
            = m_document.loadTextFile(path, [this](const QString& message) { ShowProgress(message); });
        // What was recovered belongs to no file yet and is not saved anywhere.
        m_document.DocName = u"Senza nome.txt"_s;
        m_document.DocFolder = m_paths.programFolder;
        showLoadedDocument(result.count, true);
        // Comes after the document is shown, so that the recovered text counts as unsaved and
        // closing asks about it.
        setModified(true);
        // The last step, reached only when nothing before it threw: a failed load leaves the file
        // on the disk.
        QFile::remove(path);
    });
    // Outside the guarded step, so it also runs when the loading failed.
    CloseProgress();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Keys come first, and one that is handled here goes no further. The events below are only
    // observed: the widget still receives them.
    if (keyboardEvent(watched, event))
        return true;
    if (event->type() == QEvent::FocusOut) {
        // Leaving the window (another window, a popup list) is not leaving the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == Memo)
                MemoExit();
            else if (watched == AutorCB || watched == AutorCB->lineEdit())
                AutorCBExit();
        }
    } else if (event->type() == QEvent::Resize && watched == LB) {
        FormResize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormResize()
{
    Header->resizeSection(0, 40);
    // The text column takes what the others leave. In a list 564 wide it gets 564 - 178 = 386, and
    // 40 + 386 + 120 = 546 leaves 18 pixels free at the right. Below 178 it stays at 0 instead of
    // going negative.
    Header->resizeSection(1, std::max(0, LB->width() - 178));
    Header->resizeSection(2, 120);
    redrawList();
}

void TMainForm::ResetDocument()
{
    m_document.authors().clear();
    {
        const QSignalBlocker blocker(AutorCB);
        m_filling = true;
        AutorCB->clear();
        m_filling = false;
    }
    m_document.resetSlots();
    setModified(false);
    showCount(0);
    // The boxes are emptied by hand because selectRow(0) sends no selection change when row 0 is
    // already selected, and LBClick() would then not run. m_filling keeps MemoChange() from
    // marking the new document as modified.
    m_filling = true;
    Memo->clear();
    AutorCB->setEditText(QString());
    m_filling = false;
    // Row 1 becomes the selected row; it is empty, so showing it changes nothing.
    selectRow(0);
}

int TMainForm::selectedRow() const
{
    // The list allows a single selection, so the first row is the only one. Callers must check for
    // -1 before they ask the document for a slot.
    const QModelIndexList rows = LB->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void TMainForm::selectRow(int row)
{
    // The Rows flag selects every column of the row; selectedRows(), on which selectedRow()
    // relies, leaves out rows selected in part.
    LB->selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TMainForm::LBClick()
{
    // The selection has already moved when this runs. Without the flag, clearing the memo would
    // call MemoChange(), which would write the empty text into the newly selected slot before it
    // is shown.
    m_filling = true;
    Memo->clear();
    const int row = selectedRow();
    if (row >= 0) {
        const TVelarium& slot = m_document.slot(row);
        Memo->setPlainText(slotString(slot.Text.str()));
        AutorCB->setEditText(slotString(slot.Author.str()));
        // The cursor goes to the start so that a long text shows its first lines.
        QTextCursor start = Memo->textCursor();
        start.movePosition(QTextCursor::Start);
        Memo->setTextCursor(start);
    }
    m_filling = false;
    StatusPanels[4]->clear();
}

void TMainForm::MemoChange()
{
    if (m_filling)
        return;
    setModified(true);
    const int row = selectedRow();
    // The slot follows each keystroke, so a save or a recovery file has the latest text even while
    // the focus is still in the memo. The list and the count wait for MemoExit().
    if (row >= 0)
        m_document.slot(row).Text.assign(cp1252Bytes(Memo->joinedText()));
}

void TMainForm::MemoExit()
{
    const int row = selectedRow();
    // Writes without setting the modified mark, since MemoChange() has set it for anything typed.
    // This is why the memo must never show a slot other than the selected one: merely leaving it
    // would copy the text across.
    if (row >= 0)
        m_document.slot(row).Text.assign(cp1252Bytes(Memo->joinedText()));
    redrawList();
    showCount(CountFilled());
}

void TMainForm::AutorCBChange(const QString& text)
{
    if (m_filling)
        return;
    setModified(true);
    const int row = selectedRow();
    if (row >= 0)
        m_document.slot(row).Author.assign(cp1252Bytes(text));
    // Unlike the memo, the author box redraws the list at each change.
    redrawList();
}

void TMainForm::AutorCBExit()
{
    const int row = selectedRow();
    if (row >= 0)
        m_document.slot(row).Author.assign(cp1252Bytes(AutorCB->currentText()));
    redrawList();
}

void TMainForm::DeleBtnClick()
{
    const int row = selectedRow();
    if (row >= 0) {
        // The row stays in the list with an empty slot. The boxes must be emptied as well: a click
        // on the button leaves the focus in the memo, and MemoExit() would later write the deleted
        // text back.
        m_document.slot(row).Clear();
        m_filling = true;
        Memo->clear();
        AutorCB->setEditText(QString());
        m_filling = false;
        setModified(true);
    }
    showCount(CountFilled());
    redrawList();
}

void TMainForm::HeaderSectionClick(int section)
{
    // The number column has no order of its own, so a click on its header does nothing.
    if (section != SlotListModel::TextColumn && section != SlotListModel::AuthorColumn)
        return;
    m_document.headerClick(section);
    // Uses the order that headerClick() has just set. The selection stays on the same row number
    // while the slots move under it.
    m_document.sortSlots();
    redrawList();
    // The selected row now holds another slot: show that one, so nothing stale is written back.
    LBClick();
}

void TMainForm::FontCBChange(const QString& family)
{
    // Changes a copy of the present font, so the size is kept. Only the memo is affected; the
    // list's font comes from the settings.
    QFont font = Memo->font();
    font.setFamily(family);
    Memo->setFont(font);
}

void TMainForm::SizeCBChange(int index)
{
    if (index < 0)
        return;
    bool ok = false;
    const int size = SizeCB->itemText(index).toInt(&ok);
    if (!ok || size <= 0)
        return;
    QFont font = Memo->font();
    font.setPointSize(size);
    Memo->setFont(font);
}

void TMainForm::setModified(bool modified)
{
    m_document.Modified = modified;
    // A new change was never agreed to be lost.
    if (modified)
        m_discardAgreed = m_endingUnasked = false;
    StatusPanels[1]->setText(modified ? u" Modificato "_s : u" Non modificato "_s);
}

void TMainForm::showCount(int count)
{
    // The space keeps the right-aligned number off the sunken edge of the panel.
    StatusPanels[3]->setText(QString::number(count) + u' ');
}

void TMainForm::setDocumentCaption()
{
    setWindowTitle(kCaption + u" - "_s + m_document.DocName);
}

void TMainForm::redrawList()
{
    m_model->refreshAll();
}

void TMainForm::refuseCharacters()
{
    // The message stays until LBClick() shows a slot again and clears the panel.
    StatusPanels[4]->setText(u"Carattere non ammesso: i file Velaria non possono contenerlo"_s);
}

void TMainForm::fillAuthorBox()
{
    const QSignalBlocker blocker(AutorCB);
    m_filling = true;
    // clear() empties the edit field, and adding items to an empty box makes the first author
    // current. Without putting the old text back, AutorCBExit() would write that author into the
    // selected slot.
    const QString shown = AutorCB->currentText();
    AutorCB->clear();
    AutorCB->addItems(m_document.authors().items());
    AutorCB->setEditText(shown);
    m_filling = false;
}
