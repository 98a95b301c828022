<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>DetailsDialog</name>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>&amp;Sort by:</source>
        <translation>&amp;Trier par&#xa0;:</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Trier par</translation>
    </message>
    <message>
        <source>Si&amp;zes:</source>
        <translation>Tai&amp;lles&#xa0;:</translation>
    </message>
    <message>
        <source>Sizes</source>
        <translation>Tailles</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Piste</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artiste</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Playing Time</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Bit Rate</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Title From Tags</source>
        <translation>Titre des étiquettes</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>Totaux</translation>
    </message>
    <message>
        <source>Totals of sub-folders</source>
        <translation>Totaux des sous-dossiers</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Décroissant</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extension</translation>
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
        <translation>octets</translation>
    </message>
</context>
<context>
    <name>FontChooser</name>
    <message>
        <source>Western</source>
        <translation>Occidental</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonais</translation>
    </message>
    <message>
        <source>Hangul</source>
        <translation>Hangûl</translation>
    </message>
    <message>
        <source>Chinese (GB2312)</source>
        <translation>Chinois (GB2312)</translation>
    </message>
    <message>
        <source>Chinese (Big5)</source>
        <translation>Chinois (Big5)</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grec</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turc</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamien</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hébreu</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabe</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Balte</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cyrillique</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thaï</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Europe centrale</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Bordeaux</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Bleu marine</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Bleu canard</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Argent</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Vert clair</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Turquoise</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Other (%1)</source>
        <translation>Autre (%1)</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisée</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Autre...</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Couleur&#xa0;:</translation>
    </message>
    <message>
        <source>Sc&amp;ript:</source>
        <translation>Écritu&amp;re&#xa0;:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Tabulon Help</source>
        <translation>Aide de Tabulon</translation>
    </message>
    <message>
        <source>&lt;b&gt;Making a listing&lt;/b&gt;</source>
        <translation>&lt;b&gt;Faire une liste&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Click a drive or folder in the tree to open it; click it again to close it.&lt;/p&gt;&lt;p&gt;Right-click a folder and choose &lt;i&gt;List Folder&lt;/i&gt; to add it to the listing, or &lt;i&gt;List Sub-Folders&lt;/i&gt; to add every folder below it. The &lt;i&gt;UnList&lt;/i&gt; commands take them out again.&lt;/p&gt;&lt;p&gt;The listing on the right shows, for each listed folder, its name and the files that match the pattern chosen under &lt;i&gt;View, Options&lt;/i&gt;. &lt;i&gt;Item Font&lt;/i&gt; and &lt;i&gt;Folder Font&lt;/i&gt; set how the two kinds of line look.&lt;/p&gt;&lt;p&gt;You can edit the listing by hand, save it with &lt;i&gt;File, Save As&lt;/i&gt; or print it with &lt;i&gt;File, Print&lt;/i&gt;. Any change of marks, fonts or options rebuilds the listing and discards hand edits.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Cliquez sur un lecteur ou un dossier dans l’arborescence pour l’ouvrir&#x202f;; cliquez de nouveau pour le fermer.&lt;/p&gt;&lt;p&gt;Cliquez avec le bouton droit sur un dossier et choisissez &lt;i&gt;Lister le dossier&lt;/i&gt; pour l’ajouter à la liste, ou &lt;i&gt;Lister les sous-dossiers&lt;/i&gt; pour ajouter tous les dossiers qu’il contient. Les commandes &lt;i&gt;Retirer&lt;/i&gt; les enlèvent de nouveau.&lt;/p&gt;&lt;p&gt;La liste à droite montre, pour chaque dossier listé, son nom et les fichiers qui correspondent au motif choisi sous &lt;i&gt;Affichage, Options&lt;/i&gt;. &lt;i&gt;Police des éléments&lt;/i&gt; et &lt;i&gt;Police des dossiers&lt;/i&gt; règlent l’apparence des deux sortes de lignes.&lt;/p&gt;&lt;p&gt;Vous pouvez modifier la liste à la main, l’enregistrer avec &lt;i&gt;Fichier, Enregistrer sous&lt;/i&gt; ou l’imprimer avec &lt;i&gt;Fichier, Imprimer&lt;/i&gt;. Tout changement de marques, de polices ou d’options reconstruit la liste et efface les modifications faites à la main.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Tabulon</source>
        <translation>À propos de Tabulon</translation>
    </message>
    <message>
        <source>Version %1&lt;br&gt;&lt;br&gt;Printable listings of folders.</source>
        <translation>Version %1&lt;br&gt;&lt;br&gt;Des listes de dossiers à imprimer.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Add String To List?</source>
        <translation>Ajouter le texte à la liste&#x202f;?</translation>
    </message>
    <message>
        <source>Remove String From List?</source>
        <translation>Retirer le texte de la liste&#x202f;?</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
</context>
<context>
    <name>NodeMenu</name>
    <message>
        <source>Catalo&amp;g Drive...</source>
        <translation>&amp;Cataloguer le lecteur...</translation>
    </message>
    <message>
        <source>Catalo&amp;g Folder...</source>
        <translation>&amp;Cataloguer le dossier...</translation>
    </message>
    <message>
        <source>&amp;List Folder</source>
        <translation>&amp;Lister le dossier</translation>
    </message>
    <message>
        <source>&amp;UnList Folder</source>
        <translation>&amp;Retirer le dossier</translation>
    </message>
    <message>
        <source>List &amp;Sub-Folders</source>
        <translation>Lister les &amp;sous-dossiers</translation>
    </message>
    <message>
        <source>UnList Sub-&amp;Folders</source>
        <translation>Retirer les sous-&amp;dossiers</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Compare With &amp;Disc...</source>
        <translation>Com&amp;parer avec le disque...</translation>
    </message>
    <message>
        <source>Compare &amp;With Catalog...</source>
        <translation>Co&amp;mparer avec un catalogue...</translation>
    </message>
</context>
<context>
    <name>OptionsDialogWindow</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>List Item Names</source>
        <translation>Lister les noms des fichiers</translation>
    </message>
    <message>
        <source>Include Extensions</source>
        <translation>Avec les extensions</translation>
    </message>
    <message>
        <source>List Folder Names</source>
        <translation>Lister les noms des dossiers</translation>
    </message>
    <message>
        <source>Include Empty Folders</source>
        <translation>Avec les dossiers vides</translation>
    </message>
    <message>
        <source>Items Lower Case</source>
        <translation>Fichiers en minuscules</translation>
    </message>
    <message>
        <source>Folders Lower Case</source>
        <translation>Dossiers en minuscules</translation>
    </message>
    <message>
        <source>Items Upper Case</source>
        <translation>Fichiers en majuscules</translation>
    </message>
    <message>
        <source>Folders Upper Case</source>
        <translation>Dossiers en majuscules</translation>
    </message>
    <message>
        <source>Complete Path For Folder Names</source>
        <translation>Chemin complet comme nom de dossier</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>Nothing skipped; e.g. *live*;*.tmp</source>
        <translation>Rien d’exclu&#x202f;; p.&#xa0;ex. *live*;*.tmp</translation>
    </message>
    <message>
        <source>Files that match are left out of the listing; join several patterns with &apos;;&apos;.</source>
        <translation>Les fichiers qui correspondent sont exclus de la liste&#x202f;; séparez plusieurs motifs par «&#x202f;;&#x202f;».</translation>
    </message>
    <message>
        <source>&amp;Skip:</source>
        <translation>&amp;Exclure&#xa0;:</translation>
    </message>
    <message>
        <source>No folder skipped; e.g. *live*;Demos</source>
        <translation>Aucun dossier exclu&#x202f;; p.&#xa0;ex. *live*;Demos</translation>
    </message>
    <message>
        <source>Folders that match are neither read, marked by List Sub-Folders nor listed; join several patterns with &apos;;&apos;.</source>
        <translation>Les dossiers qui correspondent ne sont ni lus, ni marqués par «&#x202f;Lister les sous-dossiers&#x202f;», ni listés&#x202f;; séparez plusieurs motifs par «&#x202f;;&#x202f;».</translation>
    </message>
    <message>
        <source>Skip &amp;folders:</source>
        <translation>Exclure les &amp;dossiers&#xa0;:</translation>
    </message>
    <message>
        <source>How many levels below its folder List Sub-Folders marks.</source>
        <translation>Nombre de niveaux sous son dossier que «&#x202f;Lister les sous-dossiers&#x202f;» marque.</translation>
    </message>
    <message>
        <source>&amp;Levels:</source>
        <translation>&amp;Niveaux&#xa0;:</translation>
    </message>
    <message>
        <source>Include hidden folders</source>
        <translation>Avec les dossiers cachés</translation>
    </message>
    <message>
        <source>Show and walk the folders whose names begin with a dot.</source>
        <translation>Afficher et parcourir les dossiers dont le nom commence par un point.</translation>
    </message>
    <message>
        <source>Indent by depth</source>
        <translation>Indenter selon la profondeur</translation>
    </message>
    <message>
        <source>Each folder&apos;s header is indented one step for each level below the highest listed folder.</source>
        <translation>L’en-tête de chaque dossier est décalé d’un cran par niveau sous le dossier listé le plus haut.</translation>
    </message>
    <message>
        <source>&amp;Remember settings between runs</source>
        <translation>&amp;Retenir les réglages d’une session à l’autre</translation>
    </message>
    <message>
        <source>Start with the options, fonts, details, page setup and save folder chosen last; off, every start is with the defaults.</source>
        <translation>Démarrer avec les options, polices, détails, la mise en page et le dossier d’enregistrement choisis en dernier&#x202f;; sinon, chaque démarrage repart des réglages par défaut.</translation>
    </message>
    <message>
        <source>all</source>
        <translation>tous</translation>
    </message>
    <message>
        <source>List at most this many files of each folder, then a line saying how many more there are; empty for all.</source>
        <translation>Lister au plus ce nombre de fichiers par dossier, puis une ligne disant combien il en reste&#x202f;; vide pour tous.</translation>
    </message>
    <message>
        <source>File li&amp;mit:</source>
        <translation>&amp;Limite de fichiers&#xa0;:</translation>
    </message>
</context>
<context>
    <name>PageSetupDialog</name>
    <message>
        <source>Page Setup</source>
        <translation>Mise en page</translation>
    </message>
    <message>
        <source>&amp;Heading on each page: title and date</source>
        <translation>&amp;En-tête sur chaque page&#xa0;: titre et date</translation>
    </message>
    <message>
        <source>the first listed folder&apos;s name</source>
        <translation>le nom du premier dossier listé</translation>
    </message>
    <message>
        <source>Page &amp;numbers: &quot;Page N of M&quot; at the foot</source>
        <translation>&amp;Numéros de page&#xa0;: «&#x202f;Page N sur M&#x202f;» en bas</translation>
    </message>
    <message>
        <source>&amp;Columns per page:</source>
        <translation>&amp;Colonnes par page&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titre&#xa0;:</translation>
    </message>
    <message>
        <source>The printer&apos;s own</source>
        <translation>Celui de l’imprimante</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Lettre US</translation>
    </message>
    <message>
        <source>&amp;Paper:</source>
        <translation>&amp;Papier&#xa0;:</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Print Preview</source>
        <translation>Aperçu avant impression</translation>
    </message>
    <message>
        <source>The details do not fit a column, even beside a short name: the cells that would run past its edge are left out.</source>
        <translation>Les détails ne tiennent pas dans une colonne, même à côté d’un nom court&#xa0;: les cases qui dépasseraient de son bord sont omises.</translation>
    </message>
    <message>
        <source>&amp;Landscape</source>
        <translation>&amp;Paysage</translation>
    </message>
    <message>
        <source>&amp;Fewer Columns</source>
        <translation>&amp;Moins de colonnes</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Word Doc (*.doc)</source>
        <translation>Document Word (*.doc)</translation>
    </message>
    <message>
        <source>Plain Text, Aligned (*.txt)</source>
        <translation>Texte brut, aligné (*.txt)</translation>
    </message>
    <message>
        <source>Rich Text (*.rtf)</source>
        <translation>Texte enrichi (*.rtf)</translation>
    </message>
    <message>
        <source>Web Page (*.html)</source>
        <translation>Page web (*.html)</translation>
    </message>
    <message>
        <source>Plain Text (*.txt)</source>
        <translation>Texte brut (*.txt)</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>OpenDocument Text (*.odt)</source>
        <translation>Texte OpenDocument (*.odt)</translation>
    </message>
    <message>
        <source>CSV of the listed folders, not the pane (*.csv)</source>
        <translation>CSV des dossiers listés, pas du volet (*.csv)</translation>
    </message>
    <message>
        <source>JSON of the listed folders, not the pane (*.json)</source>
        <translation>JSON des dossiers listés, pas du volet (*.json)</translation>
    </message>
    <message>
        <source>Web Page, Browsable (*.html)</source>
        <translation>Page web à parcourir (*.html)</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
</context>
<context>
    <name>tabulon::ui::FindWindow</name>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Files and folders</source>
        <translation>Fichiers et dossiers</translation>
    </message>
    <message>
        <source>Include &amp;live drives</source>
        <translation>Inclure les &amp;lecteurs présents</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>&amp;List Result Folders</source>
        <translation>Lister les dossiers des résul&amp;tats</translation>
    </message>
    <message>
        <source>&amp;Save Results As...</source>
        <translation>Enregistrer les résultats &amp;sous...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Catalog or Drive</source>
        <translation>Catalogue ou lecteur</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Motif&#xa0;:</translation>
    </message>
    <message>
        <source>Fin&amp;d:</source>
        <translation>Ch&amp;ercher&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Catalogs:</source>
        <translation>&amp;Catalogues&#xa0;:</translation>
    </message>
    <message>
        <source>Save Results As</source>
        <translation>Enregistrer les résultats sous</translation>
    </message>
    <message>
        <source>Finding...</source>
        <translation>Recherche en cours...</translation>
    </message>
    <message numerus="yes">
        <source>Finding... %n found</source>
        <translation>
            <numerusform>Recherche en cours... %n trouvé</numerusform>
            <numerusform>Recherche en cours... %n trouvés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %n found</source>
        <translation>
            <numerusform>Arrêtée&#xa0;: %n trouvé</numerusform>
            <numerusform>Arrêtée&#xa0;: %n trouvés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n found</source>
        <translation>
            <numerusform>%n trouvé</numerusform>
            <numerusform>%n trouvés</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Impossible d’ouvrir %1&#xa0;: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n folders listed</source>
        <translation>
            <numerusform>%n dossier listé</numerusform>
            <numerusform>%n dossiers listés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n results saved</source>
        <translation>
            <numerusform>%n résultat enregistré</numerusform>
            <numerusform>%n résultats enregistrés</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation>Impossible d’écrire %1</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Rechercher...</translation>
    </message>
    <message>
        <source>%1 is in the catalog &apos;%2&apos;, which the tree does not show</source>
        <translation>%1 est dans le catalogue «&#x202f;%2&#x202f;», que l’arbre n’affiche pas</translation>
    </message>
    <message numerus="yes">
        <source>; %n results are in catalogs that the tree does not show</source>
        <translation>
            <numerusform>; %n résultat est dans un catalogue que l’arbre n’affiche pas</numerusform>
            <numerusform>; %n résultats sont dans des catalogues que l’arbre n’affiche pas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tabulon::ui::MainWindow</name>
    <message>
        <source>&amp;Catalogs File...</source>
        <translation>Fichier des &amp;catalogues...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Save As</source>
        <translation>&amp;Enregistrer sous</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Aperç&amp;u avant impression</translation>
    </message>
    <message>
        <source>Page Set&amp;up...</source>
        <translation>Mise en pa&amp;ge...</translation>
    </message>
    <message>
        <source>Prese&amp;ts...</source>
        <translation>&amp;Préréglages...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Item Font</source>
        <translation>Police des &amp;éléments</translation>
    </message>
    <message>
        <source>&amp;Folder Font</source>
        <translation>Police des &amp;dossiers</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>&amp;Details...</source>
        <translation>Dé&amp;tails...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos de Tabulon</translation>
    </message>
    <message>
        <source>&amp;All Drives</source>
        <translation>Tous les &amp;lecteurs</translation>
    </message>
    <message>
        <source>&amp;Volume Details in Headers</source>
        <translation>Détails des &amp;volumes dans les en-têtes</translation>
    </message>
    <message>
        <source>Save changes to the listing?</source>
        <translation>Enregistrer les modifications de la liste&#x202f;?</translation>
    </message>
    <message>
        <source>The settings could not be kept: %1</source>
        <translation>Impossible de garder les réglages&#xa0;: %1</translation>
    </message>
    <message>
        <source>Read &amp;details (playing time, bit rate, tags)</source>
        <translation>Lire les &amp;détails (durée, débit, étiquettes)</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Catalog Drive</source>
        <translation>Cataloguer le lecteur</translation>
    </message>
    <message>
        <source>Catalog Folder</source>
        <translation>Cataloguer le dossier</translation>
    </message>
    <message>
        <source>A catalog&apos;s name must be text without control characters.</source>
        <translation>Le nom d’un catalogue doit être un texte sans caractères de contrôle.</translation>
    </message>
    <message>
        <source>There is a catalog named &apos;%1&apos; already.</source>
        <translation>Il existe déjà un catalogue nommé «&#x202f;%1&#x202f;».</translation>
    </message>
    <message>
        <source>Catalogs File</source>
        <translation>Fichier des catalogues</translation>
    </message>
    <message>
        <source>Catalogs (*.db)</source>
        <translation>Catalogues (*.db)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Compare With Disc</source>
        <translation>Comparer avec le disque</translation>
    </message>
    <message>
        <source>Compare the catalog &apos;%1&apos; with:</source>
        <translation>Comparer le catalogue «&#x202f;%1&#x202f;» avec&#xa0;:</translation>
    </message>
    <message>
        <source>The &amp;disc or folder</source>
        <translation>Le &amp;disque ou un dossier</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Parcourir...</translation>
    </message>
    <message>
        <source>Another &amp;catalog</source>
        <translation>Un autre &amp;catalogue</translation>
    </message>
    <message>
        <source>Compare With Catalog</source>
        <translation>Comparer avec un catalogue</translation>
    </message>
    <message>
        <source>Compare %1 with the catalog:</source>
        <translation>Comparer %1 avec le catalogue&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Catalog:</source>
        <translation>&amp;Catalogue&#xa0;:</translation>
    </message>
    <message>
        <source>There is no catalog named &apos;%1&apos;.</source>
        <translation>Il n’y a pas de catalogue nommé «&#x202f;%1&#x202f;».</translation>
    </message>
    <message>
        <source>Its disc is not here; it was at %1.</source>
        <translation>Son disque est absent&#x202f;; il était à %1.</translation>
    </message>
    <message>
        <source>the catalog &apos;%1&apos;</source>
        <translation>le catalogue «&#x202f;%1&#x202f;»</translation>
    </message>
    <message>
        <source>The catalog &apos;%1&apos; and %2 are the same.</source>
        <translation>Le catalogue «&#x202f;%1&#x202f;» et %2 sont identiques.</translation>
    </message>
    <message>
        <source>These folders could not be read, so a difference may hide there:
</source>
        <translation>Ces dossiers n’ont pas pu être lus, une différence peut s’y cacher&#xa0;:
</translation>
    </message>
    <message>
        <source>Its disc is here, %1.</source>
        <translation>Son disque est là&#xa0;: %1.</translation>
    </message>
</context>
<context>
    <name>tabulon::ui::PresetsDialog</name>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>A name for Save Current or Rename</source>
        <translation>Un nom pour «&#x202f;Garder l’actuel&#x202f;» ou «&#x202f;Renommer&#x202f;»</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nom&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Use</source>
        <translation>&amp;Appliquer</translation>
    </message>
    <message>
        <source>Set every option, font, detail and page setup the preset holds, and list again.</source>
        <translation>Appliquer toutes les options, polices, détails et la mise en page du préréglage, et lister de nouveau.</translation>
    </message>
    <message>
        <source>&amp;Save Current</source>
        <translation>&amp;Garder l’actuel</translation>
    </message>
    <message>
        <source>Keep the settings as they are now under the name given.</source>
        <translation>Garder les réglages tels qu’ils sont sous le nom donné.</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation>Supprimer le préréglage «&#x202f;%1&#x202f;»&#x202f;?</translation>
    </message>
</context>
<context>
    <name>tabulon::ui::ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Reading folders...</source>
        <translation>Lecture des dossiers...</translation>
    </message>
    <message>
        <source>Making the listing...</source>
        <translation>Création de la liste...</translation>
    </message>
    <message>
        <source>Folders read: %1</source>
        <translation>Dossiers lus&#xa0;: %1</translation>
    </message>
    <message>
        <source>Folders listed: %1</source>
        <translation>Dossiers listés&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>tabulon::ui::TreePane</name>
    <message>
        <source>My Computer</source>
        <translation>Poste de travail</translation>
    </message>
    <message>
        <source>Catalogs</source>
        <translation>Catalogues</translation>
    </message>
</context>
</TS>
