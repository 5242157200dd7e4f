<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_CL">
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
        <translation>Acerca de Tessor Duvire</translation>
    </message>
    <message>
        <source>Tessor Duvire</source>
        <translation>Tessor Duvire</translation>
    </message>
    <message>
        <source>Connect All</source>
        <translation>Conectar todas</translation>
    </message>
    <message>
        <source>Connect Machine</source>
        <translation>Conectar impresora</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Panel de control</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Weight Estimation</source>
        <translation>Estimación de peso</translation>
    </message>
    <message>
        <source>Convert image to stl</source>
        <translation>Convertir imagen a STL</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Machine Information</source>
        <translation>Información de la impresora</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Multi-Machine Control</source>
        <translation>Control de varias impresoras</translation>
    </message>
    <message>
        <source>On Board Preferences</source>
        <translation>Preferencias de la impresora</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Reset Motherboard Completely</source>
        <translation>Restablecer placa madre por completo</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotación</translation>
    </message>
    <message>
        <source>Save New Profile</source>
        <translation>Guardar perfil nuevo</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escalar</translation>
    </message>
    <message>
        <source>Select a file for loading</source>
        <translation>Seleccione un archivo para cargar</translation>
    </message>
    <message>
        <source>Select type of Machine</source>
        <translation>Seleccione el tipo de impresora</translation>
    </message>
    <message>
        <source>Select a path for saving file</source>
        <translation>Seleccione dónde guardar el archivo</translation>
    </message>
    <message>
        <source>Select Current Connection</source>
        <translation>Seleccionar conexión actual</translation>
    </message>
    <message>
        <source>Slice Information</source>
        <translation>Información de laminado</translation>
    </message>
    <message>
        <source>Supports Options</source>
        <translation>Opciones de soportes</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>Actualizar firmware</translation>
    </message>
    <message>
        <source>Set View</source>
        <translation>Ajustar vista</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Herramientas</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Proyecto nuevo</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Guardar proyecto</translation>
    </message>
    <message>
        <source>Load File...</source>
        <translation>Cargar archivo...</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Guardar como...</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Ejemplos</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Archivos recientes</translation>
    </message>
    <message>
        <source>Clear recent files</source>
        <translation>Borrar archivos recientes</translation>
    </message>
    <message>
        <source>Clear recent connections</source>
        <translation>Borrar conexiones recientes</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Empty Undo-Stack</source>
        <translation>Vaciar historial de deshacer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Auto Layout All</source>
        <translation>Organizar todo automáticamente</translation>
    </message>
    <message>
        <source>Align Models</source>
        <translation>Alinear modelos</translation>
    </message>
    <message>
        <source>Mirror Models</source>
        <translation>Reflejar modelos</translation>
    </message>
    <message>
        <source>Mirror X</source>
        <translation>Reflejar en X</translation>
    </message>
    <message>
        <source>Mirror Y</source>
        <translation>Reflejar en Y</translation>
    </message>
    <message>
        <source>Mirror Z</source>
        <translation>Reflejar en Z</translation>
    </message>
    <message>
        <source>Repair Models</source>
        <translation>Reparar modelos</translation>
    </message>
    <message>
        <source>Supports</source>
        <translation>Soportes</translation>
    </message>
    <message>
        <source>Wiping Tower</source>
        <translation>Torre de limpieza</translation>
    </message>
    <message>
        <source>Disconnect All Connection</source>
        <translation>Desconectar todas las conexiones</translation>
    </message>
    <message>
        <source>Recent Connections</source>
        <translation>Conexiones recientes</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Machine Type</source>
        <translation>Tipo de impresora</translation>
    </message>
    <message>
        <source>Nozzle Size</source>
        <translation>Diámetro de boquilla</translation>
    </message>
    <message>
        <source>Perspective</source>
        <translation>Perspectiva</translation>
    </message>
    <message>
        <source>Orthographic</source>
        <translation>Ortográfica</translation>
    </message>
    <message>
        <source>Home View</source>
        <translation>Vista inicial</translation>
    </message>
    <message>
        <source>Top View</source>
        <translation>Vista superior</translation>
    </message>
    <message>
        <source>Bottom View</source>
        <translation>Vista inferior</translation>
    </message>
    <message>
        <source>Left View</source>
        <translation>Vista izquierda</translation>
    </message>
    <message>
        <source>Right View</source>
        <translation>Vista derecha</translation>
    </message>
    <message>
        <source>Front View</source>
        <translation>Vista frontal</translation>
    </message>
    <message>
        <source>Back View</source>
        <translation>Vista posterior</translation>
    </message>
    <message>
        <source>Show Model Outline</source>
        <translation>Mostrar contorno del modelo</translation>
    </message>
    <message>
        <source>Show Model Slice Outline</source>
        <translation>Mostrar contorno de laminado</translation>
    </message>
    <message>
        <source>Show Steep Overhang</source>
        <translation>Mostrar voladizos pronunciados</translation>
    </message>
    <message>
        <source>Enable/Disable</source>
        <translation>Activar/Desactivar</translation>
    </message>
    <message>
        <source>Set Overhang Threshold</source>
        <translation>Ajustar umbral de voladizo</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Contenido de la ayuda</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>Contáctenos</translation>
    </message>
    <message>
        <source>Model Sharing</source>
        <translation>Compartir modelos</translation>
    </message>
    <message>
        <source>&amp;Homing</source>
        <translation>&amp;Ir al origen</translation>
    </message>
    <message>
        <source>Homing All</source>
        <translation>Todos los ejes al origen</translation>
    </message>
    <message>
        <source>Homing X</source>
        <translation>X al origen</translation>
    </message>
    <message>
        <source>Homing Y</source>
        <translation>Y al origen</translation>
    </message>
    <message>
        <source>Homing Z</source>
        <translation>Z al origen</translation>
    </message>
    <message>
        <source>Center Selected Models</source>
        <translation>Centrar modelos seleccionados</translation>
    </message>
    <message>
        <source>Delete Selected Models</source>
        <translation>Eliminar modelos seleccionados</translation>
    </message>
    <message>
        <source>Copy Selected Models</source>
        <translation>Copiar modelos seleccionados</translation>
    </message>
    <message>
        <source>Select All Models</source>
        <translation>Seleccionar todos los modelos</translation>
    </message>
    <message>
        <source>Choose Right Extruder To Print</source>
        <translation>Imprimir con el extrusor derecho</translation>
    </message>
    <message>
        <source>Choose Left Extruder To Print</source>
        <translation>Imprimir con el extrusor izquierdo</translation>
    </message>
    <message>
        <source>Clear Platform</source>
        <translation>Vaciar plataforma</translation>
    </message>
    <message>
        <source>Binding Models</source>
        <translation>Unir modelos</translation>
    </message>
    <message>
        <source>Unbinding Models</source>
        <translation>Separar modelos</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vista</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotar</translation>
    </message>
    <message>
        <source>On Platform</source>
        <translation>Sobre la plataforma</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centrar</translation>
    </message>
    <message>
        <source>Maximun</source>
        <translation>Maximizar</translation>
    </message>
    <message>
        <source>Start Cut</source>
        <translation>Iniciar corte</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Send GCode</source>
        <translation>Enviar G-code</translation>
    </message>
    <message>
        <source>Auto Supports</source>
        <translation>Soportes automáticos</translation>
    </message>
    <message>
        <source>Clear Supports</source>
        <translation>Borrar soportes</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Agregar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Center X</source>
        <translation>Centrar X</translation>
    </message>
    <message>
        <source>Center Y</source>
        <translation>Centrar Y</translation>
    </message>
    <message>
        <source>Center Z</source>
        <translation>Centrar Z</translation>
    </message>
    <message>
        <source>Make current position zero</source>
        <translation>Fijar posición actual como cero</translation>
    </message>
    <message>
        <source>LED Color</source>
        <translation>Color del LED</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>Encender</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Turn on LED</source>
        <translation>Encender LED</translation>
    </message>
    <message>
        <source>Turn off LED</source>
        <translation>Apagar LED</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Repair model</source>
        <translation>Reparar modelo</translation>
    </message>
    <message>
        <source>Delete model</source>
        <translation>Eliminar modelo</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Add Brim</source>
        <translation>Agregar borde</translation>
    </message>
    <message>
        <source>Save Configuration</source>
        <translation>Guardar configuración</translation>
    </message>
    <message>
        <source>Add Raft</source>
        <translation>Agregar balsa</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Buscar de nuevo</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Restaurar valores predeterminados</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Omitir esta versión</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Start Slicing</source>
        <translation>Iniciar laminado</translation>
    </message>
    <message>
        <source>Stop Slicing</source>
        <translation>Detener laminado</translation>
    </message>
    <message>
        <source>Normal Mode</source>
        <translation>Modo normal</translation>
    </message>
    <message>
        <source>Duplicate Mode</source>
        <translation>Modo duplicado</translation>
    </message>
    <message>
        <source>Mirror Mode</source>
        <translation>Modo espejo</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pulgadas</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>pulg.</translation>
    </message>
    <message>
        <source>Keep parts in place</source>
        <translation>Mantener piezas en su lugar</translation>
    </message>
    <message>
        <source>Estimated Print Time</source>
        <translation>Tiempo de impresión estimado</translation>
    </message>
    <message>
        <source>Estimated Material</source>
        <translation>Material estimado</translation>
    </message>
    <message>
        <source>Estimated Material Right</source>
        <translation>Material estimado derecho</translation>
    </message>
    <message>
        <source>Estimated Material Left</source>
        <translation>Material estimado izquierdo</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Horas</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutos</translation>
    </message>
    <message>
        <source>Meters</source>
        <translation>Metros</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Ocupada</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactiva</translation>
    </message>
    <message>
        <source>Preheat</source>
        <translation>Precalentar</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Imprimiendo</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>Yendo al origen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abortar</translation>
    </message>
    <message>
        <source>Converting image to stl...</source>
        <translation>Convirtiendo imagen a STL...</translation>
    </message>
    <message>
        <source>Cutting model...</source>
        <translation>Cortando modelo...</translation>
    </message>
    <message>
        <source>Generating support structures...</source>
        <translation>Generando estructuras de soporte...</translation>
    </message>
    <message>
        <source>Loading file</source>
        <translation>Cargando archivo</translation>
    </message>
    <message>
        <source>Clearing motherboard...</source>
        <translation>Borrando placa madre...</translation>
    </message>
    <message>
        <source>Saving file</source>
        <translation>Guardando archivo</translation>
    </message>
    <message>
        <source>Streaming printing file...</source>
        <translation>Transmitiendo archivo de impresión...</translation>
    </message>
    <message>
        <source>Sending firmware...</source>
        <translation>Enviando firmware...</translation>
    </message>
    <message>
        <source>Slicing model...</source>
        <translation>Laminando modelo...</translation>
    </message>
    <message>
        <source>Repairing model...</source>
        <translation>Reparando modelo...</translation>
    </message>
    <message>
        <source>Select Serial</source>
        <translation>Seleccionar puerto serie</translation>
    </message>
    <message>
        <source>IP Address (port)</source>
        <translation>Dirección IP (puerto)</translation>
    </message>
    <message>
        <source>(Occupied)</source>
        <translation>(Ocupada)</translation>
    </message>
    <message>
        <source>Occupied</source>
        <translation>Ocupada</translation>
    </message>
    <message>
        <source>Connect Failed</source>
        <translation>Error de conexión</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>Automatic Scan</source>
        <translation>Búsqueda automática</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Machine Detail</source>
        <translation>Detalle de la impresora</translation>
    </message>
    <message>
        <source>Please wait for get file list.</source>
        <translation>Espere mientras se obtiene la lista de archivos.</translation>
    </message>
    <message>
        <source>File not obtained.</source>
        <translation>No se obtuvo el archivo.</translation>
    </message>
    <message>
        <source>No machine connected,please connect first!</source>
        <translation>No hay ninguna impresora conectada. ¡Conecte una primero!</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Mover a</translation>
    </message>
    <message>
        <source>Move To Top</source>
        <translation>Mover al principio</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Eliminar grupo</translation>
    </message>
    <message>
        <source>Rename Group</source>
        <translation>Renombrar grupo</translation>
    </message>
    <message>
        <source>Rename Machine</source>
        <translation>Renombrar impresora</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Grupo nuevo</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Nombre del grupo</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Falló</translation>
    </message>
    <message>
        <source>Material Type</source>
        <translation>Tipo de material</translation>
    </message>
    <message>
        <source>Material Right</source>
        <translation>Material derecho</translation>
    </message>
    <message>
        <source>Material Left</source>
        <translation>Material izquierdo</translation>
    </message>
    <message>
        <source>Supports Extruder</source>
        <translation>Extrusor de soportes</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activar</translation>
    </message>
    <message>
        <source>Extruder</source>
        <translation>Extrusor</translation>
    </message>
    <message>
        <source>Right Extruder</source>
        <translation>Extrusor derecho</translation>
    </message>
    <message>
        <source>Left Extruder</source>
        <translation>Extrusor izquierdo</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Balsa</translation>
    </message>
    <message>
        <source>Wall</source>
        <translation>Muro</translation>
    </message>
    <message>
        <source>Brim</source>
        <translation>Borde</translation>
    </message>
    <message>
        <source>Slice</source>
        <translation>Laminar</translation>
    </message>
    <message>
        <source>Slice Profile</source>
        <translation>Perfil de laminado</translation>
    </message>
    <message>
        <source>Layer Height Mode</source>
        <translation>Modo de altura de capa</translation>
    </message>
    <message>
        <source>Fixed Layer Height</source>
        <translation>Altura de capa fija</translation>
    </message>
    <message>
        <source>Variable Layer Height</source>
        <translation>Altura de capa variable</translation>
    </message>
    <message>
        <source>Layer Height</source>
        <translation>Altura de capa</translation>
    </message>
    <message>
        <source>First Layer Height</source>
        <translation>Altura de la primera capa</translation>
    </message>
    <message>
        <source>Shells</source>
        <translation>Paredes</translation>
    </message>
    <message>
        <source>Perimeter Shells</source>
        <translation>Perímetros</translation>
    </message>
    <message>
        <source>Top Solid Layers</source>
        <translation>Capas sólidas superiores</translation>
    </message>
    <message>
        <source>Bottom Solid Layers</source>
        <translation>Capas sólidas inferiores</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Relleno</translation>
    </message>
    <message>
        <source>Fill Density</source>
        <translation>Densidad de relleno</translation>
    </message>
    <message>
        <source>Fill Pattern</source>
        <translation>Patrón de relleno</translation>
    </message>
    <message>
        <source>Combine Infill</source>
        <translation>Combinar relleno</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Líneas</translation>
    </message>
    <message>
        <source>Hexagon</source>
        <translation>Hexágono</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triángulo</translation>
    </message>
    <message>
        <source>3D Infill</source>
        <translation>Relleno 3D</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>Print Speed</source>
        <translation>Velocidad de impresión</translation>
    </message>
    <message>
        <source>Travel Speed</source>
        <translation>Velocidad de desplazamiento</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Plataforma</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>Automatch</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Always On</source>
        <translation>Siempre encendido</translation>
    </message>
    <message>
        <source>Always Off</source>
        <translation>Siempre apagado</translation>
    </message>
    <message>
        <source>ON (when first layer printed)</source>
        <translation>ENCENDIDO (tras la primera capa)</translation>
    </message>
    <message>
        <source>ON (while printing raft top)</source>
        <translation>ENCENDIDO (al imprimir la parte superior de la balsa)</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Impresora</translation>
    </message>
    <message>
        <source>Extruder Temperature</source>
        <translation>Temperatura del extrusor</translation>
    </message>
    <message>
        <source>Right Extruder Temperature</source>
        <translation>Temperatura del extrusor derecho</translation>
    </message>
    <message>
        <source>Left Extruder Temperature</source>
        <translation>Temperatura del extrusor izquierdo</translation>
    </message>
    <message>
        <source>Platform Temperature</source>
        <translation>Temperatura de la plataforma</translation>
    </message>
    <message>
        <source>Chamber Temperature</source>
        <translation>Temperatura de la cámara</translation>
    </message>
    <message>
        <source>Chamber Preheat Time</source>
        <translation>Tiempo de precalentamiento de la cámara</translation>
    </message>
    <message>
        <source>Temperature Control List</source>
        <translation>Lista de control de temperatura</translation>
    </message>
    <message>
        <source>Control Module</source>
        <translation>Módulo de control</translation>
    </message>
    <message>
        <source>Chamber</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Start Layer</source>
        <translation>Capa inicial</translation>
    </message>
    <message>
        <source>End Layer</source>
        <translation>Capa final</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Capa</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Porcentaje</translation>
    </message>
    <message>
        <source>Slow Down First Few Layers</source>
        <translation>Ralentizar las primeras capas</translation>
    </message>
    <message>
        <source>First Few Layers Max Speed</source>
        <translation>Velocidad máx. de las primeras capas</translation>
    </message>
    <message>
        <source>Retract Speed</source>
        <translation>Velocidad de retracción</translation>
    </message>
    <message>
        <source>Right Retract Speed</source>
        <translation>Velocidad de retracción derecha</translation>
    </message>
    <message>
        <source>Left Retract Speed</source>
        <translation>Velocidad de retracción izquierda</translation>
    </message>
    <message>
        <source>Extrude Speed</source>
        <translation>Velocidad de extrusión</translation>
    </message>
    <message>
        <source>Right Extrude Speed</source>
        <translation>Velocidad de extrusión derecha</translation>
    </message>
    <message>
        <source>Left Extrude Speed</source>
        <translation>Velocidad de extrusión izquierda</translation>
    </message>
    <message>
        <source>Extra Restart Length</source>
        <translation>Longitud extra al reanudar</translation>
    </message>
    <message>
        <source>Right Extra Restart Length</source>
        <translation>Longitud extra al reanudar derecha</translation>
    </message>
    <message>
        <source>Left Extra Restart Length</source>
        <translation>Longitud extra al reanudar izquierda</translation>
    </message>
    <message>
        <source>Infill Density Control</source>
        <translation>Control de densidad de relleno</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>Densidad</translation>
    </message>
    <message>
        <source>Angle Between Model</source>
        <translation>Ángulo respecto al modelo</translation>
    </message>
    <message>
        <source>Cooling Fan Control</source>
        <translation>Control del ventilador</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control</source>
        <translation>Control del ventilador derecho</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control</source>
        <translation>Control del ventilador izquierdo</translation>
    </message>
    <message>
        <source>Cooling Fan Default Speed</source>
        <translation>Velocidad predeterminada del ventilador</translation>
    </message>
    <message>
        <source>Right Cooling Fan Default Speed</source>
        <translation>Velocidad predet. del ventilador derecho</translation>
    </message>
    <message>
        <source>Left Cooling Fan Default Speed</source>
        <translation>Velocidad predet. del ventilador izquierdo</translation>
    </message>
    <message>
        <source>Cooling Fan Control List</source>
        <translation>Lista de control del ventilador</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control List</source>
        <translation>Lista del ventilador derecho</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control List</source>
        <translation>Lista del ventilador izquierdo</translation>
    </message>
    <message>
        <source>Back Fan Speed</source>
        <translation>Velocidad del ventilador trasero</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Trayectoria</translation>
    </message>
    <message>
        <source>Ironing</source>
        <translation>Planchado</translation>
    </message>
    <message>
        <source>Enable Ironing</source>
        <translation>Activar planchado</translation>
    </message>
    <message>
        <source>Fuzzy Skin</source>
        <translation>Piel difusa</translation>
    </message>
    <message>
        <source>Enable Fuzzy Skin</source>
        <translation>Activar piel difusa</translation>
    </message>
    <message>
        <source>Fuzzy Skin Outside Only</source>
        <translation>Piel difusa solo exterior</translation>
    </message>
    <message>
        <source>Fuzzy Skin Thickness</source>
        <translation>Grosor de la piel difusa</translation>
    </message>
    <message>
        <source>Fuzzy Skin Point Dist</source>
        <translation>Distancia entre puntos de piel difusa</translation>
    </message>
    <message>
        <source>Material Shrinkage Compensation</source>
        <translation>Compensación de contracción del material</translation>
    </message>
    <message>
        <source>X Compensation</source>
        <translation>Compensación X</translation>
    </message>
    <message>
        <source>Y Compensation</source>
        <translation>Compensación Y</translation>
    </message>
    <message>
        <source>Z Compensation</source>
        <translation>Compensación Z</translation>
    </message>
    <message>
        <source>Z Offset</source>
        <translation>Desfase Z</translation>
    </message>
    <message>
        <source>Pause At Layers</source>
        <translation>Pausa en capas</translation>
    </message>
    <message>
        <source>Pause Layers</source>
        <translation>Capas de pausa</translation>
    </message>
    <message>
        <source>Save As New</source>
        <translation>Guardar como nuevo</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Enter a name for the new profile</source>
        <translation>Ingrese un nombre para el perfil nuevo</translation>
    </message>
    <message>
        <source>Profile Name</source>
        <translation>Nombre del perfil</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Base Print Speed</source>
        <translation>Velocidad base de impresión</translation>
    </message>
    <message>
        <source>Minimum Speed</source>
        <translation>Velocidad mínima</translation>
    </message>
    <message>
        <source>First Layer Maximum Speed</source>
        <translation>Velocidad máx. de la primera capa</translation>
    </message>
    <message>
        <source>First Layer Maximum Travel Speed</source>
        <translation>Desplazamiento máx. de la primera capa</translation>
    </message>
    <message>
        <source>Retraction</source>
        <translation>Retracción</translation>
    </message>
    <message>
        <source>Retraction Length</source>
        <translation>Longitud de retracción</translation>
    </message>
    <message>
        <source>Right Extruder Length</source>
        <translation>Longitud del extrusor derecho</translation>
    </message>
    <message>
        <source>Right Extruder Speed</source>
        <translation>Velocidad del extrusor derecho</translation>
    </message>
    <message>
        <source>Left Extruder Length</source>
        <translation>Longitud del extrusor izquierdo</translation>
    </message>
    <message>
        <source>Left Extruder Speed</source>
        <translation>Velocidad del extrusor izquierdo</translation>
    </message>
    <message>
        <source>Only Retract When Crossing Outline</source>
        <translation>Retraer solo al cruzar contornos</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Perímetro</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Grosor</translation>
    </message>
    <message>
        <source>Shell Count</source>
        <translation>Número de paredes</translation>
    </message>
    <message>
        <source>Start Points</source>
        <translation>Puntos de inicio</translation>
    </message>
    <message>
        <source>closest to specific location</source>
        <translation>lo más cerca de una ubicación</translation>
    </message>
    <message>
        <source>inner recess point</source>
        <translation>punto interior hundido</translation>
    </message>
    <message>
        <source>use random start points</source>
        <translation>puntos de inicio aleatorios</translation>
    </message>
    <message>
        <source>Start Point Acceleration</source>
        <translation>Aceleración en el punto de inicio</translation>
    </message>
    <message>
        <source>Enable Start Point Acceleration</source>
        <translation>Activar aceleración en el inicio</translation>
    </message>
    <message>
        <source>Start Point Acceleration Distance</source>
        <translation>Distancia de aceleración en el inicio</translation>
    </message>
    <message>
        <source>Right Extruder X</source>
        <translation>Extrusor derecho X</translation>
    </message>
    <message>
        <source>Right Extruder Y</source>
        <translation>Extrusor derecho Y</translation>
    </message>
    <message>
        <source>Left Extruder X</source>
        <translation>Extrusor izquierdo X</translation>
    </message>
    <message>
        <source>Left Extruder Y</source>
        <translation>Extrusor izquierdo Y</translation>
    </message>
    <message>
        <source>Permit optimize start points</source>
        <translation>Permitir optimizar puntos de inicio</translation>
    </message>
    <message>
        <source>Exterior Speed</source>
        <translation>Velocidad exterior</translation>
    </message>
    <message>
        <source>Exterior Maximum Speed</source>
        <translation>Velocidad exterior máxima</translation>
    </message>
    <message>
        <source>Visible Interior Speed</source>
        <translation>Velocidad interior visible</translation>
    </message>
    <message>
        <source>Visible Interior Max Speed</source>
        <translation>Velocidad interior visible máx.</translation>
    </message>
    <message>
        <source>Invisible Interior Speed</source>
        <translation>Velocidad interior oculta</translation>
    </message>
    <message>
        <source>Invisible Interior Max Speed</source>
        <translation>Velocidad interior oculta máx.</translation>
    </message>
    <message>
        <source>Shell Print Order</source>
        <translation>Orden de impresión de paredes</translation>
    </message>
    <message>
        <source>from inner to outer</source>
        <translation>de adentro hacia afuera</translation>
    </message>
    <message>
        <source>from outer to inner</source>
        <translation>de afuera hacia adentro</translation>
    </message>
    <message>
        <source>anti-overrush deceleration</source>
        <translation>desaceleración contra sobreimpulso</translation>
    </message>
    <message>
        <source>Start Angle</source>
        <translation>Ángulo inicial</translation>
    </message>
    <message>
        <source>Cross Angle</source>
        <translation>Ángulo de cruce</translation>
    </message>
    <message>
        <source>Overlap Perimeter</source>
        <translation>Solapamiento de perímetros</translation>
    </message>
    <message>
        <source>Vase Mode</source>
        <translation>Modo jarrón</translation>
    </message>
    <message>
        <source>Solid Speed</source>
        <translation>Velocidad sólida</translation>
    </message>
    <message>
        <source>Sparse Speed</source>
        <translation>Velocidad dispersa</translation>
    </message>
    <message>
        <source>Maximum Solid Combine</source>
        <translation>Combinación sólida máxima</translation>
    </message>
    <message>
        <source>Maximum Sparse Combine</source>
        <translation>Combinación dispersa máxima</translation>
    </message>
    <message>
        <source>Combine Area Threshold</source>
        <translation>Umbral de área para combinar</translation>
    </message>
    <message>
        <source>Strength Infill</source>
        <translation>Relleno de refuerzo</translation>
    </message>
    <message>
        <source>Interval Layers</source>
        <translation>Capas de intervalo</translation>
    </message>
    <message>
        <source>Solid Layers</source>
        <translation>Capas sólidas</translation>
    </message>
    <message>
        <source>Select Extruder</source>
        <translation>Seleccionar extrusor</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Space to Model (X/Y)</source>
        <translation>Distancia al modelo (X/Y)</translation>
    </message>
    <message>
        <source>Auto Setup Z Hop</source>
        <translation>Ajustar salto en Z automáticamente</translation>
    </message>
    <message>
        <source>Space to Model (Z)</source>
        <translation>Distancia al modelo (Z)</translation>
    </message>
    <message>
        <source>Above Raft Extrusion Ratio</source>
        <translation>Razón de extrusión sobre la balsa</translation>
    </message>
    <message>
        <source>Above Raft Maximum Speed</source>
        <translation>Velocidad máx. sobre la balsa</translation>
    </message>
    <message>
        <source>Space to Raft (Z)</source>
        <translation>Distancia a la balsa (Z)</translation>
    </message>
    <message>
        <source>Path Shape</source>
        <translation>Forma de la trayectoria</translation>
    </message>
    <message>
        <source>Polyline</source>
        <translation>Zigzag</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Rejilla</translation>
    </message>
    <message>
        <source>Path Density</source>
        <translation>Densidad de trayectoria</translation>
    </message>
    <message>
        <source>Path Space</source>
        <translation>Separación de trayectoria</translation>
    </message>
    <message>
        <source>Path Angle</source>
        <translation>Ángulo de trayectoria</translation>
    </message>
    <message>
        <source>Support Thickness</source>
        <translation>Grosor del soporte</translation>
    </message>
    <message>
        <source>Top Solid Density</source>
        <translation>Densidad del techo sólido</translation>
    </message>
    <message>
        <source>Horizontal Expansion</source>
        <translation>Expansión horizontal</translation>
    </message>
    <message>
        <source>Print Outline</source>
        <translation>Imprimir contorno</translation>
    </message>
    <message>
        <source>Enable Raft</source>
        <translation>Activar balsa</translation>
    </message>
    <message>
        <source>Bottom Layer</source>
        <translation>Capa inferior</translation>
    </message>
    <message>
        <source>Middle Layers</source>
        <translation>Capas intermedias</translation>
    </message>
    <message>
        <source>Top Layers</source>
        <translation>Capas superiores</translation>
    </message>
    <message>
        <source>Additions</source>
        <translation>Adiciones</translation>
    </message>
    <message>
        <source>Pre-extrusion</source>
        <translation>Preextrusión</translation>
    </message>
    <message>
        <source>Enable Pre-extrusion</source>
        <translation>Activar preextrusión</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Margen</translation>
    </message>
    <message>
        <source>Path Length</source>
        <translation>Longitud de trayectoria</translation>
    </message>
    <message>
        <source>Enable Wall</source>
        <translation>Activar muro</translation>
    </message>
    <message>
        <source>Generate Wall inside holes</source>
        <translation>Generar muro dentro de agujeros</translation>
    </message>
    <message>
        <source>Enable Brim</source>
        <translation>Activar borde</translation>
    </message>
    <message>
        <source>Brim Layers</source>
        <translation>Capas del borde</translation>
    </message>
    <message>
        <source>Generate Brim inside holes</source>
        <translation>Generar borde dentro de agujeros</translation>
    </message>
    <message>
        <source>Cooling</source>
        <translation>Enfriamiento</translation>
    </message>
    <message>
        <source>Decelerate/Delay For Filament Cooling</source>
        <translation>Ralentizar/esperar para enfriar el filamento</translation>
    </message>
    <message>
        <source>Deceleration Area Threshold</source>
        <translation>Umbral de área para ralentizar</translation>
    </message>
    <message>
        <source>Delay Area Threshold</source>
        <translation>Umbral de área para esperar</translation>
    </message>
    <message>
        <source>Maximum Delay Time</source>
        <translation>Tiempo máximo de espera</translation>
    </message>
    <message>
        <source>Back Fan Status</source>
        <translation>Estado del ventilador trasero</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>Bridge</source>
        <translation>Puente</translation>
    </message>
    <message>
        <source>Enable Bridge</source>
        <translation>Activar puentes</translation>
    </message>
    <message>
        <source>Bridge Area Threshold</source>
        <translation>Umbral de área de puente</translation>
    </message>
    <message>
        <source>Path Width</source>
        <translation>Ancho de trayectoria</translation>
    </message>
    <message>
        <source>Path Precision</source>
        <translation>Precisión de trayectoria</translation>
    </message>
    <message>
        <source>Extrusion Ratio</source>
        <translation>Razón de extrusión</translation>
    </message>
    <message>
        <source>First Layer Extrusion Ratio</source>
        <translation>Razón de extrusión de la primera capa</translation>
    </message>
    <message>
        <source>Dimensional Adjustments</source>
        <translation>Ajustes dimensionales</translation>
    </message>
    <message>
        <source>Enable Adjustments</source>
        <translation>Activar ajustes</translation>
    </message>
    <message>
        <source>External Compensation</source>
        <translation>Compensación externa</translation>
    </message>
    <message>
        <source>Internal Compensation</source>
        <translation>Compensación interna</translation>
    </message>
    <message>
        <source>Z Hop</source>
        <translation>Salto en Z</translation>
    </message>
    <message>
        <source>Z Hop Mode</source>
        <translation>Modo de salto en Z</translation>
    </message>
    <message>
        <source>Always Enable</source>
        <translation>Siempre activado</translation>
    </message>
    <message>
        <source>Always Disable</source>
        <translation>Siempre desactivado</translation>
    </message>
    <message>
        <source>Enable When Cross Outline</source>
        <translation>Activar al cruzar contornos</translation>
    </message>
    <message>
        <source>Z Hop Height</source>
        <translation>Altura del salto en Z</translation>
    </message>
    <message>
        <source>Z Hop Minimum Distance</source>
        <translation>Distancia mínima del salto en Z</translation>
    </message>
    <message>
        <source>Sequential Printing</source>
        <translation>Impresión secuencial</translation>
    </message>
    <message>
        <source>Enable Sequential Printing</source>
        <translation>Activar impresión secuencial</translation>
    </message>
    <message>
        <source>Nozzle Margin X</source>
        <translation>Margen de boquilla X</translation>
    </message>
    <message>
        <source>Nozzle Margin Y</source>
        <translation>Margen de boquilla Y</translation>
    </message>
    <message>
        <source>Right Nozzle Margin X</source>
        <translation>Margen de boquilla derecha X</translation>
    </message>
    <message>
        <source>Right Nozzle Margin Y</source>
        <translation>Margen de boquilla derecha Y</translation>
    </message>
    <message>
        <source>Left Nozzle Margin X</source>
        <translation>Margen de boquilla izquierda X</translation>
    </message>
    <message>
        <source>Left Nozzle Margin Y</source>
        <translation>Margen de boquilla izquierda Y</translation>
    </message>
    <message>
        <source>Gantry Height</source>
        <translation>Altura del pórtico</translation>
    </message>
    <message>
        <source>Machine Name</source>
        <translation>Nombre de la impresora</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Versión de firmware</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Número de serie</translation>
    </message>
    <message>
        <source>Machine Size</source>
        <translation>Tamaño de la impresora</translation>
    </message>
    <message>
        <source>Extruder Count</source>
        <translation>Número de extrusores</translation>
    </message>
    <message>
        <source>Jog Controls</source>
        <translation>Control manual</translation>
    </message>
    <message>
        <source>Jog Mode</source>
        <translation>Modo de movimiento</translation>
    </message>
    <message>
        <source>Continuous Jog</source>
        <translation>Movimiento continuo</translation>
    </message>
    <message>
        <source>X Right</source>
        <translation>X derecha</translation>
    </message>
    <message>
        <source>X Left</source>
        <translation>X izquierda</translation>
    </message>
    <message>
        <source>X/Y Speed</source>
        <translation>Velocidad X/Y</translation>
    </message>
    <message>
        <source>Z Speed</source>
        <translation>Velocidad Z</translation>
    </message>
    <message>
        <source>Limit Switch</source>
        <translation>Final de carrera</translation>
    </message>
    <message>
        <source>X Maximum Switch</source>
        <translation>Final de carrera X máx.</translation>
    </message>
    <message>
        <source>Y Maximum Switch</source>
        <translation>Final de carrera Y máx.</translation>
    </message>
    <message>
        <source>Z Maximum Switch</source>
        <translation>Final de carrera Z máx.</translation>
    </message>
    <message>
        <source>Z Minimum Switch</source>
        <translation>Final de carrera Z mín.</translation>
    </message>
    <message>
        <source>Filament Detect</source>
        <translation>Detección de filamento</translation>
    </message>
    <message>
        <source>Filament Status</source>
        <translation>Estado del filamento</translation>
    </message>
    <message>
        <source>Filament Loaded</source>
        <translation>Filamento cargado</translation>
    </message>
    <message>
        <source>Filament Unoaded</source>
        <translation>Filamento descargado</translation>
    </message>
    <message>
        <source>Triggered</source>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Not Triggered</source>
        <translation>No activado</translation>
    </message>
    <message>
        <source>Stepper Motor Controls</source>
        <translation>Control de motores paso a paso</translation>
    </message>
    <message>
        <source>Servo Controls</source>
        <translation>Control de servos</translation>
    </message>
    <message>
        <source>Extruder Controls</source>
        <translation>Control del extrusor</translation>
    </message>
    <message>
        <source>Motor Speed (RPM)</source>
        <translation>Velocidad del motor (RPM)</translation>
    </message>
    <message>
        <source>Extrude Duration</source>
        <translation>Duración de extrusión</translation>
    </message>
    <message>
        <source>Motor Controls</source>
        <translation>Control de motores</translation>
    </message>
    <message>
        <source>Temperature Controls</source>
        <translation>Control de temperatura</translation>
    </message>
    <message>
        <source>Temperature Plot</source>
        <translation>Gráfico de temperatura</translation>
    </message>
    <message>
        <source>When Extruder and Platform are both need to heat up, Extruder will NOT heat up until Platform reach the given temperature.</source>
        <translation>Cuando el extrusor y la plataforma deben calentarse, el extrusor NO se calentará hasta que la plataforma alcance la temperatura indicada.</translation>
    </message>
    <message>
        <source>Supports Type</source>
        <translation>Tipo de soporte</translation>
    </message>
    <message>
        <source>Treelike</source>
        <translation>Arbóreo</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Lineal</translation>
    </message>
    <message>
        <source>Overhang Threshold</source>
        <translation>Umbral de voladizo</translation>
    </message>
    <message>
        <source>Post Diameter</source>
        <translation>Diámetro del poste</translation>
    </message>
    <message>
        <source>Base Diameter</source>
        <translation>Diámetro de la base</translation>
    </message>
    <message>
        <source>Base Height</source>
        <translation>Altura de la base</translation>
    </message>
    <message>
        <source>Pillar Size</source>
        <translation>Tamaño del pilar</translation>
    </message>
    <message>
        <source>Touch Platform Only</source>
        <translation>Solo desde la plataforma</translation>
    </message>
    <message>
        <source>Manually</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Base Size</source>
        <translation>Tamaño de la base</translation>
    </message>
    <message>
        <source>Shell Thickness</source>
        <translation>Grosor de pared</translation>
    </message>
    <message>
        <source>Auto layout newly-imported model</source>
        <translation>Organizar automáticamente los modelos importados</translation>
    </message>
    <message>
        <source>Check for Updates after start up</source>
        <translation>Buscar actualizaciones al iniciar</translation>
    </message>
    <message>
        <source>Basic Mode</source>
        <translation>Modo básico</translation>
    </message>
    <message>
        <source>Expert Mode</source>
        <translation>Modo experto</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Preferred Extruder</source>
        <translation>Extrusor preferido</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forma</translation>
    </message>
    <message>
        <source>Plane</source>
        <translation>Plano</translation>
    </message>
    <message>
        <source>Sphere</source>
        <translation>Esfera</translation>
    </message>
    <message>
        <source>Tube</source>
        <translation>Tubo</translation>
    </message>
    <message>
        <source>Canister</source>
        <translation>Recipiente</translation>
    </message>
    <message>
        <source>Lamp</source>
        <translation>Lámpara</translation>
    </message>
    <message>
        <source>Seal</source>
        <translation>Sello</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>Darker is thicker</source>
        <translation>Más oscuro es más grueso</translation>
    </message>
    <message>
        <source>Lighter is thicker</source>
        <translation>Más claro es más grueso</translation>
    </message>
    <message>
        <source>Equatorial Diameter</source>
        <translation>Diámetro ecuatorial</translation>
    </message>
    <message>
        <source>Base Thickness</source>
        <translation>Grosor de la base</translation>
    </message>
    <message>
        <source>Maximum Thickness</source>
        <translation>Grosor máximo</translation>
    </message>
    <message>
        <source>Pattern Thickness</source>
        <translation>Grosor del relieve</translation>
    </message>
    <message>
        <source>Top Solid Thickness</source>
        <translation>Grosor sólido superior</translation>
    </message>
    <message>
        <source>Bottom Solid Thickness</source>
        <translation>Grosor sólido inferior</translation>
    </message>
    <message>
        <source>Width (X)</source>
        <translation>Ancho (X)</translation>
    </message>
    <message>
        <source>Depth (Y)</source>
        <translation>Profundidad (Y)</translation>
    </message>
    <message>
        <source>Height (Z)</source>
        <translation>Altura (Z)</translation>
    </message>
    <message>
        <source>Top Diameter</source>
        <translation>Diámetro superior</translation>
    </message>
    <message>
        <source>Bottom Diameter</source>
        <translation>Diámetro inferior</translation>
    </message>
    <message>
        <source>Enable Ellipsoid</source>
        <translation>Activar elipsoide</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>bits</translation>
    </message>
    <message>
        <source>Tessor Duvire Works, all rights reserved.</source>
        <translation>Tessor Duvire Works, todos los derechos reservados.</translation>
    </message>
    <message>
        <source>Change Logs</source>
        <translation>Registro de cambios</translation>
    </message>
    <message>
        <source>Filament Length</source>
        <translation>Longitud de filamento</translation>
    </message>
    <message>
        <source>Material Density</source>
        <translation>Densidad del material</translation>
    </message>
    <message>
        <source>Estimated Weight</source>
        <translation>Peso estimado</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Suggestion</source>
        <translation>Sugerencia</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Feedback Content</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Adjuntos</translation>
    </message>
    <message>
        <source>Send log files</source>
        <translation>Enviar archivos de registro</translation>
    </message>
    <message>
        <source>Your Email</source>
        <translation>Su correo electrónico</translation>
    </message>
    <message>
        <source>Choose attached files</source>
        <translation>Elegir archivos adjuntos</translation>
    </message>
    <message>
        <source>Sending feedback now...</source>
        <translation>Enviando comentarios...</translation>
    </message>
    <message>
        <source>Checking network connection...</source>
        <translation>Comprobando la conexión de red...</translation>
    </message>
    <message>
        <source>Extruder Distance</source>
        <translation>Distancia entre extrusores</translation>
    </message>
    <message>
        <source>Machine Name (32 Bytes)</source>
        <translation>Nombre de la impresora (32 bytes)</translation>
    </message>
    <message>
        <source>Please update the firmware to the latest version on the printer, otherwise the machine name modification may fail.</source>
        <translation>Actualice el firmware de la impresora a la última versión; de lo contrario, el cambio de nombre de la impresora podría fallar.</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>Estructura</translation>
    </message>
    <message>
        <source>Only Current Layer</source>
        <translation>Solo la capa actual</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Capas</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Pasos</translation>
    </message>
    <message>
        <source>Solid Fill</source>
        <translation>Relleno sólido</translation>
    </message>
    <message>
        <source>Inner Shell</source>
        <translation>Pared interior</translation>
    </message>
    <message>
        <source>Outer Shell</source>
        <translation>Pared exterior</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Desplazamiento</translation>
    </message>
    <message>
        <source>Close Preview</source>
        <translation>Cerrar vista previa</translation>
    </message>
    <message>
        <source>Slice Preview</source>
        <translation>Vista previa del laminado</translation>
    </message>
    <message>
        <source>Local Save</source>
        <translation>Guardado local</translation>
    </message>
    <message>
        <source>Save To Local</source>
        <translation>Guardar en el equipo</translation>
    </message>
    <message>
        <source>Send To Printer</source>
        <translation>Enviar a la impresora</translation>
    </message>
    <message>
        <source>Slice File Name</source>
        <translation>Nombre del archivo laminado</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>Buscando actualizaciones...</translation>
    </message>
    <message>
        <source>Don't show this message again</source>
        <translation>No volver a mostrar este mensaje</translation>
    </message>
    <message>
        <source>Gcode Filename</source>
        <translation>Nombre del archivo G-code</translation>
    </message>
    <message>
        <source>No Models Selected, Select a Model to Edit It.</source>
        <translation>No hay modelos seleccionados. Seleccione un modelo para editarlo.</translation>
    </message>
    <message>
        <source>The current connection has been disconnected. Please re-select the current connection.</source>
        <translation>La conexión actual se desconectó. Vuelva a seleccionar la conexión actual.</translation>
    </message>
    <message>
        <source>Select Firmware</source>
        <translation>Seleccionar firmware</translation>
    </message>
    <message>
        <source>Please select the machine type first.</source>
        <translation>Primero seleccione el tipo de impresora.</translation>
    </message>
    <message>
        <source>Surface to Platform</source>
        <translation>Superficie a la plataforma</translation>
    </message>
    <message>
        <source>Space Between Models</source>
        <translation>Espacio entre modelos</translation>
    </message>
    <message>
        <source>Uniform Scaling</source>
        <translation>Escala uniforme</translation>
    </message>
    <message>
        <source>Base Information</source>
        <translation>Información básica</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Proceso</translation>
    </message>
    <message>
        <source>File Memory List</source>
        <translation>Lista de archivos en memoria</translation>
    </message>
    <message>
        <source>The current camera is off</source>
        <translation>La cámara está apagada</translation>
    </message>
    <message>
        <source>Abnormal connection of camera 
 unable to display </source>
        <translation>Conexión anómala de la cámara 
 no se puede mostrar </translation>
    </message>
    <message>
        <source>Duplicate Count</source>
        <translation>Número de copias</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>Current Print Layer</source>
        <translation>Capa de impresión actual</translation>
    </message>
    <message>
        <source>Something went wrong during generating supports!</source>
        <translation>¡Ocurrió un error al generar los soportes!</translation>
    </message>
    <message>
        <source>An error occurred while accessing the server.</source>
        <translation>Ocurrió un error al acceder al servidor.</translation>
    </message>
    <message>
        <source>Brims of models will overlap. Please make space between models bigger.</source>
        <translation>Los bordes de los modelos se superpondrán. Aumente la separación entre los modelos.</translation>
    </message>
    <message>
        <source>Once cleared, you cannot undo or redo the previous steps. Are you sure to clear undo stack?</source>
        <translation>Una vez vaciado, no podrá deshacer ni rehacer los pasos anteriores. ¿Seguro que desea vaciar el historial?</translation>
    </message>
    <message>
        <source>Do you want to abort printing?</source>
        <translation>¿Desea abortar la impresión?</translation>
    </message>
    <message>
        <source>Saving file task is in progress, do you want to abort it?</source>
        <translation>Se está guardando un archivo. ¿Desea abortarlo?</translation>
    </message>
    <message>
        <source>Printing file is sending, do you want to abort?</source>
        <translation>Se está enviando el archivo de impresión. ¿Desea abortar?</translation>
    </message>
    <message>
        <source>Slice task is in progress, do you want to abort it?</source>
        <translation>El laminado está en curso. ¿Desea abortarlo?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly on the single extruder printer, do you want to delete wiping tower?</source>
        <translation>La torre de limpieza de doble extrusor no se puede imprimir bien en una impresora de un solo extrusor. ¿Desea eliminar la torre de limpieza?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly under the Mirror or Duplicate mode, do you want to delete wiping tower?</source>
        <translation>La torre de limpieza de doble extrusor no se puede imprimir bien en modo espejo o duplicado. ¿Desea eliminar la torre de limpieza?</translation>
    </message>
    <message>
        <source>Do you want to delete selected group?</source>
        <translation>¿Desea eliminar el grupo seleccionado?</translation>
    </message>
    <message>
        <source>Tips:When deleting the group, all the machines in the group will also be deleted!</source>
        <translation>Consejo: ¡al eliminar el grupo también se eliminarán todas las impresoras del grupo!</translation>
    </message>
    <message>
        <source>Warning: Running your extruder at a high temperature for a long time may damage the extruder (Over %1). Is it continuing to slice?</source>
        <translation>Advertencia: usar el extrusor a alta temperatura (más de %1) durante mucho tiempo puede dañarlo. ¿Continuar con el laminado?</translation>
    </message>
    <message>
        <source>NOW extruder temperature is over %1 please make sure that the nozzle of printer is specific high-temperature nozzle; Otherwise it will cause damage to the 3D Printer. Is it continuing to slice?</source>
        <translation>La temperatura del extrusor supera ahora %1. Asegúrese de que la boquilla de la impresora sea una boquilla especial para alta temperatura; de lo contrario, la impresora 3D se dañará. ¿Continuar con el laminado?</translation>
    </message>
    <message>
        <source>The wiping tower number is be setted 2, but there is only one wiping tower added. Continuously slice for two extruders by using one wipper tower?</source>
        <translation>El número de torres de limpieza está fijado en 2, pero solo se agregó una. ¿Continuar laminando para dos extrusores con una sola torre de limpieza?</translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to overwrite it?</source>
        <translation>El archivo %1 ya existe. ¿Desea sobrescribirlo?</translation>
    </message>
    <message>
        <source>Auto Supports will delete current supports, sure to continue?</source>
        <translation>Los soportes automáticos eliminarán los soportes actuales. ¿Desea continuar?</translation>
    </message>
    <message>
        <source>Are you Sure to remove profile &quot;%1&quot;?</source>
        <translation>¿Seguro que desea quitar el perfil &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>If the model with treelike support is saved in %1 file, Tessor Duvire will not able to distinguish between the original model and the support after being reloaded, which will eventually influence the printing quality. Are you sure you would do that?</source>
        <translation>Si el modelo con soportes arbóreos se guarda en un archivo %1, Tessor Duvire no podrá distinguir el modelo original de los soportes al volver a cargarlo, lo que afectará la calidad de impresión. ¿Seguro que desea hacerlo?</translation>
    </message>
    <message>
        <source>If the model with linear supports is saved as %1 format, the part will be saved without the supports. Are you sure you would do that?</source>
        <translation>Si el modelo con soportes lineales se guarda en formato %1, la pieza se guardará sin los soportes. ¿Seguro que desea hacerlo?</translation>
    </message>
    <message>
        <source>Please make sure there is a &quot;sys&quot; folder in the root directory in SD card when updating the firmware.</source>
        <translation>Al actualizar el firmware, asegúrese de que exista una carpeta &quot;sys&quot; en la raíz de la tarjeta SD.</translation>
    </message>
    <message>
        <source>Upgrading firmware might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>Actualizar el firmware puede interrumpir el trabajo de la impresora. Asegúrese de que esté inactiva.</translation>
    </message>
    <message>
        <source>Clearing motherboard might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>Borrar la placa madre puede interrumpir el trabajo de la impresora. Asegúrese de que esté inactiva.</translation>
    </message>
    <message>
        <source>Network error!</source>
        <translation>¡Error de red!</translation>
    </message>
    <message>
        <source>Connect failed!</source>
        <translation>¡Error de conexión!</translation>
    </message>
    <message>
        <source>Convert image to stl failed!</source>
        <translation>¡No se pudo convertir la imagen a STL!</translation>
    </message>
    <message>
        <source>Something went wrong during Cutting model!</source>
        <translation>¡Ocurrió un error al cortar el modelo!</translation>
    </message>
    <message>
        <source>The extruder will collide with models when printing one at a time. Please make space between models bigger.</source>
        <translation>Al imprimir de a uno, el extrusor chocará con los modelos. Aumente la separación entre los modelos.</translation>
    </message>
    <message>
        <source>A new version of the firmware has been downloaded, you can upgrade it now.</source>
        <translation>Se descargó una nueva versión del firmware. Puede actualizar ahora.</translation>
    </message>
    <message>
        <source>Firmware has been uploaded, reboot your printer to complete the update.</source>
        <translation>El firmware se cargó. Reinicie la impresora para completar la actualización.</translation>
    </message>
    <message>
        <source>Firmware has successfully uploaded to the printer. Please follow the directions on the printer's display to complete the upgrade.</source>
        <translation>El firmware se cargó correctamente en la impresora. Siga las instrucciones de la pantalla de la impresora para completar la actualización.</translation>
    </message>
    <message>
        <source>The printing file is out of the print range, the printer cannot print it. </source>
        <translation>El archivo de impresión está fuera del área de impresión; la impresora no puede imprimirlo. </translation>
    </message>
    <message>
        <source>The gantry will collide with models when printing one at a time. Please lower the models.</source>
        <translation>Al imprimir de a uno, el pórtico chocará con los modelos. Baje la altura de los modelos.</translation>
    </message>
    <message>
        <source>A group with this name already exists.</source>
        <translation>Ya existe un grupo con este nombre.</translation>
    </message>
    <message>
        <source>Profile import failed.</source>
        <translation>Falló la importación del perfil.</translation>
    </message>
    <message>
        <source>Profile import completed.</source>
        <translation>Importación del perfil completada.</translation>
    </message>
    <message>
        <source>Invalid group name entered.</source>
        <translation>El nombre del grupo no es válido.</translation>
    </message>
    <message>
        <source>Invalid profile name entered.</source>
        <translation>El nombre del perfil no es válido.</translation>
    </message>
    <message>
        <source>The setting of current layer repeats.</source>
        <translation>El ajuste de la capa actual está repetido.</translation>
    </message>
    <message>
        <source>The current layer data has been set.</source>
        <translation>Los datos de la capa actual ya se establecieron.</translation>
    </message>
    <message>
        <source>Load file failed</source>
        <translation>Error al cargar el archivo</translation>
    </message>
    <message>
        <source>Not support open multiple files once a time, except that file type is STL or OBJ or 3MF or SLC.</source>
        <translation>No se pueden abrir varios archivos a la vez, salvo que sean STL, OBJ, 3MF o SLC.</translation>
    </message>
    <message>
        <source>This machine is already connected.</source>
        <translation>Esta impresora ya está conectada.</translation>
    </message>
    <message>
        <source>Machine is busy, pending...</source>
        <translation>La impresora está ocupada, en espera...</translation>
    </message>
    <message>
        <source>This machine has been occupied.</source>
        <translation>Esta impresora está ocupada.</translation>
    </message>
    <message>
        <source>Machine name can not be blank.</source>
        <translation>El nombre de la impresora no puede estar vacío.</translation>
    </message>
    <message>
        <source>The max number of group is 8.</source>
        <translation>El número máximo de grupos es 8.</translation>
    </message>
    <message>
        <source>Errors has occured to the model. You can</source>
        <translation>Se encontraron errores en el modelo. Puede</translation>
    </message>
    <message>
        <source>This model is off the platform, do you want to put it on the platform?</source>
        <translation>Este modelo está fuera de la plataforma. ¿Desea ponerlo sobre la plataforma?</translation>
    </message>
    <message>
        <source>X-axis print range is %1mm when printing with two extruders.</source>
        <translation>Al imprimir con dos extrusores, el área de impresión en X es de %1mm.</translation>
    </message>
    <message>
        <source>Continue to slice or not when the model is out of the print range after enabling any of these functions (Raft, Support Horizontal Expansion, Fuzzy Skin, External Compensation, Material Shrinkage Compensation, Z Compensation or Z Hop)?</source>
        <translation>¿Continuar laminando aunque el modelo quede fuera del área de impresión al activar alguna de estas funciones (balsa, expansión horizontal del soporte, piel difusa, compensación externa, compensación de contracción del material, compensación Z o salto en Z)?</translation>
    </message>
    <message>
        <source>Models are off the platform, do you want to continue slicing?</source>
        <translation>Hay modelos fuera de la plataforma. ¿Desea continuar laminando?</translation>
    </message>
    <message>
        <source>The model has been repaired.</source>
        <translation>El modelo se reparó.</translation>
    </message>
    <message>
        <source>The Wiping Tower is off the platform, do you want to continue slicing?</source>
        <translation>La torre de limpieza está fuera de la plataforma. ¿Desea continuar laminando?</translation>
    </message>
    <message>
        <source>No available cut plane. Draw a plane with your mouse first and then use the Cut function.</source>
        <translation>No hay plano de corte disponible. Dibuje primero un plano con el mouse y luego use la función Cortar.</translation>
    </message>
    <message>
        <source>No firmware available.</source>
        <translation>No hay firmware disponible.</translation>
    </message>
    <message>
        <source>No machine available.</source>
        <translation>No hay impresoras disponibles.</translation>
    </message>
    <message>
        <source>No machine available, please connect %1 with USB before use &quot;Update Firmware&quot; function.</source>
        <translation>No hay impresoras disponibles. Conecte %1 por USB antes de usar la función &quot;Actualizar firmware&quot;.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to use both extruders.</source>
        <translation>La impresión de a uno no permite usar ambos extrusores.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to pause at heights.</source>
        <translation>La impresión de a uno no permite pausas en alturas.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wiping Tower.</source>
        <translation>La impresión de a uno no permite la torre de limpieza.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wall.</source>
        <translation>La impresión de a uno no permite el muro.</translation>
    </message>
    <message>
        <source>File missing or can't find any application to open the %1 file.</source>
        <translation>Falta el archivo o no se encontró ninguna aplicación para abrir el archivo %1.</translation>
    </message>
    <message>
        <source>Open image failed!</source>
        <translation>¡No se pudo abrir la imagen!</translation>
    </message>
    <message>
        <source>Out of memory!</source>
        <translation>¡Memoria insuficiente!</translation>
    </message>
    <message>
        <source>Out of memory! You can have a try by clicking [Edit]--[Clear Undo-Stack] to release memory.</source>
        <translation>¡Memoria insuficiente! Intente liberar memoria con [Editar]--[Vaciar historial de deshacer].</translation>
    </message>
    <message>
        <source>Pre-extrusions of models will overlap. Please make space between models bigger.</source>
        <translation>Las preextrusiones de los modelos se superpondrán. Aumente la separación entre los modelos.</translation>
    </message>
    <message>
        <source>A profile with this name already exists.</source>
        <translation>Ya existe un perfil con este nombre.</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Treelike Supports onto the plate. Would you like to add a Raft or Brim?</source>
        <translation>Se recomienda una balsa o un borde para fijar los soportes arbóreos a la placa. ¿Desea agregar una balsa o un borde?</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Walls onto the plate. Would you like to add a Raft or Brim ?</source>
        <translation>Se recomienda una balsa o un borde para fijar los muros a la placa. ¿Desea agregar una balsa o un borde ?</translation>
    </message>
    <message>
        <source>Add wall or not? Suggest that add wall to scrape oozing from idle extruder in dual extrusion printing.</source>
        <translation>¿Agregar muro? En la impresión de doble extrusión se recomienda un muro para limpiar el goteo del extrusor inactivo.</translation>
    </message>
    <message>
        <source>Dual-extrusion models will not print correctly on a single-extruder printer. Convert to print with a single extruder?</source>
        <translation>Los modelos de doble extrusión no se imprimirán bien en una impresora de un solo extrusor. ¿Convertir para imprimir con un solo extrusor?</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, convert to print with a single extruder?</source>
        <translation>Esta impresora no admite doble extrusor independiente. ¿Convertir para imprimir con un solo extrusor?</translation>
    </message>
    <message>
        <source>Different types of supports cannot exist at the same time, do you want to delete existing supports then change supports type?</source>
        <translation>No pueden coexistir tipos distintos de soporte. ¿Desea eliminar los soportes existentes y cambiar el tipo de soporte?</translation>
    </message>
    <message>
        <source>Save changes to this file before closing?</source>
        <translation>¿Guardar los cambios de este archivo antes de cerrar?</translation>
    </message>
    <message>
        <source>Rafts of models will overlap. Please make space between models bigger.</source>
        <translation>Las balsas de los modelos se superpondrán. Aumente la separación entre los modelos.</translation>
    </message>
    <message>
        <source>Failed to remove file %1. Try again with a different file name.</source>
        <translation>No se pudo quitar el archivo %1. Inténtelo de nuevo con otro nombre de archivo.</translation>
    </message>
    <message>
        <source>Something went wrong during repairing model!</source>
        <translation>¡Ocurrió un error al reparar el modelo!</translation>
    </message>
    <message>
        <source>Error occurred when clearing motherboard!</source>
        <translation>¡Ocurrió un error al borrar la placa madre!</translation>
    </message>
    <message>
        <source>Clear motherboard completed.</source>
        <translation>Borrado de la placa madre completado.</translation>
    </message>
    <message>
        <source>Save file failed</source>
        <translation>Error al guardar el archivo</translation>
    </message>
    <message>
        <source>The name length of %1 reaches the 36-byte limit, please shorten the length and reload the file before printing.</source>
        <translation>El nombre de %1 alcanza el límite de 36 bytes. Acórtelo y vuelva a cargar el archivo antes de imprimir.</translation>
    </message>
    <message>
        <source>The file name is over 36 bytes to send to 3D printer by USB or Wi-Fi connection. shorten the name to %1?</source>
        <translation>El nombre del archivo supera los 36 bytes para enviarlo a la impresora 3D por USB o Wi-Fi. ¿Acortar el nombre a %1?</translation>
    </message>
    <message>
        <source>Something went wrong during sending firmware!</source>
        <translation>¡Ocurrió un error al enviar el firmware!</translation>
    </message>
    <message>
        <source>Something went wrong during sending printing file!</source>
        <translation>¡Ocurrió un error al enviar el archivo de impresión!</translation>
    </message>
    <message>
        <source>Something went wrong during slicing!</source>
        <translation>¡Ocurrió un error durante el laminado!</translation>
    </message>
    <message>
        <source>You are running the latest version of Tessor Duvire.</source>
        <translation>Está usando la última versión de Tessor Duvire.</translation>
    </message>
    <message>
        <source>A new version of Tessor Duvire is available, would you like to download?</source>
        <translation>Hay una nueva versión de Tessor Duvire disponible. ¿Desea descargarla?</translation>
    </message>
    <message>
        <source>The value of start layer need smaller than end layer.</source>
        <translation>La capa inicial debe ser menor que la capa final.</translation>
    </message>
    <message>
        <source>Tessor Duvire 3.24.0 stop support Quillon Wexa, please download the latest DLP Slicing Software at www.tessor-duvire.example.</source>
        <translation>Tessor Duvire 3.24.0 deja de admitir Quillon Wexa. Descargue el último software de laminado DLP en www.tessor-duvire.example.</translation>
    </message>
    <message>
        <source>Supports being out of the printing range after horizontal extension, continue slicing or not?</source>
        <translation>Tras la expansión horizontal, los soportes quedan fuera del área de impresión. ¿Continuar laminando?</translation>
    </message>
    <message>
        <source>Last task is in progress, pending...</source>
        <translation>La tarea anterior está en curso, en espera...</translation>
    </message>
    <message>
        <source>Printer's TF card is out of space.</source>
        <translation>La tarjeta TF de la impresora no tiene espacio.</translation>
    </message>
    <message>
        <source>The thickness of top/bottom layer is too thin to print well (%1mm/%2mm), do you want to slice?</source>
        <translation>La capa superior/inferior es demasiado delgada para imprimirse bien (%1mm/%2mm). ¿Desea laminar?</translation>
    </message>
    <message>
        <source>Update firmware task is in progress, pending...</source>
        <translation>La actualización del firmware está en curso, en espera...</translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation>¡Error desconocido!</translation>
    </message>
    <message>
        <source>Dual-extrusion gcode can't print on a single-extruder printer.</source>
        <translation>El G-code de doble extrusión no se puede imprimir en una impresora de un solo extrusor.</translation>
    </message>
    <message>
        <source>The VGA card can only support old versions of OpenGL. You are suggested updating the driver so that it can support OpenGL 2.1 or above.</source>
        <translation>La tarjeta de video solo admite versiones antiguas de OpenGL. Se recomienda actualizar el controlador para que admita OpenGL 2.1 o superior.</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, being unable to print this gcode.</source>
        <translation>Esta impresora no admite doble extrusor independiente y no puede imprimir este G-code.</translation>
    </message>
    <message>
        <source>Modle with supports cannot support function of Surface to Platform.</source>
        <translation>Los modelos con soportes no admiten la función Superficie a la plataforma.</translation>
    </message>
    <message>
        <source>All connections need to be disconnected first before updating the firmware. Do you want to disconnect all connections?</source>
        <translation>Antes de actualizar el firmware hay que desconectar todas las conexiones. ¿Desea desconectarlas todas?</translation>
    </message>
    <message>
        <source>Use support in printing Vase models, may lead to printing failure because of the possible dangling internal support, continue to slice?</source>
        <translation>Usar soportes al imprimir jarrones puede hacer fallar la impresión por soportes internos colgantes. ¿Continuar laminando?</translation>
    </message>
    <message>
        <source>The filename is too long to show on %1 (30 bytes), shorten the name to &quot;%2&quot;?</source>
        <translation>El nombre del archivo es demasiado largo para mostrarse en %1 (30 bytes). ¿Acortarlo a &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>Are you sure to stop printing?</source>
        <translation>¿Seguro que desea detener la impresión?</translation>
    </message>
    <message>
        <source>Feedback title can not be blank.</source>
        <translation>El título de los comentarios no puede estar vacío.</translation>
    </message>
    <message>
        <source>Feedback content can not be blank.</source>
        <translation>El contenido de los comentarios no puede estar vacío.</translation>
    </message>
    <message>
        <source>Feedback title is too long, can not exceed %1 byte.</source>
        <translation>El título es demasiado largo; no puede superar %1 bytes.</translation>
    </message>
    <message>
        <source>Feedback content is too long, can not exceed %1 byte.</source>
        <translation>El contenido es demasiado largo; no puede superar %1 bytes.</translation>
    </message>
    <message>
        <source>Can not attach more than %1 file.</source>
        <translation>No se puede adjuntar más de %1 archivo.</translation>
    </message>
    <message>
        <source>Size of attached file can not exceed %1M.</source>
        <translation>El tamaño del adjunto no puede superar %1M.</translation>
    </message>
    <message>
        <source>Errors occurred while sending feedback.</source>
        <translation>Ocurrieron errores al enviar los comentarios.</translation>
    </message>
    <message>
        <source>Thank you for your valuable suggestion, we will make improvements according to your suggestion.</source>
        <translation>Gracias por su valiosa sugerencia; la tendremos en cuenta para mejorar.</translation>
    </message>
    <message>
        <source>Are you sure to terminate sending feedback?</source>
        <translation>¿Seguro que desea cancelar el envío de comentarios?</translation>
    </message>
    <message>
        <source>You can change the machine type via [Print]-&gt;[Machine Type] on the menu bar.</source>
        <translation>Puede cambiar el tipo de impresora en [Imprimir]-&gt;[Tipo de impresora] de la barra de menús.</translation>
    </message>
    <message>
        <source>Double click surface to touch build platform.</source>
        <translation>Haga doble clic en una superficie para apoyarla en la plataforma.</translation>
    </message>
    <message>
        <source>The model was improved but still has errors.</source>
        <translation>El modelo se mejoró, pero aún tiene errores.</translation>
    </message>
    <message>
        <source>Start on a face that faces down, then drag towards the plate.</source>
        <translation>Comience en una cara orientada hacia abajo y luego arrastre hacia la plataforma.</translation>
    </message>
    <message>
        <source>The support would lean more than the overhang angle: end it closer below its start.</source>
        <translation>El soporte se inclinaría más que el ángulo de voladizo: termínelo más cerca, debajo de su inicio.</translation>
    </message>
    <message>
        <source>The support would be too short: drag further down.</source>
        <translation>El soporte sería demasiado corto: arrastre más hacia abajo.</translation>
    </message>
    <message>
        <source>No support fits here: it would be too short for its tips or run through the model.</source>
        <translation>Aquí no cabe ningún soporte: sería demasiado corto para sus puntas o atravesaría el modelo.</translation>
    </message>
    <message>
        <source>Place the wiping tower on the plate, inside its edges.</source>
        <translation>Coloque la torre de limpieza sobre la plataforma, dentro de sus bordes.</translation>
    </message>
    <message>
        <source>Place the wiping tower beside the models, not over them.</source>
        <translation>Coloque la torre de limpieza junto a los modelos, no sobre ellos.</translation>
    </message>
    <message>
        <source>No update server is configured in this build.</source>
        <translation>Esta compilación no tiene configurado ningún servidor de actualizaciones.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>El disco está lleno.</translation>
    </message>
    <message>
        <source>The printer holds %1 files; the first %2 are listed.</source>
        <translation>La impresora contiene %1 archivos; se muestran los primeros %2.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>y %1 más</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minuto</translation>
    </message>
</context>
<context>
    <name>motor</name>
    <message>
        <source>Enable</source>
        <translation>Activar</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Desactivar</translation>
    </message>
</context>
<context>
    <name>roll</name>
    <message>
        <source>Forward</source>
        <translation>Adelante</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Atrás</translation>
    </message>
</context>
<context>
    <name>cut</name>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
</context>
<context>
    <name>raft</name>
    <message>
        <source>Margin</source>
        <translation>Margen</translation>
    </message>
</context>
<context>
    <name>count</name>
    <message>
        <source>Layers</source>
        <translation>Capas</translation>
    </message>
</context>
<context>
    <name>temp</name>
    <message>
        <source>Extruder Current</source>
        <translation>Extrusor actual</translation>
    </message>
    <message>
        <source>Extruder Target</source>
        <translation>Extrusor objetivo</translation>
    </message>
    <message>
        <source>Right Current</source>
        <translation>Derecho actual</translation>
    </message>
    <message>
        <source>Right Target</source>
        <translation>Derecho objetivo</translation>
    </message>
    <message>
        <source>Left Current</source>
        <translation>Izquierdo actual</translation>
    </message>
    <message>
        <source>Left Target</source>
        <translation>Izquierdo objetivo</translation>
    </message>
    <message>
        <source>Platform Current</source>
        <translation>Plataforma actual</translation>
    </message>
    <message>
        <source>Platform Target</source>
        <translation>Plataforma objetivo</translation>
    </message>
</context>
<context>
    <name>material</name>
    <message>
        <source>Custom Material</source>
        <translation>Material personalizado</translation>
    </message>
    <message>
        <source>Conductive PLA</source>
        <translation>PLA conductor</translation>
    </message>
    <message>
        <source>Flexible Filament</source>
        <translation>Filamento flexible</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Madera</translation>
    </message>
</context>
<context>
    <name>tip</name>
    <message>
        <source>Extruder's temperature during printing.</source>
        <translation>Temperatura del extrusor durante la impresión.</translation>
    </message>
    <message>
        <source>Appropriate temperature of build plate can improve adhesion and help
large models avoid warping.</source>
        <translation>Una temperatura adecuada de la placa mejora la adherencia y evita
que los modelos grandes se deformen.</translation>
    </message>
    <message>
        <source>The setting time for maintaining heat balance before starting printing,
when set to 0, the printer starts printing immediately when the get the
purpose tempurature.</source>
        <translation>Tiempo de espera para equilibrar el calor antes de imprimir;
con 0, la impresora empieza a imprimir en cuanto alcanza la
temperatura objetivo.</translation>
    </message>
    <message>
        <source>Set printing temperature according to different layers for better quality.</source>
        <translation>Ajusta la temperatura de impresión según las capas para mejorar la calidad.</translation>
    </message>
    <message>
        <source>Select modules needed to control temperature when added, it will get work
during printing.</source>
        <translation>Seleccione los módulos que controlan la temperatura; una vez agregados, actúan
durante la impresión.</translation>
    </message>
    <message>
        <source>Include selected temperature control start layer.</source>
        <translation>Incluir la capa inicial del control de temperatura seleccionado.</translation>
    </message>
    <message>
        <source>Include selected temperature control end layer.</source>
        <translation>Incluir la capa final del control de temperatura seleccionado.</translation>
    </message>
    <message>
        <source>Thickness of each layer. The less thickness of layers, the more time
will be used and the better model will be printed.</source>
        <translation>Grosor de cada capa. Cuanto más delgadas las capas, más tiempo
toma la impresión y mejor queda el modelo.</translation>
    </message>
    <message>
        <source>When printed with thinner layers, comparative thicker bottom layer
could improve adhesion and tolerance for non-perfect build plates.</source>
        <translation>Al imprimir con capas delgadas, una primera capa algo más gruesa
mejora la adherencia y tolera placas de impresión imperfectas.</translation>
    </message>
    <message>
        <source>Base speed at which extruder moves during extrusion, which is the base
value of subsequent speeds counting.</source>
        <translation>Velocidad base del extrusor al extruir; es el valor base
del que se calculan las demás velocidades.</translation>
    </message>
    <message>
        <source>Speed at which extruder moves when not extruding filament.</source>
        <translation>Velocidad del extrusor cuando se mueve sin extruir filamento.</translation>
    </message>
    <message>
        <source>The minimum movement speed during extrusion.</source>
        <translation>Velocidad mínima de movimiento durante la extrusión.</translation>
    </message>
    <message>
        <source>To limit the print speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Limita la velocidad de impresión de la primera capa, lo que ayuda a la adherencia.
Con la balsa activada, este límite no se aplica.</translation>
    </message>
    <message>
        <source>To limit the travel speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Limita la velocidad de desplazamiento de la primera capa, lo que ayuda a la adherencia.
Con la balsa activada, este límite no se aplica.</translation>
    </message>
    <message>
        <source>Slow down first few layers settings, improve successful rate; If you set
the option to 3 layers, 3 0mm/s, the speed at the layer 2 to layer 4 will
be 30mm/s The first layer is not controlled by the command; When
setting to 0, the command would not take effect.</source>
        <translation>Ralentiza las primeras capas para mejorar la tasa de éxito. Si ajusta
3 capas y 30mm/s, de la capa 2 a la capa 4 la velocidad
será de 30mm/s. La primera capa no se ve afectada. Con
0, el ajuste no tiene efecto.</translation>
    </message>
    <message>
        <source>Length of filament to be pulled back into nozzle before extruder
traveling or changing, which help prevent from stringing and oozing.</source>
        <translation>Longitud de filamento que se retrae en la boquilla antes de un desplazamiento
o cambio de extrusor; ayuda a evitar hilos y goteo.</translation>
    </message>
    <message>
        <source>Used to reduce retraction, but stringing appears easily on top solid layer.
Choose &quot;No&quot; to avoid the issue.</source>
        <translation>Reduce las retracciones, pero aparecen hilos con facilidad en la capa sólida superior.
Elija &quot;No&quot; para evitarlo.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building the shell, more paths make thicker shell.</source>
        <translation>Número de trayectorias superpuestas que forman la pared; más trayectorias dan una pared más gruesa.</translation>
    </message>
    <message>
        <source>The maximum allowed overlap for perimeters inside a thin wall.</source>
        <translation>Solapamiento máximo permitido entre perímetros dentro de una pared delgada.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing outer-most perimeter.</source>
        <translation>Porcentaje de la velocidad base de impresión para el perímetro más externo.</translation>
    </message>
    <message>
        <source>To limit the print speed of outer-most perimeter.</source>
        <translation>Limita la velocidad de impresión del perímetro más externo.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is visible when print done.</source>
        <translation>Porcentaje de la velocidad base de impresión para los perímetros internos
que quedan visibles al terminar.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is invisible when print done.</source>
        <translation>Porcentaje de la velocidad base de impresión para los perímetros internos
que quedan ocultos al terminar.</translation>
    </message>
    <message>
        <source>Determines the rule of selecting layer start points.</source>
        <translation>Determina la regla para elegir los puntos de inicio de cada capa.</translation>
    </message>
    <message>
        <source>All layer start points are aligned as close as possible to specified XY location.</source>
        <translation>Todos los puntos de inicio se alinean lo más cerca posible de la ubicación XY indicada.</translation>
    </message>
    <message>
        <source>Priority use &quot;inner recess point&quot; as the start point, or use
&quot;closest to specific location&quot; as the start point.</source>
        <translation>Se usa con prioridad el &quot;punto interior hundido&quot; como inicio; si no,
&quot;lo más cerca de una ubicación&quot;.</translation>
    </message>
    <message>
        <source>Layer start points are randomly distributed all over the model.</source>
        <translation>Los puntos de inicio se reparten al azar por todo el modelo.</translation>
    </message>
    <message>
        <source>X-coordinate where all layer start points are aligned.</source>
        <translation>Coordenada X en la que se alinean todos los puntos de inicio.</translation>
    </message>
    <message>
        <source>Y-coordinate where all layer start points are aligned.</source>
        <translation>Coordenada Y en la que se alinean todos los puntos de inicio.</translation>
    </message>
    <message>
        <source>Allow to adjust start points location when needed, which select
a location as start point except &quot;closest to specific location&quot;.
Suggest to select &quot;No&quot; when printing upright reliefs.</source>
        <translation>Permite ajustar los puntos de inicio cuando haga falta, eligiendo un punto
como inicio salvo con &quot;lo más cerca de una ubicación&quot;.
Se recomienda &quot;No&quot; al imprimir relieves verticales.</translation>
    </message>
    <message>
        <source>Number of solid layers on the upper surface of model.</source>
        <translation>Número de capas sólidas en la superficie superior del modelo.</translation>
    </message>
    <message>
        <source>Number of solid layers on the under surface of model.</source>
        <translation>Número de capas sólidas en la superficie inferior del modelo.</translation>
    </message>
    <message>
        <source>Determines the interior solidity of the model.</source>
        <translation>Determina qué tan sólido es el interior del modelo.</translation>
    </message>
    <message>
        <source>Determines the infill pattern for the interior of model. Hexagon infill is with the
highest strength while line infill is with the shortest print time. Triangle infill takes
slightly more time than line infill, but with more cohesiveness between layers.</source>
        <translation>Determina el patrón de relleno del interior del modelo. El hexagonal es el más resistente
y el de líneas el más rápido. El triangular tarda algo más que el de líneas,
pero une mejor las capas.</translation>
    </message>
    <message>
        <source>
3D Infill is a 3D spiral infill shape, generally used when infilling density is lower,
and it is recommended to turn off combined infill function.</source>
        <translation>
El relleno 3D es una espiral tridimensional, usada en general con densidades bajas;
se recomienda desactivar la combinación de relleno.</translation>
    </message>
    <message>
        <source>The infill path direction of first layer (each triangle infill layer
has same path direction).</source>
        <translation>Dirección de las trayectorias de relleno de la primera capa (en el relleno
triangular todas las capas tienen la misma dirección).</translation>
    </message>
    <message>
        <source>The angle between two adjacent infill layers path.</source>
        <translation>Ángulo entre las trayectorias de relleno de dos capas contiguas.</translation>
    </message>
    <message>
        <source>Percentage of extrusion width that will overlap between infill and perimeters.</source>
        <translation>Porcentaje del ancho de extrusión en que se solapan el relleno y los perímetros.</translation>
    </message>
    <message>
        <source>It can be used to print the single layer model without seams. Under this circumstance,
the number of perimeter shells is constant to be 1, the density of infill is constant to be
0, and the number of top solid layers is default to be 0.</source>
        <translation>Sirve para imprimir modelos de una sola pared sin costuras. En este caso,
el número de perímetros es siempre 1, la densidad de relleno es siempre
0 y el número de capas sólidas superiores es 0 por defecto.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing top and bottom solid infill.</source>
        <translation>Porcentaje de la velocidad base de impresión para el relleno sólido superior e inferior.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing interior infill.</source>
        <translation>Porcentaje de la velocidad base de impresión para el relleno interior.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Solid Infill is suggested not
more than 0.2mm.</source>
        <translation>Combina el relleno superpuesto para imprimir más rápido.
Tras combinarlo, el relleno es más grueso y el grosor del perímetro
no cambia. Se recomienda que la altura combinada del relleno sólido no
supere 0.2mm.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Sparse Infill is suggested not
more than 0.36mm.</source>
        <translation>Combina el relleno superpuesto para imprimir más rápido.
Tras combinarlo, el relleno es más grueso y el grosor del perímetro
no cambia. Se recomienda que la altura combinada del relleno disperso no
supere 0.36mm.</translation>
    </message>
    <message>
        <source>When printing area of an layer is smaller than the threshold area, Tessor Duvire
will not do the combined infilling in this layer, to increase the printing time of
this layer and make sure filament has cooled down before printing next layer.</source>
        <translation>Si el área impresa de una capa es menor que el umbral, Tessor Duvire
no combina el relleno en esa capa, para alargar el tiempo de impresión
de la capa y asegurar que el filamento se enfríe antes de la siguiente.</translation>
    </message>
    <message>
        <source>At regular intervals layer, force several solid layers to make model more
solid. 0 means not activated.</source>
        <translation>Cada cierto intervalo de capas se fuerzan capas sólidas para dar más
solidez al modelo. 0 significa desactivado.</translation>
    </message>
    <message>
        <source>The number of solid layers force added.</source>
        <translation>Número de capas sólidas agregadas.</translation>
    </message>
    <message>
        <source>Add adding infill layer control command, which is helpful for strengthening
intensity of materials partly according to the need of model design. Infill flowrate
control has specific setted flowrate from start layer to end layer.</source>
        <translation>Agrega comandos de control de las capas de relleno para reforzar partes del
material según el diseño del modelo. El flujo de relleno
toma el valor indicado desde la capa inicial hasta la final.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing linear supports.</source>
        <translation>Porcentaje de la velocidad base de impresión para los soportes lineales.</translation>
    </message>
    <message>
        <source>Determines the minimum horizontal space between model and supports,
which makes supports easier to be removed.</source>
        <translation>Distancia horizontal mínima entre el modelo y los soportes,
para que los soportes se retiren con más facilidad.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and supports, which makes
supports easier to be removed.</source>
        <translation>Distancia vertical entre el modelo y los soportes, para que los
soportes se retiren con más facilidad.</translation>
    </message>
    <message>
        <source>Determines the vertical space between Raft and supports, which makes
supports easier to remove.</source>
        <translation>Distancia vertical entre la balsa y los soportes, para que los
soportes se retiren con más facilidad.</translation>
    </message>
    <message>
        <source>Set path shape of linear support, polyline-shaped path is more beneficial for
support removal while grid-shaped path support structure is more stable.</source>
        <translation>Forma de la trayectoria del soporte lineal: el zigzag se retira
más fácil y la rejilla da una estructura más estable.</translation>
    </message>
    <message>
        <source>Set support path density, the larger path density makes more stable
support, but longer printing time and more filament consumption as well.</source>
        <translation>Densidad de trayectoria del soporte: más densidad da un soporte más estable,
pero más tiempo de impresión y más consumo de filamento.</translation>
    </message>
    <message>
        <source>Determines the space between adjacent support paths. Smaller space give finer
surface supported, but take more time to print and against to supports removing.</source>
        <translation>Separación entre trayectorias de soporte contiguas. Menos separación soporta mejor
la superficie, pero tarda más en imprimirse y dificulta retirar los soportes.</translation>
    </message>
    <message>
        <source>The angle between support printing path and the first layer infill printing path.</source>
        <translation>Ángulo entre la trayectoria del soporte y la del relleno de la primera capa.</translation>
    </message>
    <message>
        <source>Setting higher thickness to get the more solid support, while lower thickness
result in easy-remove support.</source>
        <translation>Más grosor da un soporte más sólido; menos grosor,
un soporte fácil de retirar.</translation>
    </message>
    <message>
        <source>Solid top of linear supports will improve printing quality of interface between
model and supports, but makes supports harder to remove.</source>
        <translation>El techo sólido de los soportes lineales mejora la calidad de la interfaz entre
modelo y soportes, pero dificulta retirarlos.</translation>
    </message>
    <message>
        <source>Extend the supports horizontally to avoid the lack of supports at the edge of the model.</source>
        <translation>Extiende los soportes en horizontal para que no falten en el borde del modelo.</translation>
    </message>
    <message>
        <source>Print ountline of line support region or not? Print outline to aviod the problem
of incomplete region with line support, otherwise it is better to strip support.</source>
        <translation>¿Imprimir el contorno de la región de soporte lineal? El contorno evita regiones
incompletas; sin él, el soporte se desprende mejor.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing treelike support.</source>
        <translation>Porcentaje de la velocidad base de impresión para los soportes arbóreos.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building treelike support shell.
More paths will generate a thicker skin.</source>
        <translation>Número de trayectorias superpuestas que forman la pared del soporte arbóreo.
Más trayectorias generan una piel más gruesa.</translation>
    </message>
    <message>
        <source>Auto setup Z Hop parameters. Lift the extruder or lower the platform
when the extruder is traveling, to avoid the tree support from being
knocked down by the extruder.</source>
        <translation>Ajusta automáticamente el salto en Z: levanta el extrusor o baja la plataforma
al desplazarse, para que el extrusor no derribe
los soportes arbóreos.</translation>
    </message>
    <message>
        <source>Creates a raft below the model which can help with adhesion and tolerance for non-perfect build plates.</source>
        <translation>Crea una balsa bajo el modelo que mejora la adherencia y tolera placas de impresión imperfectas.</translation>
    </message>
    <message>
        <source>Raft offset from the outline of the model's first layer.</source>
        <translation>Desplazamiento de la balsa respecto al contorno de la primera capa del modelo.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and raft, which makes raft easier to be removed.</source>
        <translation>Distancia vertical entre el modelo y la balsa, para que la balsa se retire con más facilidad.</translation>
    </message>
    <message>
        <source>Set the extrusion ratio for the first layer; the higher the extrusion ratio,
the better the first layer and the more difficult for the raft to be removed.</source>
        <translation>Razón de extrusión de la primera capa: cuanto mayor,
mejor sale la primera capa y más difícil es retirar la balsa.</translation>
    </message>
    <message>
        <source>Limits the print speed of the first layer above raft to make models stick to raft better.</source>
        <translation>Limita la velocidad de la primera capa sobre la balsa para que el modelo se adhiera mejor a ella.</translation>
    </message>
    <message>
        <source>Higher bottom layer height will improve adhesion for non-perfect build plates.
When build plate temperature is high, the thicker raft also has better insulation.</source>
        <translation>Una capa inferior más alta mejora la adherencia en placas imperfectas.
Con la placa caliente, una balsa más gruesa también aísla mejor.</translation>
    </message>
    <message>
        <source>Wider bottom path width makes it easier to paste raft to the build plate,
but the wider path requires the lower printing speed.</source>
        <translation>Trayectorias inferiores más anchas adhieren mejor la balsa a la placa,
pero requieren menor velocidad de impresión.</translation>
    </message>
    <message>
        <source>The higher filling density, the more stable the raft will paste to build
plate, the longer printing time.</source>
        <translation>Cuanto mayor la densidad de relleno, más firme se adhiere la balsa a la
placa y más tarda la impresión.</translation>
    </message>
    <message>
        <source>The higher layer height, the wider extrusion, the slower printing speed
should be chosen, or extruder will not be able to extrusion in time.</source>
        <translation>Cuanto mayor la altura de capa y más ancha la extrusión, más lenta debe ser
la impresión; si no, el extrusor no alcanzará a extruir.</translation>
    </message>
    <message>
        <source>The thickness of middle raft (transition layers).</source>
        <translation>Grosor de la balsa intermedia (capas de transición).</translation>
    </message>
    <message>
        <source>The layers of middle raft (transition layers).</source>
        <translation>Capas de la balsa intermedia (capas de transición).</translation>
    </message>
    <message>
        <source>The lower printing speed, the easier to paste transition layer on bottom layer,
the more printing time it will take.</source>
        <translation>Cuanto menor la velocidad, mejor se adhieren las capas de transición a la capa inferior,
pero más tarda la impresión.</translation>
    </message>
    <message>
        <source>The thickness of raft top solid layers.</source>
        <translation>Grosor de las capas sólidas superiores de la balsa.</translation>
    </message>
    <message>
        <source>The layers of top raft, when build plate temperature is higher than %1,
it is recommended to print more layers to improve the thermal insulation.</source>
        <translation>Capas de la balsa superior; si la placa está a más de %1,
se recomienda imprimir más capas para mejorar el aislamiento térmico.</translation>
    </message>
    <message>
        <source>The lower speed, the better surface finish the top raft will have, the
longer printing time.</source>
        <translation>Cuanto menor la velocidad, mejor acabado tendrá la balsa superior y
más tardará la impresión.</translation>
    </message>
    <message>
        <source>Print an extra extrusion path before model printing for stable extrusion later.</source>
        <translation>Imprime una trayectoria extra antes del modelo para que la extrusión sea estable después.</translation>
    </message>
    <message>
        <source>Determines the spacing between pre-extrusion path and the outline of the model's first layer.</source>
        <translation>Distancia entre la trayectoria de preextrusión y el contorno de la primera capa del modelo.</translation>
    </message>
    <message>
        <source>Determines the length of pre-extrusion path.</source>
        <translation>Longitud de la trayectoria de preextrusión.</translation>
    </message>
    <message>
        <source>Speed at which the filament is pre-extruded.</source>
        <translation>Velocidad de preextrusión del filamento.</translation>
    </message>
    <message>
        <source>Creates a wall around the model to scrape oozing from the idle extruder.
It's suggested to enable in dual extrusion printing.</source>
        <translation>Crea un muro alrededor del modelo que limpia el goteo del extrusor inactivo.
Se recomienda activarlo en la impresión de doble extrusión.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building wall. More paths will
generate a higher strength wall but take more print time.</source>
        <translation>Número de trayectorias superpuestas del muro. Más trayectorias
dan un muro más resistente, pero tardan más en imprimirse.</translation>
    </message>
    <message>
        <source>Determines the spacing between model and wall.</source>
        <translation>Distancia entre el modelo y el muro.</translation>
    </message>
    <message>
        <source>Speed at which the wall is printed.</source>
        <translation>Velocidad de impresión del muro.</translation>
    </message>
    <message>
        <source>Expand the outline of model's bottom layers to a Brim which helps
anchor the edges of the model to the plate to avoid warping.</source>
        <translation>Extiende el contorno de las capas inferiores del modelo en un borde que
ancla sus orillas a la placa y evita deformaciones.</translation>
    </message>
    <message>
        <source>The width of Brim, the wider brim is, the more stable it will be
the longer it will take.</source>
        <translation>Ancho del borde: cuanto más ancho, más estable,
pero más tarda en imprimirse.</translation>
    </message>
    <message>
        <source>The more layer of Brim the better anchoring the edges of the model,
the harder to remove.</source>
        <translation>Cuantas más capas tenga el borde, mejor se anclan las orillas del modelo,
pero más difícil es retirarlo.</translation>
    </message>
    <message>
        <source>Speed at which the Brim is printed.</source>
        <translation>Velocidad de impresión del borde.</translation>
    </message>
    <message>
        <source>The width of extrusion path. The default value is 0.4mm which equals the diameter of nozzle.</source>
        <translation>Ancho de la trayectoria de extrusión. El valor predeterminado es 0.4mm, igual al diámetro de la boquilla.</translation>
    </message>
    <message>
        <source>Determines the extrusion path resolution when model is over-detailed. The bigger the value is,
the lower path coordinate resolution is. However, the extrusion precision will be higher.</source>
        <translation>Resolución de la trayectoria cuando el modelo tiene demasiado detalle. Cuanto mayor el valor,
menor la resolución de las coordenadas, pero mayor la precisión de extrusión.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for all extrusion movements.</source>
        <translation>Multiplicador de extrusión para todos los movimientos de extrusión.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for the first layer extrusion movement.</source>
        <translation>Multiplicador de extrusión para la primera capa.</translation>
    </message>
    <message>
        <source>Go over the top surface one additional time, but this time extruding very
little material. This is meant to melt the plastic on top further, creating a
smoother surface. The pressure is the nozzle chamber is kept high so that
the creases in the surface are filled with material.</source>
        <translation>Recorre la superficie superior una vez más, extruyendo muy poco
material, para fundir más el plástico de arriba y dejar una
superficie más lisa. La presión en la boquilla se mantiene alta para
que las grietas de la superficie se rellenen de material.</translation>
    </message>
    <message>
        <source>Randomly jitter while printing the outer wall, so that the surface has a
rough and fuzzy look.</source>
        <translation>Vibra al azar al imprimir la pared exterior, para que la superficie tenga
un aspecto rugoso y difuso.</translation>
    </message>
    <message>
        <source>Jitter only the parts' outlines ans not the parts' holes.</source>
        <translation>Vibrar solo los contornos exteriores de las piezas y no sus agujeros.</translation>
    </message>
    <message>
        <source>The width within which to jitter, It's advised to keep this below the outer
wall width, since the inner walls are unaltered.</source>
        <translation>Ancho dentro del cual se vibra. Se recomienda que sea menor que el ancho
de la pared exterior, ya que las paredes interiores no cambian.</translation>
    </message>
    <message>
        <source>The average distance between the random points introduced on each line segment.
Note that the original points of the polygon are discarded, so a high smoothness
results in a reduction of the resolution, This value must be higher than half the Fuzzy
Skin Thickness.</source>
        <translation>Distancia media entre los puntos aleatorios agregados en cada segmento.
Los puntos originales del polígono se descartan, así que mucha suavidad
reduce la resolución. Este valor debe ser mayor que la mitad del grosor
de la piel difusa.</translation>
    </message>
    <message>
        <source>Set up the time to turn on the cooling fan.</source>
        <translation>Define cuándo se enciende el ventilador.</translation>
    </message>
    <message>
        <source>You can set different fan speed based on the different layer structure. Setting
air flow according to different model structure, improving cooling quality.</source>
        <translation>Puede ajustar distintas velocidades de ventilador según la estructura de cada capa. Adaptar
el flujo de aire a la estructura del modelo mejora el enfriamiento.</translation>
    </message>
    <message>
        <source>Set the status of cooling fan on the printer backboard.</source>
        <translation>Define el estado del ventilador en el panel trasero de la impresora.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
slow down to ensure enough time for filament cooling.</source>
        <translation>Si el área impresa de una capa es menor que el umbral, la impresora
ralentiza para que el filamento tenga tiempo de enfriarse.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
delay printing to ensure enough time for filament cooling. Printer doesn't
delay printing for filament cooling if the Delay Area Threshold is 0.</source>
        <translation>Si el área impresa de una capa es menor que el umbral, la impresora
espera para que el filamento tenga tiempo de enfriarse. La impresora no
espera si el umbral de área para esperar es 0.</translation>
    </message>
    <message>
        <source>The maximum delay time for filament cooling.</source>
        <translation>Tiempo máximo de espera para enfriar el filamento.</translation>
    </message>
    <message>
        <source>Compensation model X axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Compensa el tamaño del modelo en el eje X: un valor positivo lo agranda
y uno negativo lo reduce.</translation>
    </message>
    <message>
        <source>Compensation model Y axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Compensa el tamaño del modelo en el eje Y: un valor positivo lo agranda
y uno negativo lo reduce.</translation>
    </message>
    <message>
        <source>Compensation model Z axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Compensa el tamaño del modelo en el eje Z: un valor positivo lo agranda
y uno negativo lo reduce.</translation>
    </message>
    <message>
        <source>Adjust extrusion paths to compensate printing error.</source>
        <translation>Ajusta las trayectorias de extrusión para compensar errores de impresión.</translation>
    </message>
    <message>
        <source>Adjust the model's outer diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Ajusta el diámetro exterior del modelo: un valor positivo agranda la medida
y uno negativo la reduce.</translation>
    </message>
    <message>
        <source>Adjust the model's inner diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Ajusta el diámetro interior del modelo: un valor positivo agranda la medida
y uno negativo la reduce.</translation>
    </message>
    <message>
        <source>Speed at which the Wiping Tower is printed.</source>
        <translation>Velocidad de impresión de la torre de limpieza.</translation>
    </message>
    <message>
        <source>Using the bottom up branch of Post to support model, it's suited to
support the irregular surface, less filament consumption.</source>
        <translation>Sostiene el modelo con postes ramificados desde abajo; adecuado para
superficies irregulares, con poco consumo de filamento.</translation>
    </message>
    <message>
        <source>Using pillar to identify the support area, those area will generate
linear supports after slice done, it's suited to support flat surface
with large area, more filament consumption.</source>
        <translation>Usa pilares para marcar el área de soporte, que tras el laminado genera
soportes lineales; adecuado para superficies planas
grandes, con más consumo de filamento.</translation>
    </message>
    <message>
        <source>The parameters used to judge whether the model surface need to generate
the supports. The higher the value, the less the supports.</source>
        <translation>Parámetro que decide si una superficie del modelo necesita
soportes. Cuanto mayor el valor, menos soportes.</translation>
    </message>
    <message>
        <source>The diameter of support post, the larger the diameter of supporting
the stronger it will be, the more difficult to remove.</source>
        <translation>Diámetro del poste de soporte: cuanto mayor,
más resistente y más difícil de retirar.</translation>
    </message>
    <message>
        <source>The diameter of the bottom post, the larger the base diameter the
easier supports stick to the built plate, the more difficult to remove.</source>
        <translation>Diámetro del pie del poste: cuanto mayor la base, mejor
se adhieren los soportes a la placa y más difícil es retirarlos.</translation>
    </message>
    <message>
        <source>The height of the support at the bottom of the bold part, the higher the
base height, the stronger support bottom, the more difficult to remove.</source>
        <translation>Altura de la base del soporte bajo la parte gruesa: cuanto más alta,
más firme la base del soporte y más difícil de retirar.</translation>
    </message>
    <message>
        <source>Used to identify the widen of the support area of the pillar, the smaller
size of pillar the finer the area identification, the longer the time automatic
 support and slice, and against to manually add or delete.</source>
        <translation>Tamaño del pilar con que se identifica el área de soporte: cuanto menor,
más fina la identificación, más tardan el soporte automático
 y el laminado, y más cuesta agregar o eliminar a mano.</translation>
    </message>
    <message>
        <source>Only create the supports contact with the build plate.</source>
        <translation>Crear solo los soportes que tocan la placa de impresión.</translation>
    </message>
    <message>
        <source>After finished cutting,the new model will be in their original position,
won't be shifted automatically anymore.</source>
        <translation>Tras el corte, los modelos nuevos quedan en su posición original
y ya no se desplazan automáticamente.</translation>
    </message>
    <message>
        <source>Optimized effect of tool path and shorten the span of tool path to
improve the effect of floating printing.</source>
        <translation>Optimiza las trayectorias y acorta su tramo para
mejorar la impresión de partes en voladizo.</translation>
    </message>
    <message>
        <source>When the floating area is less than the specified threshold area,
bridge function is not available.</source>
        <translation>Si el área en voladizo es menor que el umbral indicado,
no se usa la función de puente.</translation>
    </message>
    <message>
        <source>The ratio of the bridge print speed to the reference speed.</source>
        <translation>Relación entre la velocidad de puente y la velocidad de referencia.</translation>
    </message>
    <message>
        <source>Lift the extruder or lower the platform when traveling to avoid
the extruder from bumping into the model.</source>
        <translation>Levanta el extrusor o baja la plataforma al desplazarse para evitar
que el extrusor choque con el modelo.</translation>
    </message>
    <message>
        <source>The height at which the extruder is lifted or the platform is
lowered when the extruder is traveling.</source>
        <translation>Altura a la que se levanta el extrusor o se baja la
plataforma cuando el extrusor se desplaza.</translation>
    </message>
    <message>
        <source>When the traveling distance is less than the specified value,
the Z Hop is not performed.</source>
        <translation>Si la distancia de desplazamiento es menor que el valor indicado,
no se hace el salto en Z.</translation>
    </message>
    <message>
        <source>Print one model completely and then print the next one. It can reduce the stringing
caused by the nozzle moving back and forth between models.</source>
        <translation>Imprime un modelo completo y luego el siguiente. Reduce los hilos
que causa la boquilla al ir y venir entre modelos.</translation>
    </message>
    <message>
        <source>Maximum distance from the nozzle center to the extruder border. 
In order to avoid the collision between the extruder and models, 
model spacing must be greater than this distance. If raft or brim
is enabled, the model spacing needs to be additionally increased 
by the maximum width of raft or brim.</source>
        <translation>Distancia máxima del centro de la boquilla al borde del extrusor. 
Para evitar choques entre el extrusor y los modelos, 
la separación entre modelos debe ser mayor. Si hay balsa o borde
activados, la separación debe aumentar además 
en el ancho máximo de la balsa o del borde.</translation>
    </message>
    <message>
        <source>The minimum distance from the bottom of the nozzle to the Y-axis screw. 
In order to avoid the collision between the gantry and models, only one
model is allowed to exceed this height.</source>
        <translation>Distancia mínima desde la punta de la boquilla hasta el husillo del eje Y. 
Para evitar choques entre el pórtico y los modelos, solo un
modelo puede superar esta altura.</translation>
    </message>
    <message>
        <source>Model File</source>
        <translation>Archivo de modelo</translation>
    </message>
</context>
<context>
    <name>quality</name>
    <message>
        <source>Standard</source>
        <translation>Estándar</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Fino</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rápido</translation>
    </message>
</context>
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Step up</source>
        <translation>&amp;Aumentar</translation>
    </message>
    <message>
        <source>Step &amp;down</source>
        <translation>Re&amp;ducir</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>What's This?</source>
        <translation>¿Qué es esto?</translation>
    </message>
</context>
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Selecciona color</translation>
    </message>
    <message>
        <source>Hu&amp;e:</source>
        <translation>&amp;Tono:</translation>
    </message>
    <message>
        <source>&amp;Sat:</source>
        <translation>&amp;Saturación:</translation>
    </message>
    <message>
        <source>&amp;Val:</source>
        <translation>&amp;Valor:</translation>
    </message>
    <message>
        <source>&amp;Red:</source>
        <translation>&amp;Rojo:</translation>
    </message>
    <message>
        <source>&amp;Green:</source>
        <translation>&amp;Verde:</translation>
    </message>
    <message>
        <source>Bl&amp;ue:</source>
        <translation>Az&amp;ul:</translation>
    </message>
    <message>
        <source>A&amp;lpha channel:</source>
        <translation>Canal a&amp;lfa:</translation>
    </message>
    <message>
        <source>&amp;Basic colors</source>
        <translation>Colores &amp;básicos</translation>
    </message>
    <message>
        <source>&amp;Custom colors</source>
        <translation>&amp;Colores personalizados</translation>
    </message>
    <message>
        <source>Cursor at %1, %2, color: %3
Press ESC to cancel</source>
        <translation>Cursor en %1, %2, color: %3
Presione ESC para cancelar</translation>
    </message>
    <message>
        <source>&amp;Add to Custom Colors</source>
        <translation>&amp;Añadir a los colores personalizados</translation>
    </message>
    <message>
        <source>Pick Screen Color</source>
        <translation>Tomar color de la pantalla</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All Files (*)</source>
        <translation>Todos los ficheros (*)</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Directorios</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>El fichero %1 ya existe.
¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Fichero no encontrado.
Verifique que el nombre del fichero es correcto.</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Mi equipo</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>Cambia&amp;r de nombre</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Borrar</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostrar los fic&amp;heros ocultos</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Directorio superior</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Vista de lista</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Vista detallada</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Ficheros de tipo:</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Directorio:</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Directorio no encontrado.
Verifique que el nombre del directorio es correcto.</translation>
    </message>
    <message>
        <source>'%1' is write protected.
Do you want to delete it anyway?</source>
        <translation>«%1» está protegido contra escritura.
¿Desea borrarlo de todas formas?</translation>
    </message>
    <message>
        <source>Are sure you want to delete '%1'?</source>
        <translation>¿Seguro que desea eliminar '%1'?</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>No fue posible borrar el directorio.</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Lugares recientes</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Buscar directorio</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Mostrar </translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nueva carpeta</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Seleccionar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nombre de fichero:</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Ver en:</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Crear nueva carpeta</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Todos los archivos (*.*)</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
