#pragma once

// The viewer's entry for starting with the desktop session.

#include <QString>

struct ProgramPlaces;

// Whether the entry is there and switched on (one the user switched off in
// the desktop's settings counts as off).
bool viewerStartsAtLogin();
// Writes the entry for `programFile`, or removes it when `on` is false.
// Removing an entry that is not there is no error.
void setViewerStartsAtLogin(bool on, const QString& programFile, const ProgramPlaces& places);
