/*
 * Turns exceptions from event handlers and guarded steps into messages, and prepares the
 * environment and fonts that Qt will use. notify() and runGuarded() catch, showException() decodes
 * the text, and showError() chooses between a dialog and standard error by a flag that
 * stopAsking() clears for good.
 */
#include "application.h"

#include "seams.h"

#include <cstdio>
#include <QFont>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {
bool g_asking = true;

QString& errorTitle()
{
    static QString title;
    return title;
}

// Runs before QApplication is made: the platform plugin reads these folders too.
int& withXdgRulesApplied(int& argc)
{
    ignoreRelativeXdgFolders();
    return argc;
}

} // namespace

void ignoreRelativeXdgFolders()
{
    for (const char* name :
        {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        // A variable that is set but empty does not start with a slash either, so it is removed as
        // well.
        if (qEnvironmentVariableIsSet(name) && !qEnvironmentVariable(name).startsWith(u'/'))
            qunsetenv(name);
    }
    for (const char* name : {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"}) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        // "/etc/xdg:conf::/opt/x" becomes "/etc/xdg:/opt/x". When no entry is left the variable is
        // unset, so that readers fall back to the default folders.
        QStringList kept = qEnvironmentVariable(name).split(u':', Qt::SkipEmptyParts);
        kept.removeIf([](const QString& folder) { return !folder.startsWith(u'/'); });
        if (kept.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, kept.join(u':').toLocal8Bit());
    }
}

// The helper runs while the base class's argument is evaluated, which is the last chance to act
// before QApplication's constructor starts.
Application::Application(int& argc, char** argv)
    : QApplication(withXdgRulesApplied(argc), argv)
{ }

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showError(tr("Errore sconosciuto"));
    }
    // The receiver did not finish, so the event is reported as not handled.
    return false;
}

void Application::showException(const std::exception& error)
{
    // Messages of the archive library are Windows-1252 only where they quote
    // user data; everything else is ASCII, so UTF-8 decoding is safe for both.
    showError(QString::fromUtf8(error.what()));
}

void Application::setErrorTitle(const QString& title)
{
    errorTitle() = title;
}

void Application::showError(const QString& text)
{
    if (!g_asking) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
        return;
    }
    const QString& title = errorTitle();
    Seams::dialogs().error(
        QApplication::activeWindow(), title.isEmpty() ? QApplication::applicationDisplayName() : title, text);
}

void Application::stopAsking()
{
    // The flag is cleared before the box is closed, so an error raised by the closing goes to
    // standard error and opens no new box.
    g_asking = false;
    if (QWidget* box = QApplication::activeModalWidget())
        box->close();
}

bool Application::runGuarded(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showError(tr("Errore sconosciuto"));
    }
    return false;
}

void installFontSubstitutions()
{
    // Substitutes are tried in the order given, and only when the named family is not installed.
    QFont::insertSubstitutions(u"MS Sans Serif"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Comic Sans MS"_s, {u"Comic Neue"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Arial"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Lucida Sans"_s, {u"DejaVu Sans"_s, u"Liberation Sans"_s});
    QFont::insertSubstitutions(u"Courier New"_s, {u"Liberation Mono"_s, u"DejaVu Sans Mono"_s});
}
