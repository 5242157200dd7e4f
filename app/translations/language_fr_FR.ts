<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
        <translation>À propos de Tessor Duvire</translation>
    </message>
    <message>
        <source>Tessor Duvire</source>
        <translation>Tessor Duvire</translation>
    </message>
    <message>
        <source>Connect All</source>
        <translation>Tout connecter</translation>
    </message>
    <message>
        <source>Connect Machine</source>
        <translation>Connecter l'imprimante</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Panneau de commande</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Weight Estimation</source>
        <translation>Estimation du poids</translation>
    </message>
    <message>
        <source>Convert image to stl</source>
        <translation>Convertir une image en STL</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Machine Information</source>
        <translation>Informations sur l'imprimante</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Multi-Machine Control</source>
        <translation>Contrôle multi-imprimantes</translation>
    </message>
    <message>
        <source>On Board Preferences</source>
        <translation>Préférences de l'imprimante</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Reset Motherboard Completely</source>
        <translation>Réinitialiser entièrement la carte mère</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Save New Profile</source>
        <translation>Enregistrer un nouveau profil</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Select a file for loading</source>
        <translation>Choisir un fichier à charger</translation>
    </message>
    <message>
        <source>Select type of Machine</source>
        <translation>Choisir le type d'imprimante</translation>
    </message>
    <message>
        <source>Select a path for saving file</source>
        <translation>Choisir l'emplacement d'enregistrement</translation>
    </message>
    <message>
        <source>Select Current Connection</source>
        <translation>Choisir la connexion active</translation>
    </message>
    <message>
        <source>Slice Information</source>
        <translation>Informations de découpe</translation>
    </message>
    <message>
        <source>Supports Options</source>
        <translation>Options des supports</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Commentaires</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>Mettre à jour le firmware</translation>
    </message>
    <message>
        <source>Set View</source>
        <translation>Définir la vue</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Impression</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Load File...</source>
        <translation>Charger un fichier...</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Enregistrer sous...</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Exemples</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>Clear recent files</source>
        <translation>Effacer les fichiers récents</translation>
    </message>
    <message>
        <source>Clear recent connections</source>
        <translation>Effacer les connexions récentes</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Empty Undo-Stack</source>
        <translation>Vider l'historique d'annulation</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Dupliquer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Auto Layout All</source>
        <translation>Tout disposer automatiquement</translation>
    </message>
    <message>
        <source>Align Models</source>
        <translation>Aligner les modèles</translation>
    </message>
    <message>
        <source>Mirror Models</source>
        <translation>Symétrie des modèles</translation>
    </message>
    <message>
        <source>Mirror X</source>
        <translation>Symétrie X</translation>
    </message>
    <message>
        <source>Mirror Y</source>
        <translation>Symétrie Y</translation>
    </message>
    <message>
        <source>Mirror Z</source>
        <translation>Symétrie Z</translation>
    </message>
    <message>
        <source>Repair Models</source>
        <translation>Réparer les modèles</translation>
    </message>
    <message>
        <source>Supports</source>
        <translation>Supports</translation>
    </message>
    <message>
        <source>Wiping Tower</source>
        <translation>Tour de nettoyage</translation>
    </message>
    <message>
        <source>Disconnect All Connection</source>
        <translation>Fermer toutes les connexions</translation>
    </message>
    <message>
        <source>Recent Connections</source>
        <translation>Connexions récentes</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Machine Type</source>
        <translation>Type d'imprimante</translation>
    </message>
    <message>
        <source>Nozzle Size</source>
        <translation>Diamètre de buse</translation>
    </message>
    <message>
        <source>Perspective</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>Orthographic</source>
        <translation>Orthographique</translation>
    </message>
    <message>
        <source>Home View</source>
        <translation>Vue d'origine</translation>
    </message>
    <message>
        <source>Top View</source>
        <translation>Vue de dessus</translation>
    </message>
    <message>
        <source>Bottom View</source>
        <translation>Vue de dessous</translation>
    </message>
    <message>
        <source>Left View</source>
        <translation>Vue de gauche</translation>
    </message>
    <message>
        <source>Right View</source>
        <translation>Vue de droite</translation>
    </message>
    <message>
        <source>Front View</source>
        <translation>Vue de face</translation>
    </message>
    <message>
        <source>Back View</source>
        <translation>Vue arrière</translation>
    </message>
    <message>
        <source>Show Model Outline</source>
        <translation>Afficher le contour du modèle</translation>
    </message>
    <message>
        <source>Show Model Slice Outline</source>
        <translation>Afficher le contour de découpe</translation>
    </message>
    <message>
        <source>Show Steep Overhang</source>
        <translation>Afficher les surplombs raides</translation>
    </message>
    <message>
        <source>Enable/Disable</source>
        <translation>Activer/Désactiver</translation>
    </message>
    <message>
        <source>Set Overhang Threshold</source>
        <translation>Définir le seuil de surplomb</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Sommaire de l'aide</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>Nous contacter</translation>
    </message>
    <message>
        <source>Model Sharing</source>
        <translation>Partage de modèles</translation>
    </message>
    <message>
        <source>&amp;Homing</source>
        <translation>&amp;Origine</translation>
    </message>
    <message>
        <source>Homing All</source>
        <translation>Origine de tous les axes</translation>
    </message>
    <message>
        <source>Homing X</source>
        <translation>Origine X</translation>
    </message>
    <message>
        <source>Homing Y</source>
        <translation>Origine Y</translation>
    </message>
    <message>
        <source>Homing Z</source>
        <translation>Origine Z</translation>
    </message>
    <message>
        <source>Center Selected Models</source>
        <translation>Centrer les modèles sélectionnés</translation>
    </message>
    <message>
        <source>Delete Selected Models</source>
        <translation>Supprimer les modèles sélectionnés</translation>
    </message>
    <message>
        <source>Copy Selected Models</source>
        <translation>Copier les modèles sélectionnés</translation>
    </message>
    <message>
        <source>Select All Models</source>
        <translation>Sélectionner tous les modèles</translation>
    </message>
    <message>
        <source>Choose Right Extruder To Print</source>
        <translation>Imprimer avec l'extrudeur droit</translation>
    </message>
    <message>
        <source>Choose Left Extruder To Print</source>
        <translation>Imprimer avec l'extrudeur gauche</translation>
    </message>
    <message>
        <source>Clear Platform</source>
        <translation>Vider le plateau</translation>
    </message>
    <message>
        <source>Binding Models</source>
        <translation>Lier les modèles</translation>
    </message>
    <message>
        <source>Unbinding Models</source>
        <translation>Délier les modèles</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vue</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Pivoter</translation>
    </message>
    <message>
        <source>On Platform</source>
        <translation>Sur le plateau</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Maximun</source>
        <translation>Maximiser</translation>
    </message>
    <message>
        <source>Start Cut</source>
        <translation>Lancer la coupe</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Send GCode</source>
        <translation>Envoyer le G-code</translation>
    </message>
    <message>
        <source>Auto Supports</source>
        <translation>Supports automatiques</translation>
    </message>
    <message>
        <source>Clear Supports</source>
        <translation>Effacer les supports</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Center X</source>
        <translation>Centrer X</translation>
    </message>
    <message>
        <source>Center Y</source>
        <translation>Centrer Y</translation>
    </message>
    <message>
        <source>Center Z</source>
        <translation>Centrer Z</translation>
    </message>
    <message>
        <source>Make current position zero</source>
        <translation>Position actuelle comme zéro</translation>
    </message>
    <message>
        <source>LED Color</source>
        <translation>Couleur de la LED</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>Allumer</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>Turn on LED</source>
        <translation>Allumer la LED</translation>
    </message>
    <message>
        <source>Turn off LED</source>
        <translation>Éteindre la LED</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Repair model</source>
        <translation>Réparer le modèle</translation>
    </message>
    <message>
        <source>Delete model</source>
        <translation>Supprimer le modèle</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Add Brim</source>
        <translation>Ajouter une bordure</translation>
    </message>
    <message>
        <source>Save Configuration</source>
        <translation>Enregistrer la configuration</translation>
    </message>
    <message>
        <source>Add Raft</source>
        <translation>Ajouter un radeau</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Rechercher à nouveau</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Valeurs par défaut</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Ignorer cette version</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Start Slicing</source>
        <translation>Lancer la découpe</translation>
    </message>
    <message>
        <source>Stop Slicing</source>
        <translation>Arrêter la découpe</translation>
    </message>
    <message>
        <source>Normal Mode</source>
        <translation>Mode normal</translation>
    </message>
    <message>
        <source>Duplicate Mode</source>
        <translation>Mode duplication</translation>
    </message>
    <message>
        <source>Mirror Mode</source>
        <translation>Mode miroir</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pouces</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>po</translation>
    </message>
    <message>
        <source>Keep parts in place</source>
        <translation>Laisser les pièces en place</translation>
    </message>
    <message>
        <source>Estimated Print Time</source>
        <translation>Durée d'impression estimée</translation>
    </message>
    <message>
        <source>Estimated Material</source>
        <translation>Matière estimée</translation>
    </message>
    <message>
        <source>Estimated Material Right</source>
        <translation>Matière estimée droite</translation>
    </message>
    <message>
        <source>Estimated Material Left</source>
        <translation>Matière estimée gauche</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Heures</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Meters</source>
        <translation>Mètres</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Occupée</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Preheat</source>
        <translation>Préchauffage</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Impression</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>Retour à l'origine</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Converting image to stl...</source>
        <translation>Conversion de l'image en STL...</translation>
    </message>
    <message>
        <source>Cutting model...</source>
        <translation>Coupe du modèle...</translation>
    </message>
    <message>
        <source>Generating support structures...</source>
        <translation>Génération des structures de support...</translation>
    </message>
    <message>
        <source>Loading file</source>
        <translation>Chargement du fichier</translation>
    </message>
    <message>
        <source>Clearing motherboard...</source>
        <translation>Effacement de la carte mère...</translation>
    </message>
    <message>
        <source>Saving file</source>
        <translation>Enregistrement du fichier</translation>
    </message>
    <message>
        <source>Streaming printing file...</source>
        <translation>Transmission du fichier d'impression...</translation>
    </message>
    <message>
        <source>Sending firmware...</source>
        <translation>Envoi du firmware...</translation>
    </message>
    <message>
        <source>Slicing model...</source>
        <translation>Découpe du modèle...</translation>
    </message>
    <message>
        <source>Repairing model...</source>
        <translation>Réparation du modèle...</translation>
    </message>
    <message>
        <source>Select Serial</source>
        <translation>Choisir le port série</translation>
    </message>
    <message>
        <source>IP Address (port)</source>
        <translation>Adresse IP (port)</translation>
    </message>
    <message>
        <source>(Occupied)</source>
        <translation>(Occupée)</translation>
    </message>
    <message>
        <source>Occupied</source>
        <translation>Occupée</translation>
    </message>
    <message>
        <source>Connect Failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>Automatic Scan</source>
        <translation>Recherche automatique</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Machine Detail</source>
        <translation>Détails de l'imprimante</translation>
    </message>
    <message>
        <source>Please wait for get file list.</source>
        <translation>Veuillez patienter, récupération de la liste des fichiers.</translation>
    </message>
    <message>
        <source>File not obtained.</source>
        <translation>Fichier non obtenu.</translation>
    </message>
    <message>
        <source>No machine connected,please connect first!</source>
        <translation>Aucune imprimante connectée, veuillez d'abord en connecter une !</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Déplacer vers</translation>
    </message>
    <message>
        <source>Move To Top</source>
        <translation>Placer en tête</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Supprimer le groupe</translation>
    </message>
    <message>
        <source>Rename Group</source>
        <translation>Renommer le groupe</translation>
    </message>
    <message>
        <source>Rename Machine</source>
        <translation>Renommer l'imprimante</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Nouveau groupe</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Nom du groupe</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Material Type</source>
        <translation>Type de matière</translation>
    </message>
    <message>
        <source>Material Right</source>
        <translation>Matière droite</translation>
    </message>
    <message>
        <source>Material Left</source>
        <translation>Matière gauche</translation>
    </message>
    <message>
        <source>Supports Extruder</source>
        <translation>Extrudeur des supports</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Extruder</source>
        <translation>Extrudeur</translation>
    </message>
    <message>
        <source>Right Extruder</source>
        <translation>Extrudeur droit</translation>
    </message>
    <message>
        <source>Left Extruder</source>
        <translation>Extrudeur gauche</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Radeau</translation>
    </message>
    <message>
        <source>Wall</source>
        <translation>Mur</translation>
    </message>
    <message>
        <source>Brim</source>
        <translation>Bordure</translation>
    </message>
    <message>
        <source>Slice</source>
        <translation>Découper</translation>
    </message>
    <message>
        <source>Slice Profile</source>
        <translation>Profil de découpe</translation>
    </message>
    <message>
        <source>Layer Height Mode</source>
        <translation>Mode de hauteur de couche</translation>
    </message>
    <message>
        <source>Fixed Layer Height</source>
        <translation>Hauteur de couche fixe</translation>
    </message>
    <message>
        <source>Variable Layer Height</source>
        <translation>Hauteur de couche variable</translation>
    </message>
    <message>
        <source>Layer Height</source>
        <translation>Hauteur de couche</translation>
    </message>
    <message>
        <source>First Layer Height</source>
        <translation>Hauteur de la première couche</translation>
    </message>
    <message>
        <source>Shells</source>
        <translation>Coques</translation>
    </message>
    <message>
        <source>Perimeter Shells</source>
        <translation>Périmètres</translation>
    </message>
    <message>
        <source>Top Solid Layers</source>
        <translation>Couches pleines supérieures</translation>
    </message>
    <message>
        <source>Bottom Solid Layers</source>
        <translation>Couches pleines inférieures</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Fill Density</source>
        <translation>Densité de remplissage</translation>
    </message>
    <message>
        <source>Fill Pattern</source>
        <translation>Motif de remplissage</translation>
    </message>
    <message>
        <source>Combine Infill</source>
        <translation>Combiner le remplissage</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Hexagon</source>
        <translation>Hexagone</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>3D Infill</source>
        <translation>Remplissage 3D</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Print Speed</source>
        <translation>Vitesse d'impression</translation>
    </message>
    <message>
        <source>Travel Speed</source>
        <translation>Vitesse de déplacement</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Plateau</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Autres</translation>
    </message>
    <message>
        <source>Automatch</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Always On</source>
        <translation>Toujours activé</translation>
    </message>
    <message>
        <source>Always Off</source>
        <translation>Toujours désactivé</translation>
    </message>
    <message>
        <source>ON (when first layer printed)</source>
        <translation>ACTIVÉ (après la première couche)</translation>
    </message>
    <message>
        <source>ON (while printing raft top)</source>
        <translation>ACTIVÉ (pendant le haut du radeau)</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Imprimante</translation>
    </message>
    <message>
        <source>Extruder Temperature</source>
        <translation>Température de l'extrudeur</translation>
    </message>
    <message>
        <source>Right Extruder Temperature</source>
        <translation>Température de l'extrudeur droit</translation>
    </message>
    <message>
        <source>Left Extruder Temperature</source>
        <translation>Température de l'extrudeur gauche</translation>
    </message>
    <message>
        <source>Platform Temperature</source>
        <translation>Température du plateau</translation>
    </message>
    <message>
        <source>Chamber Temperature</source>
        <translation>Température de l'enceinte</translation>
    </message>
    <message>
        <source>Chamber Preheat Time</source>
        <translation>Durée de préchauffage de l'enceinte</translation>
    </message>
    <message>
        <source>Temperature Control List</source>
        <translation>Liste de contrôle de température</translation>
    </message>
    <message>
        <source>Control Module</source>
        <translation>Module de contrôle</translation>
    </message>
    <message>
        <source>Chamber</source>
        <translation>Enceinte</translation>
    </message>
    <message>
        <source>Start Layer</source>
        <translation>Couche de début</translation>
    </message>
    <message>
        <source>End Layer</source>
        <translation>Couche de fin</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Couche</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Pourcentage</translation>
    </message>
    <message>
        <source>Slow Down First Few Layers</source>
        <translation>Ralentir les premières couches</translation>
    </message>
    <message>
        <source>First Few Layers Max Speed</source>
        <translation>Vitesse max. des premières couches</translation>
    </message>
    <message>
        <source>Retract Speed</source>
        <translation>Vitesse de rétraction</translation>
    </message>
    <message>
        <source>Right Retract Speed</source>
        <translation>Vitesse de rétraction droite</translation>
    </message>
    <message>
        <source>Left Retract Speed</source>
        <translation>Vitesse de rétraction gauche</translation>
    </message>
    <message>
        <source>Extrude Speed</source>
        <translation>Vitesse d'extrusion</translation>
    </message>
    <message>
        <source>Right Extrude Speed</source>
        <translation>Vitesse d'extrusion droite</translation>
    </message>
    <message>
        <source>Left Extrude Speed</source>
        <translation>Vitesse d'extrusion gauche</translation>
    </message>
    <message>
        <source>Extra Restart Length</source>
        <translation>Longueur supplémentaire à la reprise</translation>
    </message>
    <message>
        <source>Right Extra Restart Length</source>
        <translation>Longueur suppl. à la reprise droite</translation>
    </message>
    <message>
        <source>Left Extra Restart Length</source>
        <translation>Longueur suppl. à la reprise gauche</translation>
    </message>
    <message>
        <source>Infill Density Control</source>
        <translation>Contrôle de la densité de remplissage</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>Densité</translation>
    </message>
    <message>
        <source>Angle Between Model</source>
        <translation>Angle par rapport au modèle</translation>
    </message>
    <message>
        <source>Cooling Fan Control</source>
        <translation>Contrôle du ventilateur</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control</source>
        <translation>Contrôle du ventilateur droit</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control</source>
        <translation>Contrôle du ventilateur gauche</translation>
    </message>
    <message>
        <source>Cooling Fan Default Speed</source>
        <translation>Vitesse par défaut du ventilateur</translation>
    </message>
    <message>
        <source>Right Cooling Fan Default Speed</source>
        <translation>Vitesse par défaut ventilateur droit</translation>
    </message>
    <message>
        <source>Left Cooling Fan Default Speed</source>
        <translation>Vitesse par défaut ventilateur gauche</translation>
    </message>
    <message>
        <source>Cooling Fan Control List</source>
        <translation>Liste de contrôle du ventilateur</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control List</source>
        <translation>Liste du ventilateur droit</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control List</source>
        <translation>Liste du ventilateur gauche</translation>
    </message>
    <message>
        <source>Back Fan Speed</source>
        <translation>Vitesse du ventilateur arrière</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Trajet</translation>
    </message>
    <message>
        <source>Ironing</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Enable Ironing</source>
        <translation>Activer le lissage</translation>
    </message>
    <message>
        <source>Fuzzy Skin</source>
        <translation>Surface irrégulière</translation>
    </message>
    <message>
        <source>Enable Fuzzy Skin</source>
        <translation>Activer la surface irrégulière</translation>
    </message>
    <message>
        <source>Fuzzy Skin Outside Only</source>
        <translation>Surface irrégulière extérieure seulement</translation>
    </message>
    <message>
        <source>Fuzzy Skin Thickness</source>
        <translation>Épaisseur de la surface irrégulière</translation>
    </message>
    <message>
        <source>Fuzzy Skin Point Dist</source>
        <translation>Distance des points irréguliers</translation>
    </message>
    <message>
        <source>Material Shrinkage Compensation</source>
        <translation>Compensation du retrait de la matière</translation>
    </message>
    <message>
        <source>X Compensation</source>
        <translation>Compensation X</translation>
    </message>
    <message>
        <source>Y Compensation</source>
        <translation>Compensation Y</translation>
    </message>
    <message>
        <source>Z Compensation</source>
        <translation>Compensation Z</translation>
    </message>
    <message>
        <source>Z Offset</source>
        <translation>Décalage Z</translation>
    </message>
    <message>
        <source>Pause At Layers</source>
        <translation>Pause aux couches</translation>
    </message>
    <message>
        <source>Pause Layers</source>
        <translation>Couches de pause</translation>
    </message>
    <message>
        <source>Save As New</source>
        <translation>Enregistrer comme nouveau</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Enter a name for the new profile</source>
        <translation>Saisir un nom pour le nouveau profil</translation>
    </message>
    <message>
        <source>Profile Name</source>
        <translation>Nom du profil</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Base Print Speed</source>
        <translation>Vitesse d'impression de base</translation>
    </message>
    <message>
        <source>Minimum Speed</source>
        <translation>Vitesse minimale</translation>
    </message>
    <message>
        <source>First Layer Maximum Speed</source>
        <translation>Vitesse max. de la première couche</translation>
    </message>
    <message>
        <source>First Layer Maximum Travel Speed</source>
        <translation>Déplacement max. de la première couche</translation>
    </message>
    <message>
        <source>Retraction</source>
        <translation>Rétraction</translation>
    </message>
    <message>
        <source>Retraction Length</source>
        <translation>Longueur de rétraction</translation>
    </message>
    <message>
        <source>Right Extruder Length</source>
        <translation>Longueur extrudeur droit</translation>
    </message>
    <message>
        <source>Right Extruder Speed</source>
        <translation>Vitesse extrudeur droit</translation>
    </message>
    <message>
        <source>Left Extruder Length</source>
        <translation>Longueur extrudeur gauche</translation>
    </message>
    <message>
        <source>Left Extruder Speed</source>
        <translation>Vitesse extrudeur gauche</translation>
    </message>
    <message>
        <source>Only Retract When Crossing Outline</source>
        <translation>Rétracter seulement en traversant un contour</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Périmètre</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Épaisseur</translation>
    </message>
    <message>
        <source>Shell Count</source>
        <translation>Nombre de coques</translation>
    </message>
    <message>
        <source>Start Points</source>
        <translation>Points de départ</translation>
    </message>
    <message>
        <source>closest to specific location</source>
        <translation>au plus près d'un emplacement</translation>
    </message>
    <message>
        <source>inner recess point</source>
        <translation>point en creux intérieur</translation>
    </message>
    <message>
        <source>use random start points</source>
        <translation>points de départ aléatoires</translation>
    </message>
    <message>
        <source>Start Point Acceleration</source>
        <translation>Accélération au point de départ</translation>
    </message>
    <message>
        <source>Enable Start Point Acceleration</source>
        <translation>Activer l'accélération au départ</translation>
    </message>
    <message>
        <source>Start Point Acceleration Distance</source>
        <translation>Distance d'accélération au départ</translation>
    </message>
    <message>
        <source>Right Extruder X</source>
        <translation>Extrudeur droit X</translation>
    </message>
    <message>
        <source>Right Extruder Y</source>
        <translation>Extrudeur droit Y</translation>
    </message>
    <message>
        <source>Left Extruder X</source>
        <translation>Extrudeur gauche X</translation>
    </message>
    <message>
        <source>Left Extruder Y</source>
        <translation>Extrudeur gauche Y</translation>
    </message>
    <message>
        <source>Permit optimize start points</source>
        <translation>Autoriser l'optimisation des départs</translation>
    </message>
    <message>
        <source>Exterior Speed</source>
        <translation>Vitesse extérieure</translation>
    </message>
    <message>
        <source>Exterior Maximum Speed</source>
        <translation>Vitesse extérieure maximale</translation>
    </message>
    <message>
        <source>Visible Interior Speed</source>
        <translation>Vitesse intérieure visible</translation>
    </message>
    <message>
        <source>Visible Interior Max Speed</source>
        <translation>Vitesse intérieure visible max.</translation>
    </message>
    <message>
        <source>Invisible Interior Speed</source>
        <translation>Vitesse intérieure cachée</translation>
    </message>
    <message>
        <source>Invisible Interior Max Speed</source>
        <translation>Vitesse intérieure cachée max.</translation>
    </message>
    <message>
        <source>Shell Print Order</source>
        <translation>Ordre d'impression des coques</translation>
    </message>
    <message>
        <source>from inner to outer</source>
        <translation>de l'intérieur vers l'extérieur</translation>
    </message>
    <message>
        <source>from outer to inner</source>
        <translation>de l'extérieur vers l'intérieur</translation>
    </message>
    <message>
        <source>anti-overrush deceleration</source>
        <translation>décélération anti-dépassement</translation>
    </message>
    <message>
        <source>Start Angle</source>
        <translation>Angle de départ</translation>
    </message>
    <message>
        <source>Cross Angle</source>
        <translation>Angle de croisement</translation>
    </message>
    <message>
        <source>Overlap Perimeter</source>
        <translation>Chevauchement des périmètres</translation>
    </message>
    <message>
        <source>Vase Mode</source>
        <translation>Mode vase</translation>
    </message>
    <message>
        <source>Solid Speed</source>
        <translation>Vitesse du plein</translation>
    </message>
    <message>
        <source>Sparse Speed</source>
        <translation>Vitesse du clairsemé</translation>
    </message>
    <message>
        <source>Maximum Solid Combine</source>
        <translation>Combinaison max. du plein</translation>
    </message>
    <message>
        <source>Maximum Sparse Combine</source>
        <translation>Combinaison max. du clairsemé</translation>
    </message>
    <message>
        <source>Combine Area Threshold</source>
        <translation>Seuil de surface de combinaison</translation>
    </message>
    <message>
        <source>Strength Infill</source>
        <translation>Remplissage de renfort</translation>
    </message>
    <message>
        <source>Interval Layers</source>
        <translation>Intervalle de couches</translation>
    </message>
    <message>
        <source>Solid Layers</source>
        <translation>Couches pleines</translation>
    </message>
    <message>
        <source>Select Extruder</source>
        <translation>Choisir l'extrudeur</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Space to Model (X/Y)</source>
        <translation>Écart au modèle (X/Y)</translation>
    </message>
    <message>
        <source>Auto Setup Z Hop</source>
        <translation>Régler le saut en Z automatiquement</translation>
    </message>
    <message>
        <source>Space to Model (Z)</source>
        <translation>Écart au modèle (Z)</translation>
    </message>
    <message>
        <source>Above Raft Extrusion Ratio</source>
        <translation>Taux d'extrusion sur le radeau</translation>
    </message>
    <message>
        <source>Above Raft Maximum Speed</source>
        <translation>Vitesse max. sur le radeau</translation>
    </message>
    <message>
        <source>Space to Raft (Z)</source>
        <translation>Écart au radeau (Z)</translation>
    </message>
    <message>
        <source>Path Shape</source>
        <translation>Forme du trajet</translation>
    </message>
    <message>
        <source>Polyline</source>
        <translation>Zigzag</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grille</translation>
    </message>
    <message>
        <source>Path Density</source>
        <translation>Densité du trajet</translation>
    </message>
    <message>
        <source>Path Space</source>
        <translation>Espacement du trajet</translation>
    </message>
    <message>
        <source>Path Angle</source>
        <translation>Angle du trajet</translation>
    </message>
    <message>
        <source>Support Thickness</source>
        <translation>Épaisseur du support</translation>
    </message>
    <message>
        <source>Top Solid Density</source>
        <translation>Densité du plafond plein</translation>
    </message>
    <message>
        <source>Horizontal Expansion</source>
        <translation>Expansion horizontale</translation>
    </message>
    <message>
        <source>Print Outline</source>
        <translation>Imprimer le contour</translation>
    </message>
    <message>
        <source>Enable Raft</source>
        <translation>Activer le radeau</translation>
    </message>
    <message>
        <source>Bottom Layer</source>
        <translation>Couche inférieure</translation>
    </message>
    <message>
        <source>Middle Layers</source>
        <translation>Couches intermédiaires</translation>
    </message>
    <message>
        <source>Top Layers</source>
        <translation>Couches supérieures</translation>
    </message>
    <message>
        <source>Additions</source>
        <translation>Ajouts</translation>
    </message>
    <message>
        <source>Pre-extrusion</source>
        <translation>Pré-extrusion</translation>
    </message>
    <message>
        <source>Enable Pre-extrusion</source>
        <translation>Activer la pré-extrusion</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Marge</translation>
    </message>
    <message>
        <source>Path Length</source>
        <translation>Longueur du trajet</translation>
    </message>
    <message>
        <source>Enable Wall</source>
        <translation>Activer le mur</translation>
    </message>
    <message>
        <source>Generate Wall inside holes</source>
        <translation>Générer le mur dans les trous</translation>
    </message>
    <message>
        <source>Enable Brim</source>
        <translation>Activer la bordure</translation>
    </message>
    <message>
        <source>Brim Layers</source>
        <translation>Couches de bordure</translation>
    </message>
    <message>
        <source>Generate Brim inside holes</source>
        <translation>Générer la bordure dans les trous</translation>
    </message>
    <message>
        <source>Cooling</source>
        <translation>Refroidissement</translation>
    </message>
    <message>
        <source>Decelerate/Delay For Filament Cooling</source>
        <translation>Ralentir/attendre pour refroidir le filament</translation>
    </message>
    <message>
        <source>Deceleration Area Threshold</source>
        <translation>Seuil de surface de ralentissement</translation>
    </message>
    <message>
        <source>Delay Area Threshold</source>
        <translation>Seuil de surface d'attente</translation>
    </message>
    <message>
        <source>Maximum Delay Time</source>
        <translation>Durée d'attente maximale</translation>
    </message>
    <message>
        <source>Back Fan Status</source>
        <translation>État du ventilateur arrière</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Bridge</source>
        <translation>Pont</translation>
    </message>
    <message>
        <source>Enable Bridge</source>
        <translation>Activer les ponts</translation>
    </message>
    <message>
        <source>Bridge Area Threshold</source>
        <translation>Seuil de surface des ponts</translation>
    </message>
    <message>
        <source>Path Width</source>
        <translation>Largeur du trajet</translation>
    </message>
    <message>
        <source>Path Precision</source>
        <translation>Précision du trajet</translation>
    </message>
    <message>
        <source>Extrusion Ratio</source>
        <translation>Taux d'extrusion</translation>
    </message>
    <message>
        <source>First Layer Extrusion Ratio</source>
        <translation>Taux d'extrusion première couche</translation>
    </message>
    <message>
        <source>Dimensional Adjustments</source>
        <translation>Ajustements dimensionnels</translation>
    </message>
    <message>
        <source>Enable Adjustments</source>
        <translation>Activer les ajustements</translation>
    </message>
    <message>
        <source>External Compensation</source>
        <translation>Compensation extérieure</translation>
    </message>
    <message>
        <source>Internal Compensation</source>
        <translation>Compensation intérieure</translation>
    </message>
    <message>
        <source>Z Hop</source>
        <translation>Saut en Z</translation>
    </message>
    <message>
        <source>Z Hop Mode</source>
        <translation>Mode du saut en Z</translation>
    </message>
    <message>
        <source>Always Enable</source>
        <translation>Toujours actif</translation>
    </message>
    <message>
        <source>Always Disable</source>
        <translation>Toujours inactif</translation>
    </message>
    <message>
        <source>Enable When Cross Outline</source>
        <translation>Actif en traversant un contour</translation>
    </message>
    <message>
        <source>Z Hop Height</source>
        <translation>Hauteur du saut en Z</translation>
    </message>
    <message>
        <source>Z Hop Minimum Distance</source>
        <translation>Distance minimale du saut en Z</translation>
    </message>
    <message>
        <source>Sequential Printing</source>
        <translation>Impression séquentielle</translation>
    </message>
    <message>
        <source>Enable Sequential Printing</source>
        <translation>Activer l'impression séquentielle</translation>
    </message>
    <message>
        <source>Nozzle Margin X</source>
        <translation>Marge de buse X</translation>
    </message>
    <message>
        <source>Nozzle Margin Y</source>
        <translation>Marge de buse Y</translation>
    </message>
    <message>
        <source>Right Nozzle Margin X</source>
        <translation>Marge de buse droite X</translation>
    </message>
    <message>
        <source>Right Nozzle Margin Y</source>
        <translation>Marge de buse droite Y</translation>
    </message>
    <message>
        <source>Left Nozzle Margin X</source>
        <translation>Marge de buse gauche X</translation>
    </message>
    <message>
        <source>Left Nozzle Margin Y</source>
        <translation>Marge de buse gauche Y</translation>
    </message>
    <message>
        <source>Gantry Height</source>
        <translation>Hauteur du portique</translation>
    </message>
    <message>
        <source>Machine Name</source>
        <translation>Nom de l'imprimante</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Version du firmware</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <source>Machine Size</source>
        <translation>Taille de l'imprimante</translation>
    </message>
    <message>
        <source>Extruder Count</source>
        <translation>Nombre d'extrudeurs</translation>
    </message>
    <message>
        <source>Jog Controls</source>
        <translation>Commandes manuelles</translation>
    </message>
    <message>
        <source>Jog Mode</source>
        <translation>Mode de déplacement</translation>
    </message>
    <message>
        <source>Continuous Jog</source>
        <translation>Déplacement continu</translation>
    </message>
    <message>
        <source>X Right</source>
        <translation>X droite</translation>
    </message>
    <message>
        <source>X Left</source>
        <translation>X gauche</translation>
    </message>
    <message>
        <source>X/Y Speed</source>
        <translation>Vitesse X/Y</translation>
    </message>
    <message>
        <source>Z Speed</source>
        <translation>Vitesse Z</translation>
    </message>
    <message>
        <source>Limit Switch</source>
        <translation>Fin de course</translation>
    </message>
    <message>
        <source>X Maximum Switch</source>
        <translation>Fin de course X max.</translation>
    </message>
    <message>
        <source>Y Maximum Switch</source>
        <translation>Fin de course Y max.</translation>
    </message>
    <message>
        <source>Z Maximum Switch</source>
        <translation>Fin de course Z max.</translation>
    </message>
    <message>
        <source>Z Minimum Switch</source>
        <translation>Fin de course Z min.</translation>
    </message>
    <message>
        <source>Filament Detect</source>
        <translation>Détection du filament</translation>
    </message>
    <message>
        <source>Filament Status</source>
        <translation>État du filament</translation>
    </message>
    <message>
        <source>Filament Loaded</source>
        <translation>Filament chargé</translation>
    </message>
    <message>
        <source>Filament Unoaded</source>
        <translation>Filament déchargé</translation>
    </message>
    <message>
        <source>Triggered</source>
        <translation>Déclenché</translation>
    </message>
    <message>
        <source>Not Triggered</source>
        <translation>Non déclenché</translation>
    </message>
    <message>
        <source>Stepper Motor Controls</source>
        <translation>Commande des moteurs pas à pas</translation>
    </message>
    <message>
        <source>Servo Controls</source>
        <translation>Commande des servos</translation>
    </message>
    <message>
        <source>Extruder Controls</source>
        <translation>Commande de l'extrudeur</translation>
    </message>
    <message>
        <source>Motor Speed (RPM)</source>
        <translation>Vitesse du moteur (tr/min)</translation>
    </message>
    <message>
        <source>Extrude Duration</source>
        <translation>Durée d'extrusion</translation>
    </message>
    <message>
        <source>Motor Controls</source>
        <translation>Commande des moteurs</translation>
    </message>
    <message>
        <source>Temperature Controls</source>
        <translation>Commande des températures</translation>
    </message>
    <message>
        <source>Temperature Plot</source>
        <translation>Courbe de température</translation>
    </message>
    <message>
        <source>When Extruder and Platform are both need to heat up, Extruder will NOT heat up until Platform reach the given temperature.</source>
        <translation>Lorsque l'extrudeur et le plateau doivent tous deux chauffer, l'extrudeur ne chauffe PAS avant que le plateau ait atteint sa température.</translation>
    </message>
    <message>
        <source>Supports Type</source>
        <translation>Type de support</translation>
    </message>
    <message>
        <source>Treelike</source>
        <translation>Arborescent</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linéaire</translation>
    </message>
    <message>
        <source>Overhang Threshold</source>
        <translation>Seuil de surplomb</translation>
    </message>
    <message>
        <source>Post Diameter</source>
        <translation>Diamètre du pilier</translation>
    </message>
    <message>
        <source>Base Diameter</source>
        <translation>Diamètre de la base</translation>
    </message>
    <message>
        <source>Base Height</source>
        <translation>Hauteur de la base</translation>
    </message>
    <message>
        <source>Pillar Size</source>
        <translation>Taille des colonnes</translation>
    </message>
    <message>
        <source>Touch Platform Only</source>
        <translation>Appui sur le plateau seulement</translation>
    </message>
    <message>
        <source>Manually</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Base Size</source>
        <translation>Taille de la base</translation>
    </message>
    <message>
        <source>Shell Thickness</source>
        <translation>Épaisseur de paroi</translation>
    </message>
    <message>
        <source>Auto layout newly-imported model</source>
        <translation>Disposer automatiquement les modèles importés</translation>
    </message>
    <message>
        <source>Check for Updates after start up</source>
        <translation>Rechercher des mises à jour au démarrage</translation>
    </message>
    <message>
        <source>Basic Mode</source>
        <translation>Mode de base</translation>
    </message>
    <message>
        <source>Expert Mode</source>
        <translation>Mode expert</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Milieu</translation>
    </message>
    <message>
        <source>Preferred Extruder</source>
        <translation>Extrudeur préféré</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>Plane</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Sphere</source>
        <translation>Sphère</translation>
    </message>
    <message>
        <source>Tube</source>
        <translation>Tube</translation>
    </message>
    <message>
        <source>Canister</source>
        <translation>Boîte</translation>
    </message>
    <message>
        <source>Lamp</source>
        <translation>Lampe</translation>
    </message>
    <message>
        <source>Seal</source>
        <translation>Sceau</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Darker is thicker</source>
        <translation>Plus sombre est plus épais</translation>
    </message>
    <message>
        <source>Lighter is thicker</source>
        <translation>Plus clair est plus épais</translation>
    </message>
    <message>
        <source>Equatorial Diameter</source>
        <translation>Diamètre équatorial</translation>
    </message>
    <message>
        <source>Base Thickness</source>
        <translation>Épaisseur de la base</translation>
    </message>
    <message>
        <source>Maximum Thickness</source>
        <translation>Épaisseur maximale</translation>
    </message>
    <message>
        <source>Pattern Thickness</source>
        <translation>Épaisseur du motif</translation>
    </message>
    <message>
        <source>Top Solid Thickness</source>
        <translation>Épaisseur pleine supérieure</translation>
    </message>
    <message>
        <source>Bottom Solid Thickness</source>
        <translation>Épaisseur pleine inférieure</translation>
    </message>
    <message>
        <source>Width (X)</source>
        <translation>Largeur (X)</translation>
    </message>
    <message>
        <source>Depth (Y)</source>
        <translation>Profondeur (Y)</translation>
    </message>
    <message>
        <source>Height (Z)</source>
        <translation>Hauteur (Z)</translation>
    </message>
    <message>
        <source>Top Diameter</source>
        <translation>Diamètre supérieur</translation>
    </message>
    <message>
        <source>Bottom Diameter</source>
        <translation>Diamètre inférieur</translation>
    </message>
    <message>
        <source>Enable Ellipsoid</source>
        <translation>Activer l'ellipsoïde</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>bits</translation>
    </message>
    <message>
        <source>Tessor Duvire Works, all rights reserved.</source>
        <translation>Tessor Duvire Works, tous droits réservés.</translation>
    </message>
    <message>
        <source>Change Logs</source>
        <translation>Journal des modifications</translation>
    </message>
    <message>
        <source>Filament Length</source>
        <translation>Longueur de filament</translation>
    </message>
    <message>
        <source>Material Density</source>
        <translation>Densité de la matière</translation>
    </message>
    <message>
        <source>Estimated Weight</source>
        <translation>Poids estimé</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Suggestion</source>
        <translation>Suggestion</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problème</translation>
    </message>
    <message>
        <source>Feedback Content</source>
        <translation>Contenu</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Pièces jointes</translation>
    </message>
    <message>
        <source>Send log files</source>
        <translation>Envoyer les fichiers journaux</translation>
    </message>
    <message>
        <source>Your Email</source>
        <translation>Votre adresse e-mail</translation>
    </message>
    <message>
        <source>Choose attached files</source>
        <translation>Choisir les pièces jointes</translation>
    </message>
    <message>
        <source>Sending feedback now...</source>
        <translation>Envoi des commentaires...</translation>
    </message>
    <message>
        <source>Checking network connection...</source>
        <translation>Vérification de la connexion réseau...</translation>
    </message>
    <message>
        <source>Extruder Distance</source>
        <translation>Distance entre extrudeurs</translation>
    </message>
    <message>
        <source>Machine Name (32 Bytes)</source>
        <translation>Nom de l'imprimante (32 octets)</translation>
    </message>
    <message>
        <source>Please update the firmware to the latest version on the printer, otherwise the machine name modification may fail.</source>
        <translation>Veuillez mettre à jour le firmware de l'imprimante vers la dernière version, sinon la modification du nom de l'imprimante risque d'échouer.</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>Only Current Layer</source>
        <translation>Couche actuelle seulement</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Couches</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Étapes</translation>
    </message>
    <message>
        <source>Solid Fill</source>
        <translation>Remplissage plein</translation>
    </message>
    <message>
        <source>Inner Shell</source>
        <translation>Coque intérieure</translation>
    </message>
    <message>
        <source>Outer Shell</source>
        <translation>Coque extérieure</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Déplacement</translation>
    </message>
    <message>
        <source>Close Preview</source>
        <translation>Fermer l'aperçu</translation>
    </message>
    <message>
        <source>Slice Preview</source>
        <translation>Aperçu de la découpe</translation>
    </message>
    <message>
        <source>Local Save</source>
        <translation>Enregistrement local</translation>
    </message>
    <message>
        <source>Save To Local</source>
        <translation>Enregistrer en local</translation>
    </message>
    <message>
        <source>Send To Printer</source>
        <translation>Envoyer à l'imprimante</translation>
    </message>
    <message>
        <source>Slice File Name</source>
        <translation>Nom du fichier découpé</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Matière</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>Recherche de mises à jour...</translation>
    </message>
    <message>
        <source>Don't show this message again</source>
        <translation>Ne plus afficher ce message</translation>
    </message>
    <message>
        <source>Gcode Filename</source>
        <translation>Nom du fichier G-code</translation>
    </message>
    <message>
        <source>No Models Selected, Select a Model to Edit It.</source>
        <translation>Aucun modèle sélectionné. Sélectionnez un modèle pour le modifier.</translation>
    </message>
    <message>
        <source>The current connection has been disconnected. Please re-select the current connection.</source>
        <translation>La connexion active a été fermée. Veuillez choisir à nouveau la connexion active.</translation>
    </message>
    <message>
        <source>Select Firmware</source>
        <translation>Choisir le firmware</translation>
    </message>
    <message>
        <source>Please select the machine type first.</source>
        <translation>Veuillez d'abord choisir le type d'imprimante.</translation>
    </message>
    <message>
        <source>Surface to Platform</source>
        <translation>Face sur le plateau</translation>
    </message>
    <message>
        <source>Space Between Models</source>
        <translation>Espace entre les modèles</translation>
    </message>
    <message>
        <source>Uniform Scaling</source>
        <translation>Échelle uniforme</translation>
    </message>
    <message>
        <source>Base Information</source>
        <translation>Informations de base</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>File Memory List</source>
        <translation>Liste des fichiers en mémoire</translation>
    </message>
    <message>
        <source>The current camera is off</source>
        <translation>La caméra est éteinte</translation>
    </message>
    <message>
        <source>Abnormal connection of camera 
 unable to display </source>
        <translation>Connexion anormale de la caméra 
 affichage impossible </translation>
    </message>
    <message>
        <source>Duplicate Count</source>
        <translation>Nombre de copies</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Current Print Layer</source>
        <translation>Couche en cours d'impression</translation>
    </message>
    <message>
        <source>Something went wrong during generating supports!</source>
        <translation>Une erreur s'est produite lors de la génération des supports !</translation>
    </message>
    <message>
        <source>An error occurred while accessing the server.</source>
        <translation>Une erreur s'est produite lors de l'accès au serveur.</translation>
    </message>
    <message>
        <source>Brims of models will overlap. Please make space between models bigger.</source>
        <translation>Les bordures des modèles vont se chevaucher. Veuillez espacer davantage les modèles.</translation>
    </message>
    <message>
        <source>Once cleared, you cannot undo or redo the previous steps. Are you sure to clear undo stack?</source>
        <translation>Une fois l'historique vidé, vous ne pourrez plus annuler ni rétablir les étapes précédentes. Vider l'historique d'annulation ?</translation>
    </message>
    <message>
        <source>Do you want to abort printing?</source>
        <translation>Voulez-vous abandonner l'impression ?</translation>
    </message>
    <message>
        <source>Saving file task is in progress, do you want to abort it?</source>
        <translation>Un enregistrement de fichier est en cours. Voulez-vous l'abandonner ?</translation>
    </message>
    <message>
        <source>Printing file is sending, do you want to abort?</source>
        <translation>Le fichier d'impression est en cours d'envoi. Voulez-vous abandonner ?</translation>
    </message>
    <message>
        <source>Slice task is in progress, do you want to abort it?</source>
        <translation>La découpe est en cours. Voulez-vous l'abandonner ?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly on the single extruder printer, do you want to delete wiping tower?</source>
        <translation>La tour de nettoyage à double extrudeur ne peut pas être imprimée correctement sur une imprimante à un seul extrudeur. Voulez-vous supprimer la tour de nettoyage ?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly under the Mirror or Duplicate mode, do you want to delete wiping tower?</source>
        <translation>La tour de nettoyage à double extrudeur ne peut pas être imprimée correctement en mode miroir ou duplication. Voulez-vous supprimer la tour de nettoyage ?</translation>
    </message>
    <message>
        <source>Do you want to delete selected group?</source>
        <translation>Voulez-vous supprimer le groupe sélectionné ?</translation>
    </message>
    <message>
        <source>Tips:When deleting the group, all the machines in the group will also be deleted!</source>
        <translation>Astuce : la suppression du groupe supprime aussi toutes les imprimantes du groupe !</translation>
    </message>
    <message>
        <source>Warning: Running your extruder at a high temperature for a long time may damage the extruder (Over %1). Is it continuing to slice?</source>
        <translation>Attention : faire fonctionner l'extrudeur longtemps à haute température (plus de %1) peut l'endommager. Continuer la découpe ?</translation>
    </message>
    <message>
        <source>NOW extruder temperature is over %1 please make sure that the nozzle of printer is specific high-temperature nozzle; Otherwise it will cause damage to the 3D Printer. Is it continuing to slice?</source>
        <translation>La température de l'extrudeur dépasse maintenant %1. Assurez-vous que la buse de l'imprimante est une buse spéciale haute température, sinon l'imprimante 3D sera endommagée. Continuer la découpe ?</translation>
    </message>
    <message>
        <source>The wiping tower number is be setted 2, but there is only one wiping tower added. Continuously slice for two extruders by using one wipper tower?</source>
        <translation>Le nombre de tours de nettoyage est réglé sur 2, mais une seule tour a été ajoutée. Continuer la découpe pour deux extrudeurs avec une seule tour de nettoyage ?</translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to overwrite it?</source>
        <translation>Le fichier %1 existe déjà. Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Auto Supports will delete current supports, sure to continue?</source>
        <translation>Les supports automatiques vont supprimer les supports actuels. Continuer ?</translation>
    </message>
    <message>
        <source>Are you Sure to remove profile &quot;%1&quot;?</source>
        <translation>Voulez-vous vraiment retirer le profil « %1 » ?</translation>
    </message>
    <message>
        <source>If the model with treelike support is saved in %1 file, Tessor Duvire will not able to distinguish between the original model and the support after being reloaded, which will eventually influence the printing quality. Are you sure you would do that?</source>
        <translation>Si le modèle avec des supports arborescents est enregistré dans un fichier %1, Tessor Duvire ne pourra plus distinguer le modèle d'origine des supports après rechargement, ce qui nuira à la qualité d'impression. Voulez-vous vraiment continuer ?</translation>
    </message>
    <message>
        <source>If the model with linear supports is saved as %1 format, the part will be saved without the supports. Are you sure you would do that?</source>
        <translation>Si le modèle avec des supports linéaires est enregistré au format %1, la pièce sera enregistrée sans les supports. Voulez-vous vraiment continuer ?</translation>
    </message>
    <message>
        <source>Please make sure there is a &quot;sys&quot; folder in the root directory in SD card when updating the firmware.</source>
        <translation>Lors de la mise à jour du firmware, assurez-vous qu'un dossier « sys » se trouve à la racine de la carte SD.</translation>
    </message>
    <message>
        <source>Upgrading firmware might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>La mise à jour du firmware peut interrompre la tâche de l'imprimante : assurez-vous qu'elle est inactive.</translation>
    </message>
    <message>
        <source>Clearing motherboard might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>L'effacement de la carte mère peut interrompre la tâche de l'imprimante : assurez-vous qu'elle est inactive.</translation>
    </message>
    <message>
        <source>Network error!</source>
        <translation>Erreur réseau !</translation>
    </message>
    <message>
        <source>Connect failed!</source>
        <translation>Échec de la connexion !</translation>
    </message>
    <message>
        <source>Convert image to stl failed!</source>
        <translation>Échec de la conversion de l'image en STL !</translation>
    </message>
    <message>
        <source>Something went wrong during Cutting model!</source>
        <translation>Une erreur s'est produite lors de la coupe du modèle !</translation>
    </message>
    <message>
        <source>The extruder will collide with models when printing one at a time. Please make space between models bigger.</source>
        <translation>En impression un par un, l'extrudeur va heurter les modèles. Veuillez espacer davantage les modèles.</translation>
    </message>
    <message>
        <source>A new version of the firmware has been downloaded, you can upgrade it now.</source>
        <translation>Une nouvelle version du firmware a été téléchargée, vous pouvez la mettre à jour maintenant.</translation>
    </message>
    <message>
        <source>Firmware has been uploaded, reboot your printer to complete the update.</source>
        <translation>Le firmware a été transféré, redémarrez l'imprimante pour terminer la mise à jour.</translation>
    </message>
    <message>
        <source>Firmware has successfully uploaded to the printer. Please follow the directions on the printer's display to complete the upgrade.</source>
        <translation>Le firmware a bien été transféré sur l'imprimante. Suivez les instructions de l'écran de l'imprimante pour terminer la mise à jour.</translation>
    </message>
    <message>
        <source>The printing file is out of the print range, the printer cannot print it. </source>
        <translation>Le fichier d'impression dépasse la zone d'impression, l'imprimante ne peut pas l'imprimer. </translation>
    </message>
    <message>
        <source>The gantry will collide with models when printing one at a time. Please lower the models.</source>
        <translation>En impression un par un, le portique va heurter les modèles. Veuillez abaisser les modèles.</translation>
    </message>
    <message>
        <source>A group with this name already exists.</source>
        <translation>Un groupe portant ce nom existe déjà.</translation>
    </message>
    <message>
        <source>Profile import failed.</source>
        <translation>Échec de l'import du profil.</translation>
    </message>
    <message>
        <source>Profile import completed.</source>
        <translation>Import du profil terminé.</translation>
    </message>
    <message>
        <source>Invalid group name entered.</source>
        <translation>Nom de groupe non valide.</translation>
    </message>
    <message>
        <source>Invalid profile name entered.</source>
        <translation>Nom de profil non valide.</translation>
    </message>
    <message>
        <source>The setting of current layer repeats.</source>
        <translation>Le réglage de cette couche est en double.</translation>
    </message>
    <message>
        <source>The current layer data has been set.</source>
        <translation>Les données de cette couche sont déjà définies.</translation>
    </message>
    <message>
        <source>Load file failed</source>
        <translation>Échec du chargement du fichier</translation>
    </message>
    <message>
        <source>Not support open multiple files once a time, except that file type is STL or OBJ or 3MF or SLC.</source>
        <translation>Impossible d'ouvrir plusieurs fichiers à la fois, sauf s'ils sont au format STL, OBJ, 3MF ou SLC.</translation>
    </message>
    <message>
        <source>This machine is already connected.</source>
        <translation>Cette imprimante est déjà connectée.</translation>
    </message>
    <message>
        <source>Machine is busy, pending...</source>
        <translation>L'imprimante est occupée, en attente...</translation>
    </message>
    <message>
        <source>This machine has been occupied.</source>
        <translation>Cette imprimante est occupée.</translation>
    </message>
    <message>
        <source>Machine name can not be blank.</source>
        <translation>Le nom de l'imprimante ne peut pas être vide.</translation>
    </message>
    <message>
        <source>The max number of group is 8.</source>
        <translation>Le nombre maximal de groupes est 8.</translation>
    </message>
    <message>
        <source>Errors has occured to the model. You can</source>
        <translation>Le modèle comporte des erreurs. Vous pouvez</translation>
    </message>
    <message>
        <source>This model is off the platform, do you want to put it on the platform?</source>
        <translation>Ce modèle est hors du plateau, voulez-vous le poser sur le plateau ?</translation>
    </message>
    <message>
        <source>X-axis print range is %1mm when printing with two extruders.</source>
        <translation>En impression avec deux extrudeurs, la zone d'impression en X est de %1mm.</translation>
    </message>
    <message>
        <source>Continue to slice or not when the model is out of the print range after enabling any of these functions (Raft, Support Horizontal Expansion, Fuzzy Skin, External Compensation, Material Shrinkage Compensation, Z Compensation or Z Hop)?</source>
        <translation>Continuer la découpe alors que le modèle sort de la zone d'impression après activation de l'une de ces fonctions (radeau, expansion horizontale des supports, surface irrégulière, compensation extérieure, compensation du retrait, compensation Z ou saut en Z) ?</translation>
    </message>
    <message>
        <source>Models are off the platform, do you want to continue slicing?</source>
        <translation>Des modèles sont hors du plateau, voulez-vous continuer la découpe ?</translation>
    </message>
    <message>
        <source>The model has been repaired.</source>
        <translation>Le modèle a été réparé.</translation>
    </message>
    <message>
        <source>The Wiping Tower is off the platform, do you want to continue slicing?</source>
        <translation>La tour de nettoyage est hors du plateau, voulez-vous continuer la découpe ?</translation>
    </message>
    <message>
        <source>No available cut plane. Draw a plane with your mouse first and then use the Cut function.</source>
        <translation>Aucun plan de coupe disponible. Tracez d'abord un plan avec la souris, puis utilisez la fonction Couper.</translation>
    </message>
    <message>
        <source>No firmware available.</source>
        <translation>Aucun firmware disponible.</translation>
    </message>
    <message>
        <source>No machine available.</source>
        <translation>Aucune imprimante disponible.</translation>
    </message>
    <message>
        <source>No machine available, please connect %1 with USB before use &quot;Update Firmware&quot; function.</source>
        <translation>Aucune imprimante disponible, veuillez connecter %1 en USB avant d'utiliser la fonction « Mettre à jour le firmware ».</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to use both extruders.</source>
        <translation>L'impression un par un ne permet pas d'utiliser les deux extrudeurs.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to pause at heights.</source>
        <translation>L'impression un par un ne permet pas de pause à une hauteur.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wiping Tower.</source>
        <translation>L'impression un par un ne permet pas de tour de nettoyage.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wall.</source>
        <translation>L'impression un par un ne permet pas de mur.</translation>
    </message>
    <message>
        <source>File missing or can't find any application to open the %1 file.</source>
        <translation>Fichier manquant ou aucune application trouvée pour ouvrir le fichier %1.</translation>
    </message>
    <message>
        <source>Open image failed!</source>
        <translation>Impossible d'ouvrir l'image !</translation>
    </message>
    <message>
        <source>Out of memory!</source>
        <translation>Mémoire insuffisante !</translation>
    </message>
    <message>
        <source>Out of memory! You can have a try by clicking [Edit]--[Clear Undo-Stack] to release memory.</source>
        <translation>Mémoire insuffisante ! Essayez de libérer de la mémoire avec [Édition]--[Vider l'historique d'annulation].</translation>
    </message>
    <message>
        <source>Pre-extrusions of models will overlap. Please make space between models bigger.</source>
        <translation>Les pré-extrusions des modèles vont se chevaucher. Veuillez espacer davantage les modèles.</translation>
    </message>
    <message>
        <source>A profile with this name already exists.</source>
        <translation>Un profil portant ce nom existe déjà.</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Treelike Supports onto the plate. Would you like to add a Raft or Brim?</source>
        <translation>Un radeau ou une bordure est conseillé pour fixer les supports arborescents au plateau. Voulez-vous ajouter un radeau ou une bordure ?</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Walls onto the plate. Would you like to add a Raft or Brim ?</source>
        <translation>Un radeau ou une bordure est conseillé pour fixer les murs au plateau. Voulez-vous ajouter un radeau ou une bordure ?</translation>
    </message>
    <message>
        <source>Add wall or not? Suggest that add wall to scrape oozing from idle extruder in dual extrusion printing.</source>
        <translation>Ajouter un mur ? En impression bi-matière, un mur est conseillé pour essuyer les coulures de l'extrudeur au repos.</translation>
    </message>
    <message>
        <source>Dual-extrusion models will not print correctly on a single-extruder printer. Convert to print with a single extruder?</source>
        <translation>Les modèles bi-matière ne s'impriment pas correctement sur une imprimante à un seul extrudeur. Convertir pour imprimer avec un seul extrudeur ?</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, convert to print with a single extruder?</source>
        <translation>Cette imprimante ne prend pas en charge les doubles extrudeurs indépendants, convertir pour imprimer avec un seul extrudeur ?</translation>
    </message>
    <message>
        <source>Different types of supports cannot exist at the same time, do you want to delete existing supports then change supports type?</source>
        <translation>Des supports de types différents ne peuvent pas coexister. Voulez-vous supprimer les supports existants et changer de type de support ?</translation>
    </message>
    <message>
        <source>Save changes to this file before closing?</source>
        <translation>Enregistrer les modifications de ce fichier avant de fermer ?</translation>
    </message>
    <message>
        <source>Rafts of models will overlap. Please make space between models bigger.</source>
        <translation>Les radeaux des modèles vont se chevaucher. Veuillez espacer davantage les modèles.</translation>
    </message>
    <message>
        <source>Failed to remove file %1. Try again with a different file name.</source>
        <translation>Impossible de retirer le fichier %1. Réessayez avec un autre nom de fichier.</translation>
    </message>
    <message>
        <source>Something went wrong during repairing model!</source>
        <translation>Une erreur s'est produite lors de la réparation du modèle !</translation>
    </message>
    <message>
        <source>Error occurred when clearing motherboard!</source>
        <translation>Une erreur s'est produite lors de l'effacement de la carte mère !</translation>
    </message>
    <message>
        <source>Clear motherboard completed.</source>
        <translation>Effacement de la carte mère terminé.</translation>
    </message>
    <message>
        <source>Save file failed</source>
        <translation>Échec de l'enregistrement du fichier</translation>
    </message>
    <message>
        <source>The name length of %1 reaches the 36-byte limit, please shorten the length and reload the file before printing.</source>
        <translation>Le nom de %1 atteint la limite de 36 octets, veuillez le raccourcir et recharger le fichier avant d'imprimer.</translation>
    </message>
    <message>
        <source>The file name is over 36 bytes to send to 3D printer by USB or Wi-Fi connection. shorten the name to %1?</source>
        <translation>Le nom du fichier dépasse 36 octets pour l'envoi à l'imprimante 3D en USB ou Wi-Fi. Raccourcir le nom en %1 ?</translation>
    </message>
    <message>
        <source>Something went wrong during sending firmware!</source>
        <translation>Une erreur s'est produite lors de l'envoi du firmware !</translation>
    </message>
    <message>
        <source>Something went wrong during sending printing file!</source>
        <translation>Une erreur s'est produite lors de l'envoi du fichier d'impression !</translation>
    </message>
    <message>
        <source>Something went wrong during slicing!</source>
        <translation>Une erreur s'est produite lors de la découpe !</translation>
    </message>
    <message>
        <source>You are running the latest version of Tessor Duvire.</source>
        <translation>Vous utilisez la dernière version de Tessor Duvire.</translation>
    </message>
    <message>
        <source>A new version of Tessor Duvire is available, would you like to download?</source>
        <translation>Une nouvelle version de Tessor Duvire est disponible, voulez-vous la télécharger ?</translation>
    </message>
    <message>
        <source>The value of start layer need smaller than end layer.</source>
        <translation>La couche de début doit être inférieure à la couche de fin.</translation>
    </message>
    <message>
        <source>Tessor Duvire 3.24.0 stop support Quillon Wexa, please download the latest DLP Slicing Software at www.tessor-duvire.example.</source>
        <translation>Tessor Duvire 3.24.0 ne prend plus en charge Quillon Wexa, veuillez télécharger le dernier logiciel de découpe DLP sur www.tessor-duvire.example.</translation>
    </message>
    <message>
        <source>Supports being out of the printing range after horizontal extension, continue slicing or not?</source>
        <translation>Après l'expansion horizontale, des supports sortent de la zone d'impression. Continuer la découpe ?</translation>
    </message>
    <message>
        <source>Last task is in progress, pending...</source>
        <translation>La tâche précédente est en cours, en attente...</translation>
    </message>
    <message>
        <source>Printer's TF card is out of space.</source>
        <translation>La carte TF de l'imprimante est pleine.</translation>
    </message>
    <message>
        <source>The thickness of top/bottom layer is too thin to print well (%1mm/%2mm), do you want to slice?</source>
        <translation>Les couches supérieures/inférieures sont trop fines pour bien s'imprimer (%1mm/%2mm), voulez-vous découper ?</translation>
    </message>
    <message>
        <source>Update firmware task is in progress, pending...</source>
        <translation>La mise à jour du firmware est en cours, en attente...</translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation>Erreur inconnue !</translation>
    </message>
    <message>
        <source>Dual-extrusion gcode can't print on a single-extruder printer.</source>
        <translation>Un G-code bi-matière ne peut pas s'imprimer sur une imprimante à un seul extrudeur.</translation>
    </message>
    <message>
        <source>The VGA card can only support old versions of OpenGL. You are suggested updating the driver so that it can support OpenGL 2.1 or above.</source>
        <translation>La carte graphique ne prend en charge que d'anciennes versions d'OpenGL. Il est conseillé de mettre à jour le pilote pour qu'il prenne en charge OpenGL 2.1 ou plus.</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, being unable to print this gcode.</source>
        <translation>Cette imprimante ne prend pas en charge les doubles extrudeurs indépendants et ne peut pas imprimer ce G-code.</translation>
    </message>
    <message>
        <source>Modle with supports cannot support function of Surface to Platform.</source>
        <translation>Les modèles avec supports ne permettent pas la fonction Face sur le plateau.</translation>
    </message>
    <message>
        <source>All connections need to be disconnected first before updating the firmware. Do you want to disconnect all connections?</source>
        <translation>Toutes les connexions doivent être fermées avant la mise à jour du firmware. Voulez-vous fermer toutes les connexions ?</translation>
    </message>
    <message>
        <source>Use support in printing Vase models, may lead to printing failure because of the possible dangling internal support, continue to slice?</source>
        <translation>Utiliser des supports pour imprimer un vase peut faire échouer l'impression à cause de supports intérieurs dans le vide. Continuer la découpe ?</translation>
    </message>
    <message>
        <source>The filename is too long to show on %1 (30 bytes), shorten the name to &quot;%2&quot;?</source>
        <translation>Le nom du fichier est trop long pour s'afficher sur %1 (30 octets), le raccourcir en « %2 » ?</translation>
    </message>
    <message>
        <source>Are you sure to stop printing?</source>
        <translation>Voulez-vous vraiment arrêter l'impression ?</translation>
    </message>
    <message>
        <source>Feedback title can not be blank.</source>
        <translation>Le titre ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Feedback content can not be blank.</source>
        <translation>Le contenu ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Feedback title is too long, can not exceed %1 byte.</source>
        <translation>Le titre est trop long, il ne peut pas dépasser %1 octets.</translation>
    </message>
    <message>
        <source>Feedback content is too long, can not exceed %1 byte.</source>
        <translation>Le contenu est trop long, il ne peut pas dépasser %1 octets.</translation>
    </message>
    <message>
        <source>Can not attach more than %1 file.</source>
        <translation>Impossible de joindre plus de %1 fichier.</translation>
    </message>
    <message>
        <source>Size of attached file can not exceed %1M.</source>
        <translation>La taille d'une pièce jointe ne peut pas dépasser %1M.</translation>
    </message>
    <message>
        <source>Errors occurred while sending feedback.</source>
        <translation>Des erreurs se sont produites lors de l'envoi des commentaires.</translation>
    </message>
    <message>
        <source>Thank you for your valuable suggestion, we will make improvements according to your suggestion.</source>
        <translation>Merci pour votre précieuse suggestion, nous nous en servirons pour nous améliorer.</translation>
    </message>
    <message>
        <source>Are you sure to terminate sending feedback?</source>
        <translation>Voulez-vous vraiment interrompre l'envoi des commentaires ?</translation>
    </message>
    <message>
        <source>You can change the machine type via [Print]-&gt;[Machine Type] on the menu bar.</source>
        <translation>Vous pouvez changer le type d'imprimante dans [Impression]-&gt;[Type d'imprimante] de la barre de menus.</translation>
    </message>
    <message>
        <source>Double click surface to touch build platform.</source>
        <translation>Double-cliquez sur une face pour la poser sur le plateau.</translation>
    </message>
    <message>
        <source>The model was improved but still has errors.</source>
        <translation>Le modèle a été amélioré, mais il comporte encore des erreurs.</translation>
    </message>
    <message>
        <source>Start on a face that faces down, then drag towards the plate.</source>
        <translation>Commencez sur une face orientée vers le bas, puis faites glisser vers le plateau.</translation>
    </message>
    <message>
        <source>The support would lean more than the overhang angle: end it closer below its start.</source>
        <translation>Le support serait plus incliné que l'angle de surplomb : terminez-le plus près, sous son point de départ.</translation>
    </message>
    <message>
        <source>The support would be too short: drag further down.</source>
        <translation>Le support serait trop court : faites glisser plus bas.</translation>
    </message>
    <message>
        <source>No support fits here: it would be too short for its tips or run through the model.</source>
        <translation>Aucun support ne tient ici : il serait trop court pour ses pointes ou traverserait le modèle.</translation>
    </message>
    <message>
        <source>Place the wiping tower on the plate, inside its edges.</source>
        <translation>Placez la tour de nettoyage sur le plateau, à l'intérieur de ses bords.</translation>
    </message>
    <message>
        <source>Place the wiping tower beside the models, not over them.</source>
        <translation>Placez la tour de nettoyage à côté des modèles, pas par-dessus.</translation>
    </message>
    <message>
        <source>No update server is configured in this build.</source>
        <translation>Aucun serveur de mises à jour n'est configuré dans cette version.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Le disque est plein.</translation>
    </message>
    <message>
        <source>The printer holds %1 files; the first %2 are listed.</source>
        <translation>L'imprimante contient %1 fichiers ; les %2 premiers sont listés.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>et %1 de plus</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Heure</translation>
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
        <translation>Activer</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactiver</translation>
    </message>
</context>
<context>
    <name>roll</name>
    <message>
        <source>Forward</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Arrière</translation>
    </message>
</context>
<context>
    <name>cut</name>
    <message>
        <source>Position</source>
        <translation>Emplacement</translation>
    </message>
</context>
<context>
    <name>raft</name>
    <message>
        <source>Margin</source>
        <translation>Marge</translation>
    </message>
</context>
<context>
    <name>count</name>
    <message>
        <source>Layers</source>
        <translation>Couches</translation>
    </message>
</context>
<context>
    <name>temp</name>
    <message>
        <source>Extruder Current</source>
        <translation>Extrudeur (réelle)</translation>
    </message>
    <message>
        <source>Extruder Target</source>
        <translation>Extrudeur (cible)</translation>
    </message>
    <message>
        <source>Right Current</source>
        <translation>Droite (réelle)</translation>
    </message>
    <message>
        <source>Right Target</source>
        <translation>Droite (cible)</translation>
    </message>
    <message>
        <source>Left Current</source>
        <translation>Gauche (réelle)</translation>
    </message>
    <message>
        <source>Left Target</source>
        <translation>Gauche (cible)</translation>
    </message>
    <message>
        <source>Platform Current</source>
        <translation>Plateau (réelle)</translation>
    </message>
    <message>
        <source>Platform Target</source>
        <translation>Plateau (cible)</translation>
    </message>
</context>
<context>
    <name>material</name>
    <message>
        <source>Custom Material</source>
        <translation>Matière personnalisée</translation>
    </message>
    <message>
        <source>Conductive PLA</source>
        <translation>PLA conducteur</translation>
    </message>
    <message>
        <source>Flexible Filament</source>
        <translation>Filament flexible</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Bois</translation>
    </message>
</context>
<context>
    <name>tip</name>
    <message>
        <source>Extruder's temperature during printing.</source>
        <translation>Température de l'extrudeur pendant l'impression.</translation>
    </message>
    <message>
        <source>Appropriate temperature of build plate can improve adhesion and help
large models avoid warping.</source>
        <translation>Une température de plateau adaptée améliore l'adhérence et évite
que les grands modèles se déforment.</translation>
    </message>
    <message>
        <source>The setting time for maintaining heat balance before starting printing,
when set to 0, the printer starts printing immediately when the get the
purpose tempurature.</source>
        <translation>Temps d'attente pour stabiliser la chaleur avant l'impression ;
à 0, l'imprimante commence à imprimer dès qu'elle atteint la
température cible.</translation>
    </message>
    <message>
        <source>Set printing temperature according to different layers for better quality.</source>
        <translation>Régler la température d'impression selon les couches pour une meilleure qualité.</translation>
    </message>
    <message>
        <source>Select modules needed to control temperature when added, it will get work
during printing.</source>
        <translation>Choisissez les modules qui règlent la température ; une fois ajoutés, ils agissent
pendant l'impression.</translation>
    </message>
    <message>
        <source>Include selected temperature control start layer.</source>
        <translation>Inclure la couche de début du contrôle de température choisi.</translation>
    </message>
    <message>
        <source>Include selected temperature control end layer.</source>
        <translation>Inclure la couche de fin du contrôle de température choisi.</translation>
    </message>
    <message>
        <source>Thickness of each layer. The less thickness of layers, the more time
will be used and the better model will be printed.</source>
        <translation>Épaisseur de chaque couche. Plus les couches sont fines, plus l'impression
est longue et meilleur est le rendu du modèle.</translation>
    </message>
    <message>
        <source>When printed with thinner layers, comparative thicker bottom layer
could improve adhesion and tolerance for non-perfect build plates.</source>
        <translation>Avec des couches fines, une première couche un peu plus épaisse
améliore l'adhérence et tolère un plateau imparfait.</translation>
    </message>
    <message>
        <source>Base speed at which extruder moves during extrusion, which is the base
value of subsequent speeds counting.</source>
        <translation>Vitesse de base de l'extrudeur pendant l'extrusion ; les autres vitesses
sont calculées à partir de cette valeur.</translation>
    </message>
    <message>
        <source>Speed at which extruder moves when not extruding filament.</source>
        <translation>Vitesse de l'extrudeur quand il se déplace sans extruder.</translation>
    </message>
    <message>
        <source>The minimum movement speed during extrusion.</source>
        <translation>Vitesse de déplacement minimale pendant l'extrusion.</translation>
    </message>
    <message>
        <source>To limit the print speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Limite la vitesse d'impression de la première couche, ce qui aide l'adhérence.
Avec un radeau, cette limite ne s'applique pas.</translation>
    </message>
    <message>
        <source>To limit the travel speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Limite la vitesse de déplacement de la première couche, ce qui aide l'adhérence.
Avec un radeau, cette limite ne s'applique pas.</translation>
    </message>
    <message>
        <source>Slow down first few layers settings, improve successful rate; If you set
the option to 3 layers, 3 0mm/s, the speed at the layer 2 to layer 4 will
be 30mm/s The first layer is not controlled by the command; When
setting to 0, the command would not take effect.</source>
        <translation>Ralentit les premières couches pour améliorer le taux de réussite. Avec
3 couches et 30mm/s, les couches 2 à 4 seront imprimées à
30mm/s. La première couche n'est pas concernée. À
0, le réglage est sans effet.</translation>
    </message>
    <message>
        <source>Length of filament to be pulled back into nozzle before extruder
traveling or changing, which help prevent from stringing and oozing.</source>
        <translation>Longueur de filament retirée dans la buse avant un déplacement
ou un changement d'extrudeur ; évite les fils et les coulures.</translation>
    </message>
    <message>
        <source>Used to reduce retraction, but stringing appears easily on top solid layer.
Choose &quot;No&quot; to avoid the issue.</source>
        <translation>Réduit les rétractions, mais des fils apparaissent facilement sur la couche pleine supérieure.
Choisissez « Non » pour l'éviter.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building the shell, more paths make thicker shell.</source>
        <translation>Nombre de trajets superposés formant la coque ; plus de trajets donnent une coque plus épaisse.</translation>
    </message>
    <message>
        <source>The maximum allowed overlap for perimeters inside a thin wall.</source>
        <translation>Chevauchement maximal autorisé des périmètres dans une paroi fine.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing outer-most perimeter.</source>
        <translation>Pourcentage de la vitesse d'impression de base pour le périmètre extérieur.</translation>
    </message>
    <message>
        <source>To limit the print speed of outer-most perimeter.</source>
        <translation>Limite la vitesse d'impression du périmètre extérieur.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is visible when print done.</source>
        <translation>Pourcentage de la vitesse d'impression de base pour les périmètres intérieurs
visibles une fois l'impression terminée.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is invisible when print done.</source>
        <translation>Pourcentage de la vitesse d'impression de base pour les périmètres intérieurs
cachés une fois l'impression terminée.</translation>
    </message>
    <message>
        <source>Determines the rule of selecting layer start points.</source>
        <translation>Détermine la règle de choix des points de départ des couches.</translation>
    </message>
    <message>
        <source>All layer start points are aligned as close as possible to specified XY location.</source>
        <translation>Tous les points de départ sont alignés au plus près de la position XY indiquée.</translation>
    </message>
    <message>
        <source>Priority use &quot;inner recess point&quot; as the start point, or use
&quot;closest to specific location&quot; as the start point.</source>
        <translation>Utilise en priorité le « point en creux intérieur » comme départ, sinon
« au plus près d'un emplacement ».</translation>
    </message>
    <message>
        <source>Layer start points are randomly distributed all over the model.</source>
        <translation>Les points de départ sont répartis au hasard sur tout le modèle.</translation>
    </message>
    <message>
        <source>X-coordinate where all layer start points are aligned.</source>
        <translation>Coordonnée X où s'alignent tous les points de départ.</translation>
    </message>
    <message>
        <source>Y-coordinate where all layer start points are aligned.</source>
        <translation>Coordonnée Y où s'alignent tous les points de départ.</translation>
    </message>
    <message>
        <source>Allow to adjust start points location when needed, which select
a location as start point except &quot;closest to specific location&quot;.
Suggest to select &quot;No&quot; when printing upright reliefs.</source>
        <translation>Permet d'ajuster les points de départ si besoin, en choisissant un point
comme départ, sauf avec « au plus près d'un emplacement ».
« Non » est conseillé pour imprimer des reliefs debout.</translation>
    </message>
    <message>
        <source>Number of solid layers on the upper surface of model.</source>
        <translation>Nombre de couches pleines sur la face supérieure du modèle.</translation>
    </message>
    <message>
        <source>Number of solid layers on the under surface of model.</source>
        <translation>Nombre de couches pleines sur la face inférieure du modèle.</translation>
    </message>
    <message>
        <source>Determines the interior solidity of the model.</source>
        <translation>Détermine la densité de l'intérieur du modèle.</translation>
    </message>
    <message>
        <source>Determines the infill pattern for the interior of model. Hexagon infill is with the
highest strength while line infill is with the shortest print time. Triangle infill takes
slightly more time than line infill, but with more cohesiveness between layers.</source>
        <translation>Détermine le motif de remplissage de l'intérieur du modèle. L'hexagone est le plus résistant,
les lignes sont les plus rapides. Le triangle prend un peu plus de temps que les lignes,
mais lie mieux les couches.</translation>
    </message>
    <message>
        <source>
3D Infill is a 3D spiral infill shape, generally used when infilling density is lower,
and it is recommended to turn off combined infill function.</source>
        <translation>
Le remplissage 3D est une spirale en volume, surtout utilisée à faible densité ;
il est alors conseillé de désactiver la combinaison du remplissage.</translation>
    </message>
    <message>
        <source>The infill path direction of first layer (each triangle infill layer
has same path direction).</source>
        <translation>Direction des trajets de remplissage de la première couche (en remplissage
triangle, toutes les couches ont la même direction).</translation>
    </message>
    <message>
        <source>The angle between two adjacent infill layers path.</source>
        <translation>Angle entre les trajets de remplissage de deux couches voisines.</translation>
    </message>
    <message>
        <source>Percentage of extrusion width that will overlap between infill and perimeters.</source>
        <translation>Pourcentage de la largeur d'extrusion où le remplissage chevauche les périmètres.</translation>
    </message>
    <message>
        <source>It can be used to print the single layer model without seams. Under this circumstance,
the number of perimeter shells is constant to be 1, the density of infill is constant to be
0, and the number of top solid layers is default to be 0.</source>
        <translation>Permet d'imprimer un modèle à paroi unique sans couture. Dans ce cas,
le nombre de périmètres est fixé à 1, la densité de remplissage est fixée à
0 et le nombre de couches pleines supérieures vaut 0 par défaut.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing top and bottom solid infill.</source>
        <translation>Pourcentage de la vitesse d'impression de base pour le remplissage plein du dessus et du dessous.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing interior infill.</source>
        <translation>Pourcentage de la vitesse d'impression de base pour le remplissage intérieur.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Solid Infill is suggested not
more than 0.2mm.</source>
        <translation>Combine le remplissage superposé pour imprimer plus vite.
Après combinaison, le remplissage est plus épais et l'épaisseur des périmètres
ne change pas. La hauteur de couche combinée du remplissage plein ne devrait pas
dépasser 0.2mm.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Sparse Infill is suggested not
more than 0.36mm.</source>
        <translation>Combine le remplissage superposé pour imprimer plus vite.
Après combinaison, le remplissage est plus épais et l'épaisseur des périmètres
ne change pas. La hauteur de couche combinée du remplissage clairsemé ne devrait pas
dépasser 0.36mm.</translation>
    </message>
    <message>
        <source>When printing area of an layer is smaller than the threshold area, Tessor Duvire
will not do the combined infilling in this layer, to increase the printing time of
this layer and make sure filament has cooled down before printing next layer.</source>
        <translation>Si la surface imprimée d'une couche est inférieure au seuil, Tessor Duvire
ne combine pas le remplissage de cette couche, pour allonger son temps
d'impression et laisser le filament refroidir avant la couche suivante.</translation>
    </message>
    <message>
        <source>At regular intervals layer, force several solid layers to make model more
solid. 0 means not activated.</source>
        <translation>À intervalles réguliers, des couches pleines sont forcées pour rendre le modèle
plus solide. 0 signifie désactivé.</translation>
    </message>
    <message>
        <source>The number of solid layers force added.</source>
        <translation>Nombre de couches pleines ajoutées.</translation>
    </message>
    <message>
        <source>Add adding infill layer control command, which is helpful for strengthening
intensity of materials partly according to the need of model design. Infill flowrate
control has specific setted flowrate from start layer to end layer.</source>
        <translation>Ajoute des commandes de contrôle des couches de remplissage pour renforcer
localement la matière selon la conception du modèle. Le débit du remplissage
prend la valeur choisie de la couche de début à la couche de fin.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing linear supports.</source>
        <translation>Pourcentage de la vitesse d'impression de base pour les supports linéaires.</translation>
    </message>
    <message>
        <source>Determines the minimum horizontal space between model and supports,
which makes supports easier to be removed.</source>
        <translation>Écart horizontal minimal entre le modèle et les supports,
pour retirer les supports plus facilement.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and supports, which makes
supports easier to be removed.</source>
        <translation>Écart vertical entre le modèle et les supports, pour retirer
les supports plus facilement.</translation>
    </message>
    <message>
        <source>Determines the vertical space between Raft and supports, which makes
supports easier to remove.</source>
        <translation>Écart vertical entre le radeau et les supports, pour retirer
les supports plus facilement.</translation>
    </message>
    <message>
        <source>Set path shape of linear support, polyline-shaped path is more beneficial for
support removal while grid-shaped path support structure is more stable.</source>
        <translation>Forme du trajet des supports linéaires : le zigzag se retire plus
facilement, la grille donne une structure plus stable.</translation>
    </message>
    <message>
        <source>Set support path density, the larger path density makes more stable
support, but longer printing time and more filament consumption as well.</source>
        <translation>Densité du trajet des supports : plus elle est élevée, plus le support est stable,
mais plus l'impression est longue et consomme de filament.</translation>
    </message>
    <message>
        <source>Determines the space between adjacent support paths. Smaller space give finer
surface supported, but take more time to print and against to supports removing.</source>
        <translation>Espacement entre trajets de support voisins. Un espacement faible soutient mieux
la surface, mais prend plus de temps et rend les supports difficiles à retirer.</translation>
    </message>
    <message>
        <source>The angle between support printing path and the first layer infill printing path.</source>
        <translation>Angle entre le trajet des supports et celui du remplissage de la première couche.</translation>
    </message>
    <message>
        <source>Setting higher thickness to get the more solid support, while lower thickness
result in easy-remove support.</source>
        <translation>Une épaisseur plus grande donne un support plus solide ; une épaisseur plus faible,
un support facile à retirer.</translation>
    </message>
    <message>
        <source>Solid top of linear supports will improve printing quality of interface between
model and supports, but makes supports harder to remove.</source>
        <translation>Un plafond plein sur les supports linéaires améliore l'interface entre
le modèle et les supports, mais les rend plus difficiles à retirer.</translation>
    </message>
    <message>
        <source>Extend the supports horizontally to avoid the lack of supports at the edge of the model.</source>
        <translation>Étend les supports horizontalement pour éviter un manque de support au bord du modèle.</translation>
    </message>
    <message>
        <source>Print ountline of line support region or not? Print outline to aviod the problem
of incomplete region with line support, otherwise it is better to strip support.</source>
        <translation>Imprimer le contour de la zone de support linéaire ? Le contour évite les zones
incomplètes ; sans lui, le support se détache plus facilement.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing treelike support.</source>
        <translation>Pourcentage de la vitesse d'impression de base pour les supports arborescents.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building treelike support shell.
More paths will generate a thicker skin.</source>
        <translation>Nombre de trajets superposés formant la coque des supports arborescents.
Plus de trajets donnent une peau plus épaisse.</translation>
    </message>
    <message>
        <source>Auto setup Z Hop parameters. Lift the extruder or lower the platform
when the extruder is traveling, to avoid the tree support from being
knocked down by the extruder.</source>
        <translation>Règle automatiquement le saut en Z : l'extrudeur monte ou le plateau descend
pendant les déplacements, pour que l'extrudeur ne renverse
pas les supports arborescents.</translation>
    </message>
    <message>
        <source>Creates a raft below the model which can help with adhesion and tolerance for non-perfect build plates.</source>
        <translation>Crée un radeau sous le modèle qui améliore l'adhérence et tolère un plateau imparfait.</translation>
    </message>
    <message>
        <source>Raft offset from the outline of the model's first layer.</source>
        <translation>Débord du radeau autour du contour de la première couche du modèle.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and raft, which makes raft easier to be removed.</source>
        <translation>Écart vertical entre le modèle et le radeau, pour retirer le radeau plus facilement.</translation>
    </message>
    <message>
        <source>Set the extrusion ratio for the first layer; the higher the extrusion ratio,
the better the first layer and the more difficult for the raft to be removed.</source>
        <translation>Taux d'extrusion de la première couche : plus il est élevé,
meilleure est la première couche et plus le radeau est difficile à retirer.</translation>
    </message>
    <message>
        <source>Limits the print speed of the first layer above raft to make models stick to raft better.</source>
        <translation>Limite la vitesse de la première couche sur le radeau pour que le modèle y adhère mieux.</translation>
    </message>
    <message>
        <source>Higher bottom layer height will improve adhesion for non-perfect build plates.
When build plate temperature is high, the thicker raft also has better insulation.</source>
        <translation>Une couche inférieure plus haute améliore l'adhérence sur un plateau imparfait.
Sur un plateau chaud, un radeau plus épais isole aussi mieux.</translation>
    </message>
    <message>
        <source>Wider bottom path width makes it easier to paste raft to the build plate,
but the wider path requires the lower printing speed.</source>
        <translation>Des trajets inférieurs plus larges collent mieux le radeau au plateau,
mais exigent une vitesse d'impression plus faible.</translation>
    </message>
    <message>
        <source>The higher filling density, the more stable the raft will paste to build
plate, the longer printing time.</source>
        <translation>Plus la densité de remplissage est élevée, plus le radeau adhère au
plateau et plus l'impression est longue.</translation>
    </message>
    <message>
        <source>The higher layer height, the wider extrusion, the slower printing speed
should be chosen, or extruder will not be able to extrusion in time.</source>
        <translation>Plus la hauteur de couche et la largeur d'extrusion sont grandes, plus la vitesse
doit être faible, sinon l'extrudeur ne pourra pas extruder à temps.</translation>
    </message>
    <message>
        <source>The thickness of middle raft (transition layers).</source>
        <translation>Épaisseur du radeau intermédiaire (couches de transition).</translation>
    </message>
    <message>
        <source>The layers of middle raft (transition layers).</source>
        <translation>Couches du radeau intermédiaire (couches de transition).</translation>
    </message>
    <message>
        <source>The lower printing speed, the easier to paste transition layer on bottom layer,
the more printing time it will take.</source>
        <translation>Plus la vitesse est faible, mieux les couches de transition adhèrent à la couche inférieure,
mais plus l'impression est longue.</translation>
    </message>
    <message>
        <source>The thickness of raft top solid layers.</source>
        <translation>Épaisseur des couches pleines supérieures du radeau.</translation>
    </message>
    <message>
        <source>The layers of top raft, when build plate temperature is higher than %1,
it is recommended to print more layers to improve the thermal insulation.</source>
        <translation>Couches du radeau supérieur ; si le plateau dépasse %1,
il est conseillé d'imprimer plus de couches pour une meilleure isolation thermique.</translation>
    </message>
    <message>
        <source>The lower speed, the better surface finish the top raft will have, the
longer printing time.</source>
        <translation>Plus la vitesse est faible, plus la surface du radeau supérieur est belle et
plus l'impression est longue.</translation>
    </message>
    <message>
        <source>Print an extra extrusion path before model printing for stable extrusion later.</source>
        <translation>Imprime un trajet supplémentaire avant le modèle pour stabiliser l'extrusion ensuite.</translation>
    </message>
    <message>
        <source>Determines the spacing between pre-extrusion path and the outline of the model's first layer.</source>
        <translation>Écart entre le trajet de pré-extrusion et le contour de la première couche du modèle.</translation>
    </message>
    <message>
        <source>Determines the length of pre-extrusion path.</source>
        <translation>Longueur du trajet de pré-extrusion.</translation>
    </message>
    <message>
        <source>Speed at which the filament is pre-extruded.</source>
        <translation>Vitesse de pré-extrusion du filament.</translation>
    </message>
    <message>
        <source>Creates a wall around the model to scrape oozing from the idle extruder.
It's suggested to enable in dual extrusion printing.</source>
        <translation>Crée un mur autour du modèle qui essuie les coulures de l'extrudeur au repos.
Conseillé en impression bi-matière.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building wall. More paths will
generate a higher strength wall but take more print time.</source>
        <translation>Nombre de trajets superposés du mur. Plus de trajets
donnent un mur plus solide, mais prennent plus de temps.</translation>
    </message>
    <message>
        <source>Determines the spacing between model and wall.</source>
        <translation>Écart entre le modèle et le mur.</translation>
    </message>
    <message>
        <source>Speed at which the wall is printed.</source>
        <translation>Vitesse d'impression du mur.</translation>
    </message>
    <message>
        <source>Expand the outline of model's bottom layers to a Brim which helps
anchor the edges of the model to the plate to avoid warping.</source>
        <translation>Étend le contour des couches inférieures du modèle en une bordure qui
ancre les bords du modèle au plateau et évite le gauchissement.</translation>
    </message>
    <message>
        <source>The width of Brim, the wider brim is, the more stable it will be
the longer it will take.</source>
        <translation>Largeur de la bordure : plus elle est large, plus elle est stable,
et plus elle prend de temps.</translation>
    </message>
    <message>
        <source>The more layer of Brim the better anchoring the edges of the model,
the harder to remove.</source>
        <translation>Plus la bordure a de couches, mieux les bords du modèle sont ancrés,
mais plus elle est difficile à retirer.</translation>
    </message>
    <message>
        <source>Speed at which the Brim is printed.</source>
        <translation>Vitesse d'impression de la bordure.</translation>
    </message>
    <message>
        <source>The width of extrusion path. The default value is 0.4mm which equals the diameter of nozzle.</source>
        <translation>Largeur du trajet d'extrusion. La valeur par défaut est 0.4mm, le diamètre de la buse.</translation>
    </message>
    <message>
        <source>Determines the extrusion path resolution when model is over-detailed. The bigger the value is,
the lower path coordinate resolution is. However, the extrusion precision will be higher.</source>
        <translation>Résolution du trajet quand le modèle est trop détaillé. Plus la valeur est grande,
plus la résolution des coordonnées est faible, mais plus l'extrusion est précise.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for all extrusion movements.</source>
        <translation>Multiplicateur d'extrusion de tous les mouvements d'extrusion.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for the first layer extrusion movement.</source>
        <translation>Multiplicateur d'extrusion de la première couche.</translation>
    </message>
    <message>
        <source>Go over the top surface one additional time, but this time extruding very
little material. This is meant to melt the plastic on top further, creating a
smoother surface. The pressure is the nozzle chamber is kept high so that
the creases in the surface are filled with material.</source>
        <translation>Repasse une fois de plus sur la face supérieure en extrudant très peu
de matière. Cela fait fondre davantage le plastique du dessus pour
une surface plus lisse. La pression dans la buse reste élevée pour que
les creux de la surface se remplissent de matière.</translation>
    </message>
    <message>
        <source>Randomly jitter while printing the outer wall, so that the surface has a
rough and fuzzy look.</source>
        <translation>Fait vibrer la buse au hasard pendant l'impression de la paroi extérieure, pour donner
à la surface un aspect rugueux et irrégulier.</translation>
    </message>
    <message>
        <source>Jitter only the parts' outlines ans not the parts' holes.</source>
        <translation>Ne faire vibrer que les contours extérieurs des pièces, pas leurs trous.</translation>
    </message>
    <message>
        <source>The width within which to jitter, It's advised to keep this below the outer
wall width, since the inner walls are unaltered.</source>
        <translation>Largeur de la vibration. Il est conseillé de rester sous la largeur de la paroi
extérieure, car les parois intérieures ne changent pas.</translation>
    </message>
    <message>
        <source>The average distance between the random points introduced on each line segment.
Note that the original points of the polygon are discarded, so a high smoothness
results in a reduction of the resolution, This value must be higher than half the Fuzzy
Skin Thickness.</source>
        <translation>Distance moyenne entre les points aléatoires ajoutés sur chaque segment.
Les points d'origine du polygone sont abandonnés, donc un lissage élevé
réduit la résolution. Cette valeur doit dépasser la moitié de l'épaisseur de
la surface irrégulière.</translation>
    </message>
    <message>
        <source>Set up the time to turn on the cooling fan.</source>
        <translation>Définit quand le ventilateur s'allume.</translation>
    </message>
    <message>
        <source>You can set different fan speed based on the different layer structure. Setting
air flow according to different model structure, improving cooling quality.</source>
        <translation>Vous pouvez régler la vitesse du ventilateur selon la structure des couches. Adapter
le flux d'air à la structure du modèle améliore le refroidissement.</translation>
    </message>
    <message>
        <source>Set the status of cooling fan on the printer backboard.</source>
        <translation>Définit l'état du ventilateur à l'arrière de l'imprimante.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
slow down to ensure enough time for filament cooling.</source>
        <translation>Si la surface imprimée d'une couche est inférieure au seuil, l'imprimante
ralentit pour laisser au filament le temps de refroidir.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
delay printing to ensure enough time for filament cooling. Printer doesn't
delay printing for filament cooling if the Delay Area Threshold is 0.</source>
        <translation>Si la surface imprimée d'une couche est inférieure au seuil, l'imprimante
attend pour laisser au filament le temps de refroidir. L'imprimante n'attend
pas si le seuil de surface d'attente vaut 0.</translation>
    </message>
    <message>
        <source>The maximum delay time for filament cooling.</source>
        <translation>Durée d'attente maximale pour refroidir le filament.</translation>
    </message>
    <message>
        <source>Compensation model X axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Compense la taille du modèle sur l'axe X : une valeur positive agrandit
et une valeur négative réduit.</translation>
    </message>
    <message>
        <source>Compensation model Y axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Compense la taille du modèle sur l'axe Y : une valeur positive agrandit
et une valeur négative réduit.</translation>
    </message>
    <message>
        <source>Compensation model Z axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Compense la taille du modèle sur l'axe Z : une valeur positive agrandit
et une valeur négative réduit.</translation>
    </message>
    <message>
        <source>Adjust extrusion paths to compensate printing error.</source>
        <translation>Ajuste les trajets d'extrusion pour compenser les erreurs d'impression.</translation>
    </message>
    <message>
        <source>Adjust the model's outer diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Ajuste le diamètre extérieur du modèle : une valeur positive agrandit la cote
et une valeur négative la réduit.</translation>
    </message>
    <message>
        <source>Adjust the model's inner diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Ajuste le diamètre intérieur du modèle : une valeur positive agrandit la cote
et une valeur négative la réduit.</translation>
    </message>
    <message>
        <source>Speed at which the Wiping Tower is printed.</source>
        <translation>Vitesse d'impression de la tour de nettoyage.</translation>
    </message>
    <message>
        <source>Using the bottom up branch of Post to support model, it's suited to
support the irregular surface, less filament consumption.</source>
        <translation>Soutient le modèle par des piliers ramifiés depuis le bas ; adapté aux
surfaces irrégulières, avec peu de filament.</translation>
    </message>
    <message>
        <source>Using pillar to identify the support area, those area will generate
linear supports after slice done, it's suited to support flat surface
with large area, more filament consumption.</source>
        <translation>Des colonnes marquent la zone de support, qui donne des supports
linéaires après la découpe ; adapté aux grandes surfaces
planes, avec plus de filament.</translation>
    </message>
    <message>
        <source>The parameters used to judge whether the model surface need to generate
the supports. The higher the value, the less the supports.</source>
        <translation>Paramètre qui décide si une surface du modèle a besoin de
supports. Plus la valeur est élevée, moins il y a de supports.</translation>
    </message>
    <message>
        <source>The diameter of support post, the larger the diameter of supporting
the stronger it will be, the more difficult to remove.</source>
        <translation>Diamètre des piliers de support : plus il est grand,
plus ils sont solides et difficiles à retirer.</translation>
    </message>
    <message>
        <source>The diameter of the bottom post, the larger the base diameter the
easier supports stick to the built plate, the more difficult to remove.</source>
        <translation>Diamètre du pied des piliers : plus la base est large, mieux
les supports adhèrent au plateau et plus ils sont difficiles à retirer.</translation>
    </message>
    <message>
        <source>The height of the support at the bottom of the bold part, the higher the
base height, the stronger support bottom, the more difficult to remove.</source>
        <translation>Hauteur de la base du support sous la partie épaisse : plus elle est haute,
plus le pied est solide et plus il est difficile à retirer.</translation>
    </message>
    <message>
        <source>Used to identify the widen of the support area of the pillar, the smaller
size of pillar the finer the area identification, the longer the time automatic
 support and slice, and against to manually add or delete.</source>
        <translation>Taille des colonnes servant à repérer la zone de support : plus elle est petite,
plus le repérage est fin, plus les supports automatiques
 et la découpe sont longs, et plus l'ajout ou la suppression manuels sont pénibles.</translation>
    </message>
    <message>
        <source>Only create the supports contact with the build plate.</source>
        <translation>Ne créer que les supports en contact avec le plateau.</translation>
    </message>
    <message>
        <source>After finished cutting,the new model will be in their original position,
won't be shifted automatically anymore.</source>
        <translation>Après la coupe, les nouveaux modèles restent à leur position d'origine
et ne sont plus déplacés automatiquement.</translation>
    </message>
    <message>
        <source>Optimized effect of tool path and shorten the span of tool path to
improve the effect of floating printing.</source>
        <translation>Optimise les trajets et raccourcit leur portée pour
améliorer l'impression des parties en porte-à-faux.</translation>
    </message>
    <message>
        <source>When the floating area is less than the specified threshold area,
bridge function is not available.</source>
        <translation>Si la surface en porte-à-faux est inférieure au seuil indiqué,
la fonction pont n'est pas utilisée.</translation>
    </message>
    <message>
        <source>The ratio of the bridge print speed to the reference speed.</source>
        <translation>Rapport entre la vitesse des ponts et la vitesse de référence.</translation>
    </message>
    <message>
        <source>Lift the extruder or lower the platform when traveling to avoid
the extruder from bumping into the model.</source>
        <translation>Monte l'extrudeur ou descend le plateau pendant les déplacements pour
éviter que l'extrudeur heurte le modèle.</translation>
    </message>
    <message>
        <source>The height at which the extruder is lifted or the platform is
lowered when the extruder is traveling.</source>
        <translation>Hauteur de montée de l'extrudeur ou de descente du
plateau pendant les déplacements de l'extrudeur.</translation>
    </message>
    <message>
        <source>When the traveling distance is less than the specified value,
the Z Hop is not performed.</source>
        <translation>Si la distance de déplacement est inférieure à la valeur indiquée,
le saut en Z n'est pas effectué.</translation>
    </message>
    <message>
        <source>Print one model completely and then print the next one. It can reduce the stringing
caused by the nozzle moving back and forth between models.</source>
        <translation>Imprime un modèle entièrement, puis le suivant. Cela réduit les fils
dus aux allers-retours de la buse entre les modèles.</translation>
    </message>
    <message>
        <source>Maximum distance from the nozzle center to the extruder border. 
In order to avoid the collision between the extruder and models, 
model spacing must be greater than this distance. If raft or brim
is enabled, the model spacing needs to be additionally increased 
by the maximum width of raft or brim.</source>
        <translation>Distance maximale du centre de la buse au bord de l'extrudeur. 
Pour éviter toute collision entre l'extrudeur et les modèles, 
l'espacement des modèles doit dépasser cette distance. Si un radeau ou une bordure
est activé, l'espacement doit encore augmenter 
de la largeur maximale du radeau ou de la bordure.</translation>
    </message>
    <message>
        <source>The minimum distance from the bottom of the nozzle to the Y-axis screw. 
In order to avoid the collision between the gantry and models, only one
model is allowed to exceed this height.</source>
        <translation>Distance minimale du bas de la buse à la vis de l'axe Y. 
Pour éviter toute collision entre le portique et les modèles, un seul
modèle peut dépasser cette hauteur.</translation>
    </message>
    <message>
        <source>Model File</source>
        <translation>Fichier de modèle</translation>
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
        <translation>Fine</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapide</translation>
    </message>
</context>
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Step up</source>
        <translation>&amp;Augmenter</translation>
    </message>
    <message>
        <source>Step &amp;down</source>
        <translation>&amp;Diminuer</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>Tout &amp;sélectionner</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>What's This?</source>
        <translation>Qu'est-ce que c'est ?</translation>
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
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Cop&amp;ier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Cop&amp;ier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Sélectionner une couleur</translation>
    </message>
    <message>
        <source>Hu&amp;e:</source>
        <translation>&amp;Teinte :</translation>
    </message>
    <message>
        <source>&amp;Sat:</source>
        <translation>&amp;Sat :</translation>
    </message>
    <message>
        <source>&amp;Val:</source>
        <translation>&amp;Val :</translation>
    </message>
    <message>
        <source>&amp;Red:</source>
        <translation>&amp;Rouge :</translation>
    </message>
    <message>
        <source>&amp;Green:</source>
        <translation>&amp;Vert :</translation>
    </message>
    <message>
        <source>Bl&amp;ue:</source>
        <translation>Ble&amp;u :</translation>
    </message>
    <message>
        <source>A&amp;lpha channel:</source>
        <translation>Canal a&amp;lpha :</translation>
    </message>
    <message>
        <source>&amp;Basic colors</source>
        <translation>Couleurs de &amp;base</translation>
    </message>
    <message>
        <source>&amp;Custom colors</source>
        <translation>&amp;Couleurs personnalisées</translation>
    </message>
    <message>
        <source>Cursor at %1, %2, color: %3
Press ESC to cancel</source>
        <translation>Curseur en %1, %2, couleur : %3
Appuyez sur Échap pour annuler</translation>
    </message>
    <message>
        <source>&amp;Add to Custom Colors</source>
        <translation>&amp;Ajouter aux couleurs personnalisées</translation>
    </message>
    <message>
        <source>Pick Screen Color</source>
        <translation>Prélever une couleur à l'écran</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>Le fichier %1 existe déjà
Voulez-vous l'écraser ?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Fichier introuvable.
Veuillez vérifier que le nom du fichier est correct.</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Poste de travail</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>Suppri&amp;mer</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Afficher les fic&amp;hiers cachés</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Dossier parent</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Vue en liste</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Vue détaillée</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Fichiers de type :</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Dossier introuvable.
Veuillez vérifier que le nom du dossier est correct.</translation>
    </message>
    <message>
        <source>'%1' is write protected.
Do you want to delete it anyway?</source>
        <translation>&quot;%1&quot; est protégé en écriture.
Voulez-vous quand même le supprimer ?</translation>
    </message>
    <message>
        <source>Are sure you want to delete '%1'?</source>
        <translation>Voulez-vous vraiment supprimer « %1 » ?</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Impossible de supprimer le dossier.</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Emplacements récents</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Disque</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Chercher dans le dossier</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Afficher </translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nouveau dossier</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Choisir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nom de fichier :</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Voir dans :</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Créer un nouveau dossier</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
