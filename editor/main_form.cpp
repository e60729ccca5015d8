#include "main_form.h"

#include "application.h"
#include "common_utils.h"
#include "editor_art.h"
#include "ini_file.h"
#include "program_places.h"
#include "qt_text.h"
#include "recent_font_combo.h"
#include "slot_delegate.h"
#include "slot_model.h"
#include "small_msg.h"
#include "text_input.h"
#include "window_placement.h"

#include <QCloseEvent>
#include <QComboBox>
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
const QString kCaption = u"Editor Velaira 2000"_s;

QFont windowFont()
{
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(11);
    return font;
}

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
    // Toolbar buttons never take the focus, so the memo and the author box
    // keep it (and write nothing stale) while a command runs.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setGeometry(geometry);
    return button;
}

} // namespace

EditorPaths EditorPaths::ofProgram()
{
    const ProgramPlaces places = RunningProgramPlaces();
    MakeSettingsFolder(places);
    return {fromNative(places.documentsFolder), fromNative(places.settingsFile)};
}

EditorPaths EditorPaths::inFolder(const QString& folder)
{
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
    // 572 by 494 outside, less a usual frame and title bar.
    resize(564, 467);
    m_model = new SlotListModel(m_document, this);
    buildWindow();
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
    Splitter1->addWidget(buildListArea());
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({DefaultMemoAreaHeight, 1000});
    column->addWidget(Splitter1, 1);
    setCentralWidget(central);
    buildStatusBar();
}

QWidget* TMainForm::buildToolbar()
{
    Toolbar = new TiledStrip(this);
    Toolbar->setObjectName(u"Toolbar"_s);
    Toolbar->setFixedHeight(34);
    NewBtn = flatButton(Toolbar, u"NewBtn"_s, u"Nuovo"_s, newPicture(), {6, 5, 85, 25});
    LoadBtn = flatButton(Toolbar, u"LoadBtn"_s, u"Carica"_s, loadPicture(), {91, 5, 75, 25});
    SaveBtn = flatButton(Toolbar, u"SaveBtn"_s, u"Salva (testo)"_s, saveTextPicture(), {166, 5, 95, 25});
    PackBtn = flatButton(Toolbar, u"PackBtn"_s, u"Salva archivio"_s, packPicture(), {261, 5, 110, 25});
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
    auto* fontLabel = new QLabel(u"Carattere"_s, strip);
    fontLabel->setGeometry(8, 2, 52, 22);
    FontCB = new RecentFontComboBox(strip);
    FontCB->setObjectName(u"FontCB"_s);
    FontCB->setGeometry(62, 2, 152, 22);
    auto* sizeLabel = new QLabel(u"Dimensione"_s, strip);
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
    connect(FontCB, &RecentFontComboBox::familyChosen, this, &TMainForm::FontCBChange);
    connect(SizeCB, &QComboBox::activated, this, &TMainForm::SizeCBChange);
    return strip;
}

QWidget* TMainForm::buildTitleStrip()
{
    auto* strip = new QWidget(this);
    strip->setFixedHeight(34);
    auto* title = new QLabel(u"Velarium"_s, strip);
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
    auto* authorLabel = new QLabel(u"Autore"_s, authorStrip);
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
    AutorCB->lineEdit()->installEventFilter(this);
    row->addWidget(AutorCB);
    row->addStretch(1);
    column->addWidget(authorStrip);

    connect(Memo, &QPlainTextEdit::textChanged, this, &TMainForm::MemoChange);
    connect(Memo, &MemoEdit::charactersRefused, this, &TMainForm::refuseCharacters);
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
    DeleBtn = flatButton(buttons, u"DeleBtn"_s, u"Elimina"_s, deletePicture(), {5, 3, 85, 25});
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
    connect(LB->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TMainForm::LBClick);
    column->addWidget(LB, 1);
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
        StatusPanels[std::size_t(i)] = panel;
    }
}

void TMainForm::FormCreate()
{
    // Each step on its own: a bad stored placement is reported and the editor still works.
    Application::runGuarded(
        [this] { RestoreWindowPlacement(this, m_paths.settingsFile, u"Generale"_s, u"Posizione"_s, 1); });
    Application::runGuarded([this] { LoadEditorSettings(); });
    m_document.Modified = false;
    m_document.DocName.clear();
    m_document.DocFolder.clear();
    ResetDocument();
}

void TMainForm::LoadEditorSettings()
{
    const IniFile ini(toNative(m_paths.settingsFile));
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
    SizeCB->setCurrentIndex(SizeCB->findText(sizeText));
    SizeCB->setEditText(sizeText);
}

void TMainForm::SaveEditorSettings()
{
    IniFile ini(toNative(m_paths.settingsFile));
    ini.WriteString("Setup", "Nome font", toNative(LB->font().family()));
    ini.WriteInteger("Setup", "Dimensione font", LB->font().pointSize());
    ini.WriteString("Setup", "Nome font memo", toNative(Memo->font().family()));
    ini.WriteInteger("Setup", "Dimensione font memo", Memo->font().pointSize());
}

void TMainForm::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    Application::runGuarded([this] { SaveWindowPlacement(this, m_paths.settingsFile, u"Generale"_s, u"Posizione"_s); });
    Application::runGuarded([this] { SaveEditorSettings(); });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Closing asks nothing: unsaved changes are lost, as the editor always worked.
    CloseProgress();
    FormDestroy();
    event->accept();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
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
    m_filling = true;
    Memo->clear();
    AutorCB->setEditText(QString());
    m_filling = false;
    // Row 1 becomes the selected row; it is empty, so showing it changes nothing.
    selectRow(0);
}

int TMainForm::selectedRow() const
{
    const QModelIndexList rows = LB->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void TMainForm::selectRow(int row)
{
    LB->selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TMainForm::LBClick()
{
    m_filling = true;
    Memo->clear();
    const int row = selectedRow();
    if (row >= 0) {
        const TVelarium& slot = m_document.slot(row);
        Memo->setPlainText(slotString(slot.Text.str()));
        AutorCB->setEditText(slotString(slot.Author.str()));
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
    if (row >= 0)
        m_document.slot(row).Text.assign(cp1252Bytes(Memo->joinedText()));
}

void TMainForm::MemoExit()
{
    const int row = selectedRow();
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
    if (section != SlotListModel::TextColumn && section != SlotListModel::AuthorColumn)
        return;
    m_document.headerClick(section);
    m_document.sortSlots();
    redrawList();
    // The selected row now holds another slot: show that one, so nothing stale is written back.
    LBClick();
}

void TMainForm::FontCBChange(const QString& family)
{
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
    StatusPanels[1]->setText(modified ? u" Modificato "_s : u" Non modificato "_s);
}

void TMainForm::showCount(int count)
{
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
    StatusPanels[4]->setText(u"Carattere non ammesso: i file Velaria non possono contenerlo"_s);
}

void TMainForm::fillAuthorBox()
{
    const QSignalBlocker blocker(AutorCB);
    m_filling = true;
    const QString shown = AutorCB->currentText();
    AutorCB->clear();
    AutorCB->addItems(m_document.authors().items());
    AutorCB->setEditText(shown);
    m_filling = false;
}
