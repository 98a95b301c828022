<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>DetailsDialog</name>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>&amp;Sort by:</source>
        <translation>&amp;Sortieren nach:</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>Si&amp;zes:</source>
        <translation>&amp;Größen:</translation>
    </message>
    <message>
        <source>Sizes</source>
        <translation>Größen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titelnummer</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Playing Time</source>
        <translation>Spieldauer</translation>
    </message>
    <message>
        <source>Bit Rate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Title From Tags</source>
        <translation>Titel aus den Tags</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>Summen</translation>
    </message>
    <message>
        <source>Totals of sub-folders</source>
        <translation>Summen der Unterordner</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Endung</translation>
    </message>
    <message>
        <source>kB</source>
        <translation>kB</translation>
    </message>
    <message>
        <source>KiB</source>
        <translation>KiB</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
</context>
<context>
    <name>FontChooser</name>
    <message>
        <source>Western</source>
        <translation>Westlich</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Hangul</source>
        <translation>Hangul</translation>
    </message>
    <message>
        <source>Chinese (GB2312)</source>
        <translation>Chinesisch (GB2312)</translation>
    </message>
    <message>
        <source>Chinese (Big5)</source>
        <translation>Chinesisch (Big5)</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamesisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Baltisch</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Kyrillisch</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thai</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Mitteleuropäisch</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Olivgrün</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsie</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Türkis</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Other (%1)</source>
        <translation>Andere (%1)</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Andere...</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Farbe:</translation>
    </message>
    <message>
        <source>Sc&amp;ript:</source>
        <translation>Zeichensat&amp;z:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Tabulon Help</source>
        <translation>Tabulon-Hilfe</translation>
    </message>
    <message>
        <source>&lt;b&gt;Making a listing&lt;/b&gt;</source>
        <translation>&lt;b&gt;Eine Liste erstellen&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Click a drive or folder in the tree to open it; click it again to close it.&lt;/p&gt;&lt;p&gt;Right-click a folder and choose &lt;i&gt;List Folder&lt;/i&gt; to add it to the listing, or &lt;i&gt;List Sub-Folders&lt;/i&gt; to add every folder below it. The &lt;i&gt;UnList&lt;/i&gt; commands take them out again.&lt;/p&gt;&lt;p&gt;The listing on the right shows, for each listed folder, its name and the files that match the pattern chosen under &lt;i&gt;View, Options&lt;/i&gt;. &lt;i&gt;Item Font&lt;/i&gt; and &lt;i&gt;Folder Font&lt;/i&gt; set how the two kinds of line look.&lt;/p&gt;&lt;p&gt;You can edit the listing by hand, save it with &lt;i&gt;File, Save As&lt;/i&gt; or print it with &lt;i&gt;File, Print&lt;/i&gt;. Any change of marks, fonts or options rebuilds the listing and discards hand edits.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Laufwerke und Ordner im Baum öffnen sich mit einem Klick und schließen sich mit einem zweiten.&lt;/p&gt;&lt;p&gt;Klicken Sie mit der rechten Maustaste auf einen Ordner und wählen Sie &lt;i&gt;Ordner aufnehmen&lt;/i&gt;, um ihn in die Liste aufzunehmen, oder &lt;i&gt;Unterordner aufnehmen&lt;/i&gt; für jeden Ordner darunter. Die Befehle &lt;i&gt;Entfernen&lt;/i&gt; nehmen sie wieder heraus.&lt;/p&gt;&lt;p&gt;Die Liste rechts zeigt für jeden aufgenommenen Ordner seinen Namen und die Dateien, die zum Muster unter &lt;i&gt;Ansicht, Optionen&lt;/i&gt; passen. &lt;i&gt;Schrift der Einträge&lt;/i&gt; und &lt;i&gt;Schrift der Ordner&lt;/i&gt; legen fest, wie die beiden Arten von Zeilen aussehen.&lt;/p&gt;&lt;p&gt;Sie können die Liste von Hand bearbeiten, mit &lt;i&gt;Datei, Speichern unter&lt;/i&gt; speichern oder mit &lt;i&gt;Datei, Drucken&lt;/i&gt; drucken. Jede Änderung an Markierungen, Schriften oder Optionen baut die Liste neu auf und verwirft Änderungen von Hand.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Tabulon</source>
        <translation>Über Tabulon</translation>
    </message>
    <message>
        <source>Version %1&lt;br&gt;&lt;br&gt;Printable listings of folders.</source>
        <translation>Version %1&lt;br&gt;&lt;br&gt;Druckbare Listen von Ordnern.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Add String To List?</source>
        <translation>Text in die Liste aufnehmen?</translation>
    </message>
    <message>
        <source>Remove String From List?</source>
        <translation>Text aus der Liste entfernen?</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
</context>
<context>
    <name>NodeMenu</name>
    <message>
        <source>Catalo&amp;g Drive...</source>
        <translation>Laufwerk &amp;katalogisieren...</translation>
    </message>
    <message>
        <source>Catalo&amp;g Folder...</source>
        <translation>Ordner &amp;katalogisieren...</translation>
    </message>
    <message>
        <source>&amp;List Folder</source>
        <translation>Ordner &amp;aufnehmen</translation>
    </message>
    <message>
        <source>&amp;UnList Folder</source>
        <translation>Ordner &amp;entfernen</translation>
    </message>
    <message>
        <source>List &amp;Sub-Folders</source>
        <translation>&amp;Unterordner aufnehmen</translation>
    </message>
    <message>
        <source>UnList Sub-&amp;Folders</source>
        <translation>Unterordner ent&amp;fernen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>Compare With &amp;Disc...</source>
        <translation>Mit &amp;Datenträger vergleichen...</translation>
    </message>
    <message>
        <source>Compare &amp;With Catalog...</source>
        <translation>Mit Katalog &amp;vergleichen...</translation>
    </message>
</context>
<context>
    <name>OptionsDialogWindow</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>List Item Names</source>
        <translation>Dateinamen auflisten</translation>
    </message>
    <message>
        <source>Include Extensions</source>
        <translation>Mit Dateiendungen</translation>
    </message>
    <message>
        <source>List Folder Names</source>
        <translation>Ordnernamen auflisten</translation>
    </message>
    <message>
        <source>Include Empty Folders</source>
        <translation>Mit leeren Ordnern</translation>
    </message>
    <message>
        <source>Items Lower Case</source>
        <translation>Dateien in Kleinbuchstaben</translation>
    </message>
    <message>
        <source>Folders Lower Case</source>
        <translation>Ordner in Kleinbuchstaben</translation>
    </message>
    <message>
        <source>Items Upper Case</source>
        <translation>Dateien in Großbuchstaben</translation>
    </message>
    <message>
        <source>Folders Upper Case</source>
        <translation>Ordner in Großbuchstaben</translation>
    </message>
    <message>
        <source>Complete Path For Folder Names</source>
        <translation>Vollständiger Pfad als Ordnername</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>Endungen</translation>
    </message>
    <message>
        <source>Nothing skipped; e.g. *live*;*.tmp</source>
        <translation>Nichts ausgelassen; z.&#x202f;B. *live*;*.tmp</translation>
    </message>
    <message>
        <source>Files that match are left out of the listing; join several patterns with &apos;;&apos;.</source>
        <translation>Passende Dateien bleiben aus der Liste heraus; mehrere Muster mit „;“ verbinden.</translation>
    </message>
    <message>
        <source>&amp;Skip:</source>
        <translation>&amp;Auslassen:</translation>
    </message>
    <message>
        <source>No folder skipped; e.g. *live*;Demos</source>
        <translation>Kein Ordner ausgelassen; z.&#x202f;B. *live*;Demos</translation>
    </message>
    <message>
        <source>Folders that match are neither read, marked by List Sub-Folders nor listed; join several patterns with &apos;;&apos;.</source>
        <translation>Passende Ordner werden weder gelesen noch von „Unterordner aufnehmen“ markiert noch aufgelistet; mehrere Muster mit „;“ verbinden.</translation>
    </message>
    <message>
        <source>Skip &amp;folders:</source>
        <translation>&amp;Ordner auslassen:</translation>
    </message>
    <message>
        <source>How many levels below its folder List Sub-Folders marks.</source>
        <translation>Wie viele Ebenen unter seinem Ordner „Unterordner aufnehmen“ markiert.</translation>
    </message>
    <message>
        <source>&amp;Levels:</source>
        <translation>E&amp;benen:</translation>
    </message>
    <message>
        <source>Include hidden folders</source>
        <translation>Mit versteckten Ordnern</translation>
    </message>
    <message>
        <source>Show and walk the folders whose names begin with a dot.</source>
        <translation>Ordner, deren Name mit einem Punkt beginnt, zeigen und durchlaufen.</translation>
    </message>
    <message>
        <source>Indent by depth</source>
        <translation>Nach Tiefe einrücken</translation>
    </message>
    <message>
        <source>Each folder&apos;s header is indented one step for each level below the highest listed folder.</source>
        <translation>Die Überschrift jedes Ordners wird für jede Ebene unter dem höchsten aufgenommenen Ordner um eine Stufe eingerückt.</translation>
    </message>
    <message>
        <source>&amp;Remember settings between runs</source>
        <translation>Einstellungen &amp;merken</translation>
    </message>
    <message>
        <source>Start with the options, fonts, details, page setup and save folder chosen last; off, every start is with the defaults.</source>
        <translation>Mit den zuletzt gewählten Optionen, Schriften, Details, der Seiteneinrichtung und dem Speicherordner starten; aus, beginnt jeder Start mit den Standardwerten.</translation>
    </message>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>List at most this many files of each folder, then a line saying how many more there are; empty for all.</source>
        <translation>Höchstens so viele Dateien je Ordner auflisten, dann eine Zeile, wie viele es noch sind; leer für alle.</translation>
    </message>
    <message>
        <source>File li&amp;mit:</source>
        <translation>&amp;Höchstzahl Dateien:</translation>
    </message>
</context>
<context>
    <name>PageSetupDialog</name>
    <message>
        <source>Page Setup</source>
        <translation>Seite einrichten</translation>
    </message>
    <message>
        <source>&amp;Heading on each page: title and date</source>
        <translation>&amp;Kopfzeile auf jeder Seite: Titel und Datum</translation>
    </message>
    <message>
        <source>the first listed folder&apos;s name</source>
        <translation>der Name des ersten aufgenommenen Ordners</translation>
    </message>
    <message>
        <source>Page &amp;numbers: &quot;Page N of M&quot; at the foot</source>
        <translation>Seiten&amp;zahlen: „Seite N von M“ in der Fußzeile</translation>
    </message>
    <message>
        <source>&amp;Columns per page:</source>
        <translation>&amp;Spalten je Seite:</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>The printer&apos;s own</source>
        <translation>Wie am Drucker eingestellt</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>US-Letter</translation>
    </message>
    <message>
        <source>&amp;Paper:</source>
        <translation>&amp;Papier:</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>The details do not fit a column, even beside a short name: the cells that would run past its edge are left out.</source>
        <translation>Die Details passen nicht in eine Spalte, auch nicht neben einem kurzen Namen: Die Angaben, die über ihren Rand hinausreichten, werden weggelassen.</translation>
    </message>
    <message>
        <source>&amp;Landscape</source>
        <translation>&amp;Querformat</translation>
    </message>
    <message>
        <source>&amp;Fewer Columns</source>
        <translation>&amp;Weniger Spalten</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Word Doc (*.doc)</source>
        <translation>Word-Dokument (*.doc)</translation>
    </message>
    <message>
        <source>Plain Text, Aligned (*.txt)</source>
        <translation>Nur Text, ausgerichtet (*.txt)</translation>
    </message>
    <message>
        <source>Rich Text (*.rtf)</source>
        <translation>Rich Text (*.rtf)</translation>
    </message>
    <message>
        <source>Web Page (*.html)</source>
        <translation>Webseite (*.html)</translation>
    </message>
    <message>
        <source>Plain Text (*.txt)</source>
        <translation>Nur Text (*.txt)</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>OpenDocument Text (*.odt)</source>
        <translation>OpenDocument-Text (*.odt)</translation>
    </message>
    <message>
        <source>CSV of the listed folders, not the pane (*.csv)</source>
        <translation>CSV der aufgenommenen Ordner, nicht des Bereichs (*.csv)</translation>
    </message>
    <message>
        <source>JSON of the listed folders, not the pane (*.json)</source>
        <translation>JSON der aufgenommenen Ordner, nicht des Bereichs (*.json)</translation>
    </message>
    <message>
        <source>Web Page, Browsable (*.html)</source>
        <translation>Webseite zum Durchblättern (*.html)</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
</context>
<context>
    <name>tabulon::ui::FindWindow</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files and folders</source>
        <translation>Dateien und Ordner</translation>
    </message>
    <message>
        <source>Include &amp;live drives</source>
        <translation>&amp;Vorhandene Laufwerke einbeziehen</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>Sto&amp;pp</translation>
    </message>
    <message>
        <source>&amp;List Result Folders</source>
        <translation>&amp;Ergebnisordner aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Save Results As...</source>
        <translation>Ergebnisse speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Catalog or Drive</source>
        <translation>Katalog oder Laufwerk</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Muster:</translation>
    </message>
    <message>
        <source>Fin&amp;d:</source>
        <translation>&amp;Art:</translation>
    </message>
    <message>
        <source>&amp;Catalogs:</source>
        <translation>&amp;Kataloge:</translation>
    </message>
    <message>
        <source>Save Results As</source>
        <translation>Ergebnisse speichern unter</translation>
    </message>
    <message>
        <source>Finding...</source>
        <translation>Suche läuft...</translation>
    </message>
    <message numerus="yes">
        <source>Finding... %n found</source>
        <translation>
            <numerusform>Suche läuft... %n gefunden</numerusform>
            <numerusform>Suche läuft... %n gefunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %n found</source>
        <translation>
            <numerusform>Angehalten: %n gefunden</numerusform>
            <numerusform>Angehalten: %n gefunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n found</source>
        <translation>
            <numerusform>%n gefunden</numerusform>
            <numerusform>%n gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 lässt sich nicht öffnen: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n folders listed</source>
        <translation>
            <numerusform>%n Ordner aufgenommen</numerusform>
            <numerusform>%n Ordner aufgenommen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n results saved</source>
        <translation>
            <numerusform>%n Ergebnis gespeichert</numerusform>
            <numerusform>%n Ergebnisse gespeichert</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation>%1 lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>Suc&amp;hen...</translation>
    </message>
    <message>
        <source>%1 is in the catalog &apos;%2&apos;, which the tree does not show</source>
        <translation>%1 liegt im Katalog „%2“, den der Baum nicht zeigt</translation>
    </message>
    <message numerus="yes">
        <source>; %n results are in catalogs that the tree does not show</source>
        <translation>
            <numerusform>; %n Ergebnis liegt in einem Katalog, den der Baum nicht zeigt</numerusform>
            <numerusform>; %n Ergebnisse liegen in Katalogen, die der Baum nicht zeigt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tabulon::ui::MainWindow</name>
    <message>
        <source>&amp;Catalogs File...</source>
        <translation>&amp;Katalogdatei...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Save As</source>
        <translation>&amp;Speichern unter</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Druck&amp;vorschau</translation>
    </message>
    <message>
        <source>Page Set&amp;up...</source>
        <translation>Seite ein&amp;richten...</translation>
    </message>
    <message>
        <source>Prese&amp;ts...</source>
        <translation>Vor&amp;gaben...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Item Font</source>
        <translation>Schrift der &amp;Einträge</translation>
    </message>
    <message>
        <source>&amp;Folder Font</source>
        <translation>Schrift der &amp;Ordner</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>O&amp;ptionen...</translation>
    </message>
    <message>
        <source>&amp;Details...</source>
        <translation>&amp;Details...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber Tabulon</translation>
    </message>
    <message>
        <source>&amp;All Drives</source>
        <translation>&amp;Alle Laufwerke</translation>
    </message>
    <message>
        <source>&amp;Volume Details in Headers</source>
        <translation>Datenträgerangaben in &amp;Überschriften</translation>
    </message>
    <message>
        <source>Save changes to the listing?</source>
        <translation>Änderungen an der Liste speichern?</translation>
    </message>
    <message>
        <source>The settings could not be kept: %1</source>
        <translation>Die Einstellungen ließen sich nicht sichern: %1</translation>
    </message>
    <message>
        <source>Read &amp;details (playing time, bit rate, tags)</source>
        <translation>&amp;Details lesen (Spieldauer, Bitrate, Tags)</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Catalog Drive</source>
        <translation>Laufwerk katalogisieren</translation>
    </message>
    <message>
        <source>Catalog Folder</source>
        <translation>Ordner katalogisieren</translation>
    </message>
    <message>
        <source>A catalog&apos;s name must be text without control characters.</source>
        <translation>Der Name eines Katalogs muss Text ohne Steuerzeichen sein.</translation>
    </message>
    <message>
        <source>There is a catalog named &apos;%1&apos; already.</source>
        <translation>Es gibt schon einen Katalog namens „%1“.</translation>
    </message>
    <message>
        <source>Catalogs File</source>
        <translation>Katalogdatei</translation>
    </message>
    <message>
        <source>Catalogs (*.db)</source>
        <translation>Kataloge (*.db)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Compare With Disc</source>
        <translation>Mit Datenträger vergleichen</translation>
    </message>
    <message>
        <source>Compare the catalog &apos;%1&apos; with:</source>
        <translation>Den Katalog „%1“ vergleichen mit:</translation>
    </message>
    <message>
        <source>The &amp;disc or folder</source>
        <translation>&amp;Datenträger oder Ordner</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>D&amp;urchsuchen...</translation>
    </message>
    <message>
        <source>Another &amp;catalog</source>
        <translation>Anderer &amp;Katalog</translation>
    </message>
    <message>
        <source>Compare With Catalog</source>
        <translation>Mit Katalog vergleichen</translation>
    </message>
    <message>
        <source>Compare %1 with the catalog:</source>
        <translation>%1 vergleichen mit dem Katalog:</translation>
    </message>
    <message>
        <source>&amp;Catalog:</source>
        <translation>&amp;Katalog:</translation>
    </message>
    <message>
        <source>There is no catalog named &apos;%1&apos;.</source>
        <translation>Es gibt keinen Katalog namens „%1“.</translation>
    </message>
    <message>
        <source>Its disc is not here; it was at %1.</source>
        <translation>Sein Datenträger ist nicht eingelegt; er war unter %1.</translation>
    </message>
    <message>
        <source>the catalog &apos;%1&apos;</source>
        <translation>der Katalog „%1“</translation>
    </message>
    <message>
        <source>The catalog &apos;%1&apos; and %2 are the same.</source>
        <translation>Der Katalog „%1“ und %2 sind gleich.</translation>
    </message>
    <message>
        <source>These folders could not be read, so a difference may hide there:
</source>
        <translation>Diese Ordner ließen sich nicht lesen; dort kann sich ein Unterschied verbergen:
</translation>
    </message>
    <message>
        <source>Its disc is here, %1.</source>
        <translation>Sein Datenträger ist da: %1.</translation>
    </message>
</context>
<context>
    <name>tabulon::ui::PresetsDialog</name>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>A name for Save Current or Rename</source>
        <translation>Ein Name für „Aktuelle sichern“ oder „Umbenennen“</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Use</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>Set every option, font, detail and page setup the preset holds, and list again.</source>
        <translation>Alle Optionen, Schriften, Details und die Seiteneinrichtung der Vorgabe setzen und neu auflisten.</translation>
    </message>
    <message>
        <source>&amp;Save Current</source>
        <translation>Aktuelle &amp;sichern</translation>
    </message>
    <message>
        <source>Keep the settings as they are now under the name given.</source>
        <translation>Die Einstellungen, wie sie jetzt sind, unter dem angegebenen Namen sichern.</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation>Die Vorgabe „%1“ löschen?</translation>
    </message>
</context>
<context>
    <name>tabulon::ui::ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reading folders...</source>
        <translation>Ordner werden gelesen...</translation>
    </message>
    <message>
        <source>Making the listing...</source>
        <translation>Liste wird erstellt...</translation>
    </message>
    <message>
        <source>Folders read: %1</source>
        <translation>Gelesene Ordner: %1</translation>
    </message>
    <message>
        <source>Folders listed: %1</source>
        <translation>Aufgenommene Ordner: %1</translation>
    </message>
</context>
<context>
    <name>tabulon::ui::TreePane</name>
    <message>
        <source>My Computer</source>
        <translation>Arbeitsplatz</translation>
    </message>
    <message>
        <source>Catalogs</source>
        <translation>Kataloge</translation>
    </message>
</context>
</TS>
