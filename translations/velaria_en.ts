<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it_IT">
<context>
    <name>KeysHelp</name>
    <message>
        <source>Nuovo: un elenco vuoto</source>
        <translation>New: an empty list</translation>
    </message>
    <message>
        <source>Carica un file di testo o un archivio</source>
        <translation>Load a text file or an archive</translation>
    </message>
    <message>
        <source>Salva l&apos;elenco come file di testo</source>
        <translation>Save the list as a text file</translation>
    </message>
    <message>
        <source>Ctrl+Maiusc+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Salva l&apos;elenco in un archivio</source>
        <translation>Save the list into an archive</translation>
    </message>
    <message>
        <source>Cerca nell&apos;elenco</source>
        <translation>Find in the list</translation>
    </message>
    <message>
        <source>Ordina per velarium, per autore (di nuovo: al contrario)</source>
        <translation>Sort by velarium, by author (again: reversed)</translation>
    </message>
    <message>
        <source>Canc</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Elimina la voce selezionata (nell&apos;elenco)</source>
        <translation>Delete the selected entry (in the list)</translation>
    </message>
    <message>
        <source>Frecce, Pag↑, Pag↓, Home, Fine</source>
        <translation>Arrows, PgUp, PgDn, Home, End</translation>
    </message>
    <message>
        <source>Scorrono l&apos;elenco e mostrano la voce</source>
        <translation>Move through the list and show the entry</translation>
    </message>
    <message>
        <source>Invio</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Dall&apos;elenco al testo della voce</source>
        <translation>From the list to the entry&apos;s text</translation>
    </message>
    <message>
        <source>Dal testo o dall&apos;autore all&apos;elenco</source>
        <translation>From the text or the author back to the list</translation>
    </message>
    <message>
        <source>Tab, Maiusc+Tab</source>
        <translation>Tab, Shift+Tab</translation>
    </message>
    <message>
        <source>Al campo seguente, al precedente</source>
        <translation>To the next field, to the previous one</translation>
    </message>
    <message>
        <source>Alt+lettera sottolineata</source>
        <translation>Alt+underlined letter</translation>
    </message>
    <message>
        <source>Al pulsante o al campo di quella lettera</source>
        <translation>To the button or field of that letter</translation>
    </message>
    <message>
        <source>Questo aiuto</source>
        <translation>This help</translation>
    </message>
    <message>
        <source>Tasti dell&apos;editor</source>
        <translation>Editor keys</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
