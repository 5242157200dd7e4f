<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>def</name>
    <message>
        <source>Cut</source>
        <translation>Schneiden</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>R&#xfc;ckg&#xe4;ngig</translation>
    </message>
    <message>
        <source>Center Selected Models</source>
        <translation>Gewählte Modelle zentrieren</translation>
    </message>
    <message>
        <source>Save Configuration</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Normal Mode</source>
        <translation>Normaldruck</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Convert image to stl</source>
        <translation>Bild in STL umwandeln</translation>
    </message>
</context>
<context>
    <name>motor</name>
    <message>
        <source>Enable</source>
        <translation>Einschalten</translation>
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
    <name>tip</name>
    <message>
        <source>Determines the infill pattern for the interior of model. Hexagon infill is with the
highest strength while line infill is with the shortest print time. Triangle infill takes
slightly more time than line infill, but with more cohesiveness between layers.</source>
        <translation>Bestimmt das F&#xfc;llmuster.</translation>
    </message>
</context>
<context>
    <name>def</name>
    <message>
        <source>Layer Height</source>
        <translation>Schichth&#xf6;he</translation>
    </message>
</context>
<context>
    <name>quality</name>
    <message>
        <source>Fine</source>
        <translation>Fein</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>Entwurf</translation>
    </message>
</context>
<context>
    <name>material</name>
    <message>
        <source>PETG</source>
        <translation>PETG (Glykol)</translation>
    </message>
</context>
</TS>
