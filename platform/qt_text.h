#pragma once

// The edge between Windows-1252 byte strings (archive fields, text files) and
// native paths on one side and QString on the other.

#include <QString>
#include <string>

QString fromCp1252(const std::string& bytes);
// False when a character cannot be written in Windows-1252.
bool toCp1252(const QString& text, std::string& bytes);
bool isCp1252(const QString& text);
// Removes every character that Windows-1252 cannot hold; returns how many went.
int stripNonCp1252(QString& text);
// The Windows-1252 bytes of the text, leaving out what the code page cannot
// hold (the edit boxes refuse such characters already; this is the last guard).
std::string cp1252Bytes(const QString& text);

QString fromNative(const std::string& path);
std::string toNative(const QString& path);
