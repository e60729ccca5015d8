#include "application.h"

#include "seams.h"

#include <QFont>
#include <QMessageBox>

using namespace Qt::StringLiterals;

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showError(u"Errore sconosciuto"_s);
    }
    return false;
}

void Application::showException(const std::exception& error)
{
    // Messages of the archive library are Windows-1252 only where they quote
    // user data; everything else is ASCII, so UTF-8 decoding is safe for both.
    showError(QString::fromUtf8(error.what()));
}

void Application::showError(const QString& text)
{
    Seams::dialogs().error(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}

bool Application::runGuarded(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showError(u"Errore sconosciuto"_s);
    }
    return false;
}

void installFontSubstitutions()
{
    QFont::insertSubstitutions(u"MS Sans Serif"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Comic Sans MS"_s, {u"Comic Neue"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Arial"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Lucida Sans"_s, {u"DejaVu Sans"_s, u"Liberation Sans"_s});
    QFont::insertSubstitutions(u"Courier New"_s, {u"Liberation Mono"_s, u"DejaVu Sans Mono"_s});
}
