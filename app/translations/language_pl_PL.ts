<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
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
        <translation>O programie Tessor Duvire</translation>
    </message>
    <message>
        <source>Tessor Duvire</source>
        <translation>Tessor Duvire</translation>
    </message>
    <message>
        <source>Connect All</source>
        <translation>Połącz wszystkie</translation>
    </message>
    <message>
        <source>Connect Machine</source>
        <translation>Połącz drukarkę</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Sprawdź aktualizacje</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Panel sterowania</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Przetnij</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Weight Estimation</source>
        <translation>Szacowanie masy</translation>
    </message>
    <message>
        <source>Convert image to stl</source>
        <translation>Konwertuj obraz na STL</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informacja</translation>
    </message>
    <message>
        <source>Machine Information</source>
        <translation>Informacje o drukarce</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Przesuń</translation>
    </message>
    <message>
        <source>Multi-Machine Control</source>
        <translation>Sterowanie wieloma drukarkami</translation>
    </message>
    <message>
        <source>On Board Preferences</source>
        <translation>Ustawienia drukarki</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencje</translation>
    </message>
    <message>
        <source>Reset Motherboard Completely</source>
        <translation>Całkowicie zresetuj płytę główną</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Obrót</translation>
    </message>
    <message>
        <source>Save New Profile</source>
        <translation>Zapisz nowy profil</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skaluj</translation>
    </message>
    <message>
        <source>Select a file for loading</source>
        <translation>Wybierz plik do wczytania</translation>
    </message>
    <message>
        <source>Select type of Machine</source>
        <translation>Wybierz typ drukarki</translation>
    </message>
    <message>
        <source>Select a path for saving file</source>
        <translation>Wybierz miejsce zapisu pliku</translation>
    </message>
    <message>
        <source>Select Current Connection</source>
        <translation>Wybierz bieżące połączenie</translation>
    </message>
    <message>
        <source>Slice Information</source>
        <translation>Informacje o cięciu</translation>
    </message>
    <message>
        <source>Supports Options</source>
        <translation>Opcje podpór</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Opinia</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>Aktualizuj oprogramowanie</translation>
    </message>
    <message>
        <source>Set View</source>
        <translation>Ustaw widok</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Ostrzeżenie</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edycja</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drukuj</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Widok</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Narzędzia</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nowy projekt</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Zapisz projekt</translation>
    </message>
    <message>
        <source>Load File...</source>
        <translation>Wczytaj plik...</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Zapisz jako...</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Przykłady</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Ostatnie pliki</translation>
    </message>
    <message>
        <source>Clear recent files</source>
        <translation>Wyczyść ostatnie pliki</translation>
    </message>
    <message>
        <source>Clear recent connections</source>
        <translation>Wyczyść ostatnie połączenia</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Cofnij</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ponów</translation>
    </message>
    <message>
        <source>Empty Undo-Stack</source>
        <translation>Wyczyść historię cofania</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Zaznacz wszystko</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Powiel</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Auto Layout All</source>
        <translation>Rozmieść wszystko automatycznie</translation>
    </message>
    <message>
        <source>Align Models</source>
        <translation>Wyrównaj modele</translation>
    </message>
    <message>
        <source>Mirror Models</source>
        <translation>Odbij modele</translation>
    </message>
    <message>
        <source>Mirror X</source>
        <translation>Odbij w X</translation>
    </message>
    <message>
        <source>Mirror Y</source>
        <translation>Odbij w Y</translation>
    </message>
    <message>
        <source>Mirror Z</source>
        <translation>Odbij w Z</translation>
    </message>
    <message>
        <source>Repair Models</source>
        <translation>Napraw modele</translation>
    </message>
    <message>
        <source>Supports</source>
        <translation>Podpory</translation>
    </message>
    <message>
        <source>Wiping Tower</source>
        <translation>Wieża czyszcząca</translation>
    </message>
    <message>
        <source>Disconnect All Connection</source>
        <translation>Rozłącz wszystkie połączenia</translation>
    </message>
    <message>
        <source>Recent Connections</source>
        <translation>Ostatnie połączenia</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drukuj</translation>
    </message>
    <message>
        <source>Machine Type</source>
        <translation>Typ drukarki</translation>
    </message>
    <message>
        <source>Nozzle Size</source>
        <translation>Średnica dyszy</translation>
    </message>
    <message>
        <source>Perspective</source>
        <translation>Perspektywa</translation>
    </message>
    <message>
        <source>Orthographic</source>
        <translation>Ortogonalny</translation>
    </message>
    <message>
        <source>Home View</source>
        <translation>Widok domyślny</translation>
    </message>
    <message>
        <source>Top View</source>
        <translation>Widok z góry</translation>
    </message>
    <message>
        <source>Bottom View</source>
        <translation>Widok z dołu</translation>
    </message>
    <message>
        <source>Left View</source>
        <translation>Widok z lewej</translation>
    </message>
    <message>
        <source>Right View</source>
        <translation>Widok z prawej</translation>
    </message>
    <message>
        <source>Front View</source>
        <translation>Widok z przodu</translation>
    </message>
    <message>
        <source>Back View</source>
        <translation>Widok z tyłu</translation>
    </message>
    <message>
        <source>Show Model Outline</source>
        <translation>Pokaż obrys modelu</translation>
    </message>
    <message>
        <source>Show Model Slice Outline</source>
        <translation>Pokaż obrys cięcia</translation>
    </message>
    <message>
        <source>Show Steep Overhang</source>
        <translation>Pokaż strome nawisy</translation>
    </message>
    <message>
        <source>Enable/Disable</source>
        <translation>Włącz/Wyłącz</translation>
    </message>
    <message>
        <source>Set Overhang Threshold</source>
        <translation>Ustaw próg nawisu</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Spis treści pomocy</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Model Sharing</source>
        <translation>Udostępnianie modeli</translation>
    </message>
    <message>
        <source>&amp;Homing</source>
        <translation>&amp;Bazowanie</translation>
    </message>
    <message>
        <source>Homing All</source>
        <translation>Bazuj wszystkie osie</translation>
    </message>
    <message>
        <source>Homing X</source>
        <translation>Bazuj X</translation>
    </message>
    <message>
        <source>Homing Y</source>
        <translation>Bazuj Y</translation>
    </message>
    <message>
        <source>Homing Z</source>
        <translation>Bazuj Z</translation>
    </message>
    <message>
        <source>Center Selected Models</source>
        <translation>Wyśrodkuj zaznaczone modele</translation>
    </message>
    <message>
        <source>Delete Selected Models</source>
        <translation>Usuń zaznaczone modele</translation>
    </message>
    <message>
        <source>Copy Selected Models</source>
        <translation>Kopiuj zaznaczone modele</translation>
    </message>
    <message>
        <source>Select All Models</source>
        <translation>Zaznacz wszystkie modele</translation>
    </message>
    <message>
        <source>Choose Right Extruder To Print</source>
        <translation>Drukuj prawym ekstruderem</translation>
    </message>
    <message>
        <source>Choose Left Extruder To Print</source>
        <translation>Drukuj lewym ekstruderem</translation>
    </message>
    <message>
        <source>Clear Platform</source>
        <translation>Wyczyść stół</translation>
    </message>
    <message>
        <source>Binding Models</source>
        <translation>Połącz modele</translation>
    </message>
    <message>
        <source>Unbinding Models</source>
        <translation>Rozłącz modele</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Widok</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Obróć</translation>
    </message>
    <message>
        <source>On Platform</source>
        <translation>Na stół</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Wyśrodkuj</translation>
    </message>
    <message>
        <source>Maximun</source>
        <translation>Maksymalizuj</translation>
    </message>
    <message>
        <source>Start Cut</source>
        <translation>Rozpocznij przecinanie</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Wstecz</translation>
    </message>
    <message>
        <source>Send GCode</source>
        <translation>Wyślij G-code</translation>
    </message>
    <message>
        <source>Auto Supports</source>
        <translation>Automatyczne podpory</translation>
    </message>
    <message>
        <source>Clear Supports</source>
        <translation>Usuń podpory</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Dodaj</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Zatrzymaj</translation>
    </message>
    <message>
        <source>Center X</source>
        <translation>Wyśrodkuj X</translation>
    </message>
    <message>
        <source>Center Y</source>
        <translation>Wyśrodkuj Y</translation>
    </message>
    <message>
        <source>Center Z</source>
        <translation>Wyśrodkuj Z</translation>
    </message>
    <message>
        <source>Make current position zero</source>
        <translation>Ustaw bieżącą pozycję jako zero</translation>
    </message>
    <message>
        <source>LED Color</source>
        <translation>Kolor LED</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>Włącz</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Wyłącz</translation>
    </message>
    <message>
        <source>Turn on LED</source>
        <translation>Włącz LED</translation>
    </message>
    <message>
        <source>Turn off LED</source>
        <translation>Wyłącz LED</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Zastosuj</translation>
    </message>
    <message>
        <source>Repair model</source>
        <translation>Napraw model</translation>
    </message>
    <message>
        <source>Delete model</source>
        <translation>Usuń model</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignoruj</translation>
    </message>
    <message>
        <source>Add Brim</source>
        <translation>Dodaj brim</translation>
    </message>
    <message>
        <source>Save Configuration</source>
        <translation>Zapisz konfigurację</translation>
    </message>
    <message>
        <source>Add Raft</source>
        <translation>Dodaj tratwę</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Rozłącz</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Skanuj ponownie</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Przywróć domyślne</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Pomiń tę wersję</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Wyślij</translation>
    </message>
    <message>
        <source>Start Slicing</source>
        <translation>Rozpocznij cięcie</translation>
    </message>
    <message>
        <source>Stop Slicing</source>
        <translation>Zatrzymaj cięcie</translation>
    </message>
    <message>
        <source>Normal Mode</source>
        <translation>Tryb normalny</translation>
    </message>
    <message>
        <source>Duplicate Mode</source>
        <translation>Tryb powielania</translation>
    </message>
    <message>
        <source>Mirror Mode</source>
        <translation>Tryb lustrzany</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Cale</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>cal</translation>
    </message>
    <message>
        <source>Keep parts in place</source>
        <translation>Zostaw części na miejscu</translation>
    </message>
    <message>
        <source>Estimated Print Time</source>
        <translation>Szacowany czas druku</translation>
    </message>
    <message>
        <source>Estimated Material</source>
        <translation>Szacowane zużycie materiału</translation>
    </message>
    <message>
        <source>Estimated Material Right</source>
        <translation>Szacowany materiał prawy</translation>
    </message>
    <message>
        <source>Estimated Material Left</source>
        <translation>Szacowany materiał lewy</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Godziny</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuty</translation>
    </message>
    <message>
        <source>Meters</source>
        <translation>Metry</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Zajęta</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bezczynna</translation>
    </message>
    <message>
        <source>Preheat</source>
        <translation>Podgrzewanie</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Drukowanie</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Wstrzymano</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>Bazowanie</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Wstrzymaj</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Wznów</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Przerwij</translation>
    </message>
    <message>
        <source>Converting image to stl...</source>
        <translation>Konwertowanie obrazu na STL...</translation>
    </message>
    <message>
        <source>Cutting model...</source>
        <translation>Przecinanie modelu...</translation>
    </message>
    <message>
        <source>Generating support structures...</source>
        <translation>Generowanie struktur podporowych...</translation>
    </message>
    <message>
        <source>Loading file</source>
        <translation>Wczytywanie pliku</translation>
    </message>
    <message>
        <source>Clearing motherboard...</source>
        <translation>Czyszczenie płyty głównej...</translation>
    </message>
    <message>
        <source>Saving file</source>
        <translation>Zapisywanie pliku</translation>
    </message>
    <message>
        <source>Streaming printing file...</source>
        <translation>Przesyłanie pliku do druku...</translation>
    </message>
    <message>
        <source>Sending firmware...</source>
        <translation>Wysyłanie oprogramowania...</translation>
    </message>
    <message>
        <source>Slicing model...</source>
        <translation>Cięcie modelu...</translation>
    </message>
    <message>
        <source>Repairing model...</source>
        <translation>Naprawianie modelu...</translation>
    </message>
    <message>
        <source>Select Serial</source>
        <translation>Wybierz port szeregowy</translation>
    </message>
    <message>
        <source>IP Address (port)</source>
        <translation>Adres IP (port)</translation>
    </message>
    <message>
        <source>(Occupied)</source>
        <translation>(Zajęta)</translation>
    </message>
    <message>
        <source>Occupied</source>
        <translation>Zajęta</translation>
    </message>
    <message>
        <source>Connect Failed</source>
        <translation>Błąd połączenia</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adres IP</translation>
    </message>
    <message>
        <source>Automatic Scan</source>
        <translation>Skanowanie automatyczne</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Połącz</translation>
    </message>
    <message>
        <source>Machine Detail</source>
        <translation>Szczegóły drukarki</translation>
    </message>
    <message>
        <source>Please wait for get file list.</source>
        <translation>Poczekaj na pobranie listy plików.</translation>
    </message>
    <message>
        <source>File not obtained.</source>
        <translation>Nie pobrano pliku.</translation>
    </message>
    <message>
        <source>No machine connected,please connect first!</source>
        <translation>Brak połączonej drukarki, najpierw połącz drukarkę!</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Przenieś do</translation>
    </message>
    <message>
        <source>Move To Top</source>
        <translation>Przenieś na początek</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Grupa</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Usuń grupę</translation>
    </message>
    <message>
        <source>Rename Group</source>
        <translation>Zmień nazwę grupy</translation>
    </message>
    <message>
        <source>Rename Machine</source>
        <translation>Zmień nazwę drukarki</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Nowa grupa</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Nazwa grupy</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Pomiń</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Niepowodzenie</translation>
    </message>
    <message>
        <source>Material Type</source>
        <translation>Rodzaj materiału</translation>
    </message>
    <message>
        <source>Material Right</source>
        <translation>Materiał prawy</translation>
    </message>
    <message>
        <source>Material Left</source>
        <translation>Materiał lewy</translation>
    </message>
    <message>
        <source>Supports Extruder</source>
        <translation>Ekstruder podpór</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Włącz</translation>
    </message>
    <message>
        <source>Extruder</source>
        <translation>Ekstruder</translation>
    </message>
    <message>
        <source>Right Extruder</source>
        <translation>Prawy ekstruder</translation>
    </message>
    <message>
        <source>Left Extruder</source>
        <translation>Lewy ekstruder</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Tratwa</translation>
    </message>
    <message>
        <source>Wall</source>
        <translation>Ściana</translation>
    </message>
    <message>
        <source>Brim</source>
        <translation>Brim</translation>
    </message>
    <message>
        <source>Slice</source>
        <translation>Potnij</translation>
    </message>
    <message>
        <source>Slice Profile</source>
        <translation>Profil cięcia</translation>
    </message>
    <message>
        <source>Layer Height Mode</source>
        <translation>Tryb wysokości warstwy</translation>
    </message>
    <message>
        <source>Fixed Layer Height</source>
        <translation>Stała wysokość warstwy</translation>
    </message>
    <message>
        <source>Variable Layer Height</source>
        <translation>Zmienna wysokość warstwy</translation>
    </message>
    <message>
        <source>Layer Height</source>
        <translation>Wysokość warstwy</translation>
    </message>
    <message>
        <source>First Layer Height</source>
        <translation>Wysokość pierwszej warstwy</translation>
    </message>
    <message>
        <source>Shells</source>
        <translation>Powłoki</translation>
    </message>
    <message>
        <source>Perimeter Shells</source>
        <translation>Obrysy</translation>
    </message>
    <message>
        <source>Top Solid Layers</source>
        <translation>Pełne warstwy górne</translation>
    </message>
    <message>
        <source>Bottom Solid Layers</source>
        <translation>Pełne warstwy dolne</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Wypełnienie</translation>
    </message>
    <message>
        <source>Fill Density</source>
        <translation>Gęstość wypełnienia</translation>
    </message>
    <message>
        <source>Fill Pattern</source>
        <translation>Wzór wypełnienia</translation>
    </message>
    <message>
        <source>Combine Infill</source>
        <translation>Łącz wypełnienie</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Hexagon</source>
        <translation>Sześciokąt</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Trójkąt</translation>
    </message>
    <message>
        <source>3D Infill</source>
        <translation>Wypełnienie 3D</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Prędkość</translation>
    </message>
    <message>
        <source>Print Speed</source>
        <translation>Prędkość druku</translation>
    </message>
    <message>
        <source>Travel Speed</source>
        <translation>Prędkość ruchu jałowego</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Stół</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Inne</translation>
    </message>
    <message>
        <source>Automatch</source>
        <translation>Automatycznie</translation>
    </message>
    <message>
        <source>Always On</source>
        <translation>Zawsze włączony</translation>
    </message>
    <message>
        <source>Always Off</source>
        <translation>Zawsze wyłączony</translation>
    </message>
    <message>
        <source>ON (when first layer printed)</source>
        <translation>WŁ. (po pierwszej warstwie)</translation>
    </message>
    <message>
        <source>ON (while printing raft top)</source>
        <translation>WŁ. (przy górze tratwy)</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drukarka</translation>
    </message>
    <message>
        <source>Extruder Temperature</source>
        <translation>Temperatura ekstrudera</translation>
    </message>
    <message>
        <source>Right Extruder Temperature</source>
        <translation>Temperatura prawego ekstrudera</translation>
    </message>
    <message>
        <source>Left Extruder Temperature</source>
        <translation>Temperatura lewego ekstrudera</translation>
    </message>
    <message>
        <source>Platform Temperature</source>
        <translation>Temperatura stołu</translation>
    </message>
    <message>
        <source>Chamber Temperature</source>
        <translation>Temperatura komory</translation>
    </message>
    <message>
        <source>Chamber Preheat Time</source>
        <translation>Czas podgrzewania komory</translation>
    </message>
    <message>
        <source>Temperature Control List</source>
        <translation>Lista sterowania temperaturą</translation>
    </message>
    <message>
        <source>Control Module</source>
        <translation>Moduł sterujący</translation>
    </message>
    <message>
        <source>Chamber</source>
        <translation>Komora</translation>
    </message>
    <message>
        <source>Start Layer</source>
        <translation>Warstwa początkowa</translation>
    </message>
    <message>
        <source>End Layer</source>
        <translation>Warstwa końcowa</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Warstwa</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Procent</translation>
    </message>
    <message>
        <source>Slow Down First Few Layers</source>
        <translation>Zwolnij pierwsze warstwy</translation>
    </message>
    <message>
        <source>First Few Layers Max Speed</source>
        <translation>Maks. prędkość pierwszych warstw</translation>
    </message>
    <message>
        <source>Retract Speed</source>
        <translation>Prędkość retrakcji</translation>
    </message>
    <message>
        <source>Right Retract Speed</source>
        <translation>Prędkość retrakcji prawa</translation>
    </message>
    <message>
        <source>Left Retract Speed</source>
        <translation>Prędkość retrakcji lewa</translation>
    </message>
    <message>
        <source>Extrude Speed</source>
        <translation>Prędkość ekstruzji</translation>
    </message>
    <message>
        <source>Right Extrude Speed</source>
        <translation>Prędkość ekstruzji prawa</translation>
    </message>
    <message>
        <source>Left Extrude Speed</source>
        <translation>Prędkość ekstruzji lewa</translation>
    </message>
    <message>
        <source>Extra Restart Length</source>
        <translation>Dodatkowa długość przy wznowieniu</translation>
    </message>
    <message>
        <source>Right Extra Restart Length</source>
        <translation>Dodatkowa długość wznowienia prawa</translation>
    </message>
    <message>
        <source>Left Extra Restart Length</source>
        <translation>Dodatkowa długość wznowienia lewa</translation>
    </message>
    <message>
        <source>Infill Density Control</source>
        <translation>Sterowanie gęstością wypełnienia</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>Gęstość</translation>
    </message>
    <message>
        <source>Angle Between Model</source>
        <translation>Kąt względem modelu</translation>
    </message>
    <message>
        <source>Cooling Fan Control</source>
        <translation>Sterowanie wentylatorem</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control</source>
        <translation>Sterowanie prawym wentylatorem</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control</source>
        <translation>Sterowanie lewym wentylatorem</translation>
    </message>
    <message>
        <source>Cooling Fan Default Speed</source>
        <translation>Domyślna prędkość wentylatora</translation>
    </message>
    <message>
        <source>Right Cooling Fan Default Speed</source>
        <translation>Domyślna prędkość prawego wentylatora</translation>
    </message>
    <message>
        <source>Left Cooling Fan Default Speed</source>
        <translation>Domyślna prędkość lewego wentylatora</translation>
    </message>
    <message>
        <source>Cooling Fan Control List</source>
        <translation>Lista sterowania wentylatorem</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control List</source>
        <translation>Lista prawego wentylatora</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control List</source>
        <translation>Lista lewego wentylatora</translation>
    </message>
    <message>
        <source>Back Fan Speed</source>
        <translation>Prędkość tylnego wentylatora</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Ścieżka</translation>
    </message>
    <message>
        <source>Ironing</source>
        <translation>Prasowanie</translation>
    </message>
    <message>
        <source>Enable Ironing</source>
        <translation>Włącz prasowanie</translation>
    </message>
    <message>
        <source>Fuzzy Skin</source>
        <translation>Chropowata powierzchnia</translation>
    </message>
    <message>
        <source>Enable Fuzzy Skin</source>
        <translation>Włącz chropowatą powierzchnię</translation>
    </message>
    <message>
        <source>Fuzzy Skin Outside Only</source>
        <translation>Chropowata tylko na zewnątrz</translation>
    </message>
    <message>
        <source>Fuzzy Skin Thickness</source>
        <translation>Grubość chropowatości</translation>
    </message>
    <message>
        <source>Fuzzy Skin Point Dist</source>
        <translation>Odstęp punktów chropowatości</translation>
    </message>
    <message>
        <source>Material Shrinkage Compensation</source>
        <translation>Kompensacja skurczu materiału</translation>
    </message>
    <message>
        <source>X Compensation</source>
        <translation>Kompensacja X</translation>
    </message>
    <message>
        <source>Y Compensation</source>
        <translation>Kompensacja Y</translation>
    </message>
    <message>
        <source>Z Compensation</source>
        <translation>Kompensacja Z</translation>
    </message>
    <message>
        <source>Z Offset</source>
        <translation>Przesunięcie Z</translation>
    </message>
    <message>
        <source>Pause At Layers</source>
        <translation>Pauza na warstwach</translation>
    </message>
    <message>
        <source>Pause Layers</source>
        <translation>Warstwy pauzy</translation>
    </message>
    <message>
        <source>Save As New</source>
        <translation>Zapisz jako nowy</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importuj</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Eksportuj</translation>
    </message>
    <message>
        <source>Enter a name for the new profile</source>
        <translation>Podaj nazwę nowego profilu</translation>
    </message>
    <message>
        <source>Profile Name</source>
        <translation>Nazwa profilu</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Ogólne</translation>
    </message>
    <message>
        <source>Base Print Speed</source>
        <translation>Bazowa prędkość druku</translation>
    </message>
    <message>
        <source>Minimum Speed</source>
        <translation>Prędkość minimalna</translation>
    </message>
    <message>
        <source>First Layer Maximum Speed</source>
        <translation>Maks. prędkość pierwszej warstwy</translation>
    </message>
    <message>
        <source>First Layer Maximum Travel Speed</source>
        <translation>Maks. ruch jałowy pierwszej warstwy</translation>
    </message>
    <message>
        <source>Retraction</source>
        <translation>Retrakcja</translation>
    </message>
    <message>
        <source>Retraction Length</source>
        <translation>Długość retrakcji</translation>
    </message>
    <message>
        <source>Right Extruder Length</source>
        <translation>Długość prawego ekstrudera</translation>
    </message>
    <message>
        <source>Right Extruder Speed</source>
        <translation>Prędkość prawego ekstrudera</translation>
    </message>
    <message>
        <source>Left Extruder Length</source>
        <translation>Długość lewego ekstrudera</translation>
    </message>
    <message>
        <source>Left Extruder Speed</source>
        <translation>Prędkość lewego ekstrudera</translation>
    </message>
    <message>
        <source>Only Retract When Crossing Outline</source>
        <translation>Retrakcja tylko przy przekraczaniu obrysu</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Obrys</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Grubość</translation>
    </message>
    <message>
        <source>Shell Count</source>
        <translation>Liczba powłok</translation>
    </message>
    <message>
        <source>Start Points</source>
        <translation>Punkty początkowe</translation>
    </message>
    <message>
        <source>closest to specific location</source>
        <translation>najbliżej wskazanego miejsca</translation>
    </message>
    <message>
        <source>inner recess point</source>
        <translation>wewnętrzny punkt wklęsły</translation>
    </message>
    <message>
        <source>use random start points</source>
        <translation>losowe punkty początkowe</translation>
    </message>
    <message>
        <source>Start Point Acceleration</source>
        <translation>Przyspieszenie w punkcie startu</translation>
    </message>
    <message>
        <source>Enable Start Point Acceleration</source>
        <translation>Włącz przyspieszenie w punkcie startu</translation>
    </message>
    <message>
        <source>Start Point Acceleration Distance</source>
        <translation>Odległość przyspieszenia przy starcie</translation>
    </message>
    <message>
        <source>Right Extruder X</source>
        <translation>Prawy ekstruder X</translation>
    </message>
    <message>
        <source>Right Extruder Y</source>
        <translation>Prawy ekstruder Y</translation>
    </message>
    <message>
        <source>Left Extruder X</source>
        <translation>Lewy ekstruder X</translation>
    </message>
    <message>
        <source>Left Extruder Y</source>
        <translation>Lewy ekstruder Y</translation>
    </message>
    <message>
        <source>Permit optimize start points</source>
        <translation>Zezwól na optymalizację punktów startu</translation>
    </message>
    <message>
        <source>Exterior Speed</source>
        <translation>Prędkość zewnętrzna</translation>
    </message>
    <message>
        <source>Exterior Maximum Speed</source>
        <translation>Maks. prędkość zewnętrzna</translation>
    </message>
    <message>
        <source>Visible Interior Speed</source>
        <translation>Prędkość widocznych wewnętrznych</translation>
    </message>
    <message>
        <source>Visible Interior Max Speed</source>
        <translation>Maks. widocznych wewnętrznych</translation>
    </message>
    <message>
        <source>Invisible Interior Speed</source>
        <translation>Prędkość ukrytych wewnętrznych</translation>
    </message>
    <message>
        <source>Invisible Interior Max Speed</source>
        <translation>Maks. ukrytych wewnętrznych</translation>
    </message>
    <message>
        <source>Shell Print Order</source>
        <translation>Kolejność druku powłok</translation>
    </message>
    <message>
        <source>from inner to outer</source>
        <translation>od wewnątrz na zewnątrz</translation>
    </message>
    <message>
        <source>from outer to inner</source>
        <translation>od zewnątrz do wewnątrz</translation>
    </message>
    <message>
        <source>anti-overrush deceleration</source>
        <translation>zwalnianie przeciw przeregulowaniu</translation>
    </message>
    <message>
        <source>Start Angle</source>
        <translation>Kąt początkowy</translation>
    </message>
    <message>
        <source>Cross Angle</source>
        <translation>Kąt krzyżowania</translation>
    </message>
    <message>
        <source>Overlap Perimeter</source>
        <translation>Nakładanie obrysów</translation>
    </message>
    <message>
        <source>Vase Mode</source>
        <translation>Tryb wazy</translation>
    </message>
    <message>
        <source>Solid Speed</source>
        <translation>Prędkość pełnego wypełnienia</translation>
    </message>
    <message>
        <source>Sparse Speed</source>
        <translation>Prędkość rzadkiego wypełnienia</translation>
    </message>
    <message>
        <source>Maximum Solid Combine</source>
        <translation>Maks. łączenie pełnego</translation>
    </message>
    <message>
        <source>Maximum Sparse Combine</source>
        <translation>Maks. łączenie rzadkiego</translation>
    </message>
    <message>
        <source>Combine Area Threshold</source>
        <translation>Próg powierzchni łączenia</translation>
    </message>
    <message>
        <source>Strength Infill</source>
        <translation>Wypełnienie wzmacniające</translation>
    </message>
    <message>
        <source>Interval Layers</source>
        <translation>Odstęp warstw</translation>
    </message>
    <message>
        <source>Solid Layers</source>
        <translation>Pełne warstwy</translation>
    </message>
    <message>
        <source>Select Extruder</source>
        <translation>Wybierz ekstruder</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Podstawa</translation>
    </message>
    <message>
        <source>Space to Model (X/Y)</source>
        <translation>Odstęp od modelu (X/Y)</translation>
    </message>
    <message>
        <source>Auto Setup Z Hop</source>
        <translation>Automatyczny Z-hop</translation>
    </message>
    <message>
        <source>Space to Model (Z)</source>
        <translation>Odstęp od modelu (Z)</translation>
    </message>
    <message>
        <source>Above Raft Extrusion Ratio</source>
        <translation>Współczynnik ekstruzji nad tratwą</translation>
    </message>
    <message>
        <source>Above Raft Maximum Speed</source>
        <translation>Maks. prędkość nad tratwą</translation>
    </message>
    <message>
        <source>Space to Raft (Z)</source>
        <translation>Odstęp od tratwy (Z)</translation>
    </message>
    <message>
        <source>Path Shape</source>
        <translation>Kształt ścieżki</translation>
    </message>
    <message>
        <source>Polyline</source>
        <translation>Zygzak</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Siatka</translation>
    </message>
    <message>
        <source>Path Density</source>
        <translation>Gęstość ścieżek</translation>
    </message>
    <message>
        <source>Path Space</source>
        <translation>Odstęp ścieżek</translation>
    </message>
    <message>
        <source>Path Angle</source>
        <translation>Kąt ścieżek</translation>
    </message>
    <message>
        <source>Support Thickness</source>
        <translation>Grubość podpory</translation>
    </message>
    <message>
        <source>Top Solid Density</source>
        <translation>Gęstość pełnego stropu</translation>
    </message>
    <message>
        <source>Horizontal Expansion</source>
        <translation>Rozszerzenie poziome</translation>
    </message>
    <message>
        <source>Print Outline</source>
        <translation>Drukuj obrys</translation>
    </message>
    <message>
        <source>Enable Raft</source>
        <translation>Włącz tratwę</translation>
    </message>
    <message>
        <source>Bottom Layer</source>
        <translation>Warstwa dolna</translation>
    </message>
    <message>
        <source>Middle Layers</source>
        <translation>Warstwy środkowe</translation>
    </message>
    <message>
        <source>Top Layers</source>
        <translation>Warstwy górne</translation>
    </message>
    <message>
        <source>Additions</source>
        <translation>Dodatki</translation>
    </message>
    <message>
        <source>Pre-extrusion</source>
        <translation>Wstępna ekstruzja</translation>
    </message>
    <message>
        <source>Enable Pre-extrusion</source>
        <translation>Włącz wstępną ekstruzję</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Margines</translation>
    </message>
    <message>
        <source>Path Length</source>
        <translation>Długość ścieżki</translation>
    </message>
    <message>
        <source>Enable Wall</source>
        <translation>Włącz ścianę</translation>
    </message>
    <message>
        <source>Generate Wall inside holes</source>
        <translation>Twórz ścianę wewnątrz otworów</translation>
    </message>
    <message>
        <source>Enable Brim</source>
        <translation>Włącz brim</translation>
    </message>
    <message>
        <source>Brim Layers</source>
        <translation>Warstwy brimu</translation>
    </message>
    <message>
        <source>Generate Brim inside holes</source>
        <translation>Twórz brim wewnątrz otworów</translation>
    </message>
    <message>
        <source>Cooling</source>
        <translation>Chłodzenie</translation>
    </message>
    <message>
        <source>Decelerate/Delay For Filament Cooling</source>
        <translation>Zwolnij/czekaj na ostygnięcie filamentu</translation>
    </message>
    <message>
        <source>Deceleration Area Threshold</source>
        <translation>Próg powierzchni zwalniania</translation>
    </message>
    <message>
        <source>Delay Area Threshold</source>
        <translation>Próg powierzchni czekania</translation>
    </message>
    <message>
        <source>Maximum Delay Time</source>
        <translation>Maks. czas czekania</translation>
    </message>
    <message>
        <source>Back Fan Status</source>
        <translation>Stan tylnego wentylatora</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Zaawansowane</translation>
    </message>
    <message>
        <source>Bridge</source>
        <translation>Most</translation>
    </message>
    <message>
        <source>Enable Bridge</source>
        <translation>Włącz mosty</translation>
    </message>
    <message>
        <source>Bridge Area Threshold</source>
        <translation>Próg powierzchni mostu</translation>
    </message>
    <message>
        <source>Path Width</source>
        <translation>Szerokość ścieżki</translation>
    </message>
    <message>
        <source>Path Precision</source>
        <translation>Dokładność ścieżki</translation>
    </message>
    <message>
        <source>Extrusion Ratio</source>
        <translation>Współczynnik ekstruzji</translation>
    </message>
    <message>
        <source>First Layer Extrusion Ratio</source>
        <translation>Współczynnik ekstruzji pierwszej warstwy</translation>
    </message>
    <message>
        <source>Dimensional Adjustments</source>
        <translation>Korekta wymiarów</translation>
    </message>
    <message>
        <source>Enable Adjustments</source>
        <translation>Włącz korektę</translation>
    </message>
    <message>
        <source>External Compensation</source>
        <translation>Kompensacja zewnętrzna</translation>
    </message>
    <message>
        <source>Internal Compensation</source>
        <translation>Kompensacja wewnętrzna</translation>
    </message>
    <message>
        <source>Z Hop</source>
        <translation>Z-hop</translation>
    </message>
    <message>
        <source>Z Hop Mode</source>
        <translation>Tryb Z-hop</translation>
    </message>
    <message>
        <source>Always Enable</source>
        <translation>Zawsze włączony</translation>
    </message>
    <message>
        <source>Always Disable</source>
        <translation>Zawsze wyłączony</translation>
    </message>
    <message>
        <source>Enable When Cross Outline</source>
        <translation>Włączony przy przekraczaniu obrysu</translation>
    </message>
    <message>
        <source>Z Hop Height</source>
        <translation>Wysokość Z-hop</translation>
    </message>
    <message>
        <source>Z Hop Minimum Distance</source>
        <translation>Min. odległość Z-hop</translation>
    </message>
    <message>
        <source>Sequential Printing</source>
        <translation>Druk sekwencyjny</translation>
    </message>
    <message>
        <source>Enable Sequential Printing</source>
        <translation>Włącz druk sekwencyjny</translation>
    </message>
    <message>
        <source>Nozzle Margin X</source>
        <translation>Margines dyszy X</translation>
    </message>
    <message>
        <source>Nozzle Margin Y</source>
        <translation>Margines dyszy Y</translation>
    </message>
    <message>
        <source>Right Nozzle Margin X</source>
        <translation>Margines prawej dyszy X</translation>
    </message>
    <message>
        <source>Right Nozzle Margin Y</source>
        <translation>Margines prawej dyszy Y</translation>
    </message>
    <message>
        <source>Left Nozzle Margin X</source>
        <translation>Margines lewej dyszy X</translation>
    </message>
    <message>
        <source>Left Nozzle Margin Y</source>
        <translation>Margines lewej dyszy Y</translation>
    </message>
    <message>
        <source>Gantry Height</source>
        <translation>Wysokość suwnicy</translation>
    </message>
    <message>
        <source>Machine Name</source>
        <translation>Nazwa drukarki</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Wersja oprogramowania</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Numer seryjny</translation>
    </message>
    <message>
        <source>Machine Size</source>
        <translation>Rozmiar drukarki</translation>
    </message>
    <message>
        <source>Extruder Count</source>
        <translation>Liczba ekstruderów</translation>
    </message>
    <message>
        <source>Jog Controls</source>
        <translation>Sterowanie ręczne</translation>
    </message>
    <message>
        <source>Jog Mode</source>
        <translation>Tryb przesuwu</translation>
    </message>
    <message>
        <source>Continuous Jog</source>
        <translation>Przesuw ciągły</translation>
    </message>
    <message>
        <source>X Right</source>
        <translation>X w prawo</translation>
    </message>
    <message>
        <source>X Left</source>
        <translation>X w lewo</translation>
    </message>
    <message>
        <source>X/Y Speed</source>
        <translation>Prędkość X/Y</translation>
    </message>
    <message>
        <source>Z Speed</source>
        <translation>Prędkość Z</translation>
    </message>
    <message>
        <source>Limit Switch</source>
        <translation>Krańcówka</translation>
    </message>
    <message>
        <source>X Maximum Switch</source>
        <translation>Krańcówka X maks.</translation>
    </message>
    <message>
        <source>Y Maximum Switch</source>
        <translation>Krańcówka Y maks.</translation>
    </message>
    <message>
        <source>Z Maximum Switch</source>
        <translation>Krańcówka Z maks.</translation>
    </message>
    <message>
        <source>Z Minimum Switch</source>
        <translation>Krańcówka Z min.</translation>
    </message>
    <message>
        <source>Filament Detect</source>
        <translation>Czujnik filamentu</translation>
    </message>
    <message>
        <source>Filament Status</source>
        <translation>Stan filamentu</translation>
    </message>
    <message>
        <source>Filament Loaded</source>
        <translation>Filament załadowany</translation>
    </message>
    <message>
        <source>Filament Unoaded</source>
        <translation>Filament rozładowany</translation>
    </message>
    <message>
        <source>Triggered</source>
        <translation>Wyzwolony</translation>
    </message>
    <message>
        <source>Not Triggered</source>
        <translation>Niewyzwolony</translation>
    </message>
    <message>
        <source>Stepper Motor Controls</source>
        <translation>Sterowanie silnikami krokowymi</translation>
    </message>
    <message>
        <source>Servo Controls</source>
        <translation>Sterowanie serwami</translation>
    </message>
    <message>
        <source>Extruder Controls</source>
        <translation>Sterowanie ekstruderem</translation>
    </message>
    <message>
        <source>Motor Speed (RPM)</source>
        <translation>Prędkość silnika (obr/min)</translation>
    </message>
    <message>
        <source>Extrude Duration</source>
        <translation>Czas ekstruzji</translation>
    </message>
    <message>
        <source>Motor Controls</source>
        <translation>Sterowanie silnikami</translation>
    </message>
    <message>
        <source>Temperature Controls</source>
        <translation>Sterowanie temperaturą</translation>
    </message>
    <message>
        <source>Temperature Plot</source>
        <translation>Wykres temperatury</translation>
    </message>
    <message>
        <source>When Extruder and Platform are both need to heat up, Extruder will NOT heat up until Platform reach the given temperature.</source>
        <translation>Gdy trzeba podgrzać zarówno ekstruder, jak i stół, ekstruder NIE zacznie się nagrzewać, dopóki stół nie osiągnie zadanej temperatury.</translation>
    </message>
    <message>
        <source>Supports Type</source>
        <translation>Typ podpór</translation>
    </message>
    <message>
        <source>Treelike</source>
        <translation>Drzewiaste</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Liniowe</translation>
    </message>
    <message>
        <source>Overhang Threshold</source>
        <translation>Próg nawisu</translation>
    </message>
    <message>
        <source>Post Diameter</source>
        <translation>Średnica słupka</translation>
    </message>
    <message>
        <source>Base Diameter</source>
        <translation>Średnica podstawy</translation>
    </message>
    <message>
        <source>Base Height</source>
        <translation>Wysokość podstawy</translation>
    </message>
    <message>
        <source>Pillar Size</source>
        <translation>Rozmiar filaru</translation>
    </message>
    <message>
        <source>Touch Platform Only</source>
        <translation>Tylko od stołu</translation>
    </message>
    <message>
        <source>Manually</source>
        <translation>Ręcznie</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Liczba</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Rozmiar</translation>
    </message>
    <message>
        <source>Base Size</source>
        <translation>Rozmiar podstawy</translation>
    </message>
    <message>
        <source>Shell Thickness</source>
        <translation>Grubość ścianki</translation>
    </message>
    <message>
        <source>Auto layout newly-imported model</source>
        <translation>Automatycznie rozmieszczaj nowe modele</translation>
    </message>
    <message>
        <source>Check for Updates after start up</source>
        <translation>Sprawdzaj aktualizacje przy starcie</translation>
    </message>
    <message>
        <source>Basic Mode</source>
        <translation>Tryb podstawowy</translation>
    </message>
    <message>
        <source>Expert Mode</source>
        <translation>Tryb eksperta</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Tak</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Język</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Środek</translation>
    </message>
    <message>
        <source>Preferred Extruder</source>
        <translation>Preferowany ekstruder</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Kształt</translation>
    </message>
    <message>
        <source>Plane</source>
        <translation>Płaszczyzna</translation>
    </message>
    <message>
        <source>Sphere</source>
        <translation>Kula</translation>
    </message>
    <message>
        <source>Tube</source>
        <translation>Rura</translation>
    </message>
    <message>
        <source>Canister</source>
        <translation>Pojemnik</translation>
    </message>
    <message>
        <source>Lamp</source>
        <translation>Lampa</translation>
    </message>
    <message>
        <source>Seal</source>
        <translation>Pieczęć</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Tryb</translation>
    </message>
    <message>
        <source>Darker is thicker</source>
        <translation>Ciemniejsze jest grubsze</translation>
    </message>
    <message>
        <source>Lighter is thicker</source>
        <translation>Jaśniejsze jest grubsze</translation>
    </message>
    <message>
        <source>Equatorial Diameter</source>
        <translation>Średnica równikowa</translation>
    </message>
    <message>
        <source>Base Thickness</source>
        <translation>Grubość podstawy</translation>
    </message>
    <message>
        <source>Maximum Thickness</source>
        <translation>Grubość maksymalna</translation>
    </message>
    <message>
        <source>Pattern Thickness</source>
        <translation>Grubość wzoru</translation>
    </message>
    <message>
        <source>Top Solid Thickness</source>
        <translation>Grubość pełnej góry</translation>
    </message>
    <message>
        <source>Bottom Solid Thickness</source>
        <translation>Grubość pełnego dołu</translation>
    </message>
    <message>
        <source>Width (X)</source>
        <translation>Szerokość (X)</translation>
    </message>
    <message>
        <source>Depth (Y)</source>
        <translation>Głębokość (Y)</translation>
    </message>
    <message>
        <source>Height (Z)</source>
        <translation>Wysokość (Z)</translation>
    </message>
    <message>
        <source>Top Diameter</source>
        <translation>Średnica górna</translation>
    </message>
    <message>
        <source>Bottom Diameter</source>
        <translation>Średnica dolna</translation>
    </message>
    <message>
        <source>Enable Ellipsoid</source>
        <translation>Włącz elipsoidę</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>bity</translation>
    </message>
    <message>
        <source>Tessor Duvire Works, all rights reserved.</source>
        <translation>Tessor Duvire Works, wszelkie prawa zastrzeżone.</translation>
    </message>
    <message>
        <source>Change Logs</source>
        <translation>Lista zmian</translation>
    </message>
    <message>
        <source>Filament Length</source>
        <translation>Długość filamentu</translation>
    </message>
    <message>
        <source>Material Density</source>
        <translation>Gęstość materiału</translation>
    </message>
    <message>
        <source>Estimated Weight</source>
        <translation>Szacowana masa</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Tytuł</translation>
    </message>
    <message>
        <source>Suggestion</source>
        <translation>Sugestia</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Feedback Content</source>
        <translation>Treść opinii</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Załączniki</translation>
    </message>
    <message>
        <source>Send log files</source>
        <translation>Wyślij pliki dziennika</translation>
    </message>
    <message>
        <source>Your Email</source>
        <translation>Twój e-mail</translation>
    </message>
    <message>
        <source>Choose attached files</source>
        <translation>Wybierz załączniki</translation>
    </message>
    <message>
        <source>Sending feedback now...</source>
        <translation>Wysyłanie opinii...</translation>
    </message>
    <message>
        <source>Checking network connection...</source>
        <translation>Sprawdzanie połączenia sieciowego...</translation>
    </message>
    <message>
        <source>Extruder Distance</source>
        <translation>Odległość ekstruderów</translation>
    </message>
    <message>
        <source>Machine Name (32 Bytes)</source>
        <translation>Nazwa drukarki (32 bajty)</translation>
    </message>
    <message>
        <source>Please update the firmware to the latest version on the printer, otherwise the machine name modification may fail.</source>
        <translation>Zaktualizuj oprogramowanie drukarki do najnowszej wersji, w przeciwnym razie zmiana nazwy drukarki może się nie udać.</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>Struktura</translation>
    </message>
    <message>
        <source>Only Current Layer</source>
        <translation>Tylko bieżąca warstwa</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Warstwy</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Kroki</translation>
    </message>
    <message>
        <source>Solid Fill</source>
        <translation>Pełne wypełnienie</translation>
    </message>
    <message>
        <source>Inner Shell</source>
        <translation>Powłoka wewnętrzna</translation>
    </message>
    <message>
        <source>Outer Shell</source>
        <translation>Powłoka zewnętrzna</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Ruch jałowy</translation>
    </message>
    <message>
        <source>Close Preview</source>
        <translation>Zamknij podgląd</translation>
    </message>
    <message>
        <source>Slice Preview</source>
        <translation>Podgląd cięcia</translation>
    </message>
    <message>
        <source>Local Save</source>
        <translation>Zapis lokalny</translation>
    </message>
    <message>
        <source>Save To Local</source>
        <translation>Zapisz lokalnie</translation>
    </message>
    <message>
        <source>Send To Printer</source>
        <translation>Wyślij do drukarki</translation>
    </message>
    <message>
        <source>Slice File Name</source>
        <translation>Nazwa pliku po cięciu</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Materiał</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>Sprawdzanie aktualizacji...</translation>
    </message>
    <message>
        <source>Don't show this message again</source>
        <translation>Nie pokazuj więcej tego komunikatu</translation>
    </message>
    <message>
        <source>Gcode Filename</source>
        <translation>Nazwa pliku G-code</translation>
    </message>
    <message>
        <source>No Models Selected, Select a Model to Edit It.</source>
        <translation>Nie zaznaczono modelu. Zaznacz model, aby go edytować.</translation>
    </message>
    <message>
        <source>The current connection has been disconnected. Please re-select the current connection.</source>
        <translation>Bieżące połączenie zostało przerwane. Wybierz ponownie bieżące połączenie.</translation>
    </message>
    <message>
        <source>Select Firmware</source>
        <translation>Wybierz oprogramowanie</translation>
    </message>
    <message>
        <source>Please select the machine type first.</source>
        <translation>Najpierw wybierz typ drukarki.</translation>
    </message>
    <message>
        <source>Surface to Platform</source>
        <translation>Powierzchnią do stołu</translation>
    </message>
    <message>
        <source>Space Between Models</source>
        <translation>Odstęp między modelami</translation>
    </message>
    <message>
        <source>Uniform Scaling</source>
        <translation>Skalowanie jednolite</translation>
    </message>
    <message>
        <source>Base Information</source>
        <translation>Informacje podstawowe</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Postęp</translation>
    </message>
    <message>
        <source>File Memory List</source>
        <translation>Lista plików w pamięci</translation>
    </message>
    <message>
        <source>The current camera is off</source>
        <translation>Kamera jest wyłączona</translation>
    </message>
    <message>
        <source>Abnormal connection of camera 
 unable to display </source>
        <translation>Nieprawidłowe połączenie kamery 
 nie można wyświetlić </translation>
    </message>
    <message>
        <source>Duplicate Count</source>
        <translation>Liczba kopii</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Zmień nazwę</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nazwa pliku</translation>
    </message>
    <message>
        <source>Current Print Layer</source>
        <translation>Bieżąca warstwa druku</translation>
    </message>
    <message>
        <source>Something went wrong during generating supports!</source>
        <translation>Podczas generowania podpór wystąpił błąd!</translation>
    </message>
    <message>
        <source>An error occurred while accessing the server.</source>
        <translation>Podczas łączenia z serwerem wystąpił błąd.</translation>
    </message>
    <message>
        <source>Brims of models will overlap. Please make space between models bigger.</source>
        <translation>Brimy modeli będą na siebie nachodzić. Zwiększ odstęp między modelami.</translation>
    </message>
    <message>
        <source>Once cleared, you cannot undo or redo the previous steps. Are you sure to clear undo stack?</source>
        <translation>Po wyczyszczeniu nie będzie można cofnąć ani ponowić poprzednich kroków. Czy na pewno wyczyścić historię cofania?</translation>
    </message>
    <message>
        <source>Do you want to abort printing?</source>
        <translation>Czy przerwać drukowanie?</translation>
    </message>
    <message>
        <source>Saving file task is in progress, do you want to abort it?</source>
        <translation>Trwa zapisywanie pliku. Czy je przerwać?</translation>
    </message>
    <message>
        <source>Printing file is sending, do you want to abort?</source>
        <translation>Trwa wysyłanie pliku do druku. Czy przerwać?</translation>
    </message>
    <message>
        <source>Slice task is in progress, do you want to abort it?</source>
        <translation>Trwa cięcie. Czy je przerwać?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly on the single extruder printer, do you want to delete wiping tower?</source>
        <translation>Wieża czyszcząca dla dwóch ekstruderów nie wydrukuje się poprawnie na drukarce z jednym ekstruderem. Czy usunąć wieżę czyszczącą?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly under the Mirror or Duplicate mode, do you want to delete wiping tower?</source>
        <translation>Wieża czyszcząca dla dwóch ekstruderów nie wydrukuje się poprawnie w trybie lustrzanym ani powielania. Czy usunąć wieżę czyszczącą?</translation>
    </message>
    <message>
        <source>Do you want to delete selected group?</source>
        <translation>Czy usunąć zaznaczoną grupę?</translation>
    </message>
    <message>
        <source>Tips:When deleting the group, all the machines in the group will also be deleted!</source>
        <translation>Wskazówka: usunięcie grupy usuwa też wszystkie drukarki w grupie!</translation>
    </message>
    <message>
        <source>Warning: Running your extruder at a high temperature for a long time may damage the extruder (Over %1). Is it continuing to slice?</source>
        <translation>Ostrzeżenie: długa praca ekstrudera w wysokiej temperaturze (powyżej %1) może go uszkodzić. Kontynuować cięcie?</translation>
    </message>
    <message>
        <source>NOW extruder temperature is over %1 please make sure that the nozzle of printer is specific high-temperature nozzle; Otherwise it will cause damage to the 3D Printer. Is it continuing to slice?</source>
        <translation>Temperatura ekstrudera przekracza teraz %1. Upewnij się, że drukarka ma specjalną dyszę wysokotemperaturową; w przeciwnym razie drukarka 3D ulegnie uszkodzeniu. Kontynuować cięcie?</translation>
    </message>
    <message>
        <source>The wiping tower number is be setted 2, but there is only one wiping tower added. Continuously slice for two extruders by using one wipper tower?</source>
        <translation>Liczba wież czyszczących ustawiona jest na 2, ale dodano tylko jedną. Kontynuować cięcie dla dwóch ekstruderów z jedną wieżą czyszczącą?</translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to overwrite it?</source>
        <translation>Plik %1 już istnieje. Czy go zastąpić?</translation>
    </message>
    <message>
        <source>Auto Supports will delete current supports, sure to continue?</source>
        <translation>Automatyczne podpory usuną bieżące podpory. Kontynuować?</translation>
    </message>
    <message>
        <source>Are you Sure to remove profile &quot;%1&quot;?</source>
        <translation>Czy na pewno usunąć profil „%1”?</translation>
    </message>
    <message>
        <source>If the model with treelike support is saved in %1 file, Tessor Duvire will not able to distinguish between the original model and the support after being reloaded, which will eventually influence the printing quality. Are you sure you would do that?</source>
        <translation>Jeśli model z podporami drzewiastymi zostanie zapisany w pliku %1, po ponownym wczytaniu Tessor Duvire nie odróżni oryginalnego modelu od podpór, co pogorszy jakość druku. Czy na pewno to zrobić?</translation>
    </message>
    <message>
        <source>If the model with linear supports is saved as %1 format, the part will be saved without the supports. Are you sure you would do that?</source>
        <translation>Jeśli model z podporami liniowymi zostanie zapisany w formacie %1, część zostanie zapisana bez podpór. Czy na pewno to zrobić?</translation>
    </message>
    <message>
        <source>Please make sure there is a &quot;sys&quot; folder in the root directory in SD card when updating the firmware.</source>
        <translation>Podczas aktualizacji oprogramowania upewnij się, że w katalogu głównym karty SD jest folder „sys”.</translation>
    </message>
    <message>
        <source>Upgrading firmware might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>Aktualizacja oprogramowania może przerwać zadanie drukarki, upewnij się, że drukarka jest bezczynna.</translation>
    </message>
    <message>
        <source>Clearing motherboard might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>Czyszczenie płyty głównej może przerwać zadanie drukarki, upewnij się, że drukarka jest bezczynna.</translation>
    </message>
    <message>
        <source>Network error!</source>
        <translation>Błąd sieci!</translation>
    </message>
    <message>
        <source>Connect failed!</source>
        <translation>Błąd połączenia!</translation>
    </message>
    <message>
        <source>Convert image to stl failed!</source>
        <translation>Nie udało się przekonwertować obrazu na STL!</translation>
    </message>
    <message>
        <source>Something went wrong during Cutting model!</source>
        <translation>Podczas przecinania modelu wystąpił błąd!</translation>
    </message>
    <message>
        <source>The extruder will collide with models when printing one at a time. Please make space between models bigger.</source>
        <translation>Przy druku po kolei ekstruder zderzy się z modelami. Zwiększ odstęp między modelami.</translation>
    </message>
    <message>
        <source>A new version of the firmware has been downloaded, you can upgrade it now.</source>
        <translation>Pobrano nową wersję oprogramowania, możesz ją teraz zainstalować.</translation>
    </message>
    <message>
        <source>Firmware has been uploaded, reboot your printer to complete the update.</source>
        <translation>Oprogramowanie zostało przesłane, uruchom ponownie drukarkę, aby zakończyć aktualizację.</translation>
    </message>
    <message>
        <source>Firmware has successfully uploaded to the printer. Please follow the directions on the printer's display to complete the upgrade.</source>
        <translation>Oprogramowanie zostało przesłane do drukarki. Postępuj zgodnie z instrukcjami na wyświetlaczu drukarki, aby zakończyć aktualizację.</translation>
    </message>
    <message>
        <source>The printing file is out of the print range, the printer cannot print it. </source>
        <translation>Plik do druku wykracza poza obszar roboczy, drukarka nie może go wydrukować. </translation>
    </message>
    <message>
        <source>The gantry will collide with models when printing one at a time. Please lower the models.</source>
        <translation>Przy druku po kolei suwnica zderzy się z modelami. Obniż modele.</translation>
    </message>
    <message>
        <source>A group with this name already exists.</source>
        <translation>Grupa o tej nazwie już istnieje.</translation>
    </message>
    <message>
        <source>Profile import failed.</source>
        <translation>Import profilu nie powiódł się.</translation>
    </message>
    <message>
        <source>Profile import completed.</source>
        <translation>Import profilu zakończony.</translation>
    </message>
    <message>
        <source>Invalid group name entered.</source>
        <translation>Podano nieprawidłową nazwę grupy.</translation>
    </message>
    <message>
        <source>Invalid profile name entered.</source>
        <translation>Podano nieprawidłową nazwę profilu.</translation>
    </message>
    <message>
        <source>The setting of current layer repeats.</source>
        <translation>Ustawienie bieżącej warstwy się powtarza.</translation>
    </message>
    <message>
        <source>The current layer data has been set.</source>
        <translation>Dane bieżącej warstwy są już ustawione.</translation>
    </message>
    <message>
        <source>Load file failed</source>
        <translation>Wczytanie pliku nie powiodło się</translation>
    </message>
    <message>
        <source>Not support open multiple files once a time, except that file type is STL or OBJ or 3MF or SLC.</source>
        <translation>Nie można otworzyć kilku plików naraz, chyba że są to pliki STL, OBJ, 3MF lub SLC.</translation>
    </message>
    <message>
        <source>This machine is already connected.</source>
        <translation>Ta drukarka jest już połączona.</translation>
    </message>
    <message>
        <source>Machine is busy, pending...</source>
        <translation>Drukarka jest zajęta, oczekiwanie...</translation>
    </message>
    <message>
        <source>This machine has been occupied.</source>
        <translation>Ta drukarka jest zajęta.</translation>
    </message>
    <message>
        <source>Machine name can not be blank.</source>
        <translation>Nazwa drukarki nie może być pusta.</translation>
    </message>
    <message>
        <source>The max number of group is 8.</source>
        <translation>Maksymalna liczba grup to 8.</translation>
    </message>
    <message>
        <source>Errors has occured to the model. You can</source>
        <translation>W modelu wystąpiły błędy. Możesz</translation>
    </message>
    <message>
        <source>This model is off the platform, do you want to put it on the platform?</source>
        <translation>Ten model jest poza stołem, czy położyć go na stole?</translation>
    </message>
    <message>
        <source>X-axis print range is %1mm when printing with two extruders.</source>
        <translation>Przy druku dwoma ekstruderami zakres druku w osi X wynosi %1mm.</translation>
    </message>
    <message>
        <source>Continue to slice or not when the model is out of the print range after enabling any of these functions (Raft, Support Horizontal Expansion, Fuzzy Skin, External Compensation, Material Shrinkage Compensation, Z Compensation or Z Hop)?</source>
        <translation>Czy kontynuować cięcie, gdy po włączeniu którejś z tych funkcji (tratwa, poziome rozszerzenie podpór, chropowata powierzchnia, kompensacja zewnętrzna, kompensacja skurczu materiału, kompensacja Z lub Z-hop) model wychodzi poza obszar druku?</translation>
    </message>
    <message>
        <source>Models are off the platform, do you want to continue slicing?</source>
        <translation>Modele są poza stołem, czy kontynuować cięcie?</translation>
    </message>
    <message>
        <source>The model has been repaired.</source>
        <translation>Model został naprawiony.</translation>
    </message>
    <message>
        <source>The Wiping Tower is off the platform, do you want to continue slicing?</source>
        <translation>Wieża czyszcząca jest poza stołem, czy kontynuować cięcie?</translation>
    </message>
    <message>
        <source>No available cut plane. Draw a plane with your mouse first and then use the Cut function.</source>
        <translation>Brak płaszczyzny cięcia. Najpierw narysuj płaszczyznę myszą, a potem użyj funkcji Przetnij.</translation>
    </message>
    <message>
        <source>No firmware available.</source>
        <translation>Brak dostępnego oprogramowania.</translation>
    </message>
    <message>
        <source>No machine available.</source>
        <translation>Brak dostępnej drukarki.</translation>
    </message>
    <message>
        <source>No machine available, please connect %1 with USB before use &quot;Update Firmware&quot; function.</source>
        <translation>Brak dostępnej drukarki, podłącz %1 przez USB przed użyciem funkcji „Aktualizuj oprogramowanie”.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to use both extruders.</source>
        <translation>Druk po kolei nie obsługuje użycia obu ekstruderów.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to pause at heights.</source>
        <translation>Druk po kolei nie obsługuje pauz na wysokościach.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wiping Tower.</source>
        <translation>Druk po kolei nie obsługuje wieży czyszczącej.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wall.</source>
        <translation>Druk po kolei nie obsługuje ściany.</translation>
    </message>
    <message>
        <source>File missing or can't find any application to open the %1 file.</source>
        <translation>Brak pliku lub nie znaleziono aplikacji do otwarcia pliku %1.</translation>
    </message>
    <message>
        <source>Open image failed!</source>
        <translation>Nie udało się otworzyć obrazu!</translation>
    </message>
    <message>
        <source>Out of memory!</source>
        <translation>Brak pamięci!</translation>
    </message>
    <message>
        <source>Out of memory! You can have a try by clicking [Edit]--[Clear Undo-Stack] to release memory.</source>
        <translation>Brak pamięci! Spróbuj zwolnić pamięć, klikając [Edycja]--[Wyczyść historię cofania].</translation>
    </message>
    <message>
        <source>Pre-extrusions of models will overlap. Please make space between models bigger.</source>
        <translation>Wstępne ekstruzje modeli będą na siebie nachodzić. Zwiększ odstęp między modelami.</translation>
    </message>
    <message>
        <source>A profile with this name already exists.</source>
        <translation>Profil o tej nazwie już istnieje.</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Treelike Supports onto the plate. Would you like to add a Raft or Brim?</source>
        <translation>Do przytwierdzenia podpór drzewiastych do stołu zalecana jest tratwa lub brim. Czy dodać tratwę lub brim?</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Walls onto the plate. Would you like to add a Raft or Brim ?</source>
        <translation>Do przytwierdzenia ścian do stołu zalecana jest tratwa lub brim. Czy dodać tratwę lub brim ?</translation>
    </message>
    <message>
        <source>Add wall or not? Suggest that add wall to scrape oozing from idle extruder in dual extrusion printing.</source>
        <translation>Dodać ścianę? Przy druku dwoma materiałami zaleca się ścianę, która zbiera wycieki z nieużywanego ekstrudera.</translation>
    </message>
    <message>
        <source>Dual-extrusion models will not print correctly on a single-extruder printer. Convert to print with a single extruder?</source>
        <translation>Modele dwumateriałowe nie wydrukują się poprawnie na drukarce z jednym ekstruderem. Przekonwertować do druku jednym ekstruderem?</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, convert to print with a single extruder?</source>
        <translation>Ta drukarka nie obsługuje niezależnej pracy dwóch ekstruderów, przekonwertować do druku jednym ekstruderem?</translation>
    </message>
    <message>
        <source>Different types of supports cannot exist at the same time, do you want to delete existing supports then change supports type?</source>
        <translation>Podpory różnych typów nie mogą istnieć jednocześnie. Czy usunąć istniejące podpory i zmienić typ podpór?</translation>
    </message>
    <message>
        <source>Save changes to this file before closing?</source>
        <translation>Zapisać zmiany w tym pliku przed zamknięciem?</translation>
    </message>
    <message>
        <source>Rafts of models will overlap. Please make space between models bigger.</source>
        <translation>Tratwy modeli będą na siebie nachodzić. Zwiększ odstęp między modelami.</translation>
    </message>
    <message>
        <source>Failed to remove file %1. Try again with a different file name.</source>
        <translation>Nie udało się usunąć pliku %1. Spróbuj ponownie z inną nazwą pliku.</translation>
    </message>
    <message>
        <source>Something went wrong during repairing model!</source>
        <translation>Podczas naprawy modelu wystąpił błąd!</translation>
    </message>
    <message>
        <source>Error occurred when clearing motherboard!</source>
        <translation>Podczas czyszczenia płyty głównej wystąpił błąd!</translation>
    </message>
    <message>
        <source>Clear motherboard completed.</source>
        <translation>Czyszczenie płyty głównej zakończone.</translation>
    </message>
    <message>
        <source>Save file failed</source>
        <translation>Zapis pliku nie powiódł się</translation>
    </message>
    <message>
        <source>The name length of %1 reaches the 36-byte limit, please shorten the length and reload the file before printing.</source>
        <translation>Nazwa %1 osiąga limit 36 bajtów, skróć ją i wczytaj plik ponownie przed drukiem.</translation>
    </message>
    <message>
        <source>The file name is over 36 bytes to send to 3D printer by USB or Wi-Fi connection. shorten the name to %1?</source>
        <translation>Nazwa pliku ma ponad 36 bajtów dla przesłania do drukarki 3D przez USB lub Wi-Fi. Skrócić nazwę do %1?</translation>
    </message>
    <message>
        <source>Something went wrong during sending firmware!</source>
        <translation>Podczas wysyłania oprogramowania wystąpił błąd!</translation>
    </message>
    <message>
        <source>Something went wrong during sending printing file!</source>
        <translation>Podczas wysyłania pliku do druku wystąpił błąd!</translation>
    </message>
    <message>
        <source>Something went wrong during slicing!</source>
        <translation>Podczas cięcia wystąpił błąd!</translation>
    </message>
    <message>
        <source>You are running the latest version of Tessor Duvire.</source>
        <translation>Używasz najnowszej wersji Tessor Duvire.</translation>
    </message>
    <message>
        <source>A new version of Tessor Duvire is available, would you like to download?</source>
        <translation>Dostępna jest nowa wersja Tessor Duvire, czy chcesz ją pobrać?</translation>
    </message>
    <message>
        <source>The value of start layer need smaller than end layer.</source>
        <translation>Warstwa początkowa musi być mniejsza niż końcowa.</translation>
    </message>
    <message>
        <source>Tessor Duvire 3.24.0 stop support Quillon Wexa, please download the latest DLP Slicing Software at www.tessor-duvire.example.</source>
        <translation>Tessor Duvire 3.24.0 nie obsługuje już Quillon Wexa, pobierz najnowsze oprogramowanie do cięcia DLP ze strony www.tessor-duvire.example.</translation>
    </message>
    <message>
        <source>Supports being out of the printing range after horizontal extension, continue slicing or not?</source>
        <translation>Po rozszerzeniu poziomym podpory wychodzą poza obszar druku, kontynuować cięcie?</translation>
    </message>
    <message>
        <source>Last task is in progress, pending...</source>
        <translation>Trwa poprzednie zadanie, oczekiwanie...</translation>
    </message>
    <message>
        <source>Printer's TF card is out of space.</source>
        <translation>Na karcie TF drukarki brak miejsca.</translation>
    </message>
    <message>
        <source>The thickness of top/bottom layer is too thin to print well (%1mm/%2mm), do you want to slice?</source>
        <translation>Warstwa górna/dolna jest za cienka, by dobrze się wydrukować (%1mm/%2mm), czy ciąć?</translation>
    </message>
    <message>
        <source>Update firmware task is in progress, pending...</source>
        <translation>Trwa aktualizacja oprogramowania, oczekiwanie...</translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation>Nieznany błąd!</translation>
    </message>
    <message>
        <source>Dual-extrusion gcode can't print on a single-extruder printer.</source>
        <translation>G-code dla dwóch materiałów nie wydrukuje się na drukarce z jednym ekstruderem.</translation>
    </message>
    <message>
        <source>The VGA card can only support old versions of OpenGL. You are suggested updating the driver so that it can support OpenGL 2.1 or above.</source>
        <translation>Karta graficzna obsługuje tylko stare wersje OpenGL. Zalecamy aktualizację sterownika do obsługi OpenGL 2.1 lub nowszego.</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, being unable to print this gcode.</source>
        <translation>Ta drukarka nie obsługuje niezależnej pracy dwóch ekstruderów i nie może wydrukować tego G-code.</translation>
    </message>
    <message>
        <source>Modle with supports cannot support function of Surface to Platform.</source>
        <translation>Modele z podporami nie obsługują funkcji Powierzchnią do stołu.</translation>
    </message>
    <message>
        <source>All connections need to be disconnected first before updating the firmware. Do you want to disconnect all connections?</source>
        <translation>Przed aktualizacją oprogramowania trzeba rozłączyć wszystkie połączenia. Czy rozłączyć wszystkie połączenia?</translation>
    </message>
    <message>
        <source>Use support in printing Vase models, may lead to printing failure because of the possible dangling internal support, continue to slice?</source>
        <translation>Użycie podpór przy druku waz może spowodować nieudany wydruk przez wiszące podpory wewnętrzne, kontynuować cięcie?</translation>
    </message>
    <message>
        <source>The filename is too long to show on %1 (30 bytes), shorten the name to &quot;%2&quot;?</source>
        <translation>Nazwa pliku jest za długa do wyświetlenia na %1 (30 bajtów), skrócić ją do „%2”?</translation>
    </message>
    <message>
        <source>Are you sure to stop printing?</source>
        <translation>Czy na pewno zatrzymać drukowanie?</translation>
    </message>
    <message>
        <source>Feedback title can not be blank.</source>
        <translation>Tytuł opinii nie może być pusty.</translation>
    </message>
    <message>
        <source>Feedback content can not be blank.</source>
        <translation>Treść opinii nie może być pusta.</translation>
    </message>
    <message>
        <source>Feedback title is too long, can not exceed %1 byte.</source>
        <translation>Tytuł opinii jest za długi, nie może przekraczać %1 bajtów.</translation>
    </message>
    <message>
        <source>Feedback content is too long, can not exceed %1 byte.</source>
        <translation>Treść opinii jest za długa, nie może przekraczać %1 bajtów.</translation>
    </message>
    <message>
        <source>Can not attach more than %1 file.</source>
        <translation>Nie można dołączyć więcej niż %1 plik.</translation>
    </message>
    <message>
        <source>Size of attached file can not exceed %1M.</source>
        <translation>Rozmiar załącznika nie może przekraczać %1M.</translation>
    </message>
    <message>
        <source>Errors occurred while sending feedback.</source>
        <translation>Podczas wysyłania opinii wystąpiły błędy.</translation>
    </message>
    <message>
        <source>Thank you for your valuable suggestion, we will make improvements according to your suggestion.</source>
        <translation>Dziękujemy za cenną sugestię, wykorzystamy ją do ulepszeń.</translation>
    </message>
    <message>
        <source>Are you sure to terminate sending feedback?</source>
        <translation>Czy na pewno przerwać wysyłanie opinii?</translation>
    </message>
    <message>
        <source>You can change the machine type via [Print]-&gt;[Machine Type] on the menu bar.</source>
        <translation>Typ drukarki możesz zmienić w menu [Drukuj]-&gt;[Typ drukarki] na pasku menu.</translation>
    </message>
    <message>
        <source>Double click surface to touch build platform.</source>
        <translation>Kliknij dwukrotnie powierzchnię, aby położyć ją na stole.</translation>
    </message>
    <message>
        <source>The model was improved but still has errors.</source>
        <translation>Model został poprawiony, ale nadal zawiera błędy.</translation>
    </message>
    <message>
        <source>Start on a face that faces down, then drag towards the plate.</source>
        <translation>Zacznij na ściance skierowanej w dół, a następnie przeciągnij w stronę stołu.</translation>
    </message>
    <message>
        <source>The support would lean more than the overhang angle: end it closer below its start.</source>
        <translation>Podpora byłaby nachylona bardziej niż kąt nawisu: zakończ ją bliżej pod jej początkiem.</translation>
    </message>
    <message>
        <source>The support would be too short: drag further down.</source>
        <translation>Podpora byłaby za krótka: przeciągnij niżej.</translation>
    </message>
    <message>
        <source>No support fits here: it would be too short for its tips or run through the model.</source>
        <translation>Tu nie zmieści się żadna podpora: byłaby za krótka dla swoich końcówek albo przechodziłaby przez model.</translation>
    </message>
    <message>
        <source>Place the wiping tower on the plate, inside its edges.</source>
        <translation>Umieść wieżę czyszczącą na stole, w obrębie jego krawędzi.</translation>
    </message>
    <message>
        <source>Place the wiping tower beside the models, not over them.</source>
        <translation>Umieść wieżę czyszczącą obok modeli, a nie nad nimi.</translation>
    </message>
    <message>
        <source>No update server is configured in this build.</source>
        <translation>W tej kompilacji nie skonfigurowano serwera aktualizacji.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Dysk jest pełny.</translation>
    </message>
    <message>
        <source>The printer holds %1 files; the first %2 are listed.</source>
        <translation>Drukarka przechowuje %1 plików; wyświetlono pierwsze %2.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>i %1 więcej</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Godzina</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minuta</translation>
    </message>
</context>
<context>
    <name>motor</name>
    <message>
        <source>Enable</source>
        <translation>Włącz</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Wyłącz</translation>
    </message>
</context>
<context>
    <name>roll</name>
    <message>
        <source>Forward</source>
        <translation>Do przodu</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Do tyłu</translation>
    </message>
</context>
<context>
    <name>cut</name>
    <message>
        <source>Position</source>
        <translation>Pozycja</translation>
    </message>
</context>
<context>
    <name>raft</name>
    <message>
        <source>Margin</source>
        <translation>Margines</translation>
    </message>
</context>
<context>
    <name>count</name>
    <message>
        <source>Layers</source>
        <translation>Warstwy</translation>
    </message>
</context>
<context>
    <name>temp</name>
    <message>
        <source>Extruder Current</source>
        <translation>Ekstruder bieżąca</translation>
    </message>
    <message>
        <source>Extruder Target</source>
        <translation>Ekstruder zadana</translation>
    </message>
    <message>
        <source>Right Current</source>
        <translation>Prawy bieżąca</translation>
    </message>
    <message>
        <source>Right Target</source>
        <translation>Prawy zadana</translation>
    </message>
    <message>
        <source>Left Current</source>
        <translation>Lewy bieżąca</translation>
    </message>
    <message>
        <source>Left Target</source>
        <translation>Lewy zadana</translation>
    </message>
    <message>
        <source>Platform Current</source>
        <translation>Stół bieżąca</translation>
    </message>
    <message>
        <source>Platform Target</source>
        <translation>Stół zadana</translation>
    </message>
</context>
<context>
    <name>material</name>
    <message>
        <source>Custom Material</source>
        <translation>Własny materiał</translation>
    </message>
    <message>
        <source>Conductive PLA</source>
        <translation>PLA przewodzący</translation>
    </message>
    <message>
        <source>Flexible Filament</source>
        <translation>Filament elastyczny</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Drewno</translation>
    </message>
</context>
<context>
    <name>tip</name>
    <message>
        <source>Extruder's temperature during printing.</source>
        <translation>Temperatura ekstrudera podczas druku.</translation>
    </message>
    <message>
        <source>Appropriate temperature of build plate can improve adhesion and help
large models avoid warping.</source>
        <translation>Odpowiednia temperatura stołu poprawia przyczepność i pomaga
uniknąć wypaczania dużych modeli.</translation>
    </message>
    <message>
        <source>The setting time for maintaining heat balance before starting printing,
when set to 0, the printer starts printing immediately when the get the
purpose tempurature.</source>
        <translation>Czas wyrównania temperatury przed rozpoczęciem druku;
przy 0 drukarka zaczyna drukować zaraz po osiągnięciu
temperatury docelowej.</translation>
    </message>
    <message>
        <source>Set printing temperature according to different layers for better quality.</source>
        <translation>Ustaw temperaturę druku dla różnych warstw, aby poprawić jakość.</translation>
    </message>
    <message>
        <source>Select modules needed to control temperature when added, it will get work
during printing.</source>
        <translation>Wybierz moduły sterujące temperaturą; po dodaniu działają
podczas druku.</translation>
    </message>
    <message>
        <source>Include selected temperature control start layer.</source>
        <translation>Uwzględnij warstwę początkową wybranego sterowania temperaturą.</translation>
    </message>
    <message>
        <source>Include selected temperature control end layer.</source>
        <translation>Uwzględnij warstwę końcową wybranego sterowania temperaturą.</translation>
    </message>
    <message>
        <source>Thickness of each layer. The less thickness of layers, the more time
will be used and the better model will be printed.</source>
        <translation>Grubość każdej warstwy. Im cieńsze warstwy, tym dłużej
trwa druk i tym lepiej wychodzi model.</translation>
    </message>
    <message>
        <source>When printed with thinner layers, comparative thicker bottom layer
could improve adhesion and tolerance for non-perfect build plates.</source>
        <translation>Przy cienkich warstwach nieco grubsza pierwsza warstwa
poprawia przyczepność i toleruje nierówny stół.</translation>
    </message>
    <message>
        <source>Base speed at which extruder moves during extrusion, which is the base
value of subsequent speeds counting.</source>
        <translation>Bazowa prędkość ekstrudera podczas ekstruzji; od tej wartości
liczone są pozostałe prędkości.</translation>
    </message>
    <message>
        <source>Speed at which extruder moves when not extruding filament.</source>
        <translation>Prędkość ekstrudera podczas ruchu bez wytłaczania filamentu.</translation>
    </message>
    <message>
        <source>The minimum movement speed during extrusion.</source>
        <translation>Minimalna prędkość ruchu podczas ekstruzji.</translation>
    </message>
    <message>
        <source>To limit the print speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Ogranicza prędkość druku pierwszej warstwy, co poprawia przyczepność.
Przy włączonej tratwie ograniczenie nie działa.</translation>
    </message>
    <message>
        <source>To limit the travel speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Ogranicza prędkość ruchu jałowego na pierwszej warstwie, co poprawia przyczepność.
Przy włączonej tratwie ograniczenie nie działa.</translation>
    </message>
    <message>
        <source>Slow down first few layers settings, improve successful rate; If you set
the option to 3 layers, 3 0mm/s, the speed at the layer 2 to layer 4 will
be 30mm/s The first layer is not controlled by the command; When
setting to 0, the command would not take effect.</source>
        <translation>Spowalnia pierwsze warstwy, zwiększając skuteczność. Przy ustawieniu
3 warstwy i 30mm/s warstwy od 2 do 4 będą drukowane
z prędkością 30mm/s. Pierwsza warstwa nie jest objęta. Przy
0 ustawienie nie działa.</translation>
    </message>
    <message>
        <source>Length of filament to be pulled back into nozzle before extruder
traveling or changing, which help prevent from stringing and oozing.</source>
        <translation>Długość filamentu cofanego do dyszy przed ruchem jałowym
lub zmianą ekstrudera; zapobiega nitkowaniu i wyciekom.</translation>
    </message>
    <message>
        <source>Used to reduce retraction, but stringing appears easily on top solid layer.
Choose &quot;No&quot; to avoid the issue.</source>
        <translation>Ogranicza retrakcje, ale na górnej pełnej warstwie łatwo pojawiają się nitki.
Wybierz „Nie”, aby tego uniknąć.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building the shell, more paths make thicker shell.</source>
        <translation>Liczba nakładanych ścieżek tworzących powłokę; więcej ścieżek daje grubszą powłokę.</translation>
    </message>
    <message>
        <source>The maximum allowed overlap for perimeters inside a thin wall.</source>
        <translation>Maksymalne dopuszczalne nakładanie obrysów wewnątrz cienkiej ścianki.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing outer-most perimeter.</source>
        <translation>Procent bazowej prędkości druku dla zewnętrznego obrysu.</translation>
    </message>
    <message>
        <source>To limit the print speed of outer-most perimeter.</source>
        <translation>Ogranicza prędkość druku zewnętrznego obrysu.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is visible when print done.</source>
        <translation>Procent bazowej prędkości druku dla obrysów wewnętrznych
widocznych po zakończeniu druku.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is invisible when print done.</source>
        <translation>Procent bazowej prędkości druku dla obrysów wewnętrznych
niewidocznych po zakończeniu druku.</translation>
    </message>
    <message>
        <source>Determines the rule of selecting layer start points.</source>
        <translation>Określa zasadę wyboru punktów początkowych warstw.</translation>
    </message>
    <message>
        <source>All layer start points are aligned as close as possible to specified XY location.</source>
        <translation>Wszystkie punkty początkowe są wyrównane jak najbliżej wskazanego położenia XY.</translation>
    </message>
    <message>
        <source>Priority use &quot;inner recess point&quot; as the start point, or use
&quot;closest to specific location&quot; as the start point.</source>
        <translation>Najpierw używa „wewnętrznego punktu wklęsłego” jako początku, a jeśli
to niemożliwe, punktu „najbliżej wskazanego miejsca”.</translation>
    </message>
    <message>
        <source>Layer start points are randomly distributed all over the model.</source>
        <translation>Punkty początkowe warstw są losowo rozłożone na całym modelu.</translation>
    </message>
    <message>
        <source>X-coordinate where all layer start points are aligned.</source>
        <translation>Współrzędna X, do której wyrównywane są punkty początkowe.</translation>
    </message>
    <message>
        <source>Y-coordinate where all layer start points are aligned.</source>
        <translation>Współrzędna Y, do której wyrównywane są punkty początkowe.</translation>
    </message>
    <message>
        <source>Allow to adjust start points location when needed, which select
a location as start point except &quot;closest to specific location&quot;.
Suggest to select &quot;No&quot; when printing upright reliefs.</source>
        <translation>Pozwala w razie potrzeby przesunąć punkty początkowe, wybierając miejsce
startu, z wyjątkiem ustawienia „najbliżej wskazanego miejsca”.
Przy druku stojących płaskorzeźb zalecane jest „Nie”.</translation>
    </message>
    <message>
        <source>Number of solid layers on the upper surface of model.</source>
        <translation>Liczba pełnych warstw na górnej powierzchni modelu.</translation>
    </message>
    <message>
        <source>Number of solid layers on the under surface of model.</source>
        <translation>Liczba pełnych warstw na dolnej powierzchni modelu.</translation>
    </message>
    <message>
        <source>Determines the interior solidity of the model.</source>
        <translation>Określa, jak pełne jest wnętrze modelu.</translation>
    </message>
    <message>
        <source>Determines the infill pattern for the interior of model. Hexagon infill is with the
highest strength while line infill is with the shortest print time. Triangle infill takes
slightly more time than line infill, but with more cohesiveness between layers.</source>
        <translation>Określa wzór wypełnienia wnętrza modelu. Sześciokąty są najwytrzymalsze,
linie drukują się najszybciej. Trójkąty trwają nieco dłużej niż linie,
ale lepiej wiążą warstwy.</translation>
    </message>
    <message>
        <source>
3D Infill is a 3D spiral infill shape, generally used when infilling density is lower,
and it is recommended to turn off combined infill function.</source>
        <translation>
Wypełnienie 3D to przestrzenna spirala, stosowana zwykle przy małej gęstości;
zaleca się wtedy wyłączenie łączenia wypełnienia.</translation>
    </message>
    <message>
        <source>The infill path direction of first layer (each triangle infill layer
has same path direction).</source>
        <translation>Kierunek ścieżek wypełnienia pierwszej warstwy (przy wypełnieniu
trójkątnym każda warstwa ma ten sam kierunek).</translation>
    </message>
    <message>
        <source>The angle between two adjacent infill layers path.</source>
        <translation>Kąt między ścieżkami wypełnienia dwóch sąsiednich warstw.</translation>
    </message>
    <message>
        <source>Percentage of extrusion width that will overlap between infill and perimeters.</source>
        <translation>Procent szerokości ekstruzji, o jaki wypełnienie nachodzi na obrysy.</translation>
    </message>
    <message>
        <source>It can be used to print the single layer model without seams. Under this circumstance,
the number of perimeter shells is constant to be 1, the density of infill is constant to be
0, and the number of top solid layers is default to be 0.</source>
        <translation>Pozwala drukować jednościenne modele bez szwu. W tym trybie
liczba obrysów wynosi zawsze 1, gęstość wypełnienia zawsze
0, a liczba górnych pełnych warstw domyślnie 0.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing top and bottom solid infill.</source>
        <translation>Procent bazowej prędkości druku dla górnego i dolnego pełnego wypełnienia.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing interior infill.</source>
        <translation>Procent bazowej prędkości druku dla wypełnienia wewnętrznego.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Solid Infill is suggested not
more than 0.2mm.</source>
        <translation>Łączy nakładające się wypełnienie, aby przyspieszyć druk.
Po połączeniu wypełnienie jest grubsze, a grubość obrysu
się nie zmienia. Łączna wysokość warstwy pełnego wypełnienia nie powinna
przekraczać 0.2mm.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Sparse Infill is suggested not
more than 0.36mm.</source>
        <translation>Łączy nakładające się wypełnienie, aby przyspieszyć druk.
Po połączeniu wypełnienie jest grubsze, a grubość obrysu
się nie zmienia. Łączna wysokość warstwy rzadkiego wypełnienia nie powinna
przekraczać 0.36mm.</translation>
    </message>
    <message>
        <source>When printing area of an layer is smaller than the threshold area, Tessor Duvire
will not do the combined infilling in this layer, to increase the printing time of
this layer and make sure filament has cooled down before printing next layer.</source>
        <translation>Gdy powierzchnia druku warstwy jest mniejsza od progu, Tessor Duvire
nie łączy wypełnienia tej warstwy, aby wydłużyć czas jej druku
i dać filamentowi ostygnąć przed następną warstwą.</translation>
    </message>
    <message>
        <source>At regular intervals layer, force several solid layers to make model more
solid. 0 means not activated.</source>
        <translation>Co pewną liczbę warstw wymuszane są pełne warstwy, aby model był
solidniejszy. 0 oznacza wyłączone.</translation>
    </message>
    <message>
        <source>The number of solid layers force added.</source>
        <translation>Liczba dodawanych pełnych warstw.</translation>
    </message>
    <message>
        <source>Add adding infill layer control command, which is helpful for strengthening
intensity of materials partly according to the need of model design. Infill flowrate
control has specific setted flowrate from start layer to end layer.</source>
        <translation>Dodaje polecenia sterowania warstwami wypełnienia, które wzmacniają materiał
miejscowo zgodnie z projektem modelu. Przepływ wypełnienia
przyjmuje zadaną wartość od warstwy początkowej do końcowej.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing linear supports.</source>
        <translation>Procent bazowej prędkości druku dla podpór liniowych.</translation>
    </message>
    <message>
        <source>Determines the minimum horizontal space between model and supports,
which makes supports easier to be removed.</source>
        <translation>Minimalny odstęp poziomy między modelem a podporami,
ułatwiający usuwanie podpór.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and supports, which makes
supports easier to be removed.</source>
        <translation>Odstęp pionowy między modelem a podporami, ułatwiający
usuwanie podpór.</translation>
    </message>
    <message>
        <source>Determines the vertical space between Raft and supports, which makes
supports easier to remove.</source>
        <translation>Odstęp pionowy między tratwą a podporami, ułatwiający
usuwanie podpór.</translation>
    </message>
    <message>
        <source>Set path shape of linear support, polyline-shaped path is more beneficial for
support removal while grid-shaped path support structure is more stable.</source>
        <translation>Kształt ścieżek podpór liniowych: zygzak łatwiej usunąć,
siatka daje stabilniejszą konstrukcję.</translation>
    </message>
    <message>
        <source>Set support path density, the larger path density makes more stable
support, but longer printing time and more filament consumption as well.</source>
        <translation>Gęstość ścieżek podpór: większa gęstość daje stabilniejsze podpory,
ale wydłuża druk i zwiększa zużycie filamentu.</translation>
    </message>
    <message>
        <source>Determines the space between adjacent support paths. Smaller space give finer
surface supported, but take more time to print and against to supports removing.</source>
        <translation>Odstęp między sąsiednimi ścieżkami podpór. Mniejszy odstęp lepiej podpiera powierzchnię,
ale wydłuża druk i utrudnia usuwanie podpór.</translation>
    </message>
    <message>
        <source>The angle between support printing path and the first layer infill printing path.</source>
        <translation>Kąt między ścieżką podpór a ścieżką wypełnienia pierwszej warstwy.</translation>
    </message>
    <message>
        <source>Setting higher thickness to get the more solid support, while lower thickness
result in easy-remove support.</source>
        <translation>Większa grubość daje solidniejsze podpory,
mniejsza ułatwia ich usuwanie.</translation>
    </message>
    <message>
        <source>Solid top of linear supports will improve printing quality of interface between
model and supports, but makes supports harder to remove.</source>
        <translation>Pełny strop podpór liniowych poprawia jakość styku
modelu z podporami, ale utrudnia usuwanie podpór.</translation>
    </message>
    <message>
        <source>Extend the supports horizontally to avoid the lack of supports at the edge of the model.</source>
        <translation>Rozszerza podpory w poziomie, aby nie brakowało ich przy krawędzi modelu.</translation>
    </message>
    <message>
        <source>Print ountline of line support region or not? Print outline to aviod the problem
of incomplete region with line support, otherwise it is better to strip support.</source>
        <translation>Drukować obrys obszaru podpór liniowych? Obrys zapobiega niepełnym obszarom,
bez niego podpory łatwiej się odrywa.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing treelike support.</source>
        <translation>Procent bazowej prędkości druku dla podpór drzewiastych.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building treelike support shell.
More paths will generate a thicker skin.</source>
        <translation>Liczba nakładanych ścieżek tworzących powłokę podpór drzewiastych.
Więcej ścieżek daje grubszą powłokę.</translation>
    </message>
    <message>
        <source>Auto setup Z Hop parameters. Lift the extruder or lower the platform
when the extruder is traveling, to avoid the tree support from being
knocked down by the extruder.</source>
        <translation>Automatycznie ustawia Z-hop: podczas ruchu jałowego ekstruder się unosi
lub stół opuszcza, aby ekstruder nie przewrócił
podpór drzewiastych.</translation>
    </message>
    <message>
        <source>Creates a raft below the model which can help with adhesion and tolerance for non-perfect build plates.</source>
        <translation>Tworzy pod modelem tratwę, która poprawia przyczepność i toleruje nierówny stół.</translation>
    </message>
    <message>
        <source>Raft offset from the outline of the model's first layer.</source>
        <translation>Wysunięcie tratwy poza obrys pierwszej warstwy modelu.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and raft, which makes raft easier to be removed.</source>
        <translation>Odstęp pionowy między modelem a tratwą, ułatwiający usuwanie tratwy.</translation>
    </message>
    <message>
        <source>Set the extrusion ratio for the first layer; the higher the extrusion ratio,
the better the first layer and the more difficult for the raft to be removed.</source>
        <translation>Współczynnik ekstruzji pierwszej warstwy: im wyższy,
tym lepsza pierwsza warstwa i tym trudniej usunąć tratwę.</translation>
    </message>
    <message>
        <source>Limits the print speed of the first layer above raft to make models stick to raft better.</source>
        <translation>Ogranicza prędkość pierwszej warstwy nad tratwą, aby model lepiej się do niej przykleił.</translation>
    </message>
    <message>
        <source>Higher bottom layer height will improve adhesion for non-perfect build plates.
When build plate temperature is high, the thicker raft also has better insulation.</source>
        <translation>Wyższa warstwa dolna poprawia przyczepność na nierównym stole.
Przy gorącym stole grubsza tratwa lepiej też izoluje.</translation>
    </message>
    <message>
        <source>Wider bottom path width makes it easier to paste raft to the build plate,
but the wider path requires the lower printing speed.</source>
        <translation>Szersze ścieżki dolne lepiej przyklejają tratwę do stołu,
ale wymagają mniejszej prędkości druku.</translation>
    </message>
    <message>
        <source>The higher filling density, the more stable the raft will paste to build
plate, the longer printing time.</source>
        <translation>Im większa gęstość wypełnienia, tym stabilniej tratwa trzyma się
stołu i tym dłużej trwa druk.</translation>
    </message>
    <message>
        <source>The higher layer height, the wider extrusion, the slower printing speed
should be chosen, or extruder will not be able to extrusion in time.</source>
        <translation>Im większa wysokość warstwy i szersza ekstruzja, tym wolniej trzeba
drukować, inaczej ekstruder nie zdąży wytłaczać.</translation>
    </message>
    <message>
        <source>The thickness of middle raft (transition layers).</source>
        <translation>Grubość środkowej tratwy (warstwy przejściowe).</translation>
    </message>
    <message>
        <source>The layers of middle raft (transition layers).</source>
        <translation>Warstwy środkowej tratwy (warstwy przejściowe).</translation>
    </message>
    <message>
        <source>The lower printing speed, the easier to paste transition layer on bottom layer,
the more printing time it will take.</source>
        <translation>Im mniejsza prędkość, tym lepiej warstwy przejściowe trzymają się warstwy dolnej,
ale tym dłużej trwa druk.</translation>
    </message>
    <message>
        <source>The thickness of raft top solid layers.</source>
        <translation>Grubość górnych pełnych warstw tratwy.</translation>
    </message>
    <message>
        <source>The layers of top raft, when build plate temperature is higher than %1,
it is recommended to print more layers to improve the thermal insulation.</source>
        <translation>Warstwy górnej tratwy; gdy stół jest cieplejszy niż %1,
zaleca się więcej warstw dla lepszej izolacji cieplnej.</translation>
    </message>
    <message>
        <source>The lower speed, the better surface finish the top raft will have, the
longer printing time.</source>
        <translation>Im mniejsza prędkość, tym gładsza powierzchnia górnej tratwy i
tym dłuższy druk.</translation>
    </message>
    <message>
        <source>Print an extra extrusion path before model printing for stable extrusion later.</source>
        <translation>Drukuje przed modelem dodatkową ścieżkę, aby potem ekstruzja była stabilna.</translation>
    </message>
    <message>
        <source>Determines the spacing between pre-extrusion path and the outline of the model's first layer.</source>
        <translation>Odstęp między ścieżką wstępnej ekstruzji a obrysem pierwszej warstwy modelu.</translation>
    </message>
    <message>
        <source>Determines the length of pre-extrusion path.</source>
        <translation>Długość ścieżki wstępnej ekstruzji.</translation>
    </message>
    <message>
        <source>Speed at which the filament is pre-extruded.</source>
        <translation>Prędkość wstępnej ekstruzji filamentu.</translation>
    </message>
    <message>
        <source>Creates a wall around the model to scrape oozing from the idle extruder.
It's suggested to enable in dual extrusion printing.</source>
        <translation>Tworzy wokół modelu ścianę, która zbiera wycieki z nieużywanego ekstrudera.
Zalecana przy druku dwoma materiałami.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building wall. More paths will
generate a higher strength wall but take more print time.</source>
        <translation>Liczba nakładanych ścieżek ściany. Więcej ścieżek
daje mocniejszą ścianę, ale wydłuża druk.</translation>
    </message>
    <message>
        <source>Determines the spacing between model and wall.</source>
        <translation>Odstęp między modelem a ścianą.</translation>
    </message>
    <message>
        <source>Speed at which the wall is printed.</source>
        <translation>Prędkość druku ściany.</translation>
    </message>
    <message>
        <source>Expand the outline of model's bottom layers to a Brim which helps
anchor the edges of the model to the plate to avoid warping.</source>
        <translation>Rozszerza obrys dolnych warstw modelu w brim, który
przytwierdza krawędzie modelu do stołu i zapobiega wypaczaniu.</translation>
    </message>
    <message>
        <source>The width of Brim, the wider brim is, the more stable it will be
the longer it will take.</source>
        <translation>Szerokość brimu: im szerszy, tym stabilniejszy,
ale tym dłużej się drukuje.</translation>
    </message>
    <message>
        <source>The more layer of Brim the better anchoring the edges of the model,
the harder to remove.</source>
        <translation>Im więcej warstw brimu, tym lepiej trzymają się krawędzie modelu,
ale tym trudniej go usunąć.</translation>
    </message>
    <message>
        <source>Speed at which the Brim is printed.</source>
        <translation>Prędkość druku brimu.</translation>
    </message>
    <message>
        <source>The width of extrusion path. The default value is 0.4mm which equals the diameter of nozzle.</source>
        <translation>Szerokość ścieżki ekstruzji. Domyślnie 0.4mm, czyli średnica dyszy.</translation>
    </message>
    <message>
        <source>Determines the extrusion path resolution when model is over-detailed. The bigger the value is,
the lower path coordinate resolution is. However, the extrusion precision will be higher.</source>
        <translation>Rozdzielczość ścieżek dla zbyt szczegółowych modeli. Im większa wartość,
tym mniejsza rozdzielczość współrzędnych, ale tym dokładniejsza ekstruzja.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for all extrusion movements.</source>
        <translation>Mnożnik ekstruzji wszystkich ruchów z wytłaczaniem.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for the first layer extrusion movement.</source>
        <translation>Mnożnik ekstruzji pierwszej warstwy.</translation>
    </message>
    <message>
        <source>Go over the top surface one additional time, but this time extruding very
little material. This is meant to melt the plastic on top further, creating a
smoother surface. The pressure is the nozzle chamber is kept high so that
the creases in the surface are filled with material.</source>
        <translation>Przechodzi jeszcze raz po górnej powierzchni, wytłaczając bardzo
mało materiału. Dodatkowo topi plastik na górze, dając
gładszą powierzchnię. Ciśnienie w dyszy pozostaje wysokie, aby
zagłębienia powierzchni wypełniły się materiałem.</translation>
    </message>
    <message>
        <source>Randomly jitter while printing the outer wall, so that the surface has a
rough and fuzzy look.</source>
        <translation>Losowo drga podczas druku ściany zewnętrznej, aby powierzchnia miała
szorstki, chropowaty wygląd.</translation>
    </message>
    <message>
        <source>Jitter only the parts' outlines ans not the parts' holes.</source>
        <translation>Drgaj tylko zewnętrznymi obrysami części, nie otworami.</translation>
    </message>
    <message>
        <source>The width within which to jitter, It's advised to keep this below the outer
wall width, since the inner walls are unaltered.</source>
        <translation>Szerokość drgań. Zaleca się, by była mniejsza od szerokości
ściany zewnętrznej, bo ściany wewnętrzne się nie zmieniają.</translation>
    </message>
    <message>
        <source>The average distance between the random points introduced on each line segment.
Note that the original points of the polygon are discarded, so a high smoothness
results in a reduction of the resolution, This value must be higher than half the Fuzzy
Skin Thickness.</source>
        <translation>Średni odstęp losowych punktów dodawanych na każdym odcinku.
Pierwotne punkty wielokąta są odrzucane, więc duża gładkość
obniża rozdzielczość. Wartość musi być większa niż połowa grubości
chropowatości.</translation>
    </message>
    <message>
        <source>Set up the time to turn on the cooling fan.</source>
        <translation>Określa, kiedy włącza się wentylator.</translation>
    </message>
    <message>
        <source>You can set different fan speed based on the different layer structure. Setting
air flow according to different model structure, improving cooling quality.</source>
        <translation>Prędkość wentylatora można ustawić zależnie od budowy warstwy. Dopasowanie
przepływu powietrza do budowy modelu poprawia chłodzenie.</translation>
    </message>
    <message>
        <source>Set the status of cooling fan on the printer backboard.</source>
        <translation>Określa stan wentylatora na tylnej ściance drukarki.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
slow down to ensure enough time for filament cooling.</source>
        <translation>Gdy powierzchnia druku warstwy jest mniejsza od progu, drukarka
zwalnia, aby filament zdążył ostygnąć.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
delay printing to ensure enough time for filament cooling. Printer doesn't
delay printing for filament cooling if the Delay Area Threshold is 0.</source>
        <translation>Gdy powierzchnia druku warstwy jest mniejsza od progu, drukarka
czeka, aby filament zdążył ostygnąć. Drukarka nie czeka,
gdy próg powierzchni czekania wynosi 0.</translation>
    </message>
    <message>
        <source>The maximum delay time for filament cooling.</source>
        <translation>Maksymalny czas czekania na ostygnięcie filamentu.</translation>
    </message>
    <message>
        <source>Compensation model X axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Kompensuje rozmiar modelu w osi X: wartość dodatnia powiększa,
ujemna zmniejsza.</translation>
    </message>
    <message>
        <source>Compensation model Y axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Kompensuje rozmiar modelu w osi Y: wartość dodatnia powiększa,
ujemna zmniejsza.</translation>
    </message>
    <message>
        <source>Compensation model Z axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Kompensuje rozmiar modelu w osi Z: wartość dodatnia powiększa,
ujemna zmniejsza.</translation>
    </message>
    <message>
        <source>Adjust extrusion paths to compensate printing error.</source>
        <translation>Koryguje ścieżki ekstruzji, aby skompensować błędy druku.</translation>
    </message>
    <message>
        <source>Adjust the model's outer diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Koryguje średnicę zewnętrzną modelu: wartość dodatnia powiększa wymiar,
ujemna go zmniejsza.</translation>
    </message>
    <message>
        <source>Adjust the model's inner diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Koryguje średnicę wewnętrzną modelu: wartość dodatnia powiększa wymiar,
ujemna go zmniejsza.</translation>
    </message>
    <message>
        <source>Speed at which the Wiping Tower is printed.</source>
        <translation>Prędkość druku wieży czyszczącej.</translation>
    </message>
    <message>
        <source>Using the bottom up branch of Post to support model, it's suited to
support the irregular surface, less filament consumption.</source>
        <translation>Podpiera model rozgałęzionymi od dołu słupkami; nadaje się do
nieregularnych powierzchni, zużywa mało filamentu.</translation>
    </message>
    <message>
        <source>Using pillar to identify the support area, those area will generate
linear supports after slice done, it's suited to support flat surface
with large area, more filament consumption.</source>
        <translation>Filary wyznaczają obszar podpór, z którego po cięciu powstają
podpory liniowe; nadaje się do dużych płaskich
powierzchni, zużywa więcej filamentu.</translation>
    </message>
    <message>
        <source>The parameters used to judge whether the model surface need to generate
the supports. The higher the value, the less the supports.</source>
        <translation>Parametr, według którego ocenia się, czy powierzchnia modelu wymaga
podpór. Im większa wartość, tym mniej podpór.</translation>
    </message>
    <message>
        <source>The diameter of support post, the larger the diameter of supporting
the stronger it will be, the more difficult to remove.</source>
        <translation>Średnica słupka podpory: im większa,
tym mocniejszy i trudniejszy do usunięcia.</translation>
    </message>
    <message>
        <source>The diameter of the bottom post, the larger the base diameter the
easier supports stick to the built plate, the more difficult to remove.</source>
        <translation>Średnica stopy słupka: im większa podstawa, tym lepiej
podpory trzymają się stołu i tym trudniej je usunąć.</translation>
    </message>
    <message>
        <source>The height of the support at the bottom of the bold part, the higher the
base height, the stronger support bottom, the more difficult to remove.</source>
        <translation>Wysokość podstawy podpory pod grubszą częścią: im wyższa,
tym mocniejsza stopa i tym trudniej ją usunąć.</translation>
    </message>
    <message>
        <source>Used to identify the widen of the support area of the pillar, the smaller
size of pillar the finer the area identification, the longer the time automatic
 support and slice, and against to manually add or delete.</source>
        <translation>Rozmiar filaru wyznaczającego obszar podpór: im mniejszy,
tym dokładniejsze wyznaczenie, tym dłużej trwają automatyczne
 podpory i cięcie, i tym trudniej dodawać lub usuwać ręcznie.</translation>
    </message>
    <message>
        <source>Only create the supports contact with the build plate.</source>
        <translation>Twórz tylko podpory stykające się ze stołem.</translation>
    </message>
    <message>
        <source>After finished cutting,the new model will be in their original position,
won't be shifted automatically anymore.</source>
        <translation>Po przecięciu nowe modele zostają w pierwotnym położeniu
i nie są już przesuwane automatycznie.</translation>
    </message>
    <message>
        <source>Optimized effect of tool path and shorten the span of tool path to
improve the effect of floating printing.</source>
        <translation>Optymalizuje ścieżki i skraca ich rozpiętość, aby
poprawić druk części wiszących.</translation>
    </message>
    <message>
        <source>When the floating area is less than the specified threshold area,
bridge function is not available.</source>
        <translation>Gdy wisząca powierzchnia jest mniejsza od zadanego progu,
funkcja mostu nie jest używana.</translation>
    </message>
    <message>
        <source>The ratio of the bridge print speed to the reference speed.</source>
        <translation>Stosunek prędkości druku mostów do prędkości odniesienia.</translation>
    </message>
    <message>
        <source>Lift the extruder or lower the platform when traveling to avoid
the extruder from bumping into the model.</source>
        <translation>Podnosi ekstruder lub opuszcza stół podczas ruchu jałowego, aby
ekstruder nie uderzył w model.</translation>
    </message>
    <message>
        <source>The height at which the extruder is lifted or the platform is
lowered when the extruder is traveling.</source>
        <translation>Wysokość, o jaką podnosi się ekstruder lub opuszcza
stół podczas ruchu jałowego ekstrudera.</translation>
    </message>
    <message>
        <source>When the traveling distance is less than the specified value,
the Z Hop is not performed.</source>
        <translation>Gdy odległość ruchu jałowego jest mniejsza od zadanej wartości,
Z-hop nie jest wykonywany.</translation>
    </message>
    <message>
        <source>Print one model completely and then print the next one. It can reduce the stringing
caused by the nozzle moving back and forth between models.</source>
        <translation>Drukuje jeden model w całości, a potem następny. Zmniejsza nitkowanie
spowodowane ruchami dyszy tam i z powrotem między modelami.</translation>
    </message>
    <message>
        <source>Maximum distance from the nozzle center to the extruder border. 
In order to avoid the collision between the extruder and models, 
model spacing must be greater than this distance. If raft or brim
is enabled, the model spacing needs to be additionally increased 
by the maximum width of raft or brim.</source>
        <translation>Maksymalna odległość od środka dyszy do krawędzi ekstrudera. 
Aby uniknąć zderzenia ekstrudera z modelami, 
odstęp między modelami musi być większy. Gdy włączona jest tratwa lub brim,
odstęp między modelami trzeba dodatkowo zwiększyć 
o maksymalną szerokość tratwy lub brimu.</translation>
    </message>
    <message>
        <source>The minimum distance from the bottom of the nozzle to the Y-axis screw. 
In order to avoid the collision between the gantry and models, only one
model is allowed to exceed this height.</source>
        <translation>Minimalna odległość od dolnej krawędzi dyszy do śruby osi Y. 
Aby uniknąć zderzenia suwnicy z modelami, tylko jeden
model może przekraczać tę wysokość.</translation>
    </message>
    <message>
        <source>Model File</source>
        <translation>Plik modelu</translation>
    </message>
</context>
<context>
    <name>quality</name>
    <message>
        <source>Standard</source>
        <translation>Standardowa</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Dokładna</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Szybka</translation>
    </message>
</context>
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Step up</source>
        <translation>Krok do &amp;góry</translation>
    </message>
    <message>
        <source>Step &amp;down</source>
        <translation>Krok w &amp;dół</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Zaznacz wszystko</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>What's This?</source>
        <translation>Co to jest?</translation>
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
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Cofnij</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Przywróć</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>W&amp;ytnij</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>S&amp;kopiuj</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Wklej</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Zaznacz wszystko</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Cofnij</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Przywróć</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>W&amp;ytnij</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>S&amp;kopiuj</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Wklej</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Zaznacz wszystko</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Wybierz kolor</translation>
    </message>
    <message>
        <source>Hu&amp;e:</source>
        <translation>&amp;Barwa:</translation>
    </message>
    <message>
        <source>&amp;Sat:</source>
        <translation>&amp;Nasycenie:</translation>
    </message>
    <message>
        <source>&amp;Val:</source>
        <translation>&amp;Wartość:</translation>
    </message>
    <message>
        <source>&amp;Red:</source>
        <translation>&amp;Czerwień:</translation>
    </message>
    <message>
        <source>&amp;Green:</source>
        <translation>&amp;Zieleń:</translation>
    </message>
    <message>
        <source>Bl&amp;ue:</source>
        <translation>Błęki&amp;t:</translation>
    </message>
    <message>
        <source>A&amp;lpha channel:</source>
        <translation>Kanał &amp;alfa:</translation>
    </message>
    <message>
        <source>&amp;Basic colors</source>
        <translation>&amp;Kolory podstawowe</translation>
    </message>
    <message>
        <source>&amp;Custom colors</source>
        <translation>Wła&amp;sne kolory</translation>
    </message>
    <message>
        <source>Cursor at %1, %2, color: %3
Press ESC to cancel</source>
        <translation>Kursor w %1, %2, kolor: %3
Naciśnij ESC, aby anulować</translation>
    </message>
    <message>
        <source>&amp;Add to Custom Colors</source>
        <translation>&amp;Dodaj do własnych kolorów</translation>
    </message>
    <message>
        <source>Pick Screen Color</source>
        <translation>Pobierz kolor z ekranu</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All Files (*)</source>
        <translation>Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Katalogi</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Otwórz</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Zachowaj</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 już istnieje.
Czy chcesz go zastąpić?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Brak pliku.
Sprawdź podaną nazwę pliku.</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Mój komputer</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Zmień nazwę</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Usuń</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Pokaż &amp;ukryte pliki</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Powrót</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Katalog wyżej</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Szczegóły</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Pliki rodzaju:</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Katalog:</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Brak katalogu.
Sprawdź podaną nazwę katalogu.</translation>
    </message>
    <message>
        <source>'%1' is write protected.
Do you want to delete it anyway?</source>
        <translation>'%1' jest zabezpieczony przed zapisem.
Czy na pewno chcesz go usunąć?</translation>
    </message>
    <message>
        <source>Are sure you want to delete '%1'?</source>
        <translation>Czy na pewno usunąć „%1”?</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Nie można usunąć katalogu.</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Ostatnie miejsca</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Zachowaj jako</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Napęd</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Nieznany</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Znajdź katalog</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Pokaż </translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Do przodu</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nowy katalog</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nowy katalog</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Wybierz</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Nazwa &amp;pliku:</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Szukaj w:</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Utwórz nowy katalog</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Wszystkie pliki (*.*)</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anuluj</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Tak</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
