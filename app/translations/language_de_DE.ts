<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>url</name>
    <message>
        <source>&lt;a href=&quot;https://www.tessor-duvire.example&quot;&gt;www.tessor-duvire.example</source>
        <translation>&lt;a href=&quot;https://www.tessor-duvire.example&quot;&gt;www.tessor-duvire.example</translation>
    </message>
</context>
<context>
    <name>unit</name>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>g</source>
        <translation>g</translation>
    </message>
</context>
<context>
    <name>def</name>
    <message>
        <source>About Tessor Duvire</source>
        <translation>Über Tessor Duvire</translation>
    </message>
    <message>
        <source>Tessor Duvire</source>
        <translation>Tessor Duvire</translation>
    </message>
    <message>
        <source>Connect All</source>
        <translation>Alle verbinden</translation>
    </message>
    <message>
        <source>Connect Machine</source>
        <translation>Drucker verbinden</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Schneiden</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Weight Estimation</source>
        <translation>Gewicht schätzen</translation>
    </message>
    <message>
        <source>Convert image to stl</source>
        <translation>Bild in STL umwandeln</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Machine Information</source>
        <translation>Druckerinformationen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Multi-Machine Control</source>
        <translation>Mehrfach-Druckersteuerung</translation>
    </message>
    <message>
        <source>On Board Preferences</source>
        <translation>Druckereinstellungen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Reset Motherboard Completely</source>
        <translation>Mainboard vollständig zurücksetzen</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Save New Profile</source>
        <translation>Neues Profil speichern</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalieren</translation>
    </message>
    <message>
        <source>Select a file for loading</source>
        <translation>Datei zum Laden auswählen</translation>
    </message>
    <message>
        <source>Select type of Machine</source>
        <translation>Druckertyp auswählen</translation>
    </message>
    <message>
        <source>Select a path for saving file</source>
        <translation>Speicherort wählen</translation>
    </message>
    <message>
        <source>Select Current Connection</source>
        <translation>Aktuelle Verbindung wählen</translation>
    </message>
    <message>
        <source>Slice Information</source>
        <translation>Slice-Informationen</translation>
    </message>
    <message>
        <source>Supports Options</source>
        <translation>Stützstrukturen</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>Firmware aktualisieren</translation>
    </message>
    <message>
        <source>Set View</source>
        <translation>Ansicht einstellen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>Dr&amp;ucken</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Load File...</source>
        <translation>Datei laden...</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Beispiele</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Clear recent files</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>Clear recent connections</source>
        <translation>Verbindungsliste leeren</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Empty Undo-Stack</source>
        <translation>Rückgängig-Liste leeren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Auto Layout All</source>
        <translation>Alle automatisch anordnen</translation>
    </message>
    <message>
        <source>Align Models</source>
        <translation>Modelle ausrichten</translation>
    </message>
    <message>
        <source>Mirror Models</source>
        <translation>Modelle spiegeln</translation>
    </message>
    <message>
        <source>Mirror X</source>
        <translation>An X spiegeln</translation>
    </message>
    <message>
        <source>Mirror Y</source>
        <translation>An Y spiegeln</translation>
    </message>
    <message>
        <source>Mirror Z</source>
        <translation>An Z spiegeln</translation>
    </message>
    <message>
        <source>Repair Models</source>
        <translation>Modelle reparieren</translation>
    </message>
    <message>
        <source>Supports</source>
        <translation>Stützstrukturen</translation>
    </message>
    <message>
        <source>Wiping Tower</source>
        <translation>Reinigungsturm</translation>
    </message>
    <message>
        <source>Disconnect All Connection</source>
        <translation>Alle Verbindungen trennen</translation>
    </message>
    <message>
        <source>Recent Connections</source>
        <translation>Letzte Verbindungen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Machine Type</source>
        <translation>Druckertyp</translation>
    </message>
    <message>
        <source>Nozzle Size</source>
        <translation>Düsendurchmesser</translation>
    </message>
    <message>
        <source>Perspective</source>
        <translation>Perspektivisch</translation>
    </message>
    <message>
        <source>Orthographic</source>
        <translation>Orthografisch</translation>
    </message>
    <message>
        <source>Home View</source>
        <translation>Startansicht</translation>
    </message>
    <message>
        <source>Top View</source>
        <translation>Ansicht von oben</translation>
    </message>
    <message>
        <source>Bottom View</source>
        <translation>Ansicht von unten</translation>
    </message>
    <message>
        <source>Left View</source>
        <translation>Ansicht von links</translation>
    </message>
    <message>
        <source>Right View</source>
        <translation>Ansicht von rechts</translation>
    </message>
    <message>
        <source>Front View</source>
        <translation>Vorderansicht</translation>
    </message>
    <message>
        <source>Back View</source>
        <translation>Rückansicht</translation>
    </message>
    <message>
        <source>Show Model Outline</source>
        <translation>Modellumriss zeigen</translation>
    </message>
    <message>
        <source>Show Model Slice Outline</source>
        <translation>Schnittumriss zeigen</translation>
    </message>
    <message>
        <source>Show Steep Overhang</source>
        <translation>Steile Überhänge zeigen</translation>
    </message>
    <message>
        <source>Enable/Disable</source>
        <translation>Ein/Aus</translation>
    </message>
    <message>
        <source>Set Overhang Threshold</source>
        <translation>Überhangwinkel festlegen</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Model Sharing</source>
        <translation>Modelle teilen</translation>
    </message>
    <message>
        <source>&amp;Homing</source>
        <translation>&amp;Referenzfahrt</translation>
    </message>
    <message>
        <source>Homing All</source>
        <translation>Alle Achsen referenzieren</translation>
    </message>
    <message>
        <source>Homing X</source>
        <translation>X referenzieren</translation>
    </message>
    <message>
        <source>Homing Y</source>
        <translation>Y referenzieren</translation>
    </message>
    <message>
        <source>Homing Z</source>
        <translation>Z referenzieren</translation>
    </message>
    <message>
        <source>Center Selected Models</source>
        <translation>Gewählte Modelle zentrieren</translation>
    </message>
    <message>
        <source>Delete Selected Models</source>
        <translation>Gewählte Modelle löschen</translation>
    </message>
    <message>
        <source>Copy Selected Models</source>
        <translation>Gewählte Modelle kopieren</translation>
    </message>
    <message>
        <source>Select All Models</source>
        <translation>Alle Modelle auswählen</translation>
    </message>
    <message>
        <source>Choose Right Extruder To Print</source>
        <translation>Mit rechtem Extruder drucken</translation>
    </message>
    <message>
        <source>Choose Left Extruder To Print</source>
        <translation>Mit linkem Extruder drucken</translation>
    </message>
    <message>
        <source>Clear Platform</source>
        <translation>Druckplatte leeren</translation>
    </message>
    <message>
        <source>Binding Models</source>
        <translation>Modelle verbinden</translation>
    </message>
    <message>
        <source>Unbinding Models</source>
        <translation>Verbindung lösen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>On Platform</source>
        <translation>Auf die Platte</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentrieren</translation>
    </message>
    <message>
        <source>Maximun</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Start Cut</source>
        <translation>Schnitt ausführen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Send GCode</source>
        <translation>G-Code senden</translation>
    </message>
    <message>
        <source>Auto Supports</source>
        <translation>Automatische Stützen</translation>
    </message>
    <message>
        <source>Clear Supports</source>
        <translation>Stützen entfernen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Center X</source>
        <translation>X zentrieren</translation>
    </message>
    <message>
        <source>Center Y</source>
        <translation>Y zentrieren</translation>
    </message>
    <message>
        <source>Center Z</source>
        <translation>Z zentrieren</translation>
    </message>
    <message>
        <source>Make current position zero</source>
        <translation>Aktuelle Position als Nullpunkt</translation>
    </message>
    <message>
        <source>LED Color</source>
        <translation>LED-Farbe</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Turn on LED</source>
        <translation>LED einschalten</translation>
    </message>
    <message>
        <source>Turn off LED</source>
        <translation>LED ausschalten</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Repair model</source>
        <translation>Modell reparieren</translation>
    </message>
    <message>
        <source>Delete model</source>
        <translation>Modell löschen</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>Add Brim</source>
        <translation>Brim hinzufügen</translation>
    </message>
    <message>
        <source>Save Configuration</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Add Raft</source>
        <translation>Raft hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Erneut suchen</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Standardwerte</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Absenden</translation>
    </message>
    <message>
        <source>Start Slicing</source>
        <translation>Slicen starten</translation>
    </message>
    <message>
        <source>Stop Slicing</source>
        <translation>Slicen stoppen</translation>
    </message>
    <message>
        <source>Normal Mode</source>
        <translation>Normalmodus</translation>
    </message>
    <message>
        <source>Duplicate Mode</source>
        <translation>Duplikatmodus</translation>
    </message>
    <message>
        <source>Mirror Mode</source>
        <translation>Spiegelmodus</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>Keep parts in place</source>
        <translation>Teile an ihrem Platz lassen</translation>
    </message>
    <message>
        <source>Estimated Print Time</source>
        <translation>Geschätzte Druckzeit</translation>
    </message>
    <message>
        <source>Estimated Material</source>
        <translation>Geschätzter Materialverbrauch</translation>
    </message>
    <message>
        <source>Estimated Material Right</source>
        <translation>Geschätztes Material rechts</translation>
    </message>
    <message>
        <source>Estimated Material Left</source>
        <translation>Geschätztes Material links</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Meters</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Preheat</source>
        <translation>Vorheizen</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Druckt</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>Referenzfahrt</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Converting image to stl...</source>
        <translation>Bild wird in STL umgewandelt...</translation>
    </message>
    <message>
        <source>Cutting model...</source>
        <translation>Modell wird geschnitten...</translation>
    </message>
    <message>
        <source>Generating support structures...</source>
        <translation>Stützstrukturen werden erzeugt...</translation>
    </message>
    <message>
        <source>Loading file</source>
        <translation>Datei wird geladen</translation>
    </message>
    <message>
        <source>Clearing motherboard...</source>
        <translation>Mainboard wird gelöscht...</translation>
    </message>
    <message>
        <source>Saving file</source>
        <translation>Datei wird gespeichert</translation>
    </message>
    <message>
        <source>Streaming printing file...</source>
        <translation>Druckdatei wird übertragen...</translation>
    </message>
    <message>
        <source>Sending firmware...</source>
        <translation>Firmware wird gesendet...</translation>
    </message>
    <message>
        <source>Slicing model...</source>
        <translation>Modell wird geslict...</translation>
    </message>
    <message>
        <source>Repairing model...</source>
        <translation>Modell wird repariert...</translation>
    </message>
    <message>
        <source>Select Serial</source>
        <translation>Serielle Schnittstelle wählen</translation>
    </message>
    <message>
        <source>IP Address (port)</source>
        <translation>IP-Adresse (Port)</translation>
    </message>
    <message>
        <source>(Occupied)</source>
        <translation>(Belegt)</translation>
    </message>
    <message>
        <source>Occupied</source>
        <translation>Belegt</translation>
    </message>
    <message>
        <source>Connect Failed</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Automatic Scan</source>
        <translation>Automatisch suchen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Machine Detail</source>
        <translation>Druckerdetails</translation>
    </message>
    <message>
        <source>Please wait for get file list.</source>
        <translation>Bitte warten, die Dateiliste wird abgerufen.</translation>
    </message>
    <message>
        <source>File not obtained.</source>
        <translation>Datei nicht erhalten.</translation>
    </message>
    <message>
        <source>No machine connected,please connect first!</source>
        <translation>Kein Drucker verbunden, bitte zuerst verbinden!</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Verschieben nach</translation>
    </message>
    <message>
        <source>Move To Top</source>
        <translation>Nach oben verschieben</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Gruppe löschen</translation>
    </message>
    <message>
        <source>Rename Group</source>
        <translation>Gruppe umbenennen</translation>
    </message>
    <message>
        <source>Rename Machine</source>
        <translation>Drucker umbenennen</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Neue Gruppe</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Material Type</source>
        <translation>Materialtyp</translation>
    </message>
    <message>
        <source>Material Right</source>
        <translation>Material rechts</translation>
    </message>
    <message>
        <source>Material Left</source>
        <translation>Material links</translation>
    </message>
    <message>
        <source>Supports Extruder</source>
        <translation>Extruder für Stützen</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Extruder</source>
        <translation>Extruder</translation>
    </message>
    <message>
        <source>Right Extruder</source>
        <translation>Rechter Extruder</translation>
    </message>
    <message>
        <source>Left Extruder</source>
        <translation>Linker Extruder</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Raft</translation>
    </message>
    <message>
        <source>Wall</source>
        <translation>Schutzwand</translation>
    </message>
    <message>
        <source>Brim</source>
        <translation>Brim</translation>
    </message>
    <message>
        <source>Slice</source>
        <translation>Slicen</translation>
    </message>
    <message>
        <source>Slice Profile</source>
        <translation>Slice-Profil</translation>
    </message>
    <message>
        <source>Layer Height Mode</source>
        <translation>Schichthöhenmodus</translation>
    </message>
    <message>
        <source>Fixed Layer Height</source>
        <translation>Feste Schichthöhe</translation>
    </message>
    <message>
        <source>Variable Layer Height</source>
        <translation>Variable Schichthöhe</translation>
    </message>
    <message>
        <source>Layer Height</source>
        <translation>Schichthöhe</translation>
    </message>
    <message>
        <source>First Layer Height</source>
        <translation>Höhe der ersten Schicht</translation>
    </message>
    <message>
        <source>Shells</source>
        <translation>Hüllen</translation>
    </message>
    <message>
        <source>Perimeter Shells</source>
        <translation>Perimeter</translation>
    </message>
    <message>
        <source>Top Solid Layers</source>
        <translation>Obere massive Schichten</translation>
    </message>
    <message>
        <source>Bottom Solid Layers</source>
        <translation>Untere massive Schichten</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Füllung</translation>
    </message>
    <message>
        <source>Fill Density</source>
        <translation>Fülldichte</translation>
    </message>
    <message>
        <source>Fill Pattern</source>
        <translation>Füllmuster</translation>
    </message>
    <message>
        <source>Combine Infill</source>
        <translation>Füllung zusammenfassen</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linien</translation>
    </message>
    <message>
        <source>Hexagon</source>
        <translation>Sechseck</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>3D Infill</source>
        <translation>3D-Füllung</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Print Speed</source>
        <translation>Druckgeschwindigkeit</translation>
    </message>
    <message>
        <source>Travel Speed</source>
        <translation>Eilganggeschwindigkeit</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Druckplatte</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Automatch</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Always On</source>
        <translation>Immer an</translation>
    </message>
    <message>
        <source>Always Off</source>
        <translation>Immer aus</translation>
    </message>
    <message>
        <source>ON (when first layer printed)</source>
        <translation>AN (nach der ersten Schicht)</translation>
    </message>
    <message>
        <source>ON (while printing raft top)</source>
        <translation>AN (ab oberster Raft-Schicht)</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>Extruder Temperature</source>
        <translation>Extrudertemperatur</translation>
    </message>
    <message>
        <source>Right Extruder Temperature</source>
        <translation>Temperatur rechter Extruder</translation>
    </message>
    <message>
        <source>Left Extruder Temperature</source>
        <translation>Temperatur linker Extruder</translation>
    </message>
    <message>
        <source>Platform Temperature</source>
        <translation>Druckplattentemperatur</translation>
    </message>
    <message>
        <source>Chamber Temperature</source>
        <translation>Bauraumtemperatur</translation>
    </message>
    <message>
        <source>Chamber Preheat Time</source>
        <translation>Vorheizzeit Bauraum</translation>
    </message>
    <message>
        <source>Temperature Control List</source>
        <translation>Temperaturliste</translation>
    </message>
    <message>
        <source>Control Module</source>
        <translation>Steuermodul</translation>
    </message>
    <message>
        <source>Chamber</source>
        <translation>Bauraum</translation>
    </message>
    <message>
        <source>Start Layer</source>
        <translation>Startschicht</translation>
    </message>
    <message>
        <source>End Layer</source>
        <translation>Endschicht</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Schicht</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Slow Down First Few Layers</source>
        <translation>Erste Schichten verlangsamen</translation>
    </message>
    <message>
        <source>First Few Layers Max Speed</source>
        <translation>Höchstgeschw. erste Schichten</translation>
    </message>
    <message>
        <source>Retract Speed</source>
        <translation>Rückzugsgeschwindigkeit</translation>
    </message>
    <message>
        <source>Right Retract Speed</source>
        <translation>Rückzugsgeschw. rechts</translation>
    </message>
    <message>
        <source>Left Retract Speed</source>
        <translation>Rückzugsgeschw. links</translation>
    </message>
    <message>
        <source>Extrude Speed</source>
        <translation>Extrusionsgeschwindigkeit</translation>
    </message>
    <message>
        <source>Right Extrude Speed</source>
        <translation>Extrusionsgeschw. rechts</translation>
    </message>
    <message>
        <source>Left Extrude Speed</source>
        <translation>Extrusionsgeschw. links</translation>
    </message>
    <message>
        <source>Extra Restart Length</source>
        <translation>Zusätzliche Wiederanlauflänge</translation>
    </message>
    <message>
        <source>Right Extra Restart Length</source>
        <translation>Wiederanlauflänge rechts</translation>
    </message>
    <message>
        <source>Left Extra Restart Length</source>
        <translation>Wiederanlauflänge links</translation>
    </message>
    <message>
        <source>Infill Density Control</source>
        <translation>Fülldichte-Steuerung</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>Dichte</translation>
    </message>
    <message>
        <source>Angle Between Model</source>
        <translation>Winkel zum Modell</translation>
    </message>
    <message>
        <source>Cooling Fan Control</source>
        <translation>Lüftersteuerung</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control</source>
        <translation>Lüftersteuerung rechts</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control</source>
        <translation>Lüftersteuerung links</translation>
    </message>
    <message>
        <source>Cooling Fan Default Speed</source>
        <translation>Standard-Lüfterdrehzahl</translation>
    </message>
    <message>
        <source>Right Cooling Fan Default Speed</source>
        <translation>Lüfterdrehzahl rechts</translation>
    </message>
    <message>
        <source>Left Cooling Fan Default Speed</source>
        <translation>Lüfterdrehzahl links</translation>
    </message>
    <message>
        <source>Cooling Fan Control List</source>
        <translation>Lüfterliste</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control List</source>
        <translation>Lüfterliste rechts</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control List</source>
        <translation>Lüfterliste links</translation>
    </message>
    <message>
        <source>Back Fan Speed</source>
        <translation>Drehzahl Rücklüfter</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Ironing</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>Enable Ironing</source>
        <translation>Glätten aktivieren</translation>
    </message>
    <message>
        <source>Fuzzy Skin</source>
        <translation>Raue Außenhaut</translation>
    </message>
    <message>
        <source>Enable Fuzzy Skin</source>
        <translation>Raue Außenhaut aktivieren</translation>
    </message>
    <message>
        <source>Fuzzy Skin Outside Only</source>
        <translation>Nur außen aufrauen</translation>
    </message>
    <message>
        <source>Fuzzy Skin Thickness</source>
        <translation>Dicke der rauen Haut</translation>
    </message>
    <message>
        <source>Fuzzy Skin Point Dist</source>
        <translation>Punktabstand der rauen Haut</translation>
    </message>
    <message>
        <source>Material Shrinkage Compensation</source>
        <translation>Schrumpfungsausgleich</translation>
    </message>
    <message>
        <source>X Compensation</source>
        <translation>X-Ausgleich</translation>
    </message>
    <message>
        <source>Y Compensation</source>
        <translation>Y-Ausgleich</translation>
    </message>
    <message>
        <source>Z Compensation</source>
        <translation>Z-Ausgleich</translation>
    </message>
    <message>
        <source>Z Offset</source>
        <translation>Z-Versatz</translation>
    </message>
    <message>
        <source>Pause At Layers</source>
        <translation>Pause bei Schichten</translation>
    </message>
    <message>
        <source>Pause Layers</source>
        <translation>Pausenschichten</translation>
    </message>
    <message>
        <source>Save As New</source>
        <translation>Als neu speichern</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Enter a name for the new profile</source>
        <translation>Namen für das neue Profil eingeben</translation>
    </message>
    <message>
        <source>Profile Name</source>
        <translation>Profilname</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Base Print Speed</source>
        <translation>Basis-Druckgeschwindigkeit</translation>
    </message>
    <message>
        <source>Minimum Speed</source>
        <translation>Mindestgeschwindigkeit</translation>
    </message>
    <message>
        <source>First Layer Maximum Speed</source>
        <translation>Höchstgeschw. erste Schicht</translation>
    </message>
    <message>
        <source>First Layer Maximum Travel Speed</source>
        <translation>Höchste Eilganggeschw. erste Schicht</translation>
    </message>
    <message>
        <source>Retraction</source>
        <translation>Rückzug</translation>
    </message>
    <message>
        <source>Retraction Length</source>
        <translation>Rückzugslänge</translation>
    </message>
    <message>
        <source>Right Extruder Length</source>
        <translation>Länge rechter Extruder</translation>
    </message>
    <message>
        <source>Right Extruder Speed</source>
        <translation>Geschw. rechter Extruder</translation>
    </message>
    <message>
        <source>Left Extruder Length</source>
        <translation>Länge linker Extruder</translation>
    </message>
    <message>
        <source>Left Extruder Speed</source>
        <translation>Geschw. linker Extruder</translation>
    </message>
    <message>
        <source>Only Retract When Crossing Outline</source>
        <translation>Nur beim Überqueren von Umrissen</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Perimeter</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Dicke</translation>
    </message>
    <message>
        <source>Shell Count</source>
        <translation>Anzahl Hüllen</translation>
    </message>
    <message>
        <source>Start Points</source>
        <translation>Startpunkte</translation>
    </message>
    <message>
        <source>closest to specific location</source>
        <translation>nächster zu festem Ort</translation>
    </message>
    <message>
        <source>inner recess point</source>
        <translation>innerer Eckpunkt</translation>
    </message>
    <message>
        <source>use random start points</source>
        <translation>zufällige Startpunkte</translation>
    </message>
    <message>
        <source>Start Point Acceleration</source>
        <translation>Startpunkt-Beschleunigung</translation>
    </message>
    <message>
        <source>Enable Start Point Acceleration</source>
        <translation>Startpunkt-Beschleunigung aktivieren</translation>
    </message>
    <message>
        <source>Start Point Acceleration Distance</source>
        <translation>Beschleunigungsstrecke am Start</translation>
    </message>
    <message>
        <source>Right Extruder X</source>
        <translation>Rechter Extruder X</translation>
    </message>
    <message>
        <source>Right Extruder Y</source>
        <translation>Rechter Extruder Y</translation>
    </message>
    <message>
        <source>Left Extruder X</source>
        <translation>Linker Extruder X</translation>
    </message>
    <message>
        <source>Left Extruder Y</source>
        <translation>Linker Extruder Y</translation>
    </message>
    <message>
        <source>Permit optimize start points</source>
        <translation>Startpunkte optimieren</translation>
    </message>
    <message>
        <source>Exterior Speed</source>
        <translation>Außengeschwindigkeit</translation>
    </message>
    <message>
        <source>Exterior Maximum Speed</source>
        <translation>Höchste Außengeschwindigkeit</translation>
    </message>
    <message>
        <source>Visible Interior Speed</source>
        <translation>Sichtbare Innenwände</translation>
    </message>
    <message>
        <source>Visible Interior Max Speed</source>
        <translation>Sichtbare Innenwände max.</translation>
    </message>
    <message>
        <source>Invisible Interior Speed</source>
        <translation>Verdeckte Innenwände</translation>
    </message>
    <message>
        <source>Invisible Interior Max Speed</source>
        <translation>Verdeckte Innenwände max.</translation>
    </message>
    <message>
        <source>Shell Print Order</source>
        <translation>Reihenfolge der Hüllen</translation>
    </message>
    <message>
        <source>from inner to outer</source>
        <translation>von innen nach außen</translation>
    </message>
    <message>
        <source>from outer to inner</source>
        <translation>von außen nach innen</translation>
    </message>
    <message>
        <source>anti-overrush deceleration</source>
        <translation>Verzögerung gegen Überschießen</translation>
    </message>
    <message>
        <source>Start Angle</source>
        <translation>Startwinkel</translation>
    </message>
    <message>
        <source>Cross Angle</source>
        <translation>Kreuzungswinkel</translation>
    </message>
    <message>
        <source>Overlap Perimeter</source>
        <translation>Perimeterüberlappung</translation>
    </message>
    <message>
        <source>Vase Mode</source>
        <translation>Vasenmodus</translation>
    </message>
    <message>
        <source>Solid Speed</source>
        <translation>Massive Füllung</translation>
    </message>
    <message>
        <source>Sparse Speed</source>
        <translation>Lockere Füllung</translation>
    </message>
    <message>
        <source>Maximum Solid Combine</source>
        <translation>Massive Schichten zusammenfassen</translation>
    </message>
    <message>
        <source>Maximum Sparse Combine</source>
        <translation>Lockere Schichten zusammenfassen</translation>
    </message>
    <message>
        <source>Combine Area Threshold</source>
        <translation>Flächengrenze fürs Zusammenfassen</translation>
    </message>
    <message>
        <source>Strength Infill</source>
        <translation>Verstärkende Füllung</translation>
    </message>
    <message>
        <source>Interval Layers</source>
        <translation>Schichtabstand</translation>
    </message>
    <message>
        <source>Solid Layers</source>
        <translation>Massive Schichten</translation>
    </message>
    <message>
        <source>Select Extruder</source>
        <translation>Extruder wählen</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>Space to Model (X/Y)</source>
        <translation>Abstand zum Modell (X/Y)</translation>
    </message>
    <message>
        <source>Auto Setup Z Hop</source>
        <translation>Z-Sprung automatisch einstellen</translation>
    </message>
    <message>
        <source>Space to Model (Z)</source>
        <translation>Abstand zum Modell (Z)</translation>
    </message>
    <message>
        <source>Above Raft Extrusion Ratio</source>
        <translation>Extrusionsfaktor über Raft</translation>
    </message>
    <message>
        <source>Above Raft Maximum Speed</source>
        <translation>Höchstgeschw. über Raft</translation>
    </message>
    <message>
        <source>Space to Raft (Z)</source>
        <translation>Abstand zum Raft (Z)</translation>
    </message>
    <message>
        <source>Path Shape</source>
        <translation>Pfadform</translation>
    </message>
    <message>
        <source>Polyline</source>
        <translation>Zickzack</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Gitter</translation>
    </message>
    <message>
        <source>Path Density</source>
        <translation>Pfaddichte</translation>
    </message>
    <message>
        <source>Path Space</source>
        <translation>Pfadabstand</translation>
    </message>
    <message>
        <source>Path Angle</source>
        <translation>Pfadwinkel</translation>
    </message>
    <message>
        <source>Support Thickness</source>
        <translation>Stützendicke</translation>
    </message>
    <message>
        <source>Top Solid Density</source>
        <translation>Dichte der Stützdecke</translation>
    </message>
    <message>
        <source>Horizontal Expansion</source>
        <translation>Horizontale Erweiterung</translation>
    </message>
    <message>
        <source>Print Outline</source>
        <translation>Umriss drucken</translation>
    </message>
    <message>
        <source>Enable Raft</source>
        <translation>Raft aktivieren</translation>
    </message>
    <message>
        <source>Bottom Layer</source>
        <translation>Unterste Schicht</translation>
    </message>
    <message>
        <source>Middle Layers</source>
        <translation>Mittlere Schichten</translation>
    </message>
    <message>
        <source>Top Layers</source>
        <translation>Oberste Schichten</translation>
    </message>
    <message>
        <source>Additions</source>
        <translation>Zusätze</translation>
    </message>
    <message>
        <source>Pre-extrusion</source>
        <translation>Vorextrusion</translation>
    </message>
    <message>
        <source>Enable Pre-extrusion</source>
        <translation>Vorextrusion aktivieren</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Path Length</source>
        <translation>Pfadlänge</translation>
    </message>
    <message>
        <source>Enable Wall</source>
        <translation>Schutzwand aktivieren</translation>
    </message>
    <message>
        <source>Generate Wall inside holes</source>
        <translation>Schutzwand in Löchern erzeugen</translation>
    </message>
    <message>
        <source>Enable Brim</source>
        <translation>Brim aktivieren</translation>
    </message>
    <message>
        <source>Brim Layers</source>
        <translation>Brim-Schichten</translation>
    </message>
    <message>
        <source>Generate Brim inside holes</source>
        <translation>Brim in Löchern erzeugen</translation>
    </message>
    <message>
        <source>Cooling</source>
        <translation>Kühlung</translation>
    </message>
    <message>
        <source>Decelerate/Delay For Filament Cooling</source>
        <translation>Verlangsamen/Warten zum Abkühlen</translation>
    </message>
    <message>
        <source>Deceleration Area Threshold</source>
        <translation>Flächengrenze Verlangsamung</translation>
    </message>
    <message>
        <source>Delay Area Threshold</source>
        <translation>Flächengrenze Wartezeit</translation>
    </message>
    <message>
        <source>Maximum Delay Time</source>
        <translation>Längste Wartezeit</translation>
    </message>
    <message>
        <source>Back Fan Status</source>
        <translation>Rücklüfter</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Bridge</source>
        <translation>Brücke</translation>
    </message>
    <message>
        <source>Enable Bridge</source>
        <translation>Brücken aktivieren</translation>
    </message>
    <message>
        <source>Bridge Area Threshold</source>
        <translation>Flächengrenze für Brücken</translation>
    </message>
    <message>
        <source>Path Width</source>
        <translation>Extrusionsbreite</translation>
    </message>
    <message>
        <source>Path Precision</source>
        <translation>Pfadgenauigkeit</translation>
    </message>
    <message>
        <source>Extrusion Ratio</source>
        <translation>Extrusionsfaktor</translation>
    </message>
    <message>
        <source>First Layer Extrusion Ratio</source>
        <translation>Extrusionsfaktor erste Schicht</translation>
    </message>
    <message>
        <source>Dimensional Adjustments</source>
        <translation>Maßanpassung</translation>
    </message>
    <message>
        <source>Enable Adjustments</source>
        <translation>Anpassung aktivieren</translation>
    </message>
    <message>
        <source>External Compensation</source>
        <translation>Außenmaß-Ausgleich</translation>
    </message>
    <message>
        <source>Internal Compensation</source>
        <translation>Innenmaß-Ausgleich</translation>
    </message>
    <message>
        <source>Z Hop</source>
        <translation>Z-Sprung</translation>
    </message>
    <message>
        <source>Z Hop Mode</source>
        <translation>Z-Sprung-Modus</translation>
    </message>
    <message>
        <source>Always Enable</source>
        <translation>Immer aktiv</translation>
    </message>
    <message>
        <source>Always Disable</source>
        <translation>Immer inaktiv</translation>
    </message>
    <message>
        <source>Enable When Cross Outline</source>
        <translation>Beim Überqueren von Umrissen</translation>
    </message>
    <message>
        <source>Z Hop Height</source>
        <translation>Z-Sprunghöhe</translation>
    </message>
    <message>
        <source>Z Hop Minimum Distance</source>
        <translation>Z-Sprung Mindeststrecke</translation>
    </message>
    <message>
        <source>Sequential Printing</source>
        <translation>Sequenzieller Druck</translation>
    </message>
    <message>
        <source>Enable Sequential Printing</source>
        <translation>Sequenziellen Druck aktivieren</translation>
    </message>
    <message>
        <source>Nozzle Margin X</source>
        <translation>Düsenabstand X</translation>
    </message>
    <message>
        <source>Nozzle Margin Y</source>
        <translation>Düsenabstand Y</translation>
    </message>
    <message>
        <source>Right Nozzle Margin X</source>
        <translation>Düsenabstand X rechts</translation>
    </message>
    <message>
        <source>Right Nozzle Margin Y</source>
        <translation>Düsenabstand Y rechts</translation>
    </message>
    <message>
        <source>Left Nozzle Margin X</source>
        <translation>Düsenabstand X links</translation>
    </message>
    <message>
        <source>Left Nozzle Margin Y</source>
        <translation>Düsenabstand Y links</translation>
    </message>
    <message>
        <source>Gantry Height</source>
        <translation>Portalhöhe</translation>
    </message>
    <message>
        <source>Machine Name</source>
        <translation>Druckername</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Machine Size</source>
        <translation>Druckergröße</translation>
    </message>
    <message>
        <source>Extruder Count</source>
        <translation>Anzahl Extruder</translation>
    </message>
    <message>
        <source>Jog Controls</source>
        <translation>Manuelle Steuerung</translation>
    </message>
    <message>
        <source>Jog Mode</source>
        <translation>Verfahrmodus</translation>
    </message>
    <message>
        <source>Continuous Jog</source>
        <translation>Dauerfahrt</translation>
    </message>
    <message>
        <source>X Right</source>
        <translation>X rechts</translation>
    </message>
    <message>
        <source>X Left</source>
        <translation>X links</translation>
    </message>
    <message>
        <source>X/Y Speed</source>
        <translation>X/Y-Geschw.</translation>
    </message>
    <message>
        <source>Z Speed</source>
        <translation>Z-Geschw.</translation>
    </message>
    <message>
        <source>Limit Switch</source>
        <translation>Endschalter</translation>
    </message>
    <message>
        <source>X Maximum Switch</source>
        <translation>X-Max-Schalter</translation>
    </message>
    <message>
        <source>Y Maximum Switch</source>
        <translation>Y-Max-Schalter</translation>
    </message>
    <message>
        <source>Z Maximum Switch</source>
        <translation>Z-Max-Schalter</translation>
    </message>
    <message>
        <source>Z Minimum Switch</source>
        <translation>Z-Min-Schalter</translation>
    </message>
    <message>
        <source>Filament Detect</source>
        <translation>Filamentsensor</translation>
    </message>
    <message>
        <source>Filament Status</source>
        <translation>Filamentstatus</translation>
    </message>
    <message>
        <source>Filament Loaded</source>
        <translation>Filament geladen</translation>
    </message>
    <message>
        <source>Filament Unoaded</source>
        <translation>Filament entladen</translation>
    </message>
    <message>
        <source>Triggered</source>
        <translation>Ausgelöst</translation>
    </message>
    <message>
        <source>Not Triggered</source>
        <translation>Nicht ausgelöst</translation>
    </message>
    <message>
        <source>Stepper Motor Controls</source>
        <translation>Schrittmotoren</translation>
    </message>
    <message>
        <source>Servo Controls</source>
        <translation>Servos</translation>
    </message>
    <message>
        <source>Extruder Controls</source>
        <translation>Extrudersteuerung</translation>
    </message>
    <message>
        <source>Motor Speed (RPM)</source>
        <translation>Motordrehzahl (U/min)</translation>
    </message>
    <message>
        <source>Extrude Duration</source>
        <translation>Extrusionsdauer</translation>
    </message>
    <message>
        <source>Motor Controls</source>
        <translation>Motorsteuerung</translation>
    </message>
    <message>
        <source>Temperature Controls</source>
        <translation>Temperatursteuerung</translation>
    </message>
    <message>
        <source>Temperature Plot</source>
        <translation>Temperaturverlauf</translation>
    </message>
    <message>
        <source>When Extruder and Platform are both need to heat up, Extruder will NOT heat up until Platform reach the given temperature.</source>
        <translation>Müssen Extruder und Druckplatte beide aufheizen, heizt der Extruder erst, wenn die Druckplatte ihre Temperatur erreicht hat.</translation>
    </message>
    <message>
        <source>Supports Type</source>
        <translation>Stützentyp</translation>
    </message>
    <message>
        <source>Treelike</source>
        <translation>Baumartig</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Overhang Threshold</source>
        <translation>Überhangwinkel</translation>
    </message>
    <message>
        <source>Post Diameter</source>
        <translation>Stielbreite</translation>
    </message>
    <message>
        <source>Base Diameter</source>
        <translation>Fußbreite</translation>
    </message>
    <message>
        <source>Base Height</source>
        <translation>Fußhöhe</translation>
    </message>
    <message>
        <source>Pillar Size</source>
        <translation>Säulengröße</translation>
    </message>
    <message>
        <source>Touch Platform Only</source>
        <translation>Nur auf der Platte aufsetzen</translation>
    </message>
    <message>
        <source>Manually</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Base Size</source>
        <translation>Grundfläche</translation>
    </message>
    <message>
        <source>Shell Thickness</source>
        <translation>Wanddicke</translation>
    </message>
    <message>
        <source>Auto layout newly-imported model</source>
        <translation>Neue Modelle automatisch anordnen</translation>
    </message>
    <message>
        <source>Check for Updates after start up</source>
        <translation>Beim Start nach Updates suchen</translation>
    </message>
    <message>
        <source>Basic Mode</source>
        <translation>Einfacher Modus</translation>
    </message>
    <message>
        <source>Expert Mode</source>
        <translation>Expertenmodus</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Preferred Extruder</source>
        <translation>Bevorzugter Extruder</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Plane</source>
        <translation>Ebene</translation>
    </message>
    <message>
        <source>Sphere</source>
        <translation>Kugel</translation>
    </message>
    <message>
        <source>Tube</source>
        <translation>Röhre</translation>
    </message>
    <message>
        <source>Canister</source>
        <translation>Dose</translation>
    </message>
    <message>
        <source>Lamp</source>
        <translation>Lampenschirm</translation>
    </message>
    <message>
        <source>Seal</source>
        <translation>Stempel</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Darker is thicker</source>
        <translation>Dunkler ist dicker</translation>
    </message>
    <message>
        <source>Lighter is thicker</source>
        <translation>Heller ist dicker</translation>
    </message>
    <message>
        <source>Equatorial Diameter</source>
        <translation>Äquatordurchmesser</translation>
    </message>
    <message>
        <source>Base Thickness</source>
        <translation>Sockeldicke</translation>
    </message>
    <message>
        <source>Maximum Thickness</source>
        <translation>Größte Dicke</translation>
    </message>
    <message>
        <source>Pattern Thickness</source>
        <translation>Musterdicke</translation>
    </message>
    <message>
        <source>Top Solid Thickness</source>
        <translation>Dicke oben massiv</translation>
    </message>
    <message>
        <source>Bottom Solid Thickness</source>
        <translation>Dicke unten massiv</translation>
    </message>
    <message>
        <source>Width (X)</source>
        <translation>Breite (X)</translation>
    </message>
    <message>
        <source>Depth (Y)</source>
        <translation>Tiefe (Y)</translation>
    </message>
    <message>
        <source>Height (Z)</source>
        <translation>Höhe (Z)</translation>
    </message>
    <message>
        <source>Top Diameter</source>
        <translation>Durchmesser oben</translation>
    </message>
    <message>
        <source>Bottom Diameter</source>
        <translation>Durchmesser unten</translation>
    </message>
    <message>
        <source>Enable Ellipsoid</source>
        <translation>Ellipsoid aktivieren</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>Bit</translation>
    </message>
    <message>
        <source>Tessor Duvire Works, all rights reserved.</source>
        <translation>Tessor Duvire Works, alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Change Logs</source>
        <translation>Änderungsprotokoll</translation>
    </message>
    <message>
        <source>Filament Length</source>
        <translation>Filamentlänge</translation>
    </message>
    <message>
        <source>Material Density</source>
        <translation>Materialdichte</translation>
    </message>
    <message>
        <source>Estimated Weight</source>
        <translation>Geschätztes Gewicht</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Suggestion</source>
        <translation>Vorschlag</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Feedback Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Send log files</source>
        <translation>Protokolldateien senden</translation>
    </message>
    <message>
        <source>Your Email</source>
        <translation>Ihre E-Mail</translation>
    </message>
    <message>
        <source>Choose attached files</source>
        <translation>Anhänge auswählen</translation>
    </message>
    <message>
        <source>Sending feedback now...</source>
        <translation>Feedback wird gesendet...</translation>
    </message>
    <message>
        <source>Checking network connection...</source>
        <translation>Netzwerkverbindung wird geprüft...</translation>
    </message>
    <message>
        <source>Extruder Distance</source>
        <translation>Extruderabstand</translation>
    </message>
    <message>
        <source>Machine Name (32 Bytes)</source>
        <translation>Druckername (32 Byte)</translation>
    </message>
    <message>
        <source>Please update the firmware to the latest version on the printer, otherwise the machine name modification may fail.</source>
        <translation>Bitte aktualisieren Sie die Firmware des Druckers auf die neueste Version, sonst kann die Änderung des Druckernamens fehlschlagen.</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>Struktur</translation>
    </message>
    <message>
        <source>Only Current Layer</source>
        <translation>Nur aktuelle Schicht</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Schichten</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Schritte</translation>
    </message>
    <message>
        <source>Solid Fill</source>
        <translation>Massive Füllung</translation>
    </message>
    <message>
        <source>Inner Shell</source>
        <translation>Innere Hülle</translation>
    </message>
    <message>
        <source>Outer Shell</source>
        <translation>Äußere Hülle</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Eilgang</translation>
    </message>
    <message>
        <source>Close Preview</source>
        <translation>Vorschau schließen</translation>
    </message>
    <message>
        <source>Slice Preview</source>
        <translation>Slice-Vorschau</translation>
    </message>
    <message>
        <source>Local Save</source>
        <translation>Lokal speichern</translation>
    </message>
    <message>
        <source>Save To Local</source>
        <translation>Lokal speichern</translation>
    </message>
    <message>
        <source>Send To Printer</source>
        <translation>An Drucker senden</translation>
    </message>
    <message>
        <source>Slice File Name</source>
        <translation>Name der Slice-Datei</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>Suche nach Updates...</translation>
    </message>
    <message>
        <source>Don't show this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Gcode Filename</source>
        <translation>G-Code-Dateiname</translation>
    </message>
    <message>
        <source>No Models Selected, Select a Model to Edit It.</source>
        <translation>Kein Modell gewählt. Wählen Sie ein Modell zum Bearbeiten.</translation>
    </message>
    <message>
        <source>The current connection has been disconnected. Please re-select the current connection.</source>
        <translation>Die aktuelle Verbindung wurde getrennt. Bitte wählen Sie die aktuelle Verbindung neu.</translation>
    </message>
    <message>
        <source>Select Firmware</source>
        <translation>Firmware auswählen</translation>
    </message>
    <message>
        <source>Please select the machine type first.</source>
        <translation>Bitte wählen Sie zuerst den Druckertyp.</translation>
    </message>
    <message>
        <source>Surface to Platform</source>
        <translation>Fläche auf Platte legen</translation>
    </message>
    <message>
        <source>Space Between Models</source>
        <translation>Abstand zwischen Modellen</translation>
    </message>
    <message>
        <source>Uniform Scaling</source>
        <translation>Gleichmäßig skalieren</translation>
    </message>
    <message>
        <source>Base Information</source>
        <translation>Grunddaten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>File Memory List</source>
        <translation>Dateien im Speicher</translation>
    </message>
    <message>
        <source>The current camera is off</source>
        <translation>Die Kamera ist ausgeschaltet</translation>
    </message>
    <message>
        <source>Abnormal connection of camera 
 unable to display </source>
        <translation>Kameraverbindung gestört 
 Anzeige nicht möglich </translation>
    </message>
    <message>
        <source>Duplicate Count</source>
        <translation>Anzahl Kopien</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Current Print Layer</source>
        <translation>Aktuelle Druckschicht</translation>
    </message>
    <message>
        <source>Something went wrong during generating supports!</source>
        <translation>Beim Erzeugen der Stützstrukturen ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>An error occurred while accessing the server.</source>
        <translation>Beim Zugriff auf den Server ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Brims of models will overlap. Please make space between models bigger.</source>
        <translation>Die Brims der Modelle überlappen sich. Bitte vergrößern Sie den Abstand zwischen den Modellen.</translation>
    </message>
    <message>
        <source>Once cleared, you cannot undo or redo the previous steps. Are you sure to clear undo stack?</source>
        <translation>Danach können die bisherigen Schritte nicht mehr rückgängig gemacht oder wiederholt werden. Rückgängig-Liste wirklich leeren?</translation>
    </message>
    <message>
        <source>Do you want to abort printing?</source>
        <translation>Möchten Sie den Druck abbrechen?</translation>
    </message>
    <message>
        <source>Saving file task is in progress, do you want to abort it?</source>
        <translation>Die Datei wird gerade gespeichert. Möchten Sie das Speichern abbrechen?</translation>
    </message>
    <message>
        <source>Printing file is sending, do you want to abort?</source>
        <translation>Die Druckdatei wird gerade gesendet. Möchten Sie abbrechen?</translation>
    </message>
    <message>
        <source>Slice task is in progress, do you want to abort it?</source>
        <translation>Das Slicen läuft. Möchten Sie es abbrechen?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly on the single extruder printer, do you want to delete wiping tower?</source>
        <translation>Der Reinigungsturm für zwei Extruder kann auf einem Drucker mit einem Extruder nicht richtig gedruckt werden. Möchten Sie den Reinigungsturm löschen?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly under the Mirror or Duplicate mode, do you want to delete wiping tower?</source>
        <translation>Der Reinigungsturm für zwei Extruder kann im Spiegel- oder Duplikatmodus nicht richtig gedruckt werden. Möchten Sie den Reinigungsturm löschen?</translation>
    </message>
    <message>
        <source>Do you want to delete selected group?</source>
        <translation>Möchten Sie die gewählte Gruppe löschen?</translation>
    </message>
    <message>
        <source>Tips:When deleting the group, all the machines in the group will also be deleted!</source>
        <translation>Hinweis: Beim Löschen der Gruppe werden auch alle Drucker der Gruppe gelöscht!</translation>
    </message>
    <message>
        <source>Warning: Running your extruder at a high temperature for a long time may damage the extruder (Over %1). Is it continuing to slice?</source>
        <translation>Warnung: Längerer Betrieb des Extruders bei hoher Temperatur (über %1) kann ihn beschädigen. Trotzdem slicen?</translation>
    </message>
    <message>
        <source>NOW extruder temperature is over %1 please make sure that the nozzle of printer is specific high-temperature nozzle; Otherwise it will cause damage to the 3D Printer. Is it continuing to slice?</source>
        <translation>Die Extrudertemperatur liegt jetzt über %1. Stellen Sie sicher, dass eine spezielle Hochtemperaturdüse eingebaut ist, sonst wird der 3D-Drucker beschädigt. Trotzdem slicen?</translation>
    </message>
    <message>
        <source>The wiping tower number is be setted 2, but there is only one wiping tower added. Continuously slice for two extruders by using one wipper tower?</source>
        <translation>Es sind zwei Reinigungstürme eingestellt, aber nur einer ist hinzugefügt. Für beide Extruder mit einem Reinigungsturm slicen?</translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to overwrite it?</source>
        <translation>Die Datei %1 existiert bereits. Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Auto Supports will delete current supports, sure to continue?</source>
        <translation>Automatische Stützen löschen die vorhandenen Stützen. Fortfahren?</translation>
    </message>
    <message>
        <source>Are you Sure to remove profile &quot;%1&quot;?</source>
        <translation>Profil „%1“ wirklich entfernen?</translation>
    </message>
    <message>
        <source>If the model with treelike support is saved in %1 file, Tessor Duvire will not able to distinguish between the original model and the support after being reloaded, which will eventually influence the printing quality. Are you sure you would do that?</source>
        <translation>Wird das Modell mit baumartigen Stützen als %1-Datei gespeichert, kann Tessor Duvire nach dem erneuten Laden Modell und Stützen nicht mehr unterscheiden, was die Druckqualität beeinträchtigt. Möchten Sie das wirklich?</translation>
    </message>
    <message>
        <source>If the model with linear supports is saved as %1 format, the part will be saved without the supports. Are you sure you would do that?</source>
        <translation>Wird das Modell mit linearen Stützen im Format %1 gespeichert, wird es ohne Stützen gespeichert. Möchten Sie das wirklich?</translation>
    </message>
    <message>
        <source>Please make sure there is a &quot;sys&quot; folder in the root directory in SD card when updating the firmware.</source>
        <translation>Stellen Sie beim Aktualisieren der Firmware sicher, dass sich im Stammverzeichnis der SD-Karte ein Ordner „sys“ befindet.</translation>
    </message>
    <message>
        <source>Upgrading firmware might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>Das Aktualisieren der Firmware kann einen laufenden Auftrag unterbrechen. Stellen Sie sicher, dass der Drucker bereit ist.</translation>
    </message>
    <message>
        <source>Clearing motherboard might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>Das Löschen des Mainboards kann einen laufenden Auftrag unterbrechen. Stellen Sie sicher, dass der Drucker bereit ist.</translation>
    </message>
    <message>
        <source>Network error!</source>
        <translation>Netzwerkfehler!</translation>
    </message>
    <message>
        <source>Connect failed!</source>
        <translation>Verbindung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Convert image to stl failed!</source>
        <translation>Umwandeln des Bildes in STL fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Something went wrong during Cutting model!</source>
        <translation>Beim Schneiden des Modells ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>The extruder will collide with models when printing one at a time. Please make space between models bigger.</source>
        <translation>Beim Einzeldruck stößt der Extruder gegen Modelle. Bitte vergrößern Sie den Abstand zwischen den Modellen.</translation>
    </message>
    <message>
        <source>A new version of the firmware has been downloaded, you can upgrade it now.</source>
        <translation>Eine neue Firmware-Version wurde heruntergeladen. Sie können jetzt aktualisieren.</translation>
    </message>
    <message>
        <source>Firmware has been uploaded, reboot your printer to complete the update.</source>
        <translation>Die Firmware wurde übertragen. Starten Sie den Drucker neu, um die Aktualisierung abzuschließen.</translation>
    </message>
    <message>
        <source>Firmware has successfully uploaded to the printer. Please follow the directions on the printer's display to complete the upgrade.</source>
        <translation>Die Firmware wurde erfolgreich auf den Drucker übertragen. Folgen Sie den Anweisungen auf dem Druckerdisplay, um die Aktualisierung abzuschließen.</translation>
    </message>
    <message>
        <source>The printing file is out of the print range, the printer cannot print it. </source>
        <translation>Die Druckdatei liegt außerhalb des Druckbereichs, der Drucker kann sie nicht drucken. </translation>
    </message>
    <message>
        <source>The gantry will collide with models when printing one at a time. Please lower the models.</source>
        <translation>Beim Einzeldruck stößt das Portal gegen Modelle. Bitte verringern Sie die Höhe der Modelle.</translation>
    </message>
    <message>
        <source>A group with this name already exists.</source>
        <translation>Eine Gruppe mit diesem Namen existiert bereits.</translation>
    </message>
    <message>
        <source>Profile import failed.</source>
        <translation>Profilimport fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Profile import completed.</source>
        <translation>Profilimport abgeschlossen.</translation>
    </message>
    <message>
        <source>Invalid group name entered.</source>
        <translation>Ungültiger Gruppenname.</translation>
    </message>
    <message>
        <source>Invalid profile name entered.</source>
        <translation>Ungültiger Profilname.</translation>
    </message>
    <message>
        <source>The setting of current layer repeats.</source>
        <translation>Die Einstellung für diese Schicht ist doppelt.</translation>
    </message>
    <message>
        <source>The current layer data has been set.</source>
        <translation>Die Daten dieser Schicht sind bereits gesetzt.</translation>
    </message>
    <message>
        <source>Load file failed</source>
        <translation>Laden der Datei fehlgeschlagen</translation>
    </message>
    <message>
        <source>Not support open multiple files once a time, except that file type is STL or OBJ or 3MF or SLC.</source>
        <translation>Mehrere Dateien gleichzeitig können nur als STL, OBJ, 3MF oder SLC geöffnet werden.</translation>
    </message>
    <message>
        <source>This machine is already connected.</source>
        <translation>Dieser Drucker ist bereits verbunden.</translation>
    </message>
    <message>
        <source>Machine is busy, pending...</source>
        <translation>Drucker ist beschäftigt, bitte warten...</translation>
    </message>
    <message>
        <source>This machine has been occupied.</source>
        <translation>Dieser Drucker ist belegt.</translation>
    </message>
    <message>
        <source>Machine name can not be blank.</source>
        <translation>Der Druckername darf nicht leer sein.</translation>
    </message>
    <message>
        <source>The max number of group is 8.</source>
        <translation>Es sind höchstens 8 Gruppen möglich.</translation>
    </message>
    <message>
        <source>Errors has occured to the model. You can</source>
        <translation>Im Modell wurden Fehler gefunden. Sie können</translation>
    </message>
    <message>
        <source>This model is off the platform, do you want to put it on the platform?</source>
        <translation>Dieses Modell liegt neben der Druckplatte. Möchten Sie es auf die Platte legen?</translation>
    </message>
    <message>
        <source>X-axis print range is %1mm when printing with two extruders.</source>
        <translation>Beim Druck mit zwei Extrudern beträgt der Druckbereich in X %1mm.</translation>
    </message>
    <message>
        <source>Continue to slice or not when the model is out of the print range after enabling any of these functions (Raft, Support Horizontal Expansion, Fuzzy Skin, External Compensation, Material Shrinkage Compensation, Z Compensation or Z Hop)?</source>
        <translation>Das Modell liegt nach Aktivieren einer dieser Funktionen außerhalb des Druckbereichs (Raft, horizontale Erweiterung der Stützen, raue Außenhaut, Außenmaß-Ausgleich, Schrumpfungsausgleich, Z-Ausgleich oder Z-Sprung). Trotzdem slicen?</translation>
    </message>
    <message>
        <source>Models are off the platform, do you want to continue slicing?</source>
        <translation>Modelle liegen neben der Druckplatte. Trotzdem slicen?</translation>
    </message>
    <message>
        <source>The model has been repaired.</source>
        <translation>Das Modell wurde repariert.</translation>
    </message>
    <message>
        <source>The Wiping Tower is off the platform, do you want to continue slicing?</source>
        <translation>Der Reinigungsturm liegt neben der Druckplatte. Trotzdem slicen?</translation>
    </message>
    <message>
        <source>No available cut plane. Draw a plane with your mouse first and then use the Cut function.</source>
        <translation>Keine Schnittebene vorhanden. Zeichnen Sie zuerst mit der Maus eine Ebene und verwenden Sie dann „Schneiden“.</translation>
    </message>
    <message>
        <source>No firmware available.</source>
        <translation>Keine Firmware verfügbar.</translation>
    </message>
    <message>
        <source>No machine available.</source>
        <translation>Kein Drucker verfügbar.</translation>
    </message>
    <message>
        <source>No machine available, please connect %1 with USB before use &quot;Update Firmware&quot; function.</source>
        <translation>Kein Drucker verfügbar. Bitte verbinden Sie %1 per USB, bevor Sie „Firmware aktualisieren“ verwenden.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to use both extruders.</source>
        <translation>Der Einzeldruck unterstützt nicht beide Extruder.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to pause at heights.</source>
        <translation>Der Einzeldruck unterstützt keine Pausen bei bestimmten Höhen.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wiping Tower.</source>
        <translation>Der Einzeldruck unterstützt keinen Reinigungsturm.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wall.</source>
        <translation>Der Einzeldruck unterstützt keine Schutzwand.</translation>
    </message>
    <message>
        <source>File missing or can't find any application to open the %1 file.</source>
        <translation>Datei fehlt oder kein Programm zum Öffnen von %1-Dateien gefunden.</translation>
    </message>
    <message>
        <source>Open image failed!</source>
        <translation>Öffnen des Bildes fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Out of memory!</source>
        <translation>Nicht genügend Arbeitsspeicher!</translation>
    </message>
    <message>
        <source>Out of memory! You can have a try by clicking [Edit]--[Clear Undo-Stack] to release memory.</source>
        <translation>Nicht genügend Arbeitsspeicher! Versuchen Sie, mit [Bearbeiten]--[Rückgängig-Liste leeren] Speicher freizugeben.</translation>
    </message>
    <message>
        <source>Pre-extrusions of models will overlap. Please make space between models bigger.</source>
        <translation>Die Vorextrusionen der Modelle überlappen sich. Bitte vergrößern Sie den Abstand zwischen den Modellen.</translation>
    </message>
    <message>
        <source>A profile with this name already exists.</source>
        <translation>Ein Profil mit diesem Namen existiert bereits.</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Treelike Supports onto the plate. Would you like to add a Raft or Brim?</source>
        <translation>Ein Raft oder Brim wird empfohlen, um baumartige Stützen auf der Platte zu halten. Möchten Sie ein Raft oder Brim hinzufügen?</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Walls onto the plate. Would you like to add a Raft or Brim ?</source>
        <translation>Ein Raft oder Brim wird empfohlen, um Schutzwände auf der Platte zu halten. Möchten Sie ein Raft oder Brim hinzufügen?</translation>
    </message>
    <message>
        <source>Add wall or not? Suggest that add wall to scrape oozing from idle extruder in dual extrusion printing.</source>
        <translation>Schutzwand hinzufügen? Beim Druck mit zwei Extrudern streift eine Schutzwand das aus dem ruhenden Extruder tropfende Material ab.</translation>
    </message>
    <message>
        <source>Dual-extrusion models will not print correctly on a single-extruder printer. Convert to print with a single extruder?</source>
        <translation>Modelle für zwei Extruder werden auf einem Drucker mit einem Extruder nicht richtig gedruckt. Für einen Extruder umwandeln?</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, convert to print with a single extruder?</source>
        <translation>Dieser Drucker unterstützt keine unabhängig arbeitenden Doppelextruder. Für einen Extruder umwandeln?</translation>
    </message>
    <message>
        <source>Different types of supports cannot exist at the same time, do you want to delete existing supports then change supports type?</source>
        <translation>Unterschiedliche Stützentypen können nicht gleichzeitig bestehen. Vorhandene Stützen löschen und den Stützentyp wechseln?</translation>
    </message>
    <message>
        <source>Save changes to this file before closing?</source>
        <translation>Änderungen an dieser Datei vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Rafts of models will overlap. Please make space between models bigger.</source>
        <translation>Die Rafts der Modelle überlappen sich. Bitte vergrößern Sie den Abstand zwischen den Modellen.</translation>
    </message>
    <message>
        <source>Failed to remove file %1. Try again with a different file name.</source>
        <translation>Datei %1 konnte nicht entfernt werden. Versuchen Sie es mit einem anderen Dateinamen.</translation>
    </message>
    <message>
        <source>Something went wrong during repairing model!</source>
        <translation>Beim Reparieren des Modells ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>Error occurred when clearing motherboard!</source>
        <translation>Beim Löschen des Mainboards ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>Clear motherboard completed.</source>
        <translation>Mainboard gelöscht.</translation>
    </message>
    <message>
        <source>Save file failed</source>
        <translation>Speichern der Datei fehlgeschlagen</translation>
    </message>
    <message>
        <source>The name length of %1 reaches the 36-byte limit, please shorten the length and reload the file before printing.</source>
        <translation>Der Name von %1 erreicht die Grenze von 36 Byte. Bitte kürzen Sie ihn und laden Sie die Datei vor dem Druck neu.</translation>
    </message>
    <message>
        <source>The file name is over 36 bytes to send to 3D printer by USB or Wi-Fi connection. shorten the name to %1?</source>
        <translation>Der Dateiname ist für die Übertragung per USB oder WLAN länger als 36 Byte. Auf %1 kürzen?</translation>
    </message>
    <message>
        <source>Something went wrong during sending firmware!</source>
        <translation>Beim Senden der Firmware ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>Something went wrong during sending printing file!</source>
        <translation>Beim Senden der Druckdatei ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>Something went wrong during slicing!</source>
        <translation>Beim Slicen ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>You are running the latest version of Tessor Duvire.</source>
        <translation>Sie verwenden die neueste Version von Tessor Duvire.</translation>
    </message>
    <message>
        <source>A new version of Tessor Duvire is available, would you like to download?</source>
        <translation>Eine neue Version von Tessor Duvire ist verfügbar. Möchten Sie sie herunterladen?</translation>
    </message>
    <message>
        <source>The value of start layer need smaller than end layer.</source>
        <translation>Die Startschicht muss kleiner als die Endschicht sein.</translation>
    </message>
    <message>
        <source>Tessor Duvire 3.24.0 stop support Quillon Wexa, please download the latest DLP Slicing Software at www.tessor-duvire.example.</source>
        <translation>Tessor Duvire 3.24.0 unterstützt Quillon Wexa nicht mehr. Bitte laden Sie die neueste DLP-Slicing-Software von www.tessor-duvire.example herunter.</translation>
    </message>
    <message>
        <source>Supports being out of the printing range after horizontal extension, continue slicing or not?</source>
        <translation>Nach der horizontalen Erweiterung liegen Stützen außerhalb des Druckbereichs. Trotzdem slicen?</translation>
    </message>
    <message>
        <source>Last task is in progress, pending...</source>
        <translation>Der letzte Auftrag läuft noch, bitte warten...</translation>
    </message>
    <message>
        <source>Printer's TF card is out of space.</source>
        <translation>Die TF-Karte des Druckers ist voll.</translation>
    </message>
    <message>
        <source>The thickness of top/bottom layer is too thin to print well (%1mm/%2mm), do you want to slice?</source>
        <translation>Die obere/untere Schicht ist für einen guten Druck zu dünn (%1mm/%2mm). Trotzdem slicen?</translation>
    </message>
    <message>
        <source>Update firmware task is in progress, pending...</source>
        <translation>Die Firmware-Aktualisierung läuft, bitte warten...</translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation>Unbekannter Fehler!</translation>
    </message>
    <message>
        <source>Dual-extrusion gcode can't print on a single-extruder printer.</source>
        <translation>G-Code für zwei Extruder kann nicht auf einem Drucker mit einem Extruder gedruckt werden.</translation>
    </message>
    <message>
        <source>The VGA card can only support old versions of OpenGL. You are suggested updating the driver so that it can support OpenGL 2.1 or above.</source>
        <translation>Die Grafikkarte unterstützt nur alte OpenGL-Versionen. Bitte aktualisieren Sie den Treiber, damit er OpenGL 2.1 oder höher unterstützt.</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, being unable to print this gcode.</source>
        <translation>Dieser Drucker unterstützt keine unabhängig arbeitenden Doppelextruder und kann diesen G-Code nicht drucken.</translation>
    </message>
    <message>
        <source>Modle with supports cannot support function of Surface to Platform.</source>
        <translation>Modelle mit Stützen unterstützen „Fläche auf Platte legen“ nicht.</translation>
    </message>
    <message>
        <source>All connections need to be disconnected first before updating the firmware. Do you want to disconnect all connections?</source>
        <translation>Vor dem Aktualisieren der Firmware müssen alle Verbindungen getrennt werden. Möchten Sie alle Verbindungen trennen?</translation>
    </message>
    <message>
        <source>Use support in printing Vase models, may lead to printing failure because of the possible dangling internal support, continue to slice?</source>
        <translation>Stützen in Vasenmodellen können zum Fehldruck führen, da innere Stützen frei hängen können. Trotzdem slicen?</translation>
    </message>
    <message>
        <source>The filename is too long to show on %1 (30 bytes), shorten the name to &quot;%2&quot;?</source>
        <translation>Der Dateiname ist zu lang für die Anzeige auf %1 (30 Byte). Auf „%2“ kürzen?</translation>
    </message>
    <message>
        <source>Are you sure to stop printing?</source>
        <translation>Möchten Sie den Druck wirklich stoppen?</translation>
    </message>
    <message>
        <source>Feedback title can not be blank.</source>
        <translation>Der Titel darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Feedback content can not be blank.</source>
        <translation>Der Inhalt darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Feedback title is too long, can not exceed %1 byte.</source>
        <translation>Der Titel ist zu lang, höchstens %1 Byte.</translation>
    </message>
    <message>
        <source>Feedback content is too long, can not exceed %1 byte.</source>
        <translation>Der Inhalt ist zu lang, höchstens %1 Byte.</translation>
    </message>
    <message>
        <source>Can not attach more than %1 file.</source>
        <translation>Höchstens %1 Datei kann angehängt werden.</translation>
    </message>
    <message>
        <source>Size of attached file can not exceed %1M.</source>
        <translation>Angehängte Dateien dürfen höchstens %1M groß sein.</translation>
    </message>
    <message>
        <source>Errors occurred while sending feedback.</source>
        <translation>Beim Senden des Feedbacks ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Thank you for your valuable suggestion, we will make improvements according to your suggestion.</source>
        <translation>Vielen Dank für Ihren wertvollen Vorschlag. Wir werden uns darum kümmern.</translation>
    </message>
    <message>
        <source>Are you sure to terminate sending feedback?</source>
        <translation>Senden des Feedbacks wirklich abbrechen?</translation>
    </message>
    <message>
        <source>You can change the machine type via [Print]-&gt;[Machine Type] on the menu bar.</source>
        <translation>Den Druckertyp können Sie in der Menüleiste unter [Drucken]-&gt;[Druckertyp] ändern.</translation>
    </message>
    <message>
        <source>Double click surface to touch build platform.</source>
        <translation>Doppelklicken Sie auf eine Fläche, um sie auf die Druckplatte zu legen.</translation>
    </message>
    <message>
        <source>The model was improved but still has errors.</source>
        <translation>Das Modell wurde verbessert, hat aber noch Fehler.</translation>
    </message>
    <message>
        <source>Start on a face that faces down, then drag towards the plate.</source>
        <translation>Beginnen Sie auf einer nach unten weisenden Fläche und ziehen Sie dann zur Druckplatte.</translation>
    </message>
    <message>
        <source>The support would lean more than the overhang angle: end it closer below its start.</source>
        <translation>Die Stütze wäre stärker geneigt als der Überhangwinkel: Beenden Sie sie näher unter ihrem Anfang.</translation>
    </message>
    <message>
        <source>The support would be too short: drag further down.</source>
        <translation>Die Stütze wäre zu kurz: Ziehen Sie weiter nach unten.</translation>
    </message>
    <message>
        <source>No support fits here: it would be too short for its tips or run through the model.</source>
        <translation>Hier passt keine Stütze: Sie wäre für ihre Spitzen zu kurz oder würde durch das Modell verlaufen.</translation>
    </message>
    <message>
        <source>Place the wiping tower on the plate, inside its edges.</source>
        <translation>Platzieren Sie den Reinigungsturm auf der Druckplatte, innerhalb ihrer Ränder.</translation>
    </message>
    <message>
        <source>Place the wiping tower beside the models, not over them.</source>
        <translation>Platzieren Sie den Reinigungsturm neben den Modellen, nicht über ihnen.</translation>
    </message>
    <message>
        <source>No update server is configured in this build.</source>
        <translation>In diesem Build ist kein Update-Server eingerichtet.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>The printer holds %1 files; the first %2 are listed.</source>
        <translation>Der Drucker enthält %1 Dateien; die ersten %2 werden aufgeführt.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
</context>
<context>
    <name>motor</name>
    <message>
        <source>Enable</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Ausschalten</translation>
    </message>
</context>
<context>
    <name>roll</name>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Rückwärts</translation>
    </message>
</context>
<context>
    <name>cut</name>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>raft</name>
    <message>
        <source>Margin</source>
        <translation>Rand</translation>
    </message>
</context>
<context>
    <name>count</name>
    <message>
        <source>Layers</source>
        <translation>Lagen</translation>
    </message>
</context>
<context>
    <name>temp</name>
    <message>
        <source>Extruder Current</source>
        <translation>Extruder aktuell</translation>
    </message>
    <message>
        <source>Extruder Target</source>
        <translation>Extruder Soll</translation>
    </message>
    <message>
        <source>Right Current</source>
        <translation>Rechts aktuell</translation>
    </message>
    <message>
        <source>Right Target</source>
        <translation>Rechts Soll</translation>
    </message>
    <message>
        <source>Left Current</source>
        <translation>Links aktuell</translation>
    </message>
    <message>
        <source>Left Target</source>
        <translation>Links Soll</translation>
    </message>
    <message>
        <source>Platform Current</source>
        <translation>Platte aktuell</translation>
    </message>
    <message>
        <source>Platform Target</source>
        <translation>Platte Soll</translation>
    </message>
</context>
<context>
    <name>material</name>
    <message>
        <source>Custom Material</source>
        <translation>Eigenes Material</translation>
    </message>
    <message>
        <source>Conductive PLA</source>
        <translation>Leitfähiges PLA</translation>
    </message>
    <message>
        <source>Flexible Filament</source>
        <translation>Flexibles Filament</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Holz</translation>
    </message>
</context>
<context>
    <name>tip</name>
    <message>
        <source>Extruder's temperature during printing.</source>
        <translation>Temperatur des Extruders während des Drucks.</translation>
    </message>
    <message>
        <source>Appropriate temperature of build plate can improve adhesion and help
large models avoid warping.</source>
        <translation>Eine passende Druckplattentemperatur verbessert die Haftung und verhindert,
dass sich große Modelle verziehen.</translation>
    </message>
    <message>
        <source>The setting time for maintaining heat balance before starting printing,
when set to 0, the printer starts printing immediately when the get the
purpose tempurature.</source>
        <translation>Wartezeit zum Temperaturausgleich vor dem Druckstart. Bei 0 beginnt
der Drucker sofort mit dem Druck, sobald er die Zieltemperatur
erreicht hat.</translation>
    </message>
    <message>
        <source>Set printing temperature according to different layers for better quality.</source>
        <translation>Drucktemperatur je nach Schicht für bessere Qualität einstellen.</translation>
    </message>
    <message>
        <source>Select modules needed to control temperature when added, it will get work
during printing.</source>
        <translation>Module zur Temperatursteuerung wählen; hinzugefügte Module werden
während des Drucks wirksam.</translation>
    </message>
    <message>
        <source>Include selected temperature control start layer.</source>
        <translation>Die gewählte Startschicht der Temperatursteuerung einschließen.</translation>
    </message>
    <message>
        <source>Include selected temperature control end layer.</source>
        <translation>Die gewählte Endschicht der Temperatursteuerung einschließen.</translation>
    </message>
    <message>
        <source>Thickness of each layer. The less thickness of layers, the more time
will be used and the better model will be printed.</source>
        <translation>Dicke jeder Schicht. Je dünner die Schichten, desto länger dauert
der Druck und desto besser wird das Modell.</translation>
    </message>
    <message>
        <source>When printed with thinner layers, comparative thicker bottom layer
could improve adhesion and tolerance for non-perfect build plates.</source>
        <translation>Bei dünnen Schichten verbessert eine etwas dickere erste Schicht die
Haftung und gleicht unebene Druckplatten aus.</translation>
    </message>
    <message>
        <source>Base speed at which extruder moves during extrusion, which is the base
value of subsequent speeds counting.</source>
        <translation>Grundgeschwindigkeit des Extruders beim Extrudieren; die weiteren
Geschwindigkeiten werden daraus berechnet.</translation>
    </message>
    <message>
        <source>Speed at which extruder moves when not extruding filament.</source>
        <translation>Geschwindigkeit des Extruders bei Bewegungen ohne Extrusion.</translation>
    </message>
    <message>
        <source>The minimum movement speed during extrusion.</source>
        <translation>Die kleinste Bewegungsgeschwindigkeit beim Extrudieren.</translation>
    </message>
    <message>
        <source>To limit the print speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Begrenzt die Druckgeschwindigkeit der ersten Schicht, was die Haftung verbessert.
Mit Raft gilt diese Grenze nicht.</translation>
    </message>
    <message>
        <source>To limit the travel speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Begrenzt die Eilganggeschwindigkeit der ersten Schicht, was die Haftung verbessert.
Mit Raft gilt diese Grenze nicht.</translation>
    </message>
    <message>
        <source>Slow down first few layers settings, improve successful rate; If you set
the option to 3 layers, 3 0mm/s, the speed at the layer 2 to layer 4 will
be 30mm/s The first layer is not controlled by the command; When
setting to 0, the command would not take effect.</source>
        <translation>Verlangsamt die ersten Schichten und erhöht so die Erfolgsquote. Bei
3 Schichten und 30mm/s wird von Schicht 2 bis Schicht 4 mit
30mm/s gedruckt. Die erste Schicht ist davon nicht betroffen. Bei
0 ist die Einstellung wirkungslos.</translation>
    </message>
    <message>
        <source>Length of filament to be pulled back into nozzle before extruder
traveling or changing, which help prevent from stringing and oozing.</source>
        <translation>Länge des Filaments, das vor einer Eilgangbewegung oder einem Wechsel
in die Düse zurückgezogen wird; verhindert Fädenziehen und Nachtropfen.</translation>
    </message>
    <message>
        <source>Used to reduce retraction, but stringing appears easily on top solid layer.
Choose &quot;No&quot; to avoid the issue.</source>
        <translation>Verringert Rückzüge, auf oberen massiven Schichten entstehen aber leicht Fäden.
Wählen Sie „Nein“, um das zu vermeiden.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building the shell, more paths make thicker shell.</source>
        <translation>Anzahl der übereinanderliegenden Bahnen der Hülle; mehr Bahnen ergeben eine dickere Hülle.</translation>
    </message>
    <message>
        <source>The maximum allowed overlap for perimeters inside a thin wall.</source>
        <translation>Die größte erlaubte Überlappung der Perimeter in einer dünnen Wand.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing outer-most perimeter.</source>
        <translation>Anteil der Basis-Druckgeschwindigkeit für den äußersten Perimeter.</translation>
    </message>
    <message>
        <source>To limit the print speed of outer-most perimeter.</source>
        <translation>Begrenzt die Druckgeschwindigkeit des äußersten Perimeters.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is visible when print done.</source>
        <translation>Anteil der Basis-Druckgeschwindigkeit für innere Perimeter,
die nach dem Druck sichtbar sind.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is invisible when print done.</source>
        <translation>Anteil der Basis-Druckgeschwindigkeit für innere Perimeter,
die nach dem Druck verdeckt sind.</translation>
    </message>
    <message>
        <source>Determines the rule of selecting layer start points.</source>
        <translation>Legt fest, wie die Startpunkte der Schichten gewählt werden.</translation>
    </message>
    <message>
        <source>All layer start points are aligned as close as possible to specified XY location.</source>
        <translation>Alle Startpunkte liegen so nah wie möglich an der festgelegten XY-Position.</translation>
    </message>
    <message>
        <source>Priority use &quot;inner recess point&quot; as the start point, or use
&quot;closest to specific location&quot; as the start point.</source>
        <translation>Bevorzugt „innerer Eckpunkt“ als Startpunkt, sonst
„nächster zu festem Ort“.</translation>
    </message>
    <message>
        <source>Layer start points are randomly distributed all over the model.</source>
        <translation>Die Startpunkte der Schichten werden zufällig über das Modell verteilt.</translation>
    </message>
    <message>
        <source>X-coordinate where all layer start points are aligned.</source>
        <translation>X-Koordinate, an der alle Startpunkte ausgerichtet werden.</translation>
    </message>
    <message>
        <source>Y-coordinate where all layer start points are aligned.</source>
        <translation>Y-Koordinate, an der alle Startpunkte ausgerichtet werden.</translation>
    </message>
    <message>
        <source>Allow to adjust start points location when needed, which select
a location as start point except &quot;closest to specific location&quot;.
Suggest to select &quot;No&quot; when printing upright reliefs.</source>
        <translation>Erlaubt, die Startpunkte bei Bedarf zu verschieben; wählt einen Ort als
Startpunkt außer bei „nächster zu festem Ort“.
Für stehende Reliefs wird „Nein“ empfohlen.</translation>
    </message>
    <message>
        <source>Number of solid layers on the upper surface of model.</source>
        <translation>Anzahl der massiven Schichten an der Oberseite des Modells.</translation>
    </message>
    <message>
        <source>Number of solid layers on the under surface of model.</source>
        <translation>Anzahl der massiven Schichten an der Unterseite des Modells.</translation>
    </message>
    <message>
        <source>Determines the interior solidity of the model.</source>
        <translation>Legt fest, wie massiv das Innere des Modells ist.</translation>
    </message>
    <message>
        <source>Determines the infill pattern for the interior of model. Hexagon infill is with the
highest strength while line infill is with the shortest print time. Triangle infill takes
slightly more time than line infill, but with more cohesiveness between layers.</source>
        <translation>Legt das Füllmuster im Inneren des Modells fest. Sechseckfüllung ist am stabilsten,
Linienfüllung am schnellsten. Dreieckfüllung dauert etwas länger als Linienfüllung,
verbindet die Schichten aber besser.</translation>
    </message>
    <message>
        <source>
3D Infill is a 3D spiral infill shape, generally used when infilling density is lower,
and it is recommended to turn off combined infill function.</source>
        <translation>
3D-Füllung ist eine räumliche Spiralform, meist bei geringer Fülldichte verwendet;
dabei sollte „Füllung zusammenfassen“ ausgeschaltet werden.</translation>
    </message>
    <message>
        <source>The infill path direction of first layer (each triangle infill layer
has same path direction).</source>
        <translation>Bahnrichtung der Füllung in der ersten Schicht (bei Dreieckfüllung hat
jede Schicht dieselbe Richtung).</translation>
    </message>
    <message>
        <source>The angle between two adjacent infill layers path.</source>
        <translation>Winkel zwischen den Füllbahnen zweier benachbarter Schichten.</translation>
    </message>
    <message>
        <source>Percentage of extrusion width that will overlap between infill and perimeters.</source>
        <translation>Anteil der Extrusionsbreite, um den Füllung und Perimeter überlappen.</translation>
    </message>
    <message>
        <source>It can be used to print the single layer model without seams. Under this circumstance,
the number of perimeter shells is constant to be 1, the density of infill is constant to be
0, and the number of top solid layers is default to be 0.</source>
        <translation>Damit lassen sich einwandige Modelle ohne Naht drucken. Dabei ist
die Anzahl der Perimeter fest 1, die Fülldichte fest
0 und die Anzahl der oberen massiven Schichten standardmäßig 0.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing top and bottom solid infill.</source>
        <translation>Anteil der Basis-Druckgeschwindigkeit für obere und untere massive Füllung.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing interior infill.</source>
        <translation>Anteil der Basis-Druckgeschwindigkeit für die Füllung im Inneren.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Solid Infill is suggested not
more than 0.2mm.</source>
        <translation>Fasst überlappende Füllschichten zusammen, um schneller zu drucken.
Danach ist die Füllung dicker, die Perimeterdicke bleibt
unverändert. Die zusammengefasste Schichthöhe der massiven Füllung sollte
höchstens 0.2mm betragen.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Sparse Infill is suggested not
more than 0.36mm.</source>
        <translation>Fasst überlappende Füllschichten zusammen, um schneller zu drucken.
Danach ist die Füllung dicker, die Perimeterdicke bleibt
unverändert. Die zusammengefasste Schichthöhe der lockeren Füllung sollte
höchstens 0.36mm betragen.</translation>
    </message>
    <message>
        <source>When printing area of an layer is smaller than the threshold area, Tessor Duvire
will not do the combined infilling in this layer, to increase the printing time of
this layer and make sure filament has cooled down before printing next layer.</source>
        <translation>Ist die Druckfläche einer Schicht kleiner als dieser Grenzwert, fasst Tessor Duvire
die Füllung dieser Schicht nicht zusammen. So dauert die Schicht länger
und das Filament kühlt vor der nächsten Schicht ab.</translation>
    </message>
    <message>
        <source>At regular intervals layer, force several solid layers to make model more
solid. 0 means not activated.</source>
        <translation>In regelmäßigen Abständen werden massive Schichten eingefügt, die das Modell
stabiler machen. 0 bedeutet aus.</translation>
    </message>
    <message>
        <source>The number of solid layers force added.</source>
        <translation>Anzahl der eingefügten massiven Schichten.</translation>
    </message>
    <message>
        <source>Add adding infill layer control command, which is helpful for strengthening
intensity of materials partly according to the need of model design. Infill flowrate
control has specific setted flowrate from start layer to end layer.</source>
        <translation>Fügt Befehle zur Steuerung der Füllschichten ein, um das Material je nach
Modell gezielt zu verstärken. Der Materialfluss der Füllung
wird von der Start- bis zur Endschicht auf den eingestellten Wert gesetzt.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing linear supports.</source>
        <translation>Anteil der Basis-Druckgeschwindigkeit für lineare Stützen.</translation>
    </message>
    <message>
        <source>Determines the minimum horizontal space between model and supports,
which makes supports easier to be removed.</source>
        <translation>Kleinster horizontaler Abstand zwischen Modell und Stützen,
damit sich die Stützen leichter entfernen lassen.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and supports, which makes
supports easier to be removed.</source>
        <translation>Vertikaler Abstand zwischen Modell und Stützen, damit sich die
Stützen leichter entfernen lassen.</translation>
    </message>
    <message>
        <source>Determines the vertical space between Raft and supports, which makes
supports easier to remove.</source>
        <translation>Vertikaler Abstand zwischen Raft und Stützen, damit sich die
Stützen leichter entfernen lassen.</translation>
    </message>
    <message>
        <source>Set path shape of linear support, polyline-shaped path is more beneficial for
support removal while grid-shaped path support structure is more stable.</source>
        <translation>Bahnform linearer Stützen: Zickzack-Bahnen lassen sich leichter
entfernen, Gitterstützen sind stabiler.</translation>
    </message>
    <message>
        <source>Set support path density, the larger path density makes more stable
support, but longer printing time and more filament consumption as well.</source>
        <translation>Dichte der Stützbahnen: Höhere Dichte ergibt stabilere Stützen,
aber längere Druckzeit und mehr Materialverbrauch.</translation>
    </message>
    <message>
        <source>Determines the space between adjacent support paths. Smaller space give finer
surface supported, but take more time to print and against to supports removing.</source>
        <translation>Abstand zwischen benachbarten Stützbahnen. Kleinere Abstände stützen die Fläche
feiner, brauchen aber mehr Zeit und lassen sich schwerer entfernen.</translation>
    </message>
    <message>
        <source>The angle between support printing path and the first layer infill printing path.</source>
        <translation>Winkel zwischen den Stützbahnen und den Füllbahnen der ersten Schicht.</translation>
    </message>
    <message>
        <source>Setting higher thickness to get the more solid support, while lower thickness
result in easy-remove support.</source>
        <translation>Größere Dicke ergibt massivere Stützen, geringere Dicke
leicht entfernbare Stützen.</translation>
    </message>
    <message>
        <source>Solid top of linear supports will improve printing quality of interface between
model and supports, but makes supports harder to remove.</source>
        <translation>Eine massive Decke linearer Stützen verbessert die Oberfläche zwischen
Modell und Stützen, erschwert aber das Entfernen.</translation>
    </message>
    <message>
        <source>Extend the supports horizontally to avoid the lack of supports at the edge of the model.</source>
        <translation>Erweitert die Stützen horizontal, damit am Rand des Modells keine Stützen fehlen.</translation>
    </message>
    <message>
        <source>Print ountline of line support region or not? Print outline to aviod the problem
of incomplete region with line support, otherwise it is better to strip support.</source>
        <translation>Umriss der linearen Stützbereiche drucken? Der Umriss verhindert unvollständige
Stützbereiche, ohne ihn lassen sich die Stützen besser abziehen.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing treelike support.</source>
        <translation>Anteil der Basis-Druckgeschwindigkeit für baumartige Stützen.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building treelike support shell.
More paths will generate a thicker skin.</source>
        <translation>Anzahl der übereinanderliegenden Bahnen der Hülle baumartiger Stützen.
Mehr Bahnen ergeben eine dickere Haut.</translation>
    </message>
    <message>
        <source>Auto setup Z Hop parameters. Lift the extruder or lower the platform
when the extruder is traveling, to avoid the tree support from being
knocked down by the extruder.</source>
        <translation>Stellt den Z-Sprung automatisch ein: Der Extruder wird beim Eilgang angehoben
oder die Platte abgesenkt, damit der Extruder
die Baumstützen nicht umstößt.</translation>
    </message>
    <message>
        <source>Creates a raft below the model which can help with adhesion and tolerance for non-perfect build plates.</source>
        <translation>Erzeugt ein Raft unter dem Modell, das die Haftung verbessert und unebene Druckplatten ausgleicht.</translation>
    </message>
    <message>
        <source>Raft offset from the outline of the model's first layer.</source>
        <translation>Überstand des Rafts über den Umriss der ersten Modellschicht.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and raft, which makes raft easier to be removed.</source>
        <translation>Vertikaler Abstand zwischen Modell und Raft, damit sich das Raft leichter entfernen lässt.</translation>
    </message>
    <message>
        <source>Set the extrusion ratio for the first layer; the higher the extrusion ratio,
the better the first layer and the more difficult for the raft to be removed.</source>
        <translation>Extrusionsfaktor der ersten Schicht: Je höher der Faktor,
desto besser die erste Schicht und desto schwerer lässt sich das Raft entfernen.</translation>
    </message>
    <message>
        <source>Limits the print speed of the first layer above raft to make models stick to raft better.</source>
        <translation>Begrenzt die Geschwindigkeit der ersten Schicht über dem Raft, damit das Modell besser am Raft haftet.</translation>
    </message>
    <message>
        <source>Higher bottom layer height will improve adhesion for non-perfect build plates.
When build plate temperature is high, the thicker raft also has better insulation.</source>
        <translation>Eine dickere unterste Schicht verbessert die Haftung auf unebenen Druckplatten.
Bei heißer Druckplatte isoliert ein dickeres Raft außerdem besser.</translation>
    </message>
    <message>
        <source>Wider bottom path width makes it easier to paste raft to the build plate,
but the wider path requires the lower printing speed.</source>
        <translation>Breitere Bahnen unten lassen das Raft besser auf der Druckplatte haften,
brauchen aber eine geringere Druckgeschwindigkeit.</translation>
    </message>
    <message>
        <source>The higher filling density, the more stable the raft will paste to build
plate, the longer printing time.</source>
        <translation>Je höher die Fülldichte, desto fester haftet das Raft auf der
Druckplatte und desto länger dauert der Druck.</translation>
    </message>
    <message>
        <source>The higher layer height, the wider extrusion, the slower printing speed
should be chosen, or extruder will not be able to extrusion in time.</source>
        <translation>Je größer die Schichthöhe und je breiter die Extrusion, desto langsamer
muss gedruckt werden, sonst kann der Extruder nicht schnell genug extrudieren.</translation>
    </message>
    <message>
        <source>The thickness of middle raft (transition layers).</source>
        <translation>Dicke des mittleren Rafts (Übergangsschichten).</translation>
    </message>
    <message>
        <source>The layers of middle raft (transition layers).</source>
        <translation>Schichten des mittleren Rafts (Übergangsschichten).</translation>
    </message>
    <message>
        <source>The lower printing speed, the easier to paste transition layer on bottom layer,
the more printing time it will take.</source>
        <translation>Je langsamer gedruckt wird, desto besser haften die Übergangsschichten auf der untersten Schicht,
aber desto länger dauert der Druck.</translation>
    </message>
    <message>
        <source>The thickness of raft top solid layers.</source>
        <translation>Dicke der oberen massiven Raft-Schichten.</translation>
    </message>
    <message>
        <source>The layers of top raft, when build plate temperature is higher than %1,
it is recommended to print more layers to improve the thermal insulation.</source>
        <translation>Schichten des oberen Rafts. Ist die Druckplatte heißer als %1,
werden mehr Schichten zur besseren Wärmeisolierung empfohlen.</translation>
    </message>
    <message>
        <source>The lower speed, the better surface finish the top raft will have, the
longer printing time.</source>
        <translation>Je langsamer, desto glatter die Oberfläche des oberen Rafts und
desto länger die Druckzeit.</translation>
    </message>
    <message>
        <source>Print an extra extrusion path before model printing for stable extrusion later.</source>
        <translation>Druckt vor dem Modell eine zusätzliche Bahn, damit danach gleichmäßig extrudiert wird.</translation>
    </message>
    <message>
        <source>Determines the spacing between pre-extrusion path and the outline of the model's first layer.</source>
        <translation>Abstand zwischen Vorextrusionsbahn und Umriss der ersten Modellschicht.</translation>
    </message>
    <message>
        <source>Determines the length of pre-extrusion path.</source>
        <translation>Länge der Vorextrusionsbahn.</translation>
    </message>
    <message>
        <source>Speed at which the filament is pre-extruded.</source>
        <translation>Geschwindigkeit der Vorextrusion.</translation>
    </message>
    <message>
        <source>Creates a wall around the model to scrape oozing from the idle extruder.
It's suggested to enable in dual extrusion printing.</source>
        <translation>Erzeugt eine Wand um das Modell, die Tropfen des ruhenden Extruders abstreift.
Beim Druck mit zwei Extrudern empfohlen.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building wall. More paths will
generate a higher strength wall but take more print time.</source>
        <translation>Anzahl der übereinanderliegenden Bahnen der Schutzwand. Mehr Bahnen
ergeben eine stabilere Wand, dauern aber länger.</translation>
    </message>
    <message>
        <source>Determines the spacing between model and wall.</source>
        <translation>Abstand zwischen Modell und Schutzwand.</translation>
    </message>
    <message>
        <source>Speed at which the wall is printed.</source>
        <translation>Druckgeschwindigkeit der Schutzwand.</translation>
    </message>
    <message>
        <source>Expand the outline of model's bottom layers to a Brim which helps
anchor the edges of the model to the plate to avoid warping.</source>
        <translation>Erweitert den Umriss der unteren Modellschichten zu einem Brim, der die
Kanten des Modells auf der Platte hält und Verziehen verhindert.</translation>
    </message>
    <message>
        <source>The width of Brim, the wider brim is, the more stable it will be
the longer it will take.</source>
        <translation>Breite des Brims: Je breiter, desto stabiler,
aber desto länger dauert der Druck.</translation>
    </message>
    <message>
        <source>The more layer of Brim the better anchoring the edges of the model,
the harder to remove.</source>
        <translation>Je mehr Brim-Schichten, desto besser halten die Kanten des Modells,
aber desto schwerer lässt sich der Brim entfernen.</translation>
    </message>
    <message>
        <source>Speed at which the Brim is printed.</source>
        <translation>Druckgeschwindigkeit des Brims.</translation>
    </message>
    <message>
        <source>The width of extrusion path. The default value is 0.4mm which equals the diameter of nozzle.</source>
        <translation>Breite der Extrusionsbahn. Standard ist 0.4mm, der Düsendurchmesser.</translation>
    </message>
    <message>
        <source>Determines the extrusion path resolution when model is over-detailed. The bigger the value is,
the lower path coordinate resolution is. However, the extrusion precision will be higher.</source>
        <translation>Auflösung der Bahnen bei sehr detailreichen Modellen. Je größer der Wert,
desto gröber die Bahnkoordinaten, aber desto genauer die Extrusion.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for all extrusion movements.</source>
        <translation>Extrusionsfaktor für alle Extrusionsbewegungen.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for the first layer extrusion movement.</source>
        <translation>Extrusionsfaktor für die Extrusion der ersten Schicht.</translation>
    </message>
    <message>
        <source>Go over the top surface one additional time, but this time extruding very
little material. This is meant to melt the plastic on top further, creating a
smoother surface. The pressure is the nozzle chamber is kept high so that
the creases in the surface are filled with material.</source>
        <translation>Fährt ein weiteres Mal über die Oberseite und extrudiert dabei nur sehr
wenig Material. So wird der Kunststoff oben weiter geschmolzen und die
Oberfläche glatter. Der Druck in der Düse bleibt hoch, damit
Rillen in der Oberfläche mit Material gefüllt werden.</translation>
    </message>
    <message>
        <source>Randomly jitter while printing the outer wall, so that the surface has a
rough and fuzzy look.</source>
        <translation>Lässt die Düse beim Druck der Außenwand zufällig zittern, sodass die Oberfläche
rau und strukturiert aussieht.</translation>
    </message>
    <message>
        <source>Jitter only the parts' outlines ans not the parts' holes.</source>
        <translation>Nur die Außenumrisse aufrauen, nicht die Löcher.</translation>
    </message>
    <message>
        <source>The width within which to jitter, It's advised to keep this below the outer
wall width, since the inner walls are unaltered.</source>
        <translation>Breite des Zitterns. Sie sollte kleiner als die Breite der Außenwand
sein, da die Innenwände unverändert bleiben.</translation>
    </message>
    <message>
        <source>The average distance between the random points introduced on each line segment.
Note that the original points of the polygon are discarded, so a high smoothness
results in a reduction of the resolution, This value must be higher than half the Fuzzy
Skin Thickness.</source>
        <translation>Mittlerer Abstand der Zufallspunkte auf jedem Linienabschnitt.
Die ursprünglichen Punkte des Polygons entfallen, daher verringert hohe Glätte
die Auflösung. Der Wert muss größer als die halbe Dicke der
rauen Haut sein.</translation>
    </message>
    <message>
        <source>Set up the time to turn on the cooling fan.</source>
        <translation>Legt fest, wann der Lüfter eingeschaltet wird.</translation>
    </message>
    <message>
        <source>You can set different fan speed based on the different layer structure. Setting
air flow according to different model structure, improving cooling quality.</source>
        <translation>Lüfterdrehzahl je nach Schichtaufbau einstellen. Der Luftstrom passt sich
der Modellstruktur an und verbessert die Kühlung.</translation>
    </message>
    <message>
        <source>Set the status of cooling fan on the printer backboard.</source>
        <translation>Zustand des Lüfters an der Rückwand des Druckers.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
slow down to ensure enough time for filament cooling.</source>
        <translation>Ist die Druckfläche einer Schicht kleiner als der Grenzwert, druckt der
Drucker langsamer, damit das Filament genug Zeit zum Abkühlen hat.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
delay printing to ensure enough time for filament cooling. Printer doesn't
delay printing for filament cooling if the Delay Area Threshold is 0.</source>
        <translation>Ist die Druckfläche einer Schicht kleiner als der Grenzwert, wartet der
Drucker, damit das Filament genug Zeit zum Abkühlen hat. Bei einer
Flächengrenze Wartezeit von 0 wartet der Drucker nicht.</translation>
    </message>
    <message>
        <source>The maximum delay time for filament cooling.</source>
        <translation>Längste Wartezeit zum Abkühlen des Filaments.</translation>
    </message>
    <message>
        <source>Compensation model X axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Ausgleich der Modellgröße in X: positive Werte vergrößern,
negative Werte verkleinern.</translation>
    </message>
    <message>
        <source>Compensation model Y axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Ausgleich der Modellgröße in Y: positive Werte vergrößern,
negative Werte verkleinern.</translation>
    </message>
    <message>
        <source>Compensation model Z axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Ausgleich der Modellgröße in Z: positive Werte vergrößern,
negative Werte verkleinern.</translation>
    </message>
    <message>
        <source>Adjust extrusion paths to compensate printing error.</source>
        <translation>Passt die Extrusionsbahnen an, um Druckfehler auszugleichen.</translation>
    </message>
    <message>
        <source>Adjust the model's outer diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Passt den Außendurchmesser des Modells an: positive Werte vergrößern,
negative Werte verkleinern.</translation>
    </message>
    <message>
        <source>Adjust the model's inner diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Passt den Innendurchmesser des Modells an: positive Werte vergrößern,
negative Werte verkleinern.</translation>
    </message>
    <message>
        <source>Speed at which the Wiping Tower is printed.</source>
        <translation>Druckgeschwindigkeit des Reinigungsturms.</translation>
    </message>
    <message>
        <source>Using the bottom up branch of Post to support model, it's suited to
support the irregular surface, less filament consumption.</source>
        <translation>Stützt das Modell mit von unten verzweigten Stielen; geeignet für
unregelmäßige Flächen, geringer Materialverbrauch.</translation>
    </message>
    <message>
        <source>Using pillar to identify the support area, those area will generate
linear supports after slice done, it's suited to support flat surface
with large area, more filament consumption.</source>
        <translation>Säulen markieren den Stützbereich, aus dem nach dem Slicen
lineare Stützen entstehen; geeignet für große ebene
Flächen, höherer Materialverbrauch.</translation>
    </message>
    <message>
        <source>The parameters used to judge whether the model surface need to generate
the supports. The higher the value, the less the supports.</source>
        <translation>Winkel, ab dem eine Modellfläche Stützen erhält.
Je größer der Wert, desto weniger Stützen.</translation>
    </message>
    <message>
        <source>The diameter of support post, the larger the diameter of supporting
the stronger it will be, the more difficult to remove.</source>
        <translation>Durchmesser der Stützstiele: Je größer, desto stabiler
sind sie und desto schwerer lassen sie sich entfernen.</translation>
    </message>
    <message>
        <source>The diameter of the bottom post, the larger the base diameter the
easier supports stick to the built plate, the more difficult to remove.</source>
        <translation>Durchmesser des Stielfußes: Je größer, desto besser haften
die Stützen auf der Platte und desto schwerer lassen sie sich entfernen.</translation>
    </message>
    <message>
        <source>The height of the support at the bottom of the bold part, the higher the
base height, the stronger support bottom, the more difficult to remove.</source>
        <translation>Höhe des verstärkten Stützfußes: Je höher, desto stabiler
der Fuß und desto schwerer lässt er sich entfernen.</translation>
    </message>
    <message>
        <source>Used to identify the widen of the support area of the pillar, the smaller
size of pillar the finer the area identification, the longer the time automatic
 support and slice, and against to manually add or delete.</source>
        <translation>Größe der Säulen zur Erkennung des Stützbereichs: Je kleiner,
desto feiner die Erkennung, desto länger dauern automatische
 Stützen und Slicen und desto mühsamer das Hinzufügen oder Löschen von Hand.</translation>
    </message>
    <message>
        <source>Only create the supports contact with the build plate.</source>
        <translation>Nur Stützen erzeugen, die auf der Druckplatte stehen.</translation>
    </message>
    <message>
        <source>After finished cutting,the new model will be in their original position,
won't be shifted automatically anymore.</source>
        <translation>Nach dem Schneiden bleiben die neuen Modelle an ihrer ursprünglichen Position
und werden nicht mehr automatisch verschoben.</translation>
    </message>
    <message>
        <source>Optimized effect of tool path and shorten the span of tool path to
improve the effect of floating printing.</source>
        <translation>Optimiert die Bahnen und verkürzt ihre Spannweite, um
überhängende Bereiche besser zu drucken.</translation>
    </message>
    <message>
        <source>When the floating area is less than the specified threshold area,
bridge function is not available.</source>
        <translation>Ist die frei hängende Fläche kleiner als der Grenzwert,
wird keine Brücke gedruckt.</translation>
    </message>
    <message>
        <source>The ratio of the bridge print speed to the reference speed.</source>
        <translation>Verhältnis der Brückengeschwindigkeit zur Basis-Druckgeschwindigkeit.</translation>
    </message>
    <message>
        <source>Lift the extruder or lower the platform when traveling to avoid
the extruder from bumping into the model.</source>
        <translation>Hebt den Extruder beim Eilgang an oder senkt die Platte, damit
der Extruder nicht gegen das Modell stößt.</translation>
    </message>
    <message>
        <source>The height at which the extruder is lifted or the platform is
lowered when the extruder is traveling.</source>
        <translation>Höhe, um die der Extruder angehoben oder die Platte
abgesenkt wird, wenn der Extruder im Eilgang fährt.</translation>
    </message>
    <message>
        <source>When the traveling distance is less than the specified value,
the Z Hop is not performed.</source>
        <translation>Ist die Eilgangstrecke kürzer als dieser Wert,
wird kein Z-Sprung ausgeführt.</translation>
    </message>
    <message>
        <source>Print one model completely and then print the next one. It can reduce the stringing
caused by the nozzle moving back and forth between models.</source>
        <translation>Druckt ein Modell vollständig und dann das nächste. Das verringert Fädenziehen,
das entsteht, wenn die Düse zwischen den Modellen hin und her fährt.</translation>
    </message>
    <message>
        <source>Maximum distance from the nozzle center to the extruder border. 
In order to avoid the collision between the extruder and models, 
model spacing must be greater than this distance. If raft or brim
is enabled, the model spacing needs to be additionally increased 
by the maximum width of raft or brim.</source>
        <translation>Größter Abstand von der Düsenmitte bis zum Rand des Extruders. 
Damit Extruder und Modelle nicht zusammenstoßen, 
muss der Modellabstand größer sein. Ist Raft oder Brim
aktiv, muss der Modellabstand zusätzlich 
um die größte Breite von Raft oder Brim wachsen.</translation>
    </message>
    <message>
        <source>The minimum distance from the bottom of the nozzle to the Y-axis screw. 
In order to avoid the collision between the gantry and models, only one
model is allowed to exceed this height.</source>
        <translation>Kleinster Abstand von der Düsenunterseite bis zur Spindel der Y-Achse. 
Damit das Portal nicht gegen Modelle stößt, darf nur ein
Modell höher sein.</translation>
    </message>
    <message>
        <source>Model File</source>
        <translation>Modelldatei</translation>
    </message>
</context>
<context>
    <name>quality</name>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Fein</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
</context>
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Step up</source>
        <translation>&amp;Inkrementieren</translation>
    </message>
    <message>
        <source>Step &amp;down</source>
        <translation>&amp;Dekrementieren</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>What's This?</source>
        <translation>Direkthilfe</translation>
    </message>
</context>
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Farbauswahl</translation>
    </message>
    <message>
        <source>Hu&amp;e:</source>
        <translation>Farb&amp;ton:</translation>
    </message>
    <message>
        <source>&amp;Sat:</source>
        <translation>&amp;Sättigung:</translation>
    </message>
    <message>
        <source>&amp;Val:</source>
        <translation>&amp;Helligkeit:</translation>
    </message>
    <message>
        <source>&amp;Red:</source>
        <translation>&amp;Rot:</translation>
    </message>
    <message>
        <source>&amp;Green:</source>
        <translation>&amp;Grün:</translation>
    </message>
    <message>
        <source>Bl&amp;ue:</source>
        <translation>Bla&amp;u:</translation>
    </message>
    <message>
        <source>A&amp;lpha channel:</source>
        <translation>A&amp;lphakanal:</translation>
    </message>
    <message>
        <source>&amp;Basic colors</source>
        <translation>Grundfar&amp;ben</translation>
    </message>
    <message>
        <source>&amp;Custom colors</source>
        <translation>&amp;Benutzerdefinierte Farben</translation>
    </message>
    <message>
        <source>Cursor at %1, %2, color: %3
Press ESC to cancel</source>
        <translation>Cursor bei %1, %2, Farbe: %3
ESC zum Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Add to Custom Colors</source>
        <translation>Zu benutzerdefinierten Farben &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Pick Screen Color</source>
        <translation>Bildschirmfarbe wählen</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Verzeichnisse</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>S&amp;peichern</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>Die Datei %1 existiert bereits.
Soll sie überschrieben werden?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Die Datei konnte nicht gefunden werden.
Stellen Sie sicher, dass der Dateiname richtig ist.</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Mein Computer</translation>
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
        <source>Show &amp;hidden files</source>
        <translation>&amp;Versteckte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Übergeordnetes Verzeichnis</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Dateien des Typs:</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Verzeichnis:</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Das Verzeichnis konnte nicht gefunden werden.
Stellen Sie sicher, dass der Verzeichnisname richtig ist.</translation>
    </message>
    <message>
        <source>'%1' is write protected.
Do you want to delete it anyway?</source>
        <translation>'%1' ist schreibgeschützt.
Möchten Sie die Datei trotzdem löschen?</translation>
    </message>
    <message>
        <source>Are sure you want to delete '%1'?</source>
        <translation>Möchten Sie „%1“ wirklich löschen?</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Das Verzeichnis konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Zuletzt besucht</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Verzeichnis suchen</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Anzeigen </translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neues Verzeichnis</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Neues Verzeichnis</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Auswählen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Datei&amp;name:</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Neuen Ordner erstellen</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
