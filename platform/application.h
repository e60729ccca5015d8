#pragma once

// The application object both programs run on. Every exception that leaves an
// event handler ends up in notify() and is shown in the standard error box, so
// nothing ever escapes into Qt's event loop.

#include <exception>
#include <functional>
#include <QApplication>
#include <QString>

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The standard error box: critical icon, the application title as caption,
    // the exception's text.
    static void showException(const std::exception& error);
    static void showError(const QString& text);
    // The caption of that box, for a program whose title reads in the user's
    // language while its application name, which names its files and its
    // window class, does not change. The application name when not set.
    static void setErrorTitle(const QString& title);

    // When the session ends nobody is left to answer a box: from then on
    // errors go to standard error, and the box open now, if any, is closed.
    static void stopAsking();

    // Runs one step; an exception is shown in the standard error box and
    // reported as false, so a sequence of steps can stop where it failed.
    static bool runGuarded(const std::function<void()>& step);
};

// A handler for a signal, run the way events run it: an error is shown in the
// standard error box and the handler ends, so no exception unwinds through Qt.
template <typename Handler> auto guarded(Handler handler)
{
    return [handler] { Application::runGuarded(handler); };
}

// The same for a member function of `object` that takes nothing.
template <typename Object, typename Method> auto guarded(Object* object, Method method)
{
    return [object, method] { Application::runGuarded([object, method] { (object->*method)(); }); };
}

// By the XDG rules a relative path in XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_CACHE_HOME, XDG_STATE_HOME or XDG_RUNTIME_DIR is invalid and the variable
// counts as unset, and relative entries of XDG_CONFIG_DIRS and XDG_DATA_DIRS
// are skipped. Qt would take them relative to the current folder, so the
// environment is mended once, before anything reads it (Application does so
// before Qt starts), and no folder or file of the user's lands wherever the
// program happened to be started.
void ignoreRelativeXdgFolders();

// Installs the look-alike substitutes for the Windows fonts the windows are designed with.
void installFontSubstitutions();
