#pragma once

// Without a display Qt ends the program with an abort and an English note
// about reinstalling it. While a DisplayGuard lives, what Qt prints is held
// back; should the application fail to find a display, one line on standard
// error says so in the session's language, and the program ends with status
// 1, having done nothing else. Once the application stands, release() passes
// the held messages on.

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
};
