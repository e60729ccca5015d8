#include "keys_help.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QList<EditorKey>& editorKeys()
{
    static const QList<EditorKey> keys{
        {u"Ctrl+N"_s, u"Nuovo: un elenco vuoto"_s},
        {u"Ctrl+O"_s, u"Carica un file di testo o un archivio"_s},
        {u"Ctrl+S"_s, u"Salva l'elenco come file di testo"_s},
        {u"Ctrl+Maiusc+S"_s, u"Salva l'elenco in un archivio"_s},
        {u"Ctrl+F"_s, u"Cerca nell'elenco"_s},
        {u"Ctrl+1, Ctrl+2"_s, u"Ordina per velarium, per autore (di nuovo: al contrario)"_s},
        {u"Canc"_s, u"Elimina la voce selezionata (nell'elenco)"_s},
        {u"Frecce, Pag\u2191, Pag\u2193, Home, Fine"_s, u"Scorrono l'elenco e mostrano la voce"_s},
        {u"Invio"_s, u"Dall'elenco al testo della voce"_s},
        {u"Esc"_s, u"Dal testo o dall'autore all'elenco"_s},
        {u"Tab, Maiusc+Tab"_s, u"Al campo seguente, al precedente"_s},
        {u"Alt+lettera sottolineata"_s, u"Al pulsante o al campo di quella lettera"_s},
        {u"F1"_s, u"Questo aiuto"_s},
    };
    return keys;
}

KeysHelp::KeysHelp(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"KeysHelp"_s);
    setWindowTitle(u"Tasti dell'editor"_s);

    auto* column = new QVBoxLayout(this);
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(16);
    int row = 0;
    for (const EditorKey& key : editorKeys()) {
        auto* keys = new QLabel(key.keys, this);
        QFont bold = keys->font();
        bold.setBold(true);
        keys->setFont(bold);
        table->addWidget(keys, row, 0);
        table->addWidget(new QLabel(key.meaning, this), row, 1);
        ++row;
    }
    column->addLayout(table);

    auto* close = new QPushButton(u"Chiudi"_s, this);
    close->setObjectName(u"CloseBtn"_s);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    setFixedSize(sizeHint());
}
