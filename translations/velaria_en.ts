<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it_IT">
<context>
    <name>Application</name>
    <message>
        <source>Errore sconosciuto</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>ArchiveTexts</name>
    <message>
        <source>Archivio danneggiato: il campo %1 dichiara %2 caratteri (massimo %3)</source>
        <translation>Damaged archive: the field %1 claims %2 characters (at most %3)</translation>
    </message>
    <message>
        <source>Archivio danneggiato: elemento di tipo &lt;%1&gt;</source>
        <translation>Damaged archive: an item of type &lt;%1&gt;</translation>
    </message>
    <message>
        <source>Archivio danneggiato: il numero delle voci è negativo (%1)</source>
        <translation>Damaged archive: the number of entries is negative (%1)</translation>
    </message>
    <message>
        <source>Testo troppo lungo: %1 caratteri (massimo %2)</source>
        <translation>Text too long: %1 characters (at most %2)</translation>
    </message>
    <message>
        <source>Autore troppo lungo: %1 caratteri (massimo %2)</source>
        <translation>Author too long: %1 characters (at most %2)</translation>
    </message>
    <message>
        <source>%1 voci: un archivio ne contiene al massimo %2</source>
        <translation>%1 entries: an archive holds at most %2</translation>
    </message>
    <message>
        <source>File troppo grande: %1 (più di %2 byte)</source>
        <translation>File too large: %1 (more than %2 bytes)</translation>
    </message>
    <message>
        <source>la voce %1 contiene un carattere NUL</source>
        <translation>entry %1 holds a NUL</translation>
    </message>
    <message>
        <source>il testo o l&apos;autore di alcune voci è troppo lungo per l&apos;archivio (al massimo %1 caratteri per il testo e %2 per l&apos;autore)</source>
        <translation>entries too long to store (text over %1 or author over %2 characters)</translation>
    </message>
    <message>
        <source>attribuzione senza testo</source>
        <translation>an attribution without text</translation>
    </message>
    <message>
        <source>testo oltre %1 caratteri</source>
        <translation>text longer than %1 characters</translation>
    </message>
    <message>
        <source>autore oltre %1 caratteri</source>
        <translation>author longer than %1 characters</translation>
    </message>
    <message>
        <source>un carattere che Windows-1252 non contiene</source>
        <translation>a character that Windows-1252 cannot hold</translation>
    </message>
    <message>
        <source>Nessuna chiave dello skin per questo campo</source>
        <translation>No skin key for this field</translation>
    </message>
    <message>
        <source>Riga %1: il carattere &quot;%2&quot; non ha un equivalente in Windows-1252</source>
        <translation>Line %1: the character &quot;%2&quot; has no equivalent in Windows-1252</translation>
    </message>
    <message>
        <source>Riga %1: testo non valido</source>
        <translation>Line %1: invalid text</translation>
    </message>
    <message>
        <source>Disco pieno: impossibile scrivere %1</source>
        <translation>Disk full: cannot write %1</translation>
    </message>
    <message>
        <source>Permesso negato: impossibile scrivere %1</source>
        <translation>Permission denied: cannot write %1</translation>
    </message>
    <message>
        <source>Quota disco superata: impossibile scrivere %1</source>
        <translation>Disk quota exceeded: cannot write %1</translation>
    </message>
    <message>
        <source>File system in sola lettura: impossibile scrivere %1</source>
        <translation>Read-only file system: cannot write %1</translation>
    </message>
    <message>
        <source>Impossibile scrivere %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>opzione sconosciuta: %1 (vedere %2 --help)</source>
        <translation>unknown option %1 (see %2 --help)</translation>
    </message>
    <message>
        <source>%1 (vedere %2 --help)</source>
        <translation>%1 (see %2 --help)</translation>
    </message>
    <message>
        <source>argomento in più: %1 (vedere %2 --help)</source>
        <translation>unexpected argument %1 (see %2 --help)</translation>
    </message>
    <message>
        <source>impossibile scrivere sullo standard output</source>
        <translation>cannot write to standard output</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>&amp;Sì</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Salva</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Non salvare</source>
        <translation>Do&amp;n&apos;t Save</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DisplayGuard</name>
    <message>
        <source>nessuno schermo grafico disponibile: il programma va avviato in una sessione grafica</source>
        <translation>no graphical display available: the program must be started in a graphical session</translation>
    </message>
    <message>
        <source>impossibile caricare il modulo di piattaforma grafica &quot;%1&quot; (scelto con QT_QPA_PLATFORM o -platform): non esiste; quelli disponibili sono: %2</source>
        <translation>cannot load the graphical platform plugin &quot;%1&quot; (chosen with QT_QPA_PLATFORM or -platform): there is none; those available are: %2</translation>
    </message>
</context>
<context>
    <name>EditorCommands</name>
    <message>
        <source>Tutti i tipi|*.txt;*.pak|</source>
        <translation>All types|*.txt;*.pak|</translation>
    </message>
    <message>
        <source>File fortune|*</source>
        <translation>Fortune file|*</translation>
    </message>
    <message>
        <source>File fortune (*)</source>
        <translation>Fortune file (*)</translation>
    </message>
    <message>
        <source>Il file non è stato salvato, le modifiche andranno perse, continuo?</source>
        <translation>The file has not been saved and the changes will be lost. Go on?</translation>
    </message>
    <message>
        <source>L&apos;ultima volta l&apos;editor è stato chiuso con modifiche non salvate, che sono state conservate. Recuperarle? (Rispondendo No andranno perse.)</source>
        <translation>Last time the editor was closed with unsaved changes, which were kept aside. Recover them? (Answering No discards them.)</translation>
    </message>
    <message>
        <source>La password inserita è errata!</source>
        <translation>The password you entered is wrong!</translation>
    </message>
    <message>
        <source>Archivio protetto da password</source>
        <translation>Password-protected archive</translation>
    </message>
    <message>
        <source>Inserire la password</source>
        <translation>Enter the password</translation>
    </message>
    <message>
        <source>L&apos;archivio contiene %1 voci: sono state caricate le prime %2, %3 non sono state caricate.</source>
        <translation>The archive holds %1 entries: the first %2 were loaded, %3 were not.</translation>
    </message>
    <message>
        <source>Il file contiene più di %1 righe: sono state caricate le prime %1.</source>
        <translation>The file has more than %1 lines: the first %1 were loaded.</translation>
    </message>
    <message>
        <source>%1, riga %2: %3</source>
        <translation>%1, line %2: %3</translation>
    </message>
    <message>
        <source>%1 voci caricate, %2 scartate.</source>
        <translation>%1 entries loaded, %2 skipped.</translation>
    </message>
    <message>
        <source>Il file contiene %1 voci: le ultime %2 non sono state caricate.</source>
        <translation>The file holds %1 entries: the last %2 were not loaded.</translation>
    </message>
    <message>
        <source>Voci scartate (mai tagliate):</source>
        <translation>Skipped entries (never cut short):</translation>
    </message>
    <message>
        <source>... e altre %1</source>
        <translation>... and %1 more</translation>
    </message>
    <message>
        <source>%1 è un archivio velaria: sostituirlo con un file di testo?</source>
        <translation>%1 is an aphorism archive: replace it with a text file?</translation>
    </message>
    <message>
        <source>Apri</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Le modifiche non salvate non possono essere conservate in %1:
%2

L&apos;editor resta aperto: salvarle prima di uscire.</source>
        <translation>The unsaved changes cannot be kept aside in %1:
%2

The editor stays open: save them before quitting.</translation>
    </message>
    <message>
        <source>Sono conservate anche le modifiche non salvate di un&apos;altra sessione dell&apos;editor: saranno proposte al prossimo avvio.</source>
        <translation>The unsaved changes of another editor session are kept aside too: they will be offered when the editor starts again.</translation>
    </message>
    <message>
        <source>Sono conservate anche le modifiche non salvate di altre %1 sessioni dell&apos;editor: saranno proposte al prossimo avvio.</source>
        <translation>The unsaved changes of %1 other editor sessions are kept aside too: they will be offered when the editor starts again.</translation>
    </message>
    <message>
        <source>1 riga delle modifiche recuperate conteneva caratteri illeggibili, sostituiti da &quot;?&quot;.</source>
        <translation>1 row of the recovered changes held unreadable characters, replaced by &quot;?&quot;.</translation>
    </message>
    <message>
        <source>%1 righe delle modifiche recuperate contenevano caratteri illeggibili, sostituiti da &quot;?&quot;.</source>
        <translation>%1 rows of the recovered changes held unreadable characters, replaced by &quot;?&quot;.</translation>
    </message>
    <message>
        <source>L&apos;archivio non è stato creato: %1.
Accorciare: %2.</source>
        <translation>The archive was not created: %1.
Shorten: %2.</translation>
    </message>
    <message>
        <source>1 riga conteneva tabulazioni, a capo o caratteri nulli, sostituiti da spazi.</source>
        <translation>1 row held tabs, line breaks or null characters, replaced by spaces.</translation>
    </message>
    <message>
        <source>%1 righe contenevano tabulazioni, a capo o caratteri nulli, sostituiti da spazi.</source>
        <translation>%1 rows held tabs, line breaks or null characters, replaced by spaces.</translation>
    </message>
    <message>
        <source>1 voce caricata</source>
        <translation>1 aphorism loaded</translation>
    </message>
    <message>
        <source>%1 voci caricate</source>
        <translation>%1 aphorisms loaded</translation>
    </message>
    <message>
        <source>File di testo salvato: %1</source>
        <translation>Text file saved: %1</translation>
    </message>
    <message>
        <source>Archivio salvato: %1</source>
        <translation>Archive saved: %1</translation>
    </message>
    <message>
        <source>Le modifiche non sono state salvate. Salvarle prima di chiudere?</source>
        <translation>The changes have not been saved. Save them before closing?</translation>
    </message>
    <message>
        <source>Il file %1 contiene %2 voci: salvandoci sopra se ne perderebbero %3. Scegli un altro nome.</source>
        <translation>The file %1 holds %2 entries: saving over it would lose %3 of them. Choose another name.</translation>
    </message>
    <message>
        <source>Il file %1 contiene %2 righe: salvandoci sopra se ne perderebbero %3. Scegli un altro nome.</source>
        <translation>The file %1 holds %2 lines: saving over it would lose %3 of them. Choose another name.</translation>
    </message>
    <message>
        <source>Il file %1 è stato modificato da un altro programma dopo l&apos;apertura. Sovrascriverlo?</source>
        <translation>The file %1 was changed by another program after it was opened. Overwrite it?</translation>
    </message>
    <message>
        <source>nessuna cartella disponibile</source>
        <translation>no folder available</translation>
    </message>
    <message>
        <source>le modifiche non salvate non possono essere conservate</source>
        <translation>the unsaved changes cannot be kept aside</translation>
    </message>
    <message>
        <source>e altre %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>riga %1 non leggibile: ignorata</source>
        <translation>line %1 unreadable: ignored</translation>
    </message>
    <message>
        <source>righe %1 non leggibili: ignorate</source>
        <translation>lines %1 unreadable: ignored</translation>
    </message>
    <message>
        <source>File delle modifiche recuperate: %1.</source>
        <translation>File of the recovered changes: %1.</translation>
    </message>
    <message>
        <source>Il salvataggio di %1 è stato interrotto e ne è rimasto il contenuto precedente. Ripristinarlo? (Rispondendo No il file resta com&apos;è.)</source>
        <translation>The save of %1 was interrupted and its previous content was left aside. Restore it? (Answering No leaves the file as it is.)</translation>
    </message>
    <message>
        <source>Il file %1 contiene almeno %2 righe: salvandoci sopra se ne perderebbero almeno %3. Scegli un altro nome.</source>
        <translation>The file %1 holds at least %2 lines: saving over it would lose at least %3 of them. Choose another name.</translation>
    </message>
</context>
<context>
    <name>EditorDocument</name>
    <message>
        <source>Senza nome.txt</source>
        <translation>Untitled.txt</translation>
    </message>
    <message>
        <source>Caricamento....</source>
        <translation>Loading... </translation>
    </message>
    <message>
        <source>Scrittura file...</source>
        <translation>Writing the file...</translation>
    </message>
    <message>
        <source>Creazione file...</source>
        <translation>Creating the file...</translation>
    </message>
    <message>
        <source>riga %1</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>righe %1 e altre %2 (%3 in tutto)</source>
        <translation>rows %1 and %2 more (%3 in all)</translation>
    </message>
    <message>
        <source>righe %1 (%2 in tutto)</source>
        <translation>rows %1 (%2 in all)</translation>
    </message>
</context>
<context>
    <name>EditorIdentity</name>
    <message>
        <source>Editor velaria</source>
        <translation>Velaria Editor</translation>
    </message>
</context>
<context>
    <name>EditorMain</name>
    <message>
        <source>uso: vledit [OPZIONE]... [--] [FILE]
Modifica una raccolta di aforismi: FILE, un archivio (.pak) o un file di testo (.txt),
si apre all&apos;avvio.

Opzioni:
  -h, --help     mostra questo aiuto ed esce
  --version      mostra la versione ed esce
  --             le parole che seguono sono nomi di file, anche se iniziano con &apos;-&apos;
</source>
        <translation>usage: vledit [OPTION]... [--] [FILE]
Edits a collection of aphorisms: FILE, an archive (.pak) or a text file (.txt),
opens at start.

Options:
  -h, --help     show this help and exit
  --version      show the version and exit
  --             the words that follow are file names, even when they begin with &apos;-&apos;
</translation>
    </message>
</context>
<context>
    <name>EditorTexts</name>
    <message>
        <source>Conferma</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Salva con nome</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>File di testo (*.txt)|*.txt</source>
        <translation>Text file (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>Database velaria (*.pak)|*.pak</source>
        <translation>Aphorism database (*.pak)|*.pak</translation>
    </message>
</context>
<context>
    <name>EditorWindow</name>
    <message>
        <source>Velarium</source>
        <translation>Aphorism</translation>
    </message>
    <message>
        <source>&amp;Nuovo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Car&amp;ica</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>&amp;Salva (testo)</source>
        <translation>&amp;Save (text)</translation>
    </message>
    <message>
        <source>Salva a&amp;rchivio</source>
        <translation>Save a&amp;rchive</translation>
    </message>
    <message>
        <source>&amp;Carattere</source>
        <translation>&amp;Font</translation>
    </message>
    <message>
        <source>Carattere</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>&amp;Dimensione</source>
        <translation>Si&amp;ze</translation>
    </message>
    <message>
        <source>Dimensione</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>&amp;Velarium</source>
        <translation>A&amp;phorism</translation>
    </message>
    <message>
        <source>&amp;Autore</source>
        <translation>&amp;Author</translation>
    </message>
    <message>
        <source>Autore</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>&amp;Elimina</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Elenco dei velaria</source>
        <translation>List of aphorisms</translation>
    </message>
    <message>
        <source>Stato</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Velaria</source>
        <translation>Aphorisms</translation>
    </message>
    <message>
        <source> Modificato </source>
        <translation> Modified </translation>
    </message>
    <message>
        <source> Non modificato </source>
        <translation> Not modified </translation>
    </message>
    <message>
        <source>Carattere non ammesso: i file Velaria non possono contenerlo</source>
        <translation>Character not allowed: Velaria files cannot hold it</translation>
    </message>
    <message>
        <source>Editor Velaira 2000</source>
        <translation>Velaria 2000 Editor</translation>
    </message>
    <message>
        <source>Ctrl+Maiusc+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Canc</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Ann&amp;ulla</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Ri&amp;peti</source>
        <translation>R&amp;edo</translation>
    </message>
    <message>
        <source>Nessun file recente</source>
        <translation>No recent files</translation>
    </message>
    <message>
        <source>file recenti: Ctrl+Maiusc+O</source>
        <translation>recent files: Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>Ctrl+Maiusc+Z, Ctrl+Y</source>
        <translation>Ctrl+Shift+Z, Ctrl+Y</translation>
    </message>
    <message>
        <source>Modifiche non protette: salvare il file</source>
        <translation>Changes not protected: save the file</translation>
    </message>
    <message>
        <source>Le modifiche non salvate non possono essere conservate:
%1</source>
        <translation>The unsaved changes cannot be kept aside:
%1</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Trova:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>Trova</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Cancella</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Non trovato</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>Cerca nell&apos;elenco</source>
        <translation>Find in the list</translation>
    </message>
</context>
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
        <translation>Sort by aphorism, by author (again: reversed)</translation>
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
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Ctrl+Maiusc+O</source>
        <translation>Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>Apre uno dei file recenti</source>
        <translation>Open one of the recent files</translation>
    </message>
    <message>
        <source>Annulla l&apos;ultima modifica (nel testo o nell&apos;autore: prima ciò che vi si è scritto)</source>
        <translation>Undo the last change (in the text or the author: first what was typed there)</translation>
    </message>
    <message>
        <source>Ctrl+Maiusc+Z, Ctrl+Y</source>
        <translation>Ctrl+Shift+Z, Ctrl+Y</translation>
    </message>
    <message>
        <source>Ripete la modifica annullata</source>
        <translation>Redo the change undone</translation>
    </message>
    <message>
        <source>Chiude l&apos;editor (chiedendo se salvare le modifiche)</source>
        <translation>Close the editor (asking whether to save the changes)</translation>
    </message>
</context>
<context>
    <name>MusicPlayer</name>
    <message>
        <source>intestazione WAV danneggiata</source>
        <translation>damaged WAV header</translation>
    </message>
    <message>
        <source>formato WAV non supportato (canali: %1, %2 Hz, %3 bit)</source>
        <translation>unsupported WAV format (channels: %1, %2 Hz, %3 bits)</translation>
    </message>
    <message>
        <source>il file WAV non contiene suoni</source>
        <translation>the WAV file holds no sound</translation>
    </message>
    <message>
        <source>%1: niente musica: %2: %3</source>
        <translation>%1: no music: %2: %3</translation>
    </message>
    <message>
        <source>il programma si è interrotto mentre la apriva; per riprovare, sceglierla di nuovo nelle impostazioni</source>
        <translation>the program stopped while opening it; to try again, choose it anew in the settings</translation>
    </message>
    <message>
        <source>non è un file MIDI né WAV</source>
        <translation>not a MIDI or WAV file</translation>
    </message>
</context>
<context>
    <name>SaveArchiveDialog</name>
    <message>
        <source>Crazione archivio velaria</source>
        <translation>Create an aphorism archive</translation>
    </message>
    <message>
        <source>Questa procedura consente la creazione di un archivio compatibile con Velaria 2000</source>
        <translation>This makes an archive that Velaria 2000 can read</translation>
    </message>
    <message>
        <source>Scegli il file</source>
        <translation>Choose the file</translation>
    </message>
    <message>
        <source>Nome del file</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Archivio creato da</source>
        <translation>Archive made by</translation>
    </message>
    <message>
        <source>email autore</source>
        <translation>author&apos;s e-mail</translation>
    </message>
    <message>
        <source>password</source>
        <translation>password</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Il file esiste già, lo sostituisco?</source>
        <translation>The file already exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>%1: %2 non appartiene a questo utente; il programma si avvia senza controllare se è già aperto</source>
        <translation>%1: %2 does not belong to this user; the program starts without checking whether it is already running</translation>
    </message>
</context>
<context>
    <name>SkinCatalog</name>
    <message>
        <source>Cartella del motivo non trovata: %1</source>
        <translation>Skin folder not found: %1</translation>
    </message>
</context>
<context>
    <name>SkinIni</name>
    <message>
        <source>è una cartella</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>non è un file normale</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>più di %1 byte</source>
        <translation>more than %1 bytes</translation>
    </message>
    <message>
        <source>Impossibile leggere %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
</context>
<context>
    <name>SlotListModel</name>
    <message>
        <source>vuoto</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>nessun autore</source>
        <translation>no author</translation>
    </message>
    <message>
        <source>N.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Velarium</source>
        <translation>Aphorism</translation>
    </message>
    <message>
        <source>Autore</source>
        <translation>Author</translation>
    </message>
</context>
<context>
    <name>ViewerMain</name>
    <message>
        <source>uso: velaria [OPZIONE]
Mostra l&apos;aforisma del giorno in una piccola finestra sempre in primo piano;
le impostazioni si cambiano dal menu della finestra.

Opzioni:
  -h, --help     mostra questo aiuto ed esce
  --version      mostra la versione ed esce
</source>
        <translation>usage: velaria [OPTION]
Shows the aphorism of the day in a small window that stays on top;
its settings are changed from the window&apos;s menu.

Options:
  -h, --help     show this help and exit
  --version      show the version and exit
</translation>
    </message>
</context>
<context>
    <name>ViewerSession</name>
    <message>
        <source>Impossibile salvare le impostazioni: non c&apos;è una cartella personale in cui conservarle.</source>
        <translation>The settings cannot be saved: there is no home folder to keep them in.</translation>
    </message>
</context>
<context>
    <name>ViewerTexts</name>
    <message>
        <source>Guida di Velaria 2000</source>
        <translation>Velaria 2000 guide</translation>
    </message>
    <message>
        <source>Se qualcosa può andar male lo farà.</source>
        <translation>If anything can go wrong, it will.</translation>
    </message>
    <message>
        <source> Legge di Murphy </source>
        <translation> Murphy&apos;s law </translation>
    </message>
    <message>
        <source>Ver. 1.0. per Linux</source>
        <translation>Ver. 1.0 for Linux</translation>
    </message>
    <message>
        <source>© 2000 Quorvan. Tutti i diritti riservati.</source>
        <translation>© 2000 Quorvan. All rights reserved.</translation>
    </message>
    <message>
        <source>Un aforisma non coincide mai con la verità: o è una mezza verità o una verità e mezza. (Karl Kraus)</source>
        <translation>An aphorism never coincides with the truth: it is either a half-truth or one and a half truths. (Karl Kraus)</translation>
    </message>
    <message>
        <source>Velaria 2000 funziona con Linux. 
Mostra un nuovo velarium ogni giorno.
Nelle impostazioni è possibile definire l&apos;avvio automatico del programma all&apos;avvio della sessione, in tal modo verrà presentato l&apos;velarium del giorno ad  ogni avvio del sistema.
E&apos; anche possibile impostare il programma in modo che si chiuda automaticamente dopo un certo numero di secondi.
 
Per caricare un nuovo archivio di velaria selezionare la voce &quot;Usa archivio velaria&quot; dal menu Impostazioni.</source>
        <translation>Velaria 2000 runs on Linux.
It shows a new aphorism every day.
In the settings you can have the program start with your session, so that the aphorism of the day greets you every time you log in.
You can also have the program close by itself after a number of seconds.
 
To load another archive of aphorisms, choose &quot;Use aphorism archive&quot; on the Settings page.</translation>
    </message>
    <message>
        <source>Impostazioni</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Usa archivio velaria :</source>
        <translation>Use aphorism archive:</translation>
    </message>
    <message>
        <source>Archivio creato da :</source>
        <translation>Archive made by:</translation>
    </message>
    <message>
        <source>Email :</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>Clicca qui per spedire un&apos;email all&apos;autore</source>
        <translation>Click here to send the author an e-mail</translation>
    </message>
    <message>
        <source>Creato il :</source>
        <translation>Made on:</translation>
    </message>
    <message>
        <source>Mostra un velarium nuovo all&apos;avvio del sistema</source>
        <translation>Show a new aphorism when the session starts</translation>
    </message>
    <message>
        <source>Chiudi automaticamente dopo</source>
        <translation>Close by itself after</translation>
    </message>
    <message>
        <source>secondi</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Riproduci musica</source>
        <translation>Play music</translation>
    </message>
    <message>
        <source>Scelta archivio velaria</source>
        <translation>Choose an aphorism archive</translation>
    </message>
    <message>
        <source>Database velaria (*.pak)|*.pak</source>
        <translation>Aphorism database (*.pak)|*.pak</translation>
    </message>
    <message>
        <source>Scelta file audio</source>
        <translation>Choose a sound file</translation>
    </message>
    <message>
        <source>file midi (*.MID)|*.mid|file wav (*.WAV)|*.wav</source>
        <translation>MIDI file (*.MID)|*.mid|WAV file (*.WAV)|*.wav</translation>
    </message>
    <message>
        <source>Non è l&apos;aforisma di oggi</source>
        <translation>Not today&apos;s aphorism</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Per contattare l&apos;autore scrivere a :</source>
        <translation>To contact the author, write to:</translation>
    </message>
    <message>
        <source>Clicca qui per spedirmi un&apos;email</source>
        <translation>Click here to send me an e-mail</translation>
    </message>
    <message>
        <source>Per ottenere gli aggiornamenti fare riferimento a: </source>
        <translation>For updates, see: </translation>
    </message>
    <message>
        <source>Clicca qui per visitare il sito</source>
        <translation>Click here to visit the website</translation>
    </message>
    <message>
        <source>Aiuto</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Un altro</source>
        <translation>Another</translation>
    </message>
    <message>
        <source>Copia</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Aspetto</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Vai al sito</source>
        <translation>Go to website</translation>
    </message>
    <message>
        <source>Informazioni</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Esci</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Aspetto programma</source>
        <translation>Program appearance</translation>
    </message>
    <message>
        <source>Effetto</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Sfondo casuale</source>
        <translation>Random background</translation>
    </message>
    <message>
        <source> Colori </source>
        <translation> Colours </translation>
    </message>
    <message>
        <source>Motivo:</source>
        <translation>Theme:</translation>
    </message>
    <message>
        <source>Effetto grafico</source>
        <translation>Graphic effect</translation>
    </message>
    <message>
        <source>Operante su blocchi di</source>
        <translation>Working on blocks of</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Scegli l&apos;archivio velaria</source>
        <translation>Choose the aphorism archive</translation>
    </message>
    <message>
        <source>Scegli il file audio</source>
        <translation>Choose the sound file</translation>
    </message>
    <message>
        <source>Secondi prima della chiusura automatica</source>
        <translation>Seconds before closing by itself</translation>
    </message>
    <message>
        <source>Pagine</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Cornice</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>Operante su blocchi di pixels</source>
        <translation>Working on blocks of pixels</translation>
    </message>
    <message>
        <source>della finestra</source>
        <translation>of the window</translation>
    </message>
    <message>
        <source>del menu</source>
        <translation>of the menu</translation>
    </message>
    <message>
        <source>%1: rosso %2, verde %3, blu %4</source>
        <translation>%1: red %2, green %3, blue %4</translation>
    </message>
    <message>
        <source>Sfondo</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Testo</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Bordo</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Testo menu</source>
        <translation>Menu text</translation>
    </message>
    <message>
        <source>Ombra</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Evidenziato</source>
        <translation>Highlight</translation>
    </message>
    <message>
        <source>Testo evidenziato</source>
        <translation>Highlighted text</translation>
    </message>
    <message>
        <source>Ombra linea</source>
        <translation>Line shadow</translation>
    </message>
    <message>
        <source>Sfumatura 1</source>
        <translation>Gradient 1</translation>
    </message>
    <message>
        <source>Sfumatura 2</source>
        <translation>Gradient 2</translation>
    </message>
    <message>
        <source>Test barra titolo</source>
        <translation>Title bar text</translation>
    </message>
</context>
<context>
    <name>Vlpak</name>
    <message>
        <source>La password inserita è errata!</source>
        <translation>The password you entered is wrong!</translation>
    </message>
    <message>
        <source>la password contiene un carattere che Windows-1252 non può rappresentare</source>
        <translation>the password holds a character that Windows-1252 cannot store</translation>
    </message>
    <message>
        <source>nessuna password sullo standard input</source>
        <translation>no password on standard input</translation>
    </message>
    <message>
        <source>l&apos;archivio è protetto e non c&apos;è un terminale su cui chiederne la password; usare --password-stdin</source>
        <translation>the archive is protected and there is no terminal to ask for its password; use --password-stdin</translation>
    </message>
    <message>
        <source>%1: non è un archivio, o è un archivio danneggiato (Stream read error)</source>
        <translation>%1: not an archive, or a damaged one (Stream read error)</translation>
    </message>
    <message>
        <source>(non è una data valida)</source>
        <translation>(not a valid date)</translation>
    </message>
    <message>
        <source>SOURCE_DATE_EPOCH non è un numero di secondi dal 1970: %1</source>
        <translation>SOURCE_DATE_EPOCH is not a number of seconds since 1970: %1</translation>
    </message>
    <message>
        <source>il nome dell&apos;autore contiene un carattere che Windows-1252 non può rappresentare</source>
        <translation>the author name holds a character that Windows-1252 cannot store</translation>
    </message>
    <message>
        <source>il nome dell&apos;autore supera i %1 caratteri</source>
        <translation>the author name is longer than %1 characters</translation>
    </message>
    <message>
        <source>l&apos;indirizzo e-mail contiene un carattere che Windows-1252 non può rappresentare</source>
        <translation>the e-mail address holds a character that Windows-1252 cannot store</translation>
    </message>
    <message>
        <source>l&apos;indirizzo e-mail supera i %1 caratteri</source>
        <translation>the e-mail address is longer than %1 characters</translation>
    </message>
    <message>
        <source>la password supera i %1 caratteri</source>
        <translation>the password is longer than %1 characters</translation>
    </message>
    <message>
        <source>%1: è un archivio, non un file di testo (gli argomenti sono nell&apos;ordine giusto?); non è stato scritto nulla</source>
        <translation>%1: an archive, not a text file (are the arguments in the right order?); nothing written</translation>
    </message>
    <message>
        <source>%1: è anche un file letto da questo comando (%2); non è stato scritto nulla</source>
        <translation>%1: also an input of this command (%2); nothing written</translation>
    </message>
    <message>
        <source>%1; inoltre non è stato possibile riportare %2 com&apos;era</source>
        <translation>%1; and %2 could not be put back as it was</translation>
    </message>
    <message>
        <source>%1; %2 è rimasto com&apos;era</source>
        <translation>%1; %2 left as it was</translation>
    </message>
    <message>
        <source>la password non si passa mai sulla riga di comando; usare --password-stdin</source>
        <translation>passwords are never taken from the command line; use --password-stdin</translation>
    </message>
    <message>
        <source>opzione sconosciuta: %1 (vedere vlpak --help)</source>
        <translation>unknown option %1 (see vlpak --help)</translation>
    </message>
    <message>
        <source>l&apos;opzione --%1 vuole un valore</source>
        <translation>option --%1 needs a value</translation>
    </message>
    <message>
        <source>numero di argomenti errato (vedere vlpak --help)</source>
        <translation>wrong number of arguments (see vlpak --help)</translation>
    </message>
    <message>
        <source>%1:%2: scartata: %3
</source>
        <translation>%1:%2: skipped: %3
</translation>
    </message>
    <message>
        <source>nessuna voce da importare; non è stato scritto nulla</source>
        <translation>no entry to import; nothing written</translation>
    </message>
    <message>
        <source>%1 voci; un&apos;importazione ne accetta al massimo %2</source>
        <translation>%1 entries; an import takes at most %2</translation>
    </message>
    <message>
        <source>%1 importate, %2 scartate
</source>
        <translation>%1 imported, %2 skipped
</translation>
    </message>
    <message>
        <source>%1: %2, che un file di fortune non può contenere</source>
        <translation>%1: %2, which a fortune file cannot hold</translation>
    </message>
    <message>
        <source>vlpak: %1 voci senza testo non esportate
</source>
        <translation>vlpak: %1 entries without text left out
</translation>
    </message>
    <message>
        <source>%1: più di %2 righe; un archivio contiene al massimo %3 voci</source>
        <translation>%1: more than %2 lines; an archive holds at most %3 entries</translation>
    </message>
    <message>
        <source>%1: il file non si può leggere</source>
        <translation>%1: the file cannot be read</translation>
    </message>
    <message>
        <source>%1: %2; righe: %3</source>
        <translation>%1: %2 on line(s) %3</translation>
    </message>
    <message>
        <source>%1: %2 voci; un archivio ne contiene al massimo %3</source>
        <translation>%1: %2 entries; an archive holds at most %3</translation>
    </message>
    <message>
        <source>%1: la voce %2 contiene una tabulazione, un a capo o un carattere NUL, che un file di testo non può contenere</source>
        <translation>%1: entry %2 holds a tab, line break or NUL that a text file cannot hold</translation>
    </message>
    <message>
        <source>impossibile scrivere sullo standard output</source>
        <translation>cannot write to standard output</translation>
    </message>
    <message>
        <source>Autore:         %1
</source>
        <translation>Author:      %1
</translation>
    </message>
    <message>
        <source>E-mail:         %1
</source>
        <translation>E-mail:      %1
</translation>
    </message>
    <message>
        <source>Impacchettato:  %1
</source>
        <translation>Packed:      %1
</translation>
    </message>
    <message>
        <source>Creato:         %1
</source>
        <translation>Constructed: %1
</translation>
    </message>
    <message>
        <source>Demo:           sì (%1)
</source>
        <translation>Demo:        yes (%1)
</translation>
    </message>
    <message>
        <source>Demo:           no (%1)
</source>
        <translation>Demo:        no (%1)
</translation>
    </message>
    <message>
        <source>Password:       nessuna
</source>
        <translation>Password:    none
</translation>
    </message>
    <message>
        <source>Password:       impostata
</source>
        <translation>Password:    set
</translation>
    </message>
    <message>
        <source>Voci:           %1
</source>
        <translation>Entries:     %1
</translation>
    </message>
    <message>
        <source>--date vuole una data del calendario come AAAA-MM-GG, non %1</source>
        <translation>--date wants a calendar date as YYYY-MM-DD, not %1</translation>
    </message>
    <message>
        <source>%1: l&apos;archivio non ha voci</source>
        <translation>%1: the archive has no entries</translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Password: </translation>
    </message>
    <message>
        <source>nessun comando (vedere vlpak --help)</source>
        <translation>no command given (see vlpak --help)</translation>
    </message>
    <message>
        <source>comando sconosciuto: %1 (vedere vlpak --help)</source>
        <translation>unknown command %1 (see vlpak --help)</translation>
    </message>
    <message>
        <source>non registrata</source>
        <translation>not recorded</translation>
    </message>
    <message>
        <source>(standard input)</source>
        <translation>(standard input)</translation>
    </message>
    <message>
        <source>impossibile leggere lo standard input</source>
        <translation>cannot read standard input</translation>
    </message>
    <message>
        <source>--password-stdin e un file di nome &apos;-&apos; leggerebbero entrambi lo standard input; usarne uno solo</source>
        <translation>--password-stdin and a file named &apos;-&apos; would both read standard input; use only one</translation>
    </message>
    <message>
        <source>lo standard input (&apos;-&apos;) si può leggere una volta sola</source>
        <translation>standard input (&apos;-&apos;) can be read only once</translation>
    </message>
    <message>
        <source>%1 scrive due file (il testo e il suo indice .dat) e non può scriverli sullo standard output (&apos;-&apos;); indicare un nome di file</source>
        <translation>%1 writes two files (the text and its .dat index) and cannot write them to standard output (&apos;-&apos;); give a file name</translation>
    </message>
    <message>
        <source>un archivio non si scrive su un terminale: redirigere lo standard output in un file o in un comando</source>
        <translation>an archive is not written to a terminal: redirect standard output to a file or a command</translation>
    </message>
    <message>
        <source>vlpak: %1 voci con caratteri di controllo, esportati come &apos;?&apos;
</source>
        <translation>vlpak: %1 entries with control characters, exported as &apos;?&apos;
</translation>
    </message>
    <message>
        <source>uso:
  vlpak pack [--author NOME] [--email INDIRIZZO] [--password-stdin] TESTO.txt ARCHIVIO.pak
  vlpak unpack [--password-stdin] ARCHIVIO.pak TESTO.txt
  vlpak info ARCHIVIO.pak
  vlpak today [--date AAAA-MM-GG] ARCHIVIO.pak
  vlpak import-fortune [--author NOME] [--email INDIRIZZO] [--password-stdin] FILE... ARCHIVIO.pak
  vlpak export-fortune [--password-stdin] ARCHIVIO.pak FILE    (scrive anche l&apos;indice FILE.dat)
  vlpak --help | --version
Un file di nome &apos;-&apos; è lo standard input, se il comando lo legge, o lo standard output, se lo scrive
(unpack vi scrive il testo in UTF-8; pack e import-fortune l&apos;archivio, ma mai su un terminale).
export-fortune scrive due file e non accetta &apos;-&apos; come FILE. &apos;-&apos; non si usa con --password-stdin,
che legge anch&apos;esso lo standard input. Dopo &apos;--&apos; ogni parola è un nome di file, anche se inizia con &apos;-&apos;.
La password non si passa mai sulla riga di comando: viene chiesta sul terminale, oppure letta
come una riga dallo standard input con --password-stdin.
pack e import-fortune registrano come data di impacchettamento l&apos;ora attuale, oppure
SOURCE_DATE_EPOCH quando è impostata.
</source>
        <translation>usage:
  vlpak pack [--author NAME] [--email ADDR] [--password-stdin] IN.txt OUT.pak
  vlpak unpack [--password-stdin] IN.pak OUT.txt
  vlpak info IN.pak
  vlpak today [--date YYYY-MM-DD] IN.pak
  vlpak import-fortune [--author NAME] [--email ADDR] [--password-stdin] IN... OUT.pak
  vlpak export-fortune [--password-stdin] IN.pak OUT    (also writes the index OUT.dat)
  vlpak --help | --version
A file named &apos;-&apos; is standard input where the command reads it, standard output where it writes it
(unpack writes the text there in UTF-8; pack and import-fortune the archive, but never to a terminal).
export-fortune writes two files and does not take &apos;-&apos; as OUT. &apos;-&apos; is not used with --password-stdin,
which reads standard input too. After &apos;--&apos; every word is a file name, even one beginning with &apos;-&apos;.
A password is never taken from the command line: it is asked on the terminal, or read
as one line from standard input with --password-stdin.
pack and import-fortune record the current time as the packing date, or SOURCE_DATE_EPOCH
when it is set.
</translation>
    </message>
</context>
</TS>
