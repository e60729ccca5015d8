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

    // Runs one step; an exception is shown in the standard error box and
    // reported as false, so a sequence of steps can stop where it failed.
    static bool runGuarded(const std::function<void()>& step);
};

// Installs the look-alike substitutes for the Windows fonts the windows are designed with.
void installFontSubstitutions();
