#include "main_form.h"

#include "aphorism_shuffle.h"
#include "application.h"
#include "autostart.h"
#include "builtin_pictures.h"
#include "common_utils.h"
#include "day_of_year.h"
#include "fx_image.h"
#include "hover_check_box.h"
#include "label_fit.h"
#include "link_label.h"
#include "picture_button.h"
#include "popup_menu.h"
#include "qt_text.h"
#include "seams.h"
#include "tiled_wallpaper.h"
#include "user_store.h"
#include "viewer_texts.h"
#include "window_placement.h"
#include "wrap_label.h"

#include <limits>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace ViewerTexts;

namespace {

constexpr int kDragBand = 30;
// How long after showing a reported position may still be a window manager's stale one.
constexpr int kPlacementSettleMs = 2000;
// Should the window not be painted at once (it may start minimized), the
// work waiting for its first frame is done after this long.
constexpr int kFirstFrameFallbackMs = 1000;
constexpr std::int32_t kLongestCloseDelay = 86400;

QString runningProgramFile()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString canonical = program.canonicalFilePath();
    return canonical.isEmpty() ? program.absoluteFilePath() : canonical;
}

// The separator the user's locale puts between day, month and year.
QChar dateSeparator()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return c;
    }
    return u'/';
}

// Runs a handler the way events run it: an error is shown and the handler ends.
template <typename Handler> auto guarded(TMainForm* form, Handler handler)
{
    return [form, handler] { Application::runGuarded([form, handler] { (form->*handler)(); }); };
}

} // namespace

TMainForm::TMainForm(const ViewerOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_programFile(options.programFile.isEmpty() ? runningProgramFile() : options.programFile)
    , m_session(toNative(m_programFile))
    , m_programFolder(fromNative(m_session.programFolder()))
{
    for (const std::string& folder : m_session.places().skinFolders)
        m_skinFolders.append(fromNative(folder));
    m_systemMove = [this] {
        if (QWindow* window = windowHandle())
            window->startSystemMove();
    };

    RegisterArchiveClasses();
    buildWindow();
    connectHandlers();
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::connectHandlers()
{
    connect(Notebook, &QStackedWidget::currentChanged, this, [this] {
        if (isVisible())
            preparePage(Notebook->currentWidget());
    });
    connect(MenuBtn, &QAbstractButton::clicked, this, guarded(this, &TMainForm::MenuBtnClick));
    connect(CloseBtn, &QAbstractButton::clicked, this, guarded(this, &TMainForm::CloseBtnClick));
    connect(OK0Btn, &QAbstractButton::clicked, this, guarded(this, &TMainForm::OK0BtnClick));
    connect(OK1Btn, &QAbstractButton::clicked, this, guarded(this, &TMainForm::OK0BtnClick));
    connect(Ok2Btn, &QAbstractButton::clicked, this, guarded(this, &TMainForm::Ok2BtnClick));
    connect(ArchiveBtn, &QAbstractButton::clicked, this, guarded(this, &TMainForm::ArchiveBtnClick));
    connect(MidifileBtn, &QAbstractButton::clicked, this, guarded(this, &TMainForm::MidifileBtnClick));

    connect(Impostazioni1, &QAction::triggered, this, guarded(this, &TMainForm::Impostazioni1Click));
    connect(Aspetto1, &QAction::triggered, this, guarded(this, &TMainForm::Aspetto1Click));
    connect(Aiuto1, &QAction::triggered, this, guarded(this, &TMainForm::Aiuto1Click));
    connect(Vaialsito1, &QAction::triggered, this, guarded(this, &TMainForm::Vaialsito1Click));
    connect(Informazioni1, &QAction::triggered, this, guarded(this, &TMainForm::Informazioni1Click));
    connect(Esci1, &QAction::triggered, this, guarded(this, &TMainForm::Esci1Click));
    connect(Copia1, &QAction::triggered, this, guarded(this, &TMainForm::Copia1Click));
    connect(Unaltro1, &QAction::triggered, this, guarded(this, &TMainForm::Unaltro1Click));

    connect(CB1, &QCheckBox::toggled, this, guarded(this, &TMainForm::CB1Click));
    connect(CB2, &QCheckBox::toggled, this, guarded(this, &TMainForm::CB2Click));
    connect(CB3, &QCheckBox::toggled, this, guarded(this, &TMainForm::CB3Click));
    connect(EdT, &QLineEdit::textChanged, this, guarded(this, &TMainForm::EdTChange));

    connect(CloseTimer, &QTimer::timeout, this, guarded(this, &TMainForm::CloseTimerTimer));
    connect(Timer1, &QTimer::timeout, this, guarded(this, &TMainForm::Timer1Timer));
}

void TMainForm::setSystemMoveHandler(std::function<void()> handler)
{
    m_systemMove = std::move(handler);
}

int TMainForm::currentPage() const
{
    return Notebook->currentIndex();
}

void TMainForm::showPage(Page page)
{
    Notebook->setCurrentIndex(page);
}

void TMainForm::preparePage(QWidget* page)
{
    // Work for pages not yet seen waits until they are shown.
    if (page == Emu->parentWidget() && Emu->pixmap().isNull())
        Emu->setPixmap(BuiltinPictures::emblem());
    applyDeferredFonts(page);
    LabelFit::fitPending(page);
}

// ---------------------------------------------------------------------------
// Creation sequence

void TMainForm::FormCreate()
{
    // The first step that fails shows its error and ends the sequence; the
    // window opens all the same with what the earlier steps set.
    Application::runGuarded([this] {
        LoadSettings();
        RestoreWindowPlacement(this, m_session.storedSettings(), QString::fromLatin1(SettingsKeys::kPlacementSection),
            QString::fromLatin1(SettingsKeys::kPlacementKey), 0);
        m_placementRestored = true;

        for (TiledWallpaper* wallpaper : {Wallpaper3, Wallpaper1, Wallpaper2}) {
            wallpaper->setPicture(Wallpaper0->picture());
            wallpaper->lower();
        }

        Dt->setText(QLocale().toString(Seams::clock().now().date(), u"dddd, dd MMMM yyyy"_s));
        LabelFit::fit(Dt);
        showPage(MainPage);

        // Nothing reads these values back, so their disk write need not hold up the window.
        afterFirstFrame([this] {
            writeUserStore(kOrganization, kTitle, {{u"Path"_s, m_programFolder}, {u"Version"_s, kVersion}});
        });

        setArchiveFileLabel();
        if (m_session.settings().PlayMusic)
            StartMusic();

        const QDate today = Seams::clock().now().date();
        m_session.openArchive(today.year(), today.month(), today.day());
        ShowArchiveHeader(m_session.archiveHeader());
        const std::optional<PlainEntry>& entry = m_session.dayEntry();
        if (!entry)
            return;
        m_dayEntry = m_session.dayIndex();
        showEntry(m_dayEntry);
        Unaltro1->setEnabled(m_session.archive()->Count() > 1);
    });

    // The settings page shows the settings the window acts on, also when a
    // step above failed or the archive had nothing to show.
    Application::runGuarded([this] {
        setArchiveFileLabel();
        // Setting a box runs its handler when the state changes, as a click would.
        // An entry the user switched off in the desktop's settings counts as off and is left as it is.
        const bool shortcut = autostartEntryEnabled(kTitle);
        if (CB1->isChecked() != shortcut) {
            const QSignalBlocker block(CB1);
            CB1->setChecked(shortcut);
            CB1Click();
        }
        if (CB2->isChecked() != m_session.settings().AutoClose) {
            const QSignalBlocker block(CB2);
            CB2->setChecked(m_session.settings().AutoClose);
            CB2Click();
        }
        if (CB3->isChecked() != m_session.settings().PlayMusic) {
            const QSignalBlocker block(CB3);
            CB3->setChecked(m_session.settings().PlayMusic);
            CB3Click();
        }
        setAudioFileLabel();
        const QString seconds = QString::number(m_session.settings().AutoCloseSeconds);
        if (EdT->text() != seconds) {
            const QSignalBlocker block(EdT);
            EdT->setText(seconds);
            EdTChange();
        }
    });
}

void TMainForm::FormShow()
{
    restartCloseTimer();
    if (m_session.demoArchive())
        Timer1->start(m_options.informationInterval);
    else
        Timer1->stop();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The built-in frame, unless a skin has given the window its own: made only
    // now, so that a skin worn from the start costs no second picture.
    if (FxImage->picture().isNull())
        FxImage->setPicture(BuiltinPictures::frame(width(), height()));
    preparePage(Notebook->currentWidget());
    if (m_placementRestored) {
        m_pendingPosition = pos();
        QTimer::singleShot(kPlacementSettleMs, this, [this] { m_pendingPosition.reset(); });
    }
    Application::runGuarded([this] { FormShow(); });
}

void TMainForm::ShowArchiveHeader(const HeaderRec& header)
{
    AuL->setText(fromCp1252(header.AuthorName.str()));
    const QString email = fromCp1252(header.AuthorEmail.str());
    EmL->setText(email);
    // Whatever the archive holds, the link stays an e-mail link.
    EmL->setLink(LinkLabel::mailtoLink(email));
    int year = 0, month = 0, day = 0;
    DecodeDate(header.PackedAt, year, month, day);
    const QChar separator = dateSeparator();
    PsL->setText(u"%1%2%3%2%4"_s.arg(day, 2, 10, QLatin1Char('0'))
                     .arg(separator)
                     .arg(month, 2, 10, QLatin1Char('0'))
                     .arg(year, 4, 10, QLatin1Char('0')));
    for (QLabel* label : {AuL, static_cast<QLabel*>(EmL), PsL})
        LabelFit::fit(label);
}

void TMainForm::LoadSettings()
{
    EffectSettings effect;
    m_session.loadSettings(Seams::random().bounded(39), effect);
    FxImage->setEffect(effect.effect);
    FxImage->setBoxWidth(effect.blockSize);
    ChooseStartupSkin();
}

void TMainForm::SaveSettings()
{
    EffectSettings effect;
    effect.effect = FxImage->effect();
    effect.blockSize = FxImage->boxWidth();
    // The window's placement and the settings go to the disk in one write.
    m_session.saveSettings(effect, [this](IniFile& ini) {
        SaveWindowPlacement(this, ini, QString::fromLatin1(SettingsKeys::kPlacementSection),
            QString::fromLatin1(SettingsKeys::kPlacementKey));
    });
}

void TMainForm::setArchiveFileLabel()
{
    FL->setText(fromNative(ExtractFileName(m_session.settings().ArchiveFile)));
    LabelFit::fit(FL);
}

void TMainForm::setAudioFileLabel()
{
    SoundL->setText(fromNative(ExtractFileName(m_session.settings().AudioFile)));
    LabelFit::fit(SoundL);
}

// ---------------------------------------------------------------------------
// Pages, menu and timers

int TMainForm::closeInterval(std::int32_t seconds, int millisecondsPerSecond)
{
    if (seconds < 1 || seconds > kLongestCloseDelay || millisecondsPerSecond <= 0)
        return 0;
    const qint64 interval = qint64(seconds) * millisecondsPerSecond;
    return interval > std::numeric_limits<int>::max() ? 0 : int(interval);
}

void TMainForm::restartCloseTimer()
{
    // An interval of 0 never fires; starting anew always counts the whole interval.
    const int interval = closeInterval(m_session.settings().AutoCloseSeconds, m_options.millisecondsPerSecond);
    if (m_session.settings().AutoClose && interval > 0)
        CloseTimer->start(interval);
    else
        CloseTimer->stop();
}

QPoint TMainForm::menuPosition() const
{
    return mapToGlobal(QPoint(MenuBtn->x() + Notebook->x() + 3, MenuBtn->y() + Notebook->y() + 18));
}

void TMainForm::MenuBtnClick()
{
    MainMenu->popup(menuPosition());
}

void TMainForm::CloseBtnClick()
{
    Esci1Click();
}

void TMainForm::Impostazioni1Click()
{
    CloseTimer->stop();
    showPage(SettingsPage);
}

void TMainForm::Aiuto1Click()
{
    Timer1->stop();
    CloseTimer->stop();
    showPage(HelpPage);
}

void TMainForm::Vaialsito1Click()
{
    const QUrl url = Url2->target();
    if (url.isValid() && !url.isEmpty())
        QDesktopServices::openUrl(url);
}

void TMainForm::Informazioni1Click()
{
    CloseTimer->stop();
    showPage(InformationPage);
}

void TMainForm::Esci1Click()
{
    close();
}

void TMainForm::OK0BtnClick()
{
    const bool leavingSettings = currentPage() == SettingsPage;
    showPage(MainPage);
    restartCloseTimer();
    // Confirmed settings reach the file at once: a session that ends without
    // the closing steps (the display lost) then loses at most a window move.
    if (leavingSettings)
        SaveSettings();
}

void TMainForm::Ok2BtnClick()
{
    OK0BtnClick();
}

void TMainForm::CloseTimerTimer()
{
    close();
}

void TMainForm::Timer1Timer()
{
    if (Timer1Tag == 0) {
        Timer1Tag = 1;
        Informazioni1Click();
    } else {
        Timer1Tag = 0;
        OK0BtnClick();
        Timer1->stop();
    }
}

void TMainForm::LClick() { }

void TMainForm::showEntry(std::int32_t index)
{
    const PlainEntry entry = UnscrambledEntry(*m_session.archive(), index);
    L->setText(u'"' + fromCp1252(entry.text) + u'"');
    Sign->setText(u' ' + fromCp1252(Trim(entry.author)) + u' ');
    LabelFit::fit(Sign);
    m_shownEntry = index;
}

void TMainForm::Copia1Click()
{
    // As shown: the text in its quotes, then the author after a dash.
    const QString author = Sign->text().trimmed();
    QGuiApplication::clipboard()->setText(author.isEmpty() ? L->text() : L->text() + u" \u2014 "_s + author);
}

void TMainForm::Unaltro1Click()
{
    const TVlList* archive = m_session.archive();
    if (!archive || archive->Count() < 2)
        return;
    auto drawSeed = [] { return Seams::random().bounded(std::numeric_limits<int>::max()); };
    if (!m_shuffle) {
        if (!m_session.settings().ShuffleSeed)
            m_session.settings().ShuffleSeed = drawSeed();
        m_shuffle = std::make_unique<AphorismShuffle>(
            archive->Count(), *m_session.settings().ShuffleSeed, m_session.settings().ShufflePosition);
    }
    showEntry(m_shuffle->next(m_shownEntry, m_dayEntry, drawSeed));
    m_session.settings().ShuffleSeed = m_shuffle->seed();
    m_session.settings().ShufflePosition = m_shuffle->position();
    // A new aphorism gets the whole countdown to be read in.
    if (CloseTimer->isActive())
        restartCloseTimer();
}

void TMainForm::ShowDayEntry()
{
    if (m_session.archive() && m_shownEntry != m_dayEntry)
        showEntry(m_dayEntry);
}

// ---------------------------------------------------------------------------
// Keyboard, mouse, closing

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    // Keys belong to the window only when no control has the focus; keys a
    // focused control passes on are not the window's. Pages and labels that
    // merely hold the focus for the window count as the window.
    QWidget* focused = focusWidget();
    if (focused && focused != this && focused->isVisible() && focused->focusPolicy() != Qt::NoFocus) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (currentPage() == MainPage && browseKey(event))
        return;
    const QString text = event->text();
    if (event->key() == Qt::Key_Escape || text == u"\x1b"_s) {
        FormKeyPress(QChar(27));
        return;
    }
    if (!text.isEmpty())
        FormKeyPress(text.at(0));
}

bool TMainForm::browseKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        Copia1Click();
        return true;
    }
    if ((event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Right:
        Unaltro1Click();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Home:
        ShowDayEntry();
        return true;
    default:
        return false;
    }
}

void TMainForm::FormKeyPress(QChar key)
{
    if (key == QChar(27))
        close();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FxImage) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            m_systemMoveRunning = false;
            break;
        case QEvent::Paint:
            if (!m_firstFramePaintSeen) {
                m_firstFramePaintSeen = true;
                // Runs once this paint has reached the screen.
                QTimer::singleShot(0, this, [this] { runAfterFirstFrame(); });
            }
            break;
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            FxImageMouseMove(FxImage->mapTo(this, move->position().toPoint()), move->buttons());
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::FxImageMouseMove(const QPoint& windowPos, Qt::MouseButtons buttons)
{
    // The frame's top strip behaves like a title bar. One press hands the
    // window to the system's move loop once: moves still queued behind it must
    // not start it again, or the loop would outlive the button.
    if ((buttons & Qt::LeftButton) && windowPos.y() < kDragBand && m_systemMove && !m_systemMoveRunning) {
        m_systemMoveRunning = true;
        m_pendingPosition.reset();
        m_systemMove();
    }
}

void TMainForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Some window managers report a utility window at the corner of its frame
    // right after mapping it, although it stands where it was placed; asking
    // once more for the restored place brings the reported position in line,
    // so that the position saved at exit is the real one.
    if (m_pendingPosition && isVisible() && pos() != *m_pendingPosition) {
        const QPoint wanted = *m_pendingPosition;
        m_pendingPosition.reset();
        QTimer::singleShot(0, this, [this, wanted] { move(wanted); });
    }
}

bool TMainForm::FormCloseQuery()
{
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    FormDestroy();
    emit closed();
}

void TMainForm::afterFirstFrame(std::function<void()> work)
{
    if (m_firstFramePainted) {
        work();
        return;
    }
    // Should no frame come soon (an error box may hold up the window, or it
    // may start minimized), the work is done all the same.
    if (m_afterFirstFrame.empty())
        QTimer::singleShot(kFirstFrameFallbackMs, this, [this] { runAfterFirstFrame(); });
    m_afterFirstFrame.push_back(std::move(work));
}

void TMainForm::runAfterFirstFrame()
{
    m_firstFramePainted = true;
    auto work = std::move(m_afterFirstFrame);
    m_afterFirstFrame.clear();
    for (const auto& step : work)
        Application::runGuarded(step);
}

void TMainForm::FormDestroy()
{
    if (m_closingDone)
        return;
    m_closingDone = true;
    // Whatever still waits for the first frame is done now (the music excepted).
    runAfterFirstFrame();
    CloseTimer->stop();
    Timer1->stop();
    // A failing step is shown once; the later steps are skipped and the program still ends.
    Application::runGuarded([this] {
        SkinList.reset();
        StopMusic();
        SaveSettings();
    });
}

void TMainForm::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}
