#pragma once

// Without a display Qt ends the program with an abort and an English note
// about reinstalling it. While a DisplayGuard lives, what Qt prints is held
// back; should the application fail to find a display, one line on standard
// error says so in the session's language, and the program ends with status
// 1, having done nothing else. A platform plugin asked for by name (with
// QT_QPA_PLATFORM or -platform) that does not exist is told apart from a
// missing display: the line names it and the plugins there are. Once the
// application stands, release() passes the held messages on.

#include <QString>

class DisplayGuard
{
public:
    // `program` names the program in the message (argv[0] will do).
    explicit DisplayGuard(const char* program);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    void release();

    // The line printed, for a program of that name, in the session's language.
    static QString noDisplayText(const QString& program);
    // The line for a platform plugin that could not be found; `available`
    // lists the plugins there are, as Qt names them.
    static QString noPlatformPluginText(const QString& program, const QString& plugin, const QString& available);
};
