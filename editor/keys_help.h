#pragma once

// The small window that F1 opens: every key of the editor with what it does,
// in the words of its Italian users.

#include <QDialog>
#include <QList>
#include <QString>

struct EditorKey
{
    QString keys; // as printed on the user's keyboard
    QString meaning;
};

// The keys of the editor, in the order the help window lists them, in the
// user's language.
QList<EditorKey> editorKeys();

class KeysHelp : public QDialog
{
    Q_OBJECT
public:
    explicit KeysHelp(QWidget* parent = nullptr);
};
