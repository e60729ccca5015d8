#pragma once

// The entries of a StyledPopupMenu as screen readers meet them: each is named
// by its text and the key the menu shows beside it ("Copia, Ctrl+C"), so that
// a reader says the key with the entry, as the eye sees it.

#include <QString>

class QAction;

// The entry's text as the menu shows it: up to a tab, without mnemonic marks.
QString menuEntryText(const QAction* action);
// The key the menu shows beside the entry; empty for none.
QString menuEntryKey(const QAction* action);
// What readers hear as the entry's name.
QString menuEntryName(const QAction* action);

// Gives the entries of every StyledPopupMenu those names; once is enough.
void presentMenuEntriesWithKeys();
