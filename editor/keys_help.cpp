/*
 * Keeps the list of keys with their meanings and lays it out as a two-column table above a button
 * that closes the window. The constructor makes one table row per entry of editorKeys(), so a key
 * added there appears in the window without any other change.
 */
#include "keys_help.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QList<EditorKey> editorKeys()
{
    // Key names that contain Italian words go through tr() like the meanings, in the context of
    // KeysHelp; names such as Ctrl+N are the same in each language and stay literal.
    return {
        {u"Ctrl+N"_s, KeysHelp::tr("Nuovo: un elenco vuoto")},
        {u"Ctrl+O"_s, KeysHelp::tr("Carica un file di testo o un archivio")},
        {u"Ctrl+S"_s, KeysHelp::tr("Salva l'elenco come file di testo")},
        {KeysHelp::tr("Ctrl+Maiusc+S"), KeysHelp::tr("Salva l'elenco in un archivio")},
        {KeysHelp::tr("Ctrl+Maiusc+O"), KeysHelp::tr("Apre uno dei file recenti")},
        {u"Ctrl+Z"_s,
            KeysHelp::tr("Annulla l'ultima modifica (nel testo o nell'autore: prima ciò che vi si è scritto)")},
        {KeysHelp::tr("Ctrl+Maiusc+Z, Ctrl+Y"), KeysHelp::tr("Ripete la modifica annullata")},
        {u"Ctrl+F"_s, KeysHelp::tr("Cerca nell'elenco")},
        {u"Ctrl+1, Ctrl+2"_s, KeysHelp::tr("Ordina per velarium, per autore (di nuovo: al contrario)")},
        {KeysHelp::tr("Canc"), KeysHelp::tr("Elimina la voce selezionata (nell'elenco)")},
        {KeysHelp::tr("Frecce, Pag↑, Pag↓, Home, Fine"), KeysHelp::tr("Scorrono l'elenco e mostrano la voce")},
        {KeysHelp::tr("Invio"), KeysHelp::tr("Dall'elenco al testo della voce")},
        {u"Esc"_s, KeysHelp::tr("Dal testo o dall'autore all'elenco")},
        {KeysHelp::tr("Tab, Maiusc+Tab"), KeysHelp::tr("Al campo seguente, al precedente")},
        {KeysHelp::tr("Alt+lettera sottolineata"), KeysHelp::tr("Al pulsante o al campo di quella lettera")},
        {u"F1"_s, KeysHelp::tr("Questo aiuto")},
        {u"Ctrl+Q"_s, KeysHelp::tr("Chiude l'editor (chiedendo se salvare le modifiche)")},
    };
}

KeysHelp::KeysHelp(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"KeysHelp"_s);
    setWindowTitle(tr("Tasti dell'editor"));

    auto* column = new QVBoxLayout(this);
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(16);
    int row = 0;
    for (const EditorKey& key : editorKeys()) {
        auto* keys = new QLabel(key.keys, this);
        // The label's own font is copied and only made bold, so family and size stay those of the
        // window.
        QFont bold = keys->font();
        bold.setBold(true);
        keys->setFont(bold);
        auto* meaning = new QLabel(key.meaning, this);
        // A screen reader reading the window's texts hears each key with what it
        // does: both labels of a row read as the pair (a reader says a repeated text once).
        const QString pair = tr("%1: %2").arg(key.keys, key.meaning);
        // For F1 both labels are read as "F1: Questo aiuto".
        keys->setAccessibleName(pair);
        meaning->setAccessibleName(pair);
        table->addWidget(keys, row, 0);
        table->addWidget(meaning, row, 1);
        ++row;
    }
    column->addLayout(table);

    auto* close = new QPushButton(tr("Chiudi"), this);
    close->setObjectName(u"CloseBtn"_s);
    // As the default button it also answers Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    // Must come last: the size hint is worked out from the rows and the button already in the
    // layout.
    setFixedSize(sizeHint());
}
