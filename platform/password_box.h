#pragma once

// A password box gives assistive technology no character of its text: a
// screen reader hears that something was typed (a mask character), never what.
//
// Qt's own line edit hides the text of a password box from the accessible
// text, but announces each edit with the characters typed or removed, and a
// text set in code with the whole old and new text; a screen reader speaks
// those as they come. Here the box reads as its mask characters, and its edits
// are announced as mask characters too.

class QLineEdit;

// Puts `box` in password mode (unless it already hides its text) and keeps its text from assistive technology
// for as long as the box lives.
void makePasswordBox(QLineEdit* box);
