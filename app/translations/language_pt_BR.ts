<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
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
        <translation>Sobre o Tessor Duvire</translation>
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
        <translation>Conectar impressora</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Verificar atualizações</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Painel de controle</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Weight Estimation</source>
        <translation>Estimativa de peso</translation>
    </message>
    <message>
        <source>Convert image to stl</source>
        <translation>Converter imagem em STL</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informação</translation>
    </message>
    <message>
        <source>Machine Information</source>
        <translation>Informações da impressora</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Multi-Machine Control</source>
        <translation>Controle de várias impressoras</translation>
    </message>
    <message>
        <source>On Board Preferences</source>
        <translation>Preferências da impressora</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Reset Motherboard Completely</source>
        <translation>Redefinir placa-mãe por completo</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotação</translation>
    </message>
    <message>
        <source>Save New Profile</source>
        <translation>Salvar novo perfil</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Select a file for loading</source>
        <translation>Selecione um arquivo para carregar</translation>
    </message>
    <message>
        <source>Select type of Machine</source>
        <translation>Selecione o tipo de impressora</translation>
    </message>
    <message>
        <source>Select a path for saving file</source>
        <translation>Selecione onde salvar o arquivo</translation>
    </message>
    <message>
        <source>Select Current Connection</source>
        <translation>Selecionar conexão atual</translation>
    </message>
    <message>
        <source>Slice Information</source>
        <translation>Informações do fatiamento</translation>
    </message>
    <message>
        <source>Supports Options</source>
        <translation>Opções de suportes</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Comentários</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>Atualizar firmware</translation>
    </message>
    <message>
        <source>Set View</source>
        <translation>Definir vista</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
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
        <translation>E&amp;xibir</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Ferramentas</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Novo projeto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Salvar projeto</translation>
    </message>
    <message>
        <source>Load File...</source>
        <translation>Carregar arquivo...</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Salvar como...</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Exemplos</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Arquivos recentes</translation>
    </message>
    <message>
        <source>Clear recent files</source>
        <translation>Limpar arquivos recentes</translation>
    </message>
    <message>
        <source>Clear recent connections</source>
        <translation>Limpar conexões recentes</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Empty Undo-Stack</source>
        <translation>Esvaziar histórico de desfazer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Auto Layout All</source>
        <translation>Organizar tudo automaticamente</translation>
    </message>
    <message>
        <source>Align Models</source>
        <translation>Alinhar modelos</translation>
    </message>
    <message>
        <source>Mirror Models</source>
        <translation>Espelhar modelos</translation>
    </message>
    <message>
        <source>Mirror X</source>
        <translation>Espelhar em X</translation>
    </message>
    <message>
        <source>Mirror Y</source>
        <translation>Espelhar em Y</translation>
    </message>
    <message>
        <source>Mirror Z</source>
        <translation>Espelhar em Z</translation>
    </message>
    <message>
        <source>Repair Models</source>
        <translation>Reparar modelos</translation>
    </message>
    <message>
        <source>Supports</source>
        <translation>Suportes</translation>
    </message>
    <message>
        <source>Wiping Tower</source>
        <translation>Torre de limpeza</translation>
    </message>
    <message>
        <source>Disconnect All Connection</source>
        <translation>Desconectar todas as conexões</translation>
    </message>
    <message>
        <source>Recent Connections</source>
        <translation>Conexões recentes</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Machine Type</source>
        <translation>Tipo de impressora</translation>
    </message>
    <message>
        <source>Nozzle Size</source>
        <translation>Diâmetro do bico</translation>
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
        <translation>Vista esquerda</translation>
    </message>
    <message>
        <source>Right View</source>
        <translation>Vista direita</translation>
    </message>
    <message>
        <source>Front View</source>
        <translation>Vista frontal</translation>
    </message>
    <message>
        <source>Back View</source>
        <translation>Vista traseira</translation>
    </message>
    <message>
        <source>Show Model Outline</source>
        <translation>Mostrar contorno do modelo</translation>
    </message>
    <message>
        <source>Show Model Slice Outline</source>
        <translation>Mostrar contorno do fatiamento</translation>
    </message>
    <message>
        <source>Show Steep Overhang</source>
        <translation>Mostrar saliências íngremes</translation>
    </message>
    <message>
        <source>Enable/Disable</source>
        <translation>Ativar/Desativar</translation>
    </message>
    <message>
        <source>Set Overhang Threshold</source>
        <translation>Definir limite de saliência</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Conteúdo da ajuda</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>Fale conosco</translation>
    </message>
    <message>
        <source>Model Sharing</source>
        <translation>Compartilhar modelos</translation>
    </message>
    <message>
        <source>&amp;Homing</source>
        <translation>&amp;Ir para a origem</translation>
    </message>
    <message>
        <source>Homing All</source>
        <translation>Todos os eixos à origem</translation>
    </message>
    <message>
        <source>Homing X</source>
        <translation>X à origem</translation>
    </message>
    <message>
        <source>Homing Y</source>
        <translation>Y à origem</translation>
    </message>
    <message>
        <source>Homing Z</source>
        <translation>Z à origem</translation>
    </message>
    <message>
        <source>Center Selected Models</source>
        <translation>Centralizar modelos selecionados</translation>
    </message>
    <message>
        <source>Delete Selected Models</source>
        <translation>Excluir modelos selecionados</translation>
    </message>
    <message>
        <source>Copy Selected Models</source>
        <translation>Copiar modelos selecionados</translation>
    </message>
    <message>
        <source>Select All Models</source>
        <translation>Selecionar todos os modelos</translation>
    </message>
    <message>
        <source>Choose Right Extruder To Print</source>
        <translation>Imprimir com a extrusora direita</translation>
    </message>
    <message>
        <source>Choose Left Extruder To Print</source>
        <translation>Imprimir com a extrusora esquerda</translation>
    </message>
    <message>
        <source>Clear Platform</source>
        <translation>Limpar mesa</translation>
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
        <translation>Girar</translation>
    </message>
    <message>
        <source>On Platform</source>
        <translation>Na mesa</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centralizar</translation>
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
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Send GCode</source>
        <translation>Enviar G-code</translation>
    </message>
    <message>
        <source>Auto Supports</source>
        <translation>Suportes automáticos</translation>
    </message>
    <message>
        <source>Clear Supports</source>
        <translation>Limpar suportes</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Center X</source>
        <translation>Centralizar X</translation>
    </message>
    <message>
        <source>Center Y</source>
        <translation>Centralizar Y</translation>
    </message>
    <message>
        <source>Center Z</source>
        <translation>Centralizar Z</translation>
    </message>
    <message>
        <source>Make current position zero</source>
        <translation>Definir posição atual como zero</translation>
    </message>
    <message>
        <source>LED Color</source>
        <translation>Cor do LED</translation>
    </message>
    <message>
        <source>Turn on</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Desligar</translation>
    </message>
    <message>
        <source>Turn on LED</source>
        <translation>Ligar LED</translation>
    </message>
    <message>
        <source>Turn off LED</source>
        <translation>Desligar LED</translation>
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
        <translation>Excluir modelo</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Add Brim</source>
        <translation>Adicionar brim</translation>
    </message>
    <message>
        <source>Save Configuration</source>
        <translation>Salvar configuração</translation>
    </message>
    <message>
        <source>Add Raft</source>
        <translation>Adicionar raft</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Procurar novamente</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Restaurar padrões</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Pular esta versão</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Start Slicing</source>
        <translation>Iniciar fatiamento</translation>
    </message>
    <message>
        <source>Stop Slicing</source>
        <translation>Parar fatiamento</translation>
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
        <translation>Modo espelhado</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Polegadas</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>pol.</translation>
    </message>
    <message>
        <source>Keep parts in place</source>
        <translation>Manter as peças no lugar</translation>
    </message>
    <message>
        <source>Estimated Print Time</source>
        <translation>Tempo de impressão estimado</translation>
    </message>
    <message>
        <source>Estimated Material</source>
        <translation>Material estimado</translation>
    </message>
    <message>
        <source>Estimated Material Right</source>
        <translation>Material estimado direito</translation>
    </message>
    <message>
        <source>Estimated Material Left</source>
        <translation>Material estimado esquerdo</translation>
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
        <translation>Ociosa</translation>
    </message>
    <message>
        <source>Preheat</source>
        <translation>Pré-aquecer</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Imprimindo</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausada</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>Indo para a origem</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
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
        <translation>Convertendo imagem em STL...</translation>
    </message>
    <message>
        <source>Cutting model...</source>
        <translation>Cortando modelo...</translation>
    </message>
    <message>
        <source>Generating support structures...</source>
        <translation>Gerando estruturas de suporte...</translation>
    </message>
    <message>
        <source>Loading file</source>
        <translation>Carregando arquivo</translation>
    </message>
    <message>
        <source>Clearing motherboard...</source>
        <translation>Limpando placa-mãe...</translation>
    </message>
    <message>
        <source>Saving file</source>
        <translation>Salvando arquivo</translation>
    </message>
    <message>
        <source>Streaming printing file...</source>
        <translation>Transmitindo arquivo de impressão...</translation>
    </message>
    <message>
        <source>Sending firmware...</source>
        <translation>Enviando firmware...</translation>
    </message>
    <message>
        <source>Slicing model...</source>
        <translation>Fatiando modelo...</translation>
    </message>
    <message>
        <source>Repairing model...</source>
        <translation>Reparando modelo...</translation>
    </message>
    <message>
        <source>Select Serial</source>
        <translation>Selecionar porta serial</translation>
    </message>
    <message>
        <source>IP Address (port)</source>
        <translation>Endereço IP (porta)</translation>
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
        <translation>Falha na conexão</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Endereço IP</translation>
    </message>
    <message>
        <source>Automatic Scan</source>
        <translation>Busca automática</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Machine Detail</source>
        <translation>Detalhes da impressora</translation>
    </message>
    <message>
        <source>Please wait for get file list.</source>
        <translation>Aguarde enquanto a lista de arquivos é obtida.</translation>
    </message>
    <message>
        <source>File not obtained.</source>
        <translation>Arquivo não obtido.</translation>
    </message>
    <message>
        <source>No machine connected,please connect first!</source>
        <translation>Nenhuma impressora conectada, conecte uma primeiro!</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Mover para</translation>
    </message>
    <message>
        <source>Move To Top</source>
        <translation>Mover para o topo</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Excluir grupo</translation>
    </message>
    <message>
        <source>Rename Group</source>
        <translation>Renomear grupo</translation>
    </message>
    <message>
        <source>Rename Machine</source>
        <translation>Renomear impressora</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Novo grupo</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Nome do grupo</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Pular</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Falhou</translation>
    </message>
    <message>
        <source>Material Type</source>
        <translation>Tipo de material</translation>
    </message>
    <message>
        <source>Material Right</source>
        <translation>Material direito</translation>
    </message>
    <message>
        <source>Material Left</source>
        <translation>Material esquerdo</translation>
    </message>
    <message>
        <source>Supports Extruder</source>
        <translation>Extrusora dos suportes</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Ativar</translation>
    </message>
    <message>
        <source>Extruder</source>
        <translation>Extrusora</translation>
    </message>
    <message>
        <source>Right Extruder</source>
        <translation>Extrusora direita</translation>
    </message>
    <message>
        <source>Left Extruder</source>
        <translation>Extrusora esquerda</translation>
    </message>
    <message>
        <source>Raft</source>
        <translation>Raft</translation>
    </message>
    <message>
        <source>Wall</source>
        <translation>Parede de proteção</translation>
    </message>
    <message>
        <source>Brim</source>
        <translation>Brim</translation>
    </message>
    <message>
        <source>Slice</source>
        <translation>Fatiar</translation>
    </message>
    <message>
        <source>Slice Profile</source>
        <translation>Perfil de fatiamento</translation>
    </message>
    <message>
        <source>Layer Height Mode</source>
        <translation>Modo de altura de camada</translation>
    </message>
    <message>
        <source>Fixed Layer Height</source>
        <translation>Altura de camada fixa</translation>
    </message>
    <message>
        <source>Variable Layer Height</source>
        <translation>Altura de camada variável</translation>
    </message>
    <message>
        <source>Layer Height</source>
        <translation>Altura da camada</translation>
    </message>
    <message>
        <source>First Layer Height</source>
        <translation>Altura da primeira camada</translation>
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
        <translation>Camadas sólidas superiores</translation>
    </message>
    <message>
        <source>Bottom Solid Layers</source>
        <translation>Camadas sólidas inferiores</translation>
    </message>
    <message>
        <source>Infill</source>
        <translation>Preenchimento</translation>
    </message>
    <message>
        <source>Fill Density</source>
        <translation>Densidade de preenchimento</translation>
    </message>
    <message>
        <source>Fill Pattern</source>
        <translation>Padrão de preenchimento</translation>
    </message>
    <message>
        <source>Combine Infill</source>
        <translation>Combinar preenchimento</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linhas</translation>
    </message>
    <message>
        <source>Hexagon</source>
        <translation>Hexágono</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triângulo</translation>
    </message>
    <message>
        <source>3D Infill</source>
        <translation>Preenchimento 3D</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Velocidade</translation>
    </message>
    <message>
        <source>Print Speed</source>
        <translation>Velocidade de impressão</translation>
    </message>
    <message>
        <source>Travel Speed</source>
        <translation>Velocidade de percurso</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Mesa</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Outros</translation>
    </message>
    <message>
        <source>Automatch</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Always On</source>
        <translation>Sempre ligada</translation>
    </message>
    <message>
        <source>Always Off</source>
        <translation>Sempre desligada</translation>
    </message>
    <message>
        <source>ON (when first layer printed)</source>
        <translation>LIGADA (após a primeira camada)</translation>
    </message>
    <message>
        <source>ON (while printing raft top)</source>
        <translation>LIGADA (ao imprimir o topo do raft)</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Impressora</translation>
    </message>
    <message>
        <source>Extruder Temperature</source>
        <translation>Temperatura da extrusora</translation>
    </message>
    <message>
        <source>Right Extruder Temperature</source>
        <translation>Temperatura da extrusora direita</translation>
    </message>
    <message>
        <source>Left Extruder Temperature</source>
        <translation>Temperatura da extrusora esquerda</translation>
    </message>
    <message>
        <source>Platform Temperature</source>
        <translation>Temperatura da mesa</translation>
    </message>
    <message>
        <source>Chamber Temperature</source>
        <translation>Temperatura da câmara</translation>
    </message>
    <message>
        <source>Chamber Preheat Time</source>
        <translation>Tempo de pré-aquecimento da câmara</translation>
    </message>
    <message>
        <source>Temperature Control List</source>
        <translation>Lista de controle de temperatura</translation>
    </message>
    <message>
        <source>Control Module</source>
        <translation>Módulo de controle</translation>
    </message>
    <message>
        <source>Chamber</source>
        <translation>Câmara</translation>
    </message>
    <message>
        <source>Start Layer</source>
        <translation>Camada inicial</translation>
    </message>
    <message>
        <source>End Layer</source>
        <translation>Camada final</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Camada</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Porcentagem</translation>
    </message>
    <message>
        <source>Slow Down First Few Layers</source>
        <translation>Desacelerar as primeiras camadas</translation>
    </message>
    <message>
        <source>First Few Layers Max Speed</source>
        <translation>Velocidade máx. das primeiras camadas</translation>
    </message>
    <message>
        <source>Retract Speed</source>
        <translation>Velocidade de retração</translation>
    </message>
    <message>
        <source>Right Retract Speed</source>
        <translation>Velocidade de retração direita</translation>
    </message>
    <message>
        <source>Left Retract Speed</source>
        <translation>Velocidade de retração esquerda</translation>
    </message>
    <message>
        <source>Extrude Speed</source>
        <translation>Velocidade de extrusão</translation>
    </message>
    <message>
        <source>Right Extrude Speed</source>
        <translation>Velocidade de extrusão direita</translation>
    </message>
    <message>
        <source>Left Extrude Speed</source>
        <translation>Velocidade de extrusão esquerda</translation>
    </message>
    <message>
        <source>Extra Restart Length</source>
        <translation>Comprimento extra ao retomar</translation>
    </message>
    <message>
        <source>Right Extra Restart Length</source>
        <translation>Comprimento extra ao retomar direito</translation>
    </message>
    <message>
        <source>Left Extra Restart Length</source>
        <translation>Comprimento extra ao retomar esquerdo</translation>
    </message>
    <message>
        <source>Infill Density Control</source>
        <translation>Controle da densidade de preenchimento</translation>
    </message>
    <message>
        <source>Density</source>
        <translation>Densidade</translation>
    </message>
    <message>
        <source>Angle Between Model</source>
        <translation>Ângulo em relação ao modelo</translation>
    </message>
    <message>
        <source>Cooling Fan Control</source>
        <translation>Controle da ventoinha</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control</source>
        <translation>Controle da ventoinha direita</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control</source>
        <translation>Controle da ventoinha esquerda</translation>
    </message>
    <message>
        <source>Cooling Fan Default Speed</source>
        <translation>Velocidade padrão da ventoinha</translation>
    </message>
    <message>
        <source>Right Cooling Fan Default Speed</source>
        <translation>Velocidade padrão da ventoinha direita</translation>
    </message>
    <message>
        <source>Left Cooling Fan Default Speed</source>
        <translation>Velocidade padrão da ventoinha esquerda</translation>
    </message>
    <message>
        <source>Cooling Fan Control List</source>
        <translation>Lista de controle da ventoinha</translation>
    </message>
    <message>
        <source>Right Cooling Fan Control List</source>
        <translation>Lista da ventoinha direita</translation>
    </message>
    <message>
        <source>Left Cooling Fan Control List</source>
        <translation>Lista da ventoinha esquerda</translation>
    </message>
    <message>
        <source>Back Fan Speed</source>
        <translation>Velocidade da ventoinha traseira</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Trajetória</translation>
    </message>
    <message>
        <source>Ironing</source>
        <translation>Passar a ferro</translation>
    </message>
    <message>
        <source>Enable Ironing</source>
        <translation>Ativar passar a ferro</translation>
    </message>
    <message>
        <source>Fuzzy Skin</source>
        <translation>Pele difusa</translation>
    </message>
    <message>
        <source>Enable Fuzzy Skin</source>
        <translation>Ativar pele difusa</translation>
    </message>
    <message>
        <source>Fuzzy Skin Outside Only</source>
        <translation>Pele difusa só por fora</translation>
    </message>
    <message>
        <source>Fuzzy Skin Thickness</source>
        <translation>Espessura da pele difusa</translation>
    </message>
    <message>
        <source>Fuzzy Skin Point Dist</source>
        <translation>Distância entre pontos da pele difusa</translation>
    </message>
    <message>
        <source>Material Shrinkage Compensation</source>
        <translation>Compensação de encolhimento do material</translation>
    </message>
    <message>
        <source>X Compensation</source>
        <translation>Compensação X</translation>
    </message>
    <message>
        <source>Y Compensation</source>
        <translation>Compensação Y</translation>
    </message>
    <message>
        <source>Z Compensation</source>
        <translation>Compensação Z</translation>
    </message>
    <message>
        <source>Z Offset</source>
        <translation>Deslocamento Z</translation>
    </message>
    <message>
        <source>Pause At Layers</source>
        <translation>Pausa em camadas</translation>
    </message>
    <message>
        <source>Pause Layers</source>
        <translation>Camadas de pausa</translation>
    </message>
    <message>
        <source>Save As New</source>
        <translation>Salvar como novo</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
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
        <translation>Digite um nome para o novo perfil</translation>
    </message>
    <message>
        <source>Profile Name</source>
        <translation>Nome do perfil</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Base Print Speed</source>
        <translation>Velocidade base de impressão</translation>
    </message>
    <message>
        <source>Minimum Speed</source>
        <translation>Velocidade mínima</translation>
    </message>
    <message>
        <source>First Layer Maximum Speed</source>
        <translation>Velocidade máx. da primeira camada</translation>
    </message>
    <message>
        <source>First Layer Maximum Travel Speed</source>
        <translation>Percurso máx. da primeira camada</translation>
    </message>
    <message>
        <source>Retraction</source>
        <translation>Retração</translation>
    </message>
    <message>
        <source>Retraction Length</source>
        <translation>Comprimento de retração</translation>
    </message>
    <message>
        <source>Right Extruder Length</source>
        <translation>Comprimento da extrusora direita</translation>
    </message>
    <message>
        <source>Right Extruder Speed</source>
        <translation>Velocidade da extrusora direita</translation>
    </message>
    <message>
        <source>Left Extruder Length</source>
        <translation>Comprimento da extrusora esquerda</translation>
    </message>
    <message>
        <source>Left Extruder Speed</source>
        <translation>Velocidade da extrusora esquerda</translation>
    </message>
    <message>
        <source>Only Retract When Crossing Outline</source>
        <translation>Retrair só ao cruzar contornos</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Perímetro</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Espessura</translation>
    </message>
    <message>
        <source>Shell Count</source>
        <translation>Número de paredes</translation>
    </message>
    <message>
        <source>Start Points</source>
        <translation>Pontos iniciais</translation>
    </message>
    <message>
        <source>closest to specific location</source>
        <translation>mais perto de um local</translation>
    </message>
    <message>
        <source>inner recess point</source>
        <translation>ponto interno rebaixado</translation>
    </message>
    <message>
        <source>use random start points</source>
        <translation>pontos iniciais aleatórios</translation>
    </message>
    <message>
        <source>Start Point Acceleration</source>
        <translation>Aceleração no ponto inicial</translation>
    </message>
    <message>
        <source>Enable Start Point Acceleration</source>
        <translation>Ativar aceleração no ponto inicial</translation>
    </message>
    <message>
        <source>Start Point Acceleration Distance</source>
        <translation>Distância de aceleração no início</translation>
    </message>
    <message>
        <source>Right Extruder X</source>
        <translation>Extrusora direita X</translation>
    </message>
    <message>
        <source>Right Extruder Y</source>
        <translation>Extrusora direita Y</translation>
    </message>
    <message>
        <source>Left Extruder X</source>
        <translation>Extrusora esquerda X</translation>
    </message>
    <message>
        <source>Left Extruder Y</source>
        <translation>Extrusora esquerda Y</translation>
    </message>
    <message>
        <source>Permit optimize start points</source>
        <translation>Permitir otimizar pontos iniciais</translation>
    </message>
    <message>
        <source>Exterior Speed</source>
        <translation>Velocidade externa</translation>
    </message>
    <message>
        <source>Exterior Maximum Speed</source>
        <translation>Velocidade externa máxima</translation>
    </message>
    <message>
        <source>Visible Interior Speed</source>
        <translation>Velocidade interna visível</translation>
    </message>
    <message>
        <source>Visible Interior Max Speed</source>
        <translation>Velocidade interna visível máx.</translation>
    </message>
    <message>
        <source>Invisible Interior Speed</source>
        <translation>Velocidade interna oculta</translation>
    </message>
    <message>
        <source>Invisible Interior Max Speed</source>
        <translation>Velocidade interna oculta máx.</translation>
    </message>
    <message>
        <source>Shell Print Order</source>
        <translation>Ordem de impressão das paredes</translation>
    </message>
    <message>
        <source>from inner to outer</source>
        <translation>de dentro para fora</translation>
    </message>
    <message>
        <source>from outer to inner</source>
        <translation>de fora para dentro</translation>
    </message>
    <message>
        <source>anti-overrush deceleration</source>
        <translation>desaceleração contra sobressinal</translation>
    </message>
    <message>
        <source>Start Angle</source>
        <translation>Ângulo inicial</translation>
    </message>
    <message>
        <source>Cross Angle</source>
        <translation>Ângulo de cruzamento</translation>
    </message>
    <message>
        <source>Overlap Perimeter</source>
        <translation>Sobreposição de perímetros</translation>
    </message>
    <message>
        <source>Vase Mode</source>
        <translation>Modo vaso</translation>
    </message>
    <message>
        <source>Solid Speed</source>
        <translation>Velocidade do sólido</translation>
    </message>
    <message>
        <source>Sparse Speed</source>
        <translation>Velocidade do esparso</translation>
    </message>
    <message>
        <source>Maximum Solid Combine</source>
        <translation>Combinação máx. do sólido</translation>
    </message>
    <message>
        <source>Maximum Sparse Combine</source>
        <translation>Combinação máx. do esparso</translation>
    </message>
    <message>
        <source>Combine Area Threshold</source>
        <translation>Limite de área para combinar</translation>
    </message>
    <message>
        <source>Strength Infill</source>
        <translation>Preenchimento de reforço</translation>
    </message>
    <message>
        <source>Interval Layers</source>
        <translation>Intervalo de camadas</translation>
    </message>
    <message>
        <source>Solid Layers</source>
        <translation>Camadas sólidas</translation>
    </message>
    <message>
        <source>Select Extruder</source>
        <translation>Selecionar extrusora</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Space to Model (X/Y)</source>
        <translation>Distância do modelo (X/Y)</translation>
    </message>
    <message>
        <source>Auto Setup Z Hop</source>
        <translation>Ajustar salto em Z automaticamente</translation>
    </message>
    <message>
        <source>Space to Model (Z)</source>
        <translation>Distância do modelo (Z)</translation>
    </message>
    <message>
        <source>Above Raft Extrusion Ratio</source>
        <translation>Taxa de extrusão sobre o raft</translation>
    </message>
    <message>
        <source>Above Raft Maximum Speed</source>
        <translation>Velocidade máx. sobre o raft</translation>
    </message>
    <message>
        <source>Space to Raft (Z)</source>
        <translation>Distância do raft (Z)</translation>
    </message>
    <message>
        <source>Path Shape</source>
        <translation>Forma da trajetória</translation>
    </message>
    <message>
        <source>Polyline</source>
        <translation>Zigue-zague</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>Path Density</source>
        <translation>Densidade da trajetória</translation>
    </message>
    <message>
        <source>Path Space</source>
        <translation>Espaçamento da trajetória</translation>
    </message>
    <message>
        <source>Path Angle</source>
        <translation>Ângulo da trajetória</translation>
    </message>
    <message>
        <source>Support Thickness</source>
        <translation>Espessura do suporte</translation>
    </message>
    <message>
        <source>Top Solid Density</source>
        <translation>Densidade do teto sólido</translation>
    </message>
    <message>
        <source>Horizontal Expansion</source>
        <translation>Expansão horizontal</translation>
    </message>
    <message>
        <source>Print Outline</source>
        <translation>Imprimir contorno</translation>
    </message>
    <message>
        <source>Enable Raft</source>
        <translation>Ativar raft</translation>
    </message>
    <message>
        <source>Bottom Layer</source>
        <translation>Camada inferior</translation>
    </message>
    <message>
        <source>Middle Layers</source>
        <translation>Camadas intermediárias</translation>
    </message>
    <message>
        <source>Top Layers</source>
        <translation>Camadas superiores</translation>
    </message>
    <message>
        <source>Additions</source>
        <translation>Adicionais</translation>
    </message>
    <message>
        <source>Pre-extrusion</source>
        <translation>Pré-extrusão</translation>
    </message>
    <message>
        <source>Enable Pre-extrusion</source>
        <translation>Ativar pré-extrusão</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Margem</translation>
    </message>
    <message>
        <source>Path Length</source>
        <translation>Comprimento da trajetória</translation>
    </message>
    <message>
        <source>Enable Wall</source>
        <translation>Ativar parede de proteção</translation>
    </message>
    <message>
        <source>Generate Wall inside holes</source>
        <translation>Gerar parede dentro de furos</translation>
    </message>
    <message>
        <source>Enable Brim</source>
        <translation>Ativar brim</translation>
    </message>
    <message>
        <source>Brim Layers</source>
        <translation>Camadas do brim</translation>
    </message>
    <message>
        <source>Generate Brim inside holes</source>
        <translation>Gerar brim dentro de furos</translation>
    </message>
    <message>
        <source>Cooling</source>
        <translation>Resfriamento</translation>
    </message>
    <message>
        <source>Decelerate/Delay For Filament Cooling</source>
        <translation>Desacelerar/esperar para resfriar o filamento</translation>
    </message>
    <message>
        <source>Deceleration Area Threshold</source>
        <translation>Limite de área para desacelerar</translation>
    </message>
    <message>
        <source>Delay Area Threshold</source>
        <translation>Limite de área para esperar</translation>
    </message>
    <message>
        <source>Maximum Delay Time</source>
        <translation>Tempo máximo de espera</translation>
    </message>
    <message>
        <source>Back Fan Status</source>
        <translation>Estado da ventoinha traseira</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>Bridge</source>
        <translation>Ponte</translation>
    </message>
    <message>
        <source>Enable Bridge</source>
        <translation>Ativar pontes</translation>
    </message>
    <message>
        <source>Bridge Area Threshold</source>
        <translation>Limite de área de ponte</translation>
    </message>
    <message>
        <source>Path Width</source>
        <translation>Largura da trajetória</translation>
    </message>
    <message>
        <source>Path Precision</source>
        <translation>Precisão da trajetória</translation>
    </message>
    <message>
        <source>Extrusion Ratio</source>
        <translation>Taxa de extrusão</translation>
    </message>
    <message>
        <source>First Layer Extrusion Ratio</source>
        <translation>Taxa de extrusão da primeira camada</translation>
    </message>
    <message>
        <source>Dimensional Adjustments</source>
        <translation>Ajustes dimensionais</translation>
    </message>
    <message>
        <source>Enable Adjustments</source>
        <translation>Ativar ajustes</translation>
    </message>
    <message>
        <source>External Compensation</source>
        <translation>Compensação externa</translation>
    </message>
    <message>
        <source>Internal Compensation</source>
        <translation>Compensação interna</translation>
    </message>
    <message>
        <source>Z Hop</source>
        <translation>Salto em Z</translation>
    </message>
    <message>
        <source>Z Hop Mode</source>
        <translation>Modo do salto em Z</translation>
    </message>
    <message>
        <source>Always Enable</source>
        <translation>Sempre ativado</translation>
    </message>
    <message>
        <source>Always Disable</source>
        <translation>Sempre desativado</translation>
    </message>
    <message>
        <source>Enable When Cross Outline</source>
        <translation>Ativar ao cruzar contornos</translation>
    </message>
    <message>
        <source>Z Hop Height</source>
        <translation>Altura do salto em Z</translation>
    </message>
    <message>
        <source>Z Hop Minimum Distance</source>
        <translation>Distância mínima do salto em Z</translation>
    </message>
    <message>
        <source>Sequential Printing</source>
        <translation>Impressão sequencial</translation>
    </message>
    <message>
        <source>Enable Sequential Printing</source>
        <translation>Ativar impressão sequencial</translation>
    </message>
    <message>
        <source>Nozzle Margin X</source>
        <translation>Margem do bico X</translation>
    </message>
    <message>
        <source>Nozzle Margin Y</source>
        <translation>Margem do bico Y</translation>
    </message>
    <message>
        <source>Right Nozzle Margin X</source>
        <translation>Margem do bico direito X</translation>
    </message>
    <message>
        <source>Right Nozzle Margin Y</source>
        <translation>Margem do bico direito Y</translation>
    </message>
    <message>
        <source>Left Nozzle Margin X</source>
        <translation>Margem do bico esquerdo X</translation>
    </message>
    <message>
        <source>Left Nozzle Margin Y</source>
        <translation>Margem do bico esquerdo Y</translation>
    </message>
    <message>
        <source>Gantry Height</source>
        <translation>Altura do pórtico</translation>
    </message>
    <message>
        <source>Machine Name</source>
        <translation>Nome da impressora</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Versão do firmware</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Número de série</translation>
    </message>
    <message>
        <source>Machine Size</source>
        <translation>Tamanho da impressora</translation>
    </message>
    <message>
        <source>Extruder Count</source>
        <translation>Número de extrusoras</translation>
    </message>
    <message>
        <source>Jog Controls</source>
        <translation>Controle manual</translation>
    </message>
    <message>
        <source>Jog Mode</source>
        <translation>Modo de movimento</translation>
    </message>
    <message>
        <source>Continuous Jog</source>
        <translation>Movimento contínuo</translation>
    </message>
    <message>
        <source>X Right</source>
        <translation>X direita</translation>
    </message>
    <message>
        <source>X Left</source>
        <translation>X esquerda</translation>
    </message>
    <message>
        <source>X/Y Speed</source>
        <translation>Velocidade X/Y</translation>
    </message>
    <message>
        <source>Z Speed</source>
        <translation>Velocidade Z</translation>
    </message>
    <message>
        <source>Limit Switch</source>
        <translation>Chave de fim de curso</translation>
    </message>
    <message>
        <source>X Maximum Switch</source>
        <translation>Fim de curso X máx.</translation>
    </message>
    <message>
        <source>Y Maximum Switch</source>
        <translation>Fim de curso Y máx.</translation>
    </message>
    <message>
        <source>Z Maximum Switch</source>
        <translation>Fim de curso Z máx.</translation>
    </message>
    <message>
        <source>Z Minimum Switch</source>
        <translation>Fim de curso Z mín.</translation>
    </message>
    <message>
        <source>Filament Detect</source>
        <translation>Detecção de filamento</translation>
    </message>
    <message>
        <source>Filament Status</source>
        <translation>Estado do filamento</translation>
    </message>
    <message>
        <source>Filament Loaded</source>
        <translation>Filamento carregado</translation>
    </message>
    <message>
        <source>Filament Unoaded</source>
        <translation>Filamento descarregado</translation>
    </message>
    <message>
        <source>Triggered</source>
        <translation>Acionado</translation>
    </message>
    <message>
        <source>Not Triggered</source>
        <translation>Não acionado</translation>
    </message>
    <message>
        <source>Stepper Motor Controls</source>
        <translation>Controle dos motores de passo</translation>
    </message>
    <message>
        <source>Servo Controls</source>
        <translation>Controle dos servos</translation>
    </message>
    <message>
        <source>Extruder Controls</source>
        <translation>Controle da extrusora</translation>
    </message>
    <message>
        <source>Motor Speed (RPM)</source>
        <translation>Velocidade do motor (RPM)</translation>
    </message>
    <message>
        <source>Extrude Duration</source>
        <translation>Duração da extrusão</translation>
    </message>
    <message>
        <source>Motor Controls</source>
        <translation>Controle dos motores</translation>
    </message>
    <message>
        <source>Temperature Controls</source>
        <translation>Controle de temperatura</translation>
    </message>
    <message>
        <source>Temperature Plot</source>
        <translation>Gráfico de temperatura</translation>
    </message>
    <message>
        <source>When Extruder and Platform are both need to heat up, Extruder will NOT heat up until Platform reach the given temperature.</source>
        <translation>Quando a extrusora e a mesa precisam aquecer, a extrusora NÃO aquece até que a mesa atinja a temperatura definida.</translation>
    </message>
    <message>
        <source>Supports Type</source>
        <translation>Tipo de suporte</translation>
    </message>
    <message>
        <source>Treelike</source>
        <translation>Em árvore</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Overhang Threshold</source>
        <translation>Limite de saliência</translation>
    </message>
    <message>
        <source>Post Diameter</source>
        <translation>Diâmetro do poste</translation>
    </message>
    <message>
        <source>Base Diameter</source>
        <translation>Diâmetro da base</translation>
    </message>
    <message>
        <source>Base Height</source>
        <translation>Altura da base</translation>
    </message>
    <message>
        <source>Pillar Size</source>
        <translation>Tamanho do pilar</translation>
    </message>
    <message>
        <source>Touch Platform Only</source>
        <translation>Apoiar só na mesa</translation>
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
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Base Size</source>
        <translation>Tamanho da base</translation>
    </message>
    <message>
        <source>Shell Thickness</source>
        <translation>Espessura da parede</translation>
    </message>
    <message>
        <source>Auto layout newly-imported model</source>
        <translation>Organizar automaticamente modelos importados</translation>
    </message>
    <message>
        <source>Check for Updates after start up</source>
        <translation>Verificar atualizações ao iniciar</translation>
    </message>
    <message>
        <source>Basic Mode</source>
        <translation>Modo básico</translation>
    </message>
    <message>
        <source>Expert Mode</source>
        <translation>Modo avançado</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Meio</translation>
    </message>
    <message>
        <source>Preferred Extruder</source>
        <translation>Extrusora preferida</translation>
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
        <translation>Pote</translation>
    </message>
    <message>
        <source>Lamp</source>
        <translation>Luminária</translation>
    </message>
    <message>
        <source>Seal</source>
        <translation>Carimbo</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>Darker is thicker</source>
        <translation>Mais escuro é mais grosso</translation>
    </message>
    <message>
        <source>Lighter is thicker</source>
        <translation>Mais claro é mais grosso</translation>
    </message>
    <message>
        <source>Equatorial Diameter</source>
        <translation>Diâmetro equatorial</translation>
    </message>
    <message>
        <source>Base Thickness</source>
        <translation>Espessura da base</translation>
    </message>
    <message>
        <source>Maximum Thickness</source>
        <translation>Espessura máxima</translation>
    </message>
    <message>
        <source>Pattern Thickness</source>
        <translation>Espessura do relevo</translation>
    </message>
    <message>
        <source>Top Solid Thickness</source>
        <translation>Espessura sólida superior</translation>
    </message>
    <message>
        <source>Bottom Solid Thickness</source>
        <translation>Espessura sólida inferior</translation>
    </message>
    <message>
        <source>Width (X)</source>
        <translation>Largura (X)</translation>
    </message>
    <message>
        <source>Depth (Y)</source>
        <translation>Profundidade (Y)</translation>
    </message>
    <message>
        <source>Height (Z)</source>
        <translation>Altura (Z)</translation>
    </message>
    <message>
        <source>Top Diameter</source>
        <translation>Diâmetro superior</translation>
    </message>
    <message>
        <source>Bottom Diameter</source>
        <translation>Diâmetro inferior</translation>
    </message>
    <message>
        <source>Enable Ellipsoid</source>
        <translation>Ativar elipsoide</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>bits</translation>
    </message>
    <message>
        <source>Tessor Duvire Works, all rights reserved.</source>
        <translation>Tessor Duvire Works, todos os direitos reservados.</translation>
    </message>
    <message>
        <source>Change Logs</source>
        <translation>Registro de alterações</translation>
    </message>
    <message>
        <source>Filament Length</source>
        <translation>Comprimento do filamento</translation>
    </message>
    <message>
        <source>Material Density</source>
        <translation>Densidade do material</translation>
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
        <translation>Sugestão</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>Feedback Content</source>
        <translation>Conteúdo do comentário</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anexos</translation>
    </message>
    <message>
        <source>Send log files</source>
        <translation>Enviar arquivos de log</translation>
    </message>
    <message>
        <source>Your Email</source>
        <translation>Seu e-mail</translation>
    </message>
    <message>
        <source>Choose attached files</source>
        <translation>Escolher anexos</translation>
    </message>
    <message>
        <source>Sending feedback now...</source>
        <translation>Enviando comentários...</translation>
    </message>
    <message>
        <source>Checking network connection...</source>
        <translation>Verificando a conexão de rede...</translation>
    </message>
    <message>
        <source>Extruder Distance</source>
        <translation>Distância entre extrusoras</translation>
    </message>
    <message>
        <source>Machine Name (32 Bytes)</source>
        <translation>Nome da impressora (32 bytes)</translation>
    </message>
    <message>
        <source>Please update the firmware to the latest version on the printer, otherwise the machine name modification may fail.</source>
        <translation>Atualize o firmware da impressora para a versão mais recente; caso contrário, a alteração do nome da impressora pode falhar.</translation>
    </message>
    <message>
        <source>Structure</source>
        <translation>Estrutura</translation>
    </message>
    <message>
        <source>Only Current Layer</source>
        <translation>Somente a camada atual</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Camadas</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Etapas</translation>
    </message>
    <message>
        <source>Solid Fill</source>
        <translation>Preenchimento sólido</translation>
    </message>
    <message>
        <source>Inner Shell</source>
        <translation>Parede interna</translation>
    </message>
    <message>
        <source>Outer Shell</source>
        <translation>Parede externa</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Percurso</translation>
    </message>
    <message>
        <source>Close Preview</source>
        <translation>Fechar prévia</translation>
    </message>
    <message>
        <source>Slice Preview</source>
        <translation>Prévia do fatiamento</translation>
    </message>
    <message>
        <source>Local Save</source>
        <translation>Salvamento local</translation>
    </message>
    <message>
        <source>Save To Local</source>
        <translation>Salvar localmente</translation>
    </message>
    <message>
        <source>Send To Printer</source>
        <translation>Enviar para a impressora</translation>
    </message>
    <message>
        <source>Slice File Name</source>
        <translation>Nome do arquivo fatiado</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>Verificando atualizações...</translation>
    </message>
    <message>
        <source>Don't show this message again</source>
        <translation>Não mostrar esta mensagem novamente</translation>
    </message>
    <message>
        <source>Gcode Filename</source>
        <translation>Nome do arquivo G-code</translation>
    </message>
    <message>
        <source>No Models Selected, Select a Model to Edit It.</source>
        <translation>Nenhum modelo selecionado. Selecione um modelo para editá-lo.</translation>
    </message>
    <message>
        <source>The current connection has been disconnected. Please re-select the current connection.</source>
        <translation>A conexão atual foi desconectada. Selecione novamente a conexão atual.</translation>
    </message>
    <message>
        <source>Select Firmware</source>
        <translation>Selecionar firmware</translation>
    </message>
    <message>
        <source>Please select the machine type first.</source>
        <translation>Selecione primeiro o tipo de impressora.</translation>
    </message>
    <message>
        <source>Surface to Platform</source>
        <translation>Superfície na mesa</translation>
    </message>
    <message>
        <source>Space Between Models</source>
        <translation>Espaço entre modelos</translation>
    </message>
    <message>
        <source>Uniform Scaling</source>
        <translation>Escala uniforme</translation>
    </message>
    <message>
        <source>Base Information</source>
        <translation>Informações básicas</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Progresso</translation>
    </message>
    <message>
        <source>File Memory List</source>
        <translation>Lista de arquivos na memória</translation>
    </message>
    <message>
        <source>The current camera is off</source>
        <translation>A câmera está desligada</translation>
    </message>
    <message>
        <source>Abnormal connection of camera 
 unable to display </source>
        <translation>Conexão anormal da câmera 
 não é possível exibir </translation>
    </message>
    <message>
        <source>Duplicate Count</source>
        <translation>Número de cópias</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renomear</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nome do arquivo</translation>
    </message>
    <message>
        <source>Current Print Layer</source>
        <translation>Camada de impressão atual</translation>
    </message>
    <message>
        <source>Something went wrong during generating supports!</source>
        <translation>Ocorreu um erro ao gerar os suportes!</translation>
    </message>
    <message>
        <source>An error occurred while accessing the server.</source>
        <translation>Ocorreu um erro ao acessar o servidor.</translation>
    </message>
    <message>
        <source>Brims of models will overlap. Please make space between models bigger.</source>
        <translation>Os brims dos modelos vão se sobrepor. Aumente o espaço entre os modelos.</translation>
    </message>
    <message>
        <source>Once cleared, you cannot undo or redo the previous steps. Are you sure to clear undo stack?</source>
        <translation>Depois de esvaziar, não será possível desfazer nem refazer as etapas anteriores. Deseja mesmo esvaziar o histórico?</translation>
    </message>
    <message>
        <source>Do you want to abort printing?</source>
        <translation>Deseja abortar a impressão?</translation>
    </message>
    <message>
        <source>Saving file task is in progress, do you want to abort it?</source>
        <translation>Um arquivo está sendo salvo. Deseja abortar?</translation>
    </message>
    <message>
        <source>Printing file is sending, do you want to abort?</source>
        <translation>O arquivo de impressão está sendo enviado. Deseja abortar?</translation>
    </message>
    <message>
        <source>Slice task is in progress, do you want to abort it?</source>
        <translation>O fatiamento está em andamento. Deseja abortá-lo?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly on the single extruder printer, do you want to delete wiping tower?</source>
        <translation>A torre de limpeza de extrusora dupla não é impressa corretamente em uma impressora de extrusora única. Deseja excluir a torre de limpeza?</translation>
    </message>
    <message>
        <source>The dual extruder wiping tower cannot print correctly under the Mirror or Duplicate mode, do you want to delete wiping tower?</source>
        <translation>A torre de limpeza de extrusora dupla não é impressa corretamente no modo espelhado ou duplicado. Deseja excluir a torre de limpeza?</translation>
    </message>
    <message>
        <source>Do you want to delete selected group?</source>
        <translation>Deseja excluir o grupo selecionado?</translation>
    </message>
    <message>
        <source>Tips:When deleting the group, all the machines in the group will also be deleted!</source>
        <translation>Dica: ao excluir o grupo, todas as impressoras do grupo também serão excluídas!</translation>
    </message>
    <message>
        <source>Warning: Running your extruder at a high temperature for a long time may damage the extruder (Over %1). Is it continuing to slice?</source>
        <translation>Aviso: usar a extrusora em alta temperatura (acima de %1) por muito tempo pode danificá-la. Continuar o fatiamento?</translation>
    </message>
    <message>
        <source>NOW extruder temperature is over %1 please make sure that the nozzle of printer is specific high-temperature nozzle; Otherwise it will cause damage to the 3D Printer. Is it continuing to slice?</source>
        <translation>A temperatura da extrusora está acima de %1. Verifique se o bico da impressora é um bico especial para alta temperatura; caso contrário, a impressora 3D será danificada. Continuar o fatiamento?</translation>
    </message>
    <message>
        <source>The wiping tower number is be setted 2, but there is only one wiping tower added. Continuously slice for two extruders by using one wipper tower?</source>
        <translation>O número de torres de limpeza está definido como 2, mas só uma foi adicionada. Continuar fatiando para duas extrusoras com uma única torre de limpeza?</translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to overwrite it?</source>
        <translation>O arquivo %1 já existe. Deseja substituí-lo?</translation>
    </message>
    <message>
        <source>Auto Supports will delete current supports, sure to continue?</source>
        <translation>Os suportes automáticos vão excluir os suportes atuais. Deseja continuar?</translation>
    </message>
    <message>
        <source>Are you Sure to remove profile &quot;%1&quot;?</source>
        <translation>Deseja mesmo remover o perfil &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>If the model with treelike support is saved in %1 file, Tessor Duvire will not able to distinguish between the original model and the support after being reloaded, which will eventually influence the printing quality. Are you sure you would do that?</source>
        <translation>Se o modelo com suportes em árvore for salvo em um arquivo %1, o Tessor Duvire não conseguirá distinguir o modelo original dos suportes ao recarregá-lo, o que prejudicará a qualidade de impressão. Deseja mesmo fazer isso?</translation>
    </message>
    <message>
        <source>If the model with linear supports is saved as %1 format, the part will be saved without the supports. Are you sure you would do that?</source>
        <translation>Se o modelo com suportes lineares for salvo no formato %1, a peça será salva sem os suportes. Deseja mesmo fazer isso?</translation>
    </message>
    <message>
        <source>Please make sure there is a &quot;sys&quot; folder in the root directory in SD card when updating the firmware.</source>
        <translation>Ao atualizar o firmware, verifique se há uma pasta &quot;sys&quot; na raiz do cartão SD.</translation>
    </message>
    <message>
        <source>Upgrading firmware might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>Atualizar o firmware pode interromper o trabalho da impressora; verifique se ela está ociosa.</translation>
    </message>
    <message>
        <source>Clearing motherboard might interrupt the printer's task, ensure your printer is in an idle state.</source>
        <translation>Limpar a placa-mãe pode interromper o trabalho da impressora; verifique se ela está ociosa.</translation>
    </message>
    <message>
        <source>Network error!</source>
        <translation>Erro de rede!</translation>
    </message>
    <message>
        <source>Connect failed!</source>
        <translation>Falha na conexão!</translation>
    </message>
    <message>
        <source>Convert image to stl failed!</source>
        <translation>Falha ao converter a imagem em STL!</translation>
    </message>
    <message>
        <source>Something went wrong during Cutting model!</source>
        <translation>Ocorreu um erro ao cortar o modelo!</translation>
    </message>
    <message>
        <source>The extruder will collide with models when printing one at a time. Please make space between models bigger.</source>
        <translation>Na impressão um a um, a extrusora vai colidir com os modelos. Aumente o espaço entre os modelos.</translation>
    </message>
    <message>
        <source>A new version of the firmware has been downloaded, you can upgrade it now.</source>
        <translation>Uma nova versão do firmware foi baixada; você pode atualizá-la agora.</translation>
    </message>
    <message>
        <source>Firmware has been uploaded, reboot your printer to complete the update.</source>
        <translation>O firmware foi transferido; reinicie a impressora para concluir a atualização.</translation>
    </message>
    <message>
        <source>Firmware has successfully uploaded to the printer. Please follow the directions on the printer's display to complete the upgrade.</source>
        <translation>O firmware foi transferido para a impressora. Siga as instruções na tela da impressora para concluir a atualização.</translation>
    </message>
    <message>
        <source>The printing file is out of the print range, the printer cannot print it. </source>
        <translation>O arquivo de impressão está fora da área de impressão; a impressora não pode imprimi-lo. </translation>
    </message>
    <message>
        <source>The gantry will collide with models when printing one at a time. Please lower the models.</source>
        <translation>Na impressão um a um, o pórtico vai colidir com os modelos. Diminua a altura dos modelos.</translation>
    </message>
    <message>
        <source>A group with this name already exists.</source>
        <translation>Já existe um grupo com este nome.</translation>
    </message>
    <message>
        <source>Profile import failed.</source>
        <translation>Falha ao importar o perfil.</translation>
    </message>
    <message>
        <source>Profile import completed.</source>
        <translation>Importação do perfil concluída.</translation>
    </message>
    <message>
        <source>Invalid group name entered.</source>
        <translation>Nome de grupo inválido.</translation>
    </message>
    <message>
        <source>Invalid profile name entered.</source>
        <translation>Nome de perfil inválido.</translation>
    </message>
    <message>
        <source>The setting of current layer repeats.</source>
        <translation>A configuração da camada atual está repetida.</translation>
    </message>
    <message>
        <source>The current layer data has been set.</source>
        <translation>Os dados da camada atual já foram definidos.</translation>
    </message>
    <message>
        <source>Load file failed</source>
        <translation>Falha ao carregar o arquivo</translation>
    </message>
    <message>
        <source>Not support open multiple files once a time, except that file type is STL or OBJ or 3MF or SLC.</source>
        <translation>Não é possível abrir vários arquivos de uma vez, exceto se forem STL, OBJ, 3MF ou SLC.</translation>
    </message>
    <message>
        <source>This machine is already connected.</source>
        <translation>Esta impressora já está conectada.</translation>
    </message>
    <message>
        <source>Machine is busy, pending...</source>
        <translation>A impressora está ocupada, aguardando...</translation>
    </message>
    <message>
        <source>This machine has been occupied.</source>
        <translation>Esta impressora está ocupada.</translation>
    </message>
    <message>
        <source>Machine name can not be blank.</source>
        <translation>O nome da impressora não pode ficar em branco.</translation>
    </message>
    <message>
        <source>The max number of group is 8.</source>
        <translation>O número máximo de grupos é 8.</translation>
    </message>
    <message>
        <source>Errors has occured to the model. You can</source>
        <translation>Ocorreram erros no modelo. Você pode</translation>
    </message>
    <message>
        <source>This model is off the platform, do you want to put it on the platform?</source>
        <translation>Este modelo está fora da mesa; deseja colocá-lo sobre a mesa?</translation>
    </message>
    <message>
        <source>X-axis print range is %1mm when printing with two extruders.</source>
        <translation>Ao imprimir com duas extrusoras, a área de impressão em X é de %1mm.</translation>
    </message>
    <message>
        <source>Continue to slice or not when the model is out of the print range after enabling any of these functions (Raft, Support Horizontal Expansion, Fuzzy Skin, External Compensation, Material Shrinkage Compensation, Z Compensation or Z Hop)?</source>
        <translation>Continuar o fatiamento mesmo com o modelo fora da área de impressão após ativar alguma destas funções (raft, expansão horizontal do suporte, pele difusa, compensação externa, compensação de encolhimento do material, compensação Z ou salto em Z)?</translation>
    </message>
    <message>
        <source>Models are off the platform, do you want to continue slicing?</source>
        <translation>Há modelos fora da mesa; deseja continuar o fatiamento?</translation>
    </message>
    <message>
        <source>The model has been repaired.</source>
        <translation>O modelo foi reparado.</translation>
    </message>
    <message>
        <source>The Wiping Tower is off the platform, do you want to continue slicing?</source>
        <translation>A torre de limpeza está fora da mesa; deseja continuar o fatiamento?</translation>
    </message>
    <message>
        <source>No available cut plane. Draw a plane with your mouse first and then use the Cut function.</source>
        <translation>Nenhum plano de corte disponível. Desenhe primeiro um plano com o mouse e depois use a função Cortar.</translation>
    </message>
    <message>
        <source>No firmware available.</source>
        <translation>Nenhum firmware disponível.</translation>
    </message>
    <message>
        <source>No machine available.</source>
        <translation>Nenhuma impressora disponível.</translation>
    </message>
    <message>
        <source>No machine available, please connect %1 with USB before use &quot;Update Firmware&quot; function.</source>
        <translation>Nenhuma impressora disponível; conecte %1 por USB antes de usar a função &quot;Atualizar firmware&quot;.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to use both extruders.</source>
        <translation>A impressão um a um não permite usar as duas extrusoras.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support to pause at heights.</source>
        <translation>A impressão um a um não permite pausas em alturas.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wiping Tower.</source>
        <translation>A impressão um a um não permite torre de limpeza.</translation>
    </message>
    <message>
        <source>Printing one at a time does not support Wall.</source>
        <translation>A impressão um a um não permite parede de proteção.</translation>
    </message>
    <message>
        <source>File missing or can't find any application to open the %1 file.</source>
        <translation>Arquivo ausente ou nenhum aplicativo encontrado para abrir o arquivo %1.</translation>
    </message>
    <message>
        <source>Open image failed!</source>
        <translation>Falha ao abrir a imagem!</translation>
    </message>
    <message>
        <source>Out of memory!</source>
        <translation>Memória insuficiente!</translation>
    </message>
    <message>
        <source>Out of memory! You can have a try by clicking [Edit]--[Clear Undo-Stack] to release memory.</source>
        <translation>Memória insuficiente! Tente liberar memória clicando em [Editar]--[Esvaziar histórico de desfazer].</translation>
    </message>
    <message>
        <source>Pre-extrusions of models will overlap. Please make space between models bigger.</source>
        <translation>As pré-extrusões dos modelos vão se sobrepor. Aumente o espaço entre os modelos.</translation>
    </message>
    <message>
        <source>A profile with this name already exists.</source>
        <translation>Já existe um perfil com este nome.</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Treelike Supports onto the plate. Would you like to add a Raft or Brim?</source>
        <translation>Recomenda-se um raft ou brim para fixar os suportes em árvore na mesa. Deseja adicionar um raft ou brim?</translation>
    </message>
    <message>
        <source>A Raft or Brim is suggested for fixing Walls onto the plate. Would you like to add a Raft or Brim ?</source>
        <translation>Recomenda-se um raft ou brim para fixar as paredes de proteção na mesa. Deseja adicionar um raft ou brim ?</translation>
    </message>
    <message>
        <source>Add wall or not? Suggest that add wall to scrape oozing from idle extruder in dual extrusion printing.</source>
        <translation>Adicionar parede de proteção? Na impressão com extrusão dupla, recomenda-se a parede para limpar o escorrimento da extrusora ociosa.</translation>
    </message>
    <message>
        <source>Dual-extrusion models will not print correctly on a single-extruder printer. Convert to print with a single extruder?</source>
        <translation>Modelos de extrusão dupla não são impressos corretamente em uma impressora de extrusora única. Converter para imprimir com uma extrusora?</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, convert to print with a single extruder?</source>
        <translation>Esta impressora não suporta extrusoras duplas independentes; converter para imprimir com uma extrusora?</translation>
    </message>
    <message>
        <source>Different types of supports cannot exist at the same time, do you want to delete existing supports then change supports type?</source>
        <translation>Suportes de tipos diferentes não podem coexistir. Deseja excluir os suportes existentes e mudar o tipo de suporte?</translation>
    </message>
    <message>
        <source>Save changes to this file before closing?</source>
        <translation>Salvar as alterações deste arquivo antes de fechar?</translation>
    </message>
    <message>
        <source>Rafts of models will overlap. Please make space between models bigger.</source>
        <translation>Os rafts dos modelos vão se sobrepor. Aumente o espaço entre os modelos.</translation>
    </message>
    <message>
        <source>Failed to remove file %1. Try again with a different file name.</source>
        <translation>Falha ao remover o arquivo %1. Tente novamente com outro nome de arquivo.</translation>
    </message>
    <message>
        <source>Something went wrong during repairing model!</source>
        <translation>Ocorreu um erro ao reparar o modelo!</translation>
    </message>
    <message>
        <source>Error occurred when clearing motherboard!</source>
        <translation>Ocorreu um erro ao limpar a placa-mãe!</translation>
    </message>
    <message>
        <source>Clear motherboard completed.</source>
        <translation>Limpeza da placa-mãe concluída.</translation>
    </message>
    <message>
        <source>Save file failed</source>
        <translation>Falha ao salvar o arquivo</translation>
    </message>
    <message>
        <source>The name length of %1 reaches the 36-byte limit, please shorten the length and reload the file before printing.</source>
        <translation>O nome de %1 atinge o limite de 36 bytes; encurte-o e recarregue o arquivo antes de imprimir.</translation>
    </message>
    <message>
        <source>The file name is over 36 bytes to send to 3D printer by USB or Wi-Fi connection. shorten the name to %1?</source>
        <translation>O nome do arquivo passa de 36 bytes para envio à impressora 3D por USB ou Wi-Fi. Encurtar o nome para %1?</translation>
    </message>
    <message>
        <source>Something went wrong during sending firmware!</source>
        <translation>Ocorreu um erro ao enviar o firmware!</translation>
    </message>
    <message>
        <source>Something went wrong during sending printing file!</source>
        <translation>Ocorreu um erro ao enviar o arquivo de impressão!</translation>
    </message>
    <message>
        <source>Something went wrong during slicing!</source>
        <translation>Ocorreu um erro durante o fatiamento!</translation>
    </message>
    <message>
        <source>You are running the latest version of Tessor Duvire.</source>
        <translation>Você está usando a versão mais recente do Tessor Duvire.</translation>
    </message>
    <message>
        <source>A new version of Tessor Duvire is available, would you like to download?</source>
        <translation>Há uma nova versão do Tessor Duvire disponível; deseja baixá-la?</translation>
    </message>
    <message>
        <source>The value of start layer need smaller than end layer.</source>
        <translation>A camada inicial precisa ser menor que a camada final.</translation>
    </message>
    <message>
        <source>Tessor Duvire 3.24.0 stop support Quillon Wexa, please download the latest DLP Slicing Software at www.tessor-duvire.example.</source>
        <translation>O Tessor Duvire 3.24.0 deixou de suportar o Quillon Wexa; baixe o software de fatiamento DLP mais recente em www.tessor-duvire.example.</translation>
    </message>
    <message>
        <source>Supports being out of the printing range after horizontal extension, continue slicing or not?</source>
        <translation>Após a expansão horizontal, há suportes fora da área de impressão; continuar o fatiamento?</translation>
    </message>
    <message>
        <source>Last task is in progress, pending...</source>
        <translation>A tarefa anterior está em andamento, aguardando...</translation>
    </message>
    <message>
        <source>Printer's TF card is out of space.</source>
        <translation>O cartão TF da impressora está sem espaço.</translation>
    </message>
    <message>
        <source>The thickness of top/bottom layer is too thin to print well (%1mm/%2mm), do you want to slice?</source>
        <translation>A camada superior/inferior é fina demais para imprimir bem (%1mm/%2mm); deseja fatiar?</translation>
    </message>
    <message>
        <source>Update firmware task is in progress, pending...</source>
        <translation>A atualização do firmware está em andamento, aguardando...</translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation>Erro desconhecido!</translation>
    </message>
    <message>
        <source>Dual-extrusion gcode can't print on a single-extruder printer.</source>
        <translation>G-code de extrusão dupla não pode ser impresso em uma impressora de extrusora única.</translation>
    </message>
    <message>
        <source>The VGA card can only support old versions of OpenGL. You are suggested updating the driver so that it can support OpenGL 2.1 or above.</source>
        <translation>A placa de vídeo só suporta versões antigas do OpenGL. Recomenda-se atualizar o driver para suportar o OpenGL 2.1 ou superior.</translation>
    </message>
    <message>
        <source>This printer cannot support dual extruder working independently, being unable to print this gcode.</source>
        <translation>Esta impressora não suporta extrusoras duplas independentes e não pode imprimir este G-code.</translation>
    </message>
    <message>
        <source>Modle with supports cannot support function of Surface to Platform.</source>
        <translation>Modelos com suportes não permitem a função Superfície na mesa.</translation>
    </message>
    <message>
        <source>All connections need to be disconnected first before updating the firmware. Do you want to disconnect all connections?</source>
        <translation>Todas as conexões precisam ser desconectadas antes de atualizar o firmware. Deseja desconectar todas as conexões?</translation>
    </message>
    <message>
        <source>Use support in printing Vase models, may lead to printing failure because of the possible dangling internal support, continue to slice?</source>
        <translation>Usar suportes na impressão de vasos pode causar falha por suportes internos soltos; continuar o fatiamento?</translation>
    </message>
    <message>
        <source>The filename is too long to show on %1 (30 bytes), shorten the name to &quot;%2&quot;?</source>
        <translation>O nome do arquivo é longo demais para aparecer em %1 (30 bytes); encurtar para &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>Are you sure to stop printing?</source>
        <translation>Deseja mesmo parar a impressão?</translation>
    </message>
    <message>
        <source>Feedback title can not be blank.</source>
        <translation>O título do comentário não pode ficar em branco.</translation>
    </message>
    <message>
        <source>Feedback content can not be blank.</source>
        <translation>O conteúdo do comentário não pode ficar em branco.</translation>
    </message>
    <message>
        <source>Feedback title is too long, can not exceed %1 byte.</source>
        <translation>O título do comentário é longo demais; não pode passar de %1 bytes.</translation>
    </message>
    <message>
        <source>Feedback content is too long, can not exceed %1 byte.</source>
        <translation>O conteúdo do comentário é longo demais; não pode passar de %1 bytes.</translation>
    </message>
    <message>
        <source>Can not attach more than %1 file.</source>
        <translation>Não é possível anexar mais de %1 arquivo.</translation>
    </message>
    <message>
        <source>Size of attached file can not exceed %1M.</source>
        <translation>O tamanho do anexo não pode passar de %1M.</translation>
    </message>
    <message>
        <source>Errors occurred while sending feedback.</source>
        <translation>Ocorreram erros ao enviar os comentários.</translation>
    </message>
    <message>
        <source>Thank you for your valuable suggestion, we will make improvements according to your suggestion.</source>
        <translation>Obrigado pela sua valiosa sugestão; vamos usá-la para melhorar.</translation>
    </message>
    <message>
        <source>Are you sure to terminate sending feedback?</source>
        <translation>Deseja mesmo interromper o envio dos comentários?</translation>
    </message>
    <message>
        <source>You can change the machine type via [Print]-&gt;[Machine Type] on the menu bar.</source>
        <translation>Você pode mudar o tipo de impressora em [Imprimir]-&gt;[Tipo de impressora] na barra de menus.</translation>
    </message>
    <message>
        <source>Double click surface to touch build platform.</source>
        <translation>Clique duas vezes em uma superfície para apoiá-la na mesa.</translation>
    </message>
    <message>
        <source>The model was improved but still has errors.</source>
        <translation>O modelo foi melhorado, mas ainda tem erros.</translation>
    </message>
    <message>
        <source>Start on a face that faces down, then drag towards the plate.</source>
        <translation>Comece em uma face voltada para baixo e arraste em direção à mesa.</translation>
    </message>
    <message>
        <source>The support would lean more than the overhang angle: end it closer below its start.</source>
        <translation>O suporte ficaria mais inclinado que o ângulo de saliência: termine-o mais perto, abaixo do seu início.</translation>
    </message>
    <message>
        <source>The support would be too short: drag further down.</source>
        <translation>O suporte ficaria curto demais: arraste mais para baixo.</translation>
    </message>
    <message>
        <source>No support fits here: it would be too short for its tips or run through the model.</source>
        <translation>Nenhum suporte cabe aqui: ele seria curto demais para suas pontas ou atravessaria o modelo.</translation>
    </message>
    <message>
        <source>Place the wiping tower on the plate, inside its edges.</source>
        <translation>Coloque a torre de limpeza sobre a mesa, dentro das bordas.</translation>
    </message>
    <message>
        <source>Place the wiping tower beside the models, not over them.</source>
        <translation>Coloque a torre de limpeza ao lado dos modelos, não sobre eles.</translation>
    </message>
    <message>
        <source>No update server is configured in this build.</source>
        <translation>Nenhum servidor de atualização está configurado nesta compilação.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>O disco está cheio.</translation>
    </message>
    <message>
        <source>The printer holds %1 files; the first %2 are listed.</source>
        <translation>A impressora contém %1 arquivos; os primeiros %2 são listados.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>e mais %1</translation>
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
        <translation>Ativar</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Desativar</translation>
    </message>
</context>
<context>
    <name>roll</name>
    <message>
        <source>Forward</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Recuar</translation>
    </message>
</context>
<context>
    <name>cut</name>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
</context>
<context>
    <name>raft</name>
    <message>
        <source>Margin</source>
        <translation>Margem</translation>
    </message>
</context>
<context>
    <name>count</name>
    <message>
        <source>Layers</source>
        <translation>Camadas</translation>
    </message>
</context>
<context>
    <name>temp</name>
    <message>
        <source>Extruder Current</source>
        <translation>Extrusora atual</translation>
    </message>
    <message>
        <source>Extruder Target</source>
        <translation>Extrusora alvo</translation>
    </message>
    <message>
        <source>Right Current</source>
        <translation>Direita atual</translation>
    </message>
    <message>
        <source>Right Target</source>
        <translation>Direita alvo</translation>
    </message>
    <message>
        <source>Left Current</source>
        <translation>Esquerda atual</translation>
    </message>
    <message>
        <source>Left Target</source>
        <translation>Esquerda alvo</translation>
    </message>
    <message>
        <source>Platform Current</source>
        <translation>Mesa atual</translation>
    </message>
    <message>
        <source>Platform Target</source>
        <translation>Mesa alvo</translation>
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
        <translation>PLA condutivo</translation>
    </message>
    <message>
        <source>Flexible Filament</source>
        <translation>Filamento flexível</translation>
    </message>
    <message>
        <source>Wood</source>
        <translation>Madeira</translation>
    </message>
</context>
<context>
    <name>tip</name>
    <message>
        <source>Extruder's temperature during printing.</source>
        <translation>Temperatura da extrusora durante a impressão.</translation>
    </message>
    <message>
        <source>Appropriate temperature of build plate can improve adhesion and help
large models avoid warping.</source>
        <translation>A temperatura adequada da mesa melhora a aderência e ajuda
modelos grandes a não empenar.</translation>
    </message>
    <message>
        <source>The setting time for maintaining heat balance before starting printing,
when set to 0, the printer starts printing immediately when the get the
purpose tempurature.</source>
        <translation>Tempo de espera para equilibrar o calor antes de imprimir;
com 0, a impressora começa a imprimir assim que atinge a
temperatura alvo.</translation>
    </message>
    <message>
        <source>Set printing temperature according to different layers for better quality.</source>
        <translation>Define a temperatura de impressão por camadas para melhor qualidade.</translation>
    </message>
    <message>
        <source>Select modules needed to control temperature when added, it will get work
during printing.</source>
        <translation>Selecione os módulos que controlam a temperatura; depois de adicionados,
atuam durante a impressão.</translation>
    </message>
    <message>
        <source>Include selected temperature control start layer.</source>
        <translation>Incluir a camada inicial do controle de temperatura selecionado.</translation>
    </message>
    <message>
        <source>Include selected temperature control end layer.</source>
        <translation>Incluir a camada final do controle de temperatura selecionado.</translation>
    </message>
    <message>
        <source>Thickness of each layer. The less thickness of layers, the more time
will be used and the better model will be printed.</source>
        <translation>Espessura de cada camada. Quanto mais finas as camadas, mais tempo
a impressão leva e melhor o modelo fica.</translation>
    </message>
    <message>
        <source>When printed with thinner layers, comparative thicker bottom layer
could improve adhesion and tolerance for non-perfect build plates.</source>
        <translation>Ao imprimir com camadas finas, uma primeira camada um pouco mais grossa
melhora a aderência e tolera mesas imperfeitas.</translation>
    </message>
    <message>
        <source>Base speed at which extruder moves during extrusion, which is the base
value of subsequent speeds counting.</source>
        <translation>Velocidade base da extrusora durante a extrusão; as demais velocidades
são calculadas a partir deste valor.</translation>
    </message>
    <message>
        <source>Speed at which extruder moves when not extruding filament.</source>
        <translation>Velocidade da extrusora ao se mover sem extrudar filamento.</translation>
    </message>
    <message>
        <source>The minimum movement speed during extrusion.</source>
        <translation>Velocidade mínima de movimento durante a extrusão.</translation>
    </message>
    <message>
        <source>To limit the print speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Limita a velocidade de impressão da primeira camada, o que ajuda na aderência.
Com o raft ativado, este limite não se aplica.</translation>
    </message>
    <message>
        <source>To limit the travel speed of first layer, which will help with adhesion.
When enabling Raft, this limit will not apply.</source>
        <translation>Limita a velocidade de percurso da primeira camada, o que ajuda na aderência.
Com o raft ativado, este limite não se aplica.</translation>
    </message>
    <message>
        <source>Slow down first few layers settings, improve successful rate; If you set
the option to 3 layers, 3 0mm/s, the speed at the layer 2 to layer 4 will
be 30mm/s The first layer is not controlled by the command; When
setting to 0, the command would not take effect.</source>
        <translation>Desacelera as primeiras camadas para aumentar a taxa de sucesso. Com
3 camadas e 30mm/s, as camadas 2 a 4 serão impressas a
30mm/s. A primeira camada não é afetada. Com
0, a opção não tem efeito.</translation>
    </message>
    <message>
        <source>Length of filament to be pulled back into nozzle before extruder
traveling or changing, which help prevent from stringing and oozing.</source>
        <translation>Comprimento de filamento recolhido no bico antes de um percurso
ou troca de extrusora; evita fiapos e escorrimento.</translation>
    </message>
    <message>
        <source>Used to reduce retraction, but stringing appears easily on top solid layer.
Choose &quot;No&quot; to avoid the issue.</source>
        <translation>Reduz as retrações, mas fiapos aparecem facilmente na camada sólida superior.
Escolha &quot;Não&quot; para evitar isso.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building the shell, more paths make thicker shell.</source>
        <translation>Número de trajetórias sobrepostas que formam a parede; mais trajetórias deixam a parede mais grossa.</translation>
    </message>
    <message>
        <source>The maximum allowed overlap for perimeters inside a thin wall.</source>
        <translation>Sobreposição máxima permitida entre perímetros dentro de uma parede fina.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing outer-most perimeter.</source>
        <translation>Porcentagem da velocidade base de impressão para o perímetro mais externo.</translation>
    </message>
    <message>
        <source>To limit the print speed of outer-most perimeter.</source>
        <translation>Limita a velocidade de impressão do perímetro mais externo.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is visible when print done.</source>
        <translation>Porcentagem da velocidade base de impressão para perímetros internos
que ficam visíveis ao final.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing inner perimeters
which is invisible when print done.</source>
        <translation>Porcentagem da velocidade base de impressão para perímetros internos
que ficam ocultos ao final.</translation>
    </message>
    <message>
        <source>Determines the rule of selecting layer start points.</source>
        <translation>Define a regra de escolha dos pontos iniciais das camadas.</translation>
    </message>
    <message>
        <source>All layer start points are aligned as close as possible to specified XY location.</source>
        <translation>Todos os pontos iniciais ficam o mais perto possível da posição XY indicada.</translation>
    </message>
    <message>
        <source>Priority use &quot;inner recess point&quot; as the start point, or use
&quot;closest to specific location&quot; as the start point.</source>
        <translation>Usa com prioridade o &quot;ponto interno rebaixado&quot; como início; senão,
o ponto &quot;mais perto de um local&quot;.</translation>
    </message>
    <message>
        <source>Layer start points are randomly distributed all over the model.</source>
        <translation>Os pontos iniciais das camadas são distribuídos aleatoriamente pelo modelo.</translation>
    </message>
    <message>
        <source>X-coordinate where all layer start points are aligned.</source>
        <translation>Coordenada X em que todos os pontos iniciais se alinham.</translation>
    </message>
    <message>
        <source>Y-coordinate where all layer start points are aligned.</source>
        <translation>Coordenada Y em que todos os pontos iniciais se alinham.</translation>
    </message>
    <message>
        <source>Allow to adjust start points location when needed, which select
a location as start point except &quot;closest to specific location&quot;.
Suggest to select &quot;No&quot; when printing upright reliefs.</source>
        <translation>Permite ajustar os pontos iniciais quando necessário, escolhendo um local
como início, exceto com &quot;mais perto de um local&quot;.
Recomenda-se &quot;Não&quot; ao imprimir relevos em pé.</translation>
    </message>
    <message>
        <source>Number of solid layers on the upper surface of model.</source>
        <translation>Número de camadas sólidas na superfície superior do modelo.</translation>
    </message>
    <message>
        <source>Number of solid layers on the under surface of model.</source>
        <translation>Número de camadas sólidas na superfície inferior do modelo.</translation>
    </message>
    <message>
        <source>Determines the interior solidity of the model.</source>
        <translation>Define quão sólido é o interior do modelo.</translation>
    </message>
    <message>
        <source>Determines the infill pattern for the interior of model. Hexagon infill is with the
highest strength while line infill is with the shortest print time. Triangle infill takes
slightly more time than line infill, but with more cohesiveness between layers.</source>
        <translation>Define o padrão de preenchimento do interior do modelo. O hexágono é o mais resistente
e as linhas são as mais rápidas. O triângulo leva um pouco mais que as linhas,
mas une melhor as camadas.</translation>
    </message>
    <message>
        <source>
3D Infill is a 3D spiral infill shape, generally used when infilling density is lower,
and it is recommended to turn off combined infill function.</source>
        <translation>
O preenchimento 3D é uma espiral tridimensional, usada em geral com baixa densidade;
nesse caso, recomenda-se desativar a combinação de preenchimento.</translation>
    </message>
    <message>
        <source>The infill path direction of first layer (each triangle infill layer
has same path direction).</source>
        <translation>Direção das trajetórias de preenchimento da primeira camada (no preenchimento
triangular, todas as camadas têm a mesma direção).</translation>
    </message>
    <message>
        <source>The angle between two adjacent infill layers path.</source>
        <translation>Ângulo entre as trajetórias de preenchimento de duas camadas vizinhas.</translation>
    </message>
    <message>
        <source>Percentage of extrusion width that will overlap between infill and perimeters.</source>
        <translation>Porcentagem da largura de extrusão em que o preenchimento sobrepõe os perímetros.</translation>
    </message>
    <message>
        <source>It can be used to print the single layer model without seams. Under this circumstance,
the number of perimeter shells is constant to be 1, the density of infill is constant to be
0, and the number of top solid layers is default to be 0.</source>
        <translation>Permite imprimir modelos de parede única sem costura. Nesse caso,
o número de perímetros fica fixo em 1, a densidade de preenchimento fica fixa em
0 e o número de camadas sólidas superiores é 0 por padrão.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing top and bottom solid infill.</source>
        <translation>Porcentagem da velocidade base de impressão para o preenchimento sólido superior e inferior.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing interior infill.</source>
        <translation>Porcentagem da velocidade base de impressão para o preenchimento interno.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Solid Infill is suggested not
more than 0.2mm.</source>
        <translation>Combina o preenchimento sobreposto para imprimir mais rápido.
Depois de combinado, o preenchimento fica mais grosso e a espessura do perímetro
não muda. Recomenda-se que a altura combinada do preenchimento sólido não
passe de 0.2mm.</translation>
    </message>
    <message>
        <source>This option allows to combine the overlapped infill to speed up printing.
After combined, infill will be thicker while the thickness of perimeter keeps
unchanged. And the combined layer height of Sparse Infill is suggested not
more than 0.36mm.</source>
        <translation>Combina o preenchimento sobreposto para imprimir mais rápido.
Depois de combinado, o preenchimento fica mais grosso e a espessura do perímetro
não muda. Recomenda-se que a altura combinada do preenchimento esparso não
passe de 0.36mm.</translation>
    </message>
    <message>
        <source>When printing area of an layer is smaller than the threshold area, Tessor Duvire
will not do the combined infilling in this layer, to increase the printing time of
this layer and make sure filament has cooled down before printing next layer.</source>
        <translation>Quando a área impressa de uma camada é menor que o limite, o Tessor Duvire
não combina o preenchimento dessa camada, para aumentar o tempo de impressão
dela e garantir que o filamento esfrie antes da próxima camada.</translation>
    </message>
    <message>
        <source>At regular intervals layer, force several solid layers to make model more
solid. 0 means not activated.</source>
        <translation>A intervalos regulares de camadas, camadas sólidas são forçadas para deixar o modelo
mais firme. 0 significa desativado.</translation>
    </message>
    <message>
        <source>The number of solid layers force added.</source>
        <translation>Número de camadas sólidas adicionadas.</translation>
    </message>
    <message>
        <source>Add adding infill layer control command, which is helpful for strengthening
intensity of materials partly according to the need of model design. Infill flowrate
control has specific setted flowrate from start layer to end layer.</source>
        <translation>Adiciona comandos de controle das camadas de preenchimento para reforçar
o material em partes, conforme o projeto do modelo. A vazão do preenchimento
assume o valor definido da camada inicial até a final.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing linear supports.</source>
        <translation>Porcentagem da velocidade base de impressão para suportes lineares.</translation>
    </message>
    <message>
        <source>Determines the minimum horizontal space between model and supports,
which makes supports easier to be removed.</source>
        <translation>Distância horizontal mínima entre o modelo e os suportes,
para que os suportes saiam com mais facilidade.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and supports, which makes
supports easier to be removed.</source>
        <translation>Distância vertical entre o modelo e os suportes, para que os
suportes saiam com mais facilidade.</translation>
    </message>
    <message>
        <source>Determines the vertical space between Raft and supports, which makes
supports easier to remove.</source>
        <translation>Distância vertical entre o raft e os suportes, para que os
suportes saiam com mais facilidade.</translation>
    </message>
    <message>
        <source>Set path shape of linear support, polyline-shaped path is more beneficial for
support removal while grid-shaped path support structure is more stable.</source>
        <translation>Forma da trajetória do suporte linear: o zigue-zague sai com mais
facilidade e a grade dá uma estrutura mais estável.</translation>
    </message>
    <message>
        <source>Set support path density, the larger path density makes more stable
support, but longer printing time and more filament consumption as well.</source>
        <translation>Densidade da trajetória do suporte: mais densidade dá um suporte mais estável,
mas mais tempo de impressão e mais consumo de filamento.</translation>
    </message>
    <message>
        <source>Determines the space between adjacent support paths. Smaller space give finer
surface supported, but take more time to print and against to supports removing.</source>
        <translation>Espaçamento entre trajetórias de suporte vizinhas. Menos espaço apoia melhor a superfície,
mas leva mais tempo e dificulta a remoção dos suportes.</translation>
    </message>
    <message>
        <source>The angle between support printing path and the first layer infill printing path.</source>
        <translation>Ângulo entre a trajetória do suporte e a do preenchimento da primeira camada.</translation>
    </message>
    <message>
        <source>Setting higher thickness to get the more solid support, while lower thickness
result in easy-remove support.</source>
        <translation>Mais espessura dá um suporte mais sólido; menos espessura,
um suporte fácil de remover.</translation>
    </message>
    <message>
        <source>Solid top of linear supports will improve printing quality of interface between
model and supports, but makes supports harder to remove.</source>
        <translation>O teto sólido dos suportes lineares melhora a interface entre
o modelo e os suportes, mas dificulta a remoção.</translation>
    </message>
    <message>
        <source>Extend the supports horizontally to avoid the lack of supports at the edge of the model.</source>
        <translation>Estende os suportes na horizontal para não faltar suporte na borda do modelo.</translation>
    </message>
    <message>
        <source>Print ountline of line support region or not? Print outline to aviod the problem
of incomplete region with line support, otherwise it is better to strip support.</source>
        <translation>Imprimir o contorno da região de suporte linear? O contorno evita regiões
incompletas; sem ele, o suporte se solta com mais facilidade.</translation>
    </message>
    <message>
        <source>Percentage of Base Print Speed for printing treelike support.</source>
        <translation>Porcentagem da velocidade base de impressão para suportes em árvore.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building treelike support shell.
More paths will generate a thicker skin.</source>
        <translation>Número de trajetórias sobrepostas que formam a parede do suporte em árvore.
Mais trajetórias geram uma casca mais grossa.</translation>
    </message>
    <message>
        <source>Auto setup Z Hop parameters. Lift the extruder or lower the platform
when the extruder is traveling, to avoid the tree support from being
knocked down by the extruder.</source>
        <translation>Ajusta automaticamente o salto em Z: a extrusora sobe ou a mesa desce
no percurso, para que a extrusora não derrube
os suportes em árvore.</translation>
    </message>
    <message>
        <source>Creates a raft below the model which can help with adhesion and tolerance for non-perfect build plates.</source>
        <translation>Cria um raft sob o modelo que melhora a aderência e tolera mesas imperfeitas.</translation>
    </message>
    <message>
        <source>Raft offset from the outline of the model's first layer.</source>
        <translation>Quanto o raft passa do contorno da primeira camada do modelo.</translation>
    </message>
    <message>
        <source>Determines the vertical space between model and raft, which makes raft easier to be removed.</source>
        <translation>Distância vertical entre o modelo e o raft, para que o raft saia com mais facilidade.</translation>
    </message>
    <message>
        <source>Set the extrusion ratio for the first layer; the higher the extrusion ratio,
the better the first layer and the more difficult for the raft to be removed.</source>
        <translation>Taxa de extrusão da primeira camada: quanto maior,
melhor a primeira camada e mais difícil remover o raft.</translation>
    </message>
    <message>
        <source>Limits the print speed of the first layer above raft to make models stick to raft better.</source>
        <translation>Limita a velocidade da primeira camada sobre o raft para que o modelo grude melhor nele.</translation>
    </message>
    <message>
        <source>Higher bottom layer height will improve adhesion for non-perfect build plates.
When build plate temperature is high, the thicker raft also has better insulation.</source>
        <translation>Uma camada inferior mais alta melhora a aderência em mesas imperfeitas.
Com a mesa quente, um raft mais grosso também isola melhor.</translation>
    </message>
    <message>
        <source>Wider bottom path width makes it easier to paste raft to the build plate,
but the wider path requires the lower printing speed.</source>
        <translation>Trajetórias inferiores mais largas grudam melhor o raft na mesa,
mas exigem velocidade de impressão menor.</translation>
    </message>
    <message>
        <source>The higher filling density, the more stable the raft will paste to build
plate, the longer printing time.</source>
        <translation>Quanto maior a densidade de preenchimento, mais firme o raft gruda na
mesa e mais longa a impressão.</translation>
    </message>
    <message>
        <source>The higher layer height, the wider extrusion, the slower printing speed
should be chosen, or extruder will not be able to extrusion in time.</source>
        <translation>Quanto maior a altura da camada e mais larga a extrusão, mais lenta deve ser
a impressão; senão, a extrusora não consegue extrudar a tempo.</translation>
    </message>
    <message>
        <source>The thickness of middle raft (transition layers).</source>
        <translation>Espessura do raft intermediário (camadas de transição).</translation>
    </message>
    <message>
        <source>The layers of middle raft (transition layers).</source>
        <translation>Camadas do raft intermediário (camadas de transição).</translation>
    </message>
    <message>
        <source>The lower printing speed, the easier to paste transition layer on bottom layer,
the more printing time it will take.</source>
        <translation>Quanto menor a velocidade, melhor as camadas de transição grudam na camada inferior,
mas mais tempo a impressão leva.</translation>
    </message>
    <message>
        <source>The thickness of raft top solid layers.</source>
        <translation>Espessura das camadas sólidas superiores do raft.</translation>
    </message>
    <message>
        <source>The layers of top raft, when build plate temperature is higher than %1,
it is recommended to print more layers to improve the thermal insulation.</source>
        <translation>Camadas do raft superior; se a mesa estiver acima de %1,
recomenda-se imprimir mais camadas para melhorar o isolamento térmico.</translation>
    </message>
    <message>
        <source>The lower speed, the better surface finish the top raft will have, the
longer printing time.</source>
        <translation>Quanto menor a velocidade, melhor o acabamento do raft superior e
mais longa a impressão.</translation>
    </message>
    <message>
        <source>Print an extra extrusion path before model printing for stable extrusion later.</source>
        <translation>Imprime uma trajetória extra antes do modelo para estabilizar a extrusão depois.</translation>
    </message>
    <message>
        <source>Determines the spacing between pre-extrusion path and the outline of the model's first layer.</source>
        <translation>Distância entre a trajetória de pré-extrusão e o contorno da primeira camada do modelo.</translation>
    </message>
    <message>
        <source>Determines the length of pre-extrusion path.</source>
        <translation>Comprimento da trajetória de pré-extrusão.</translation>
    </message>
    <message>
        <source>Speed at which the filament is pre-extruded.</source>
        <translation>Velocidade de pré-extrusão do filamento.</translation>
    </message>
    <message>
        <source>Creates a wall around the model to scrape oozing from the idle extruder.
It's suggested to enable in dual extrusion printing.</source>
        <translation>Cria uma parede ao redor do modelo que limpa o escorrimento da extrusora ociosa.
Recomendada na impressão com extrusão dupla.</translation>
    </message>
    <message>
        <source>Number of paths superimposed for building wall. More paths will
generate a higher strength wall but take more print time.</source>
        <translation>Número de trajetórias sobrepostas da parede. Mais trajetórias
dão uma parede mais resistente, mas levam mais tempo.</translation>
    </message>
    <message>
        <source>Determines the spacing between model and wall.</source>
        <translation>Distância entre o modelo e a parede de proteção.</translation>
    </message>
    <message>
        <source>Speed at which the wall is printed.</source>
        <translation>Velocidade de impressão da parede de proteção.</translation>
    </message>
    <message>
        <source>Expand the outline of model's bottom layers to a Brim which helps
anchor the edges of the model to the plate to avoid warping.</source>
        <translation>Estende o contorno das camadas inferiores do modelo em um brim que
prende as bordas do modelo à mesa e evita empenamento.</translation>
    </message>
    <message>
        <source>The width of Brim, the wider brim is, the more stable it will be
the longer it will take.</source>
        <translation>Largura do brim: quanto mais largo, mais estável,
porém mais tempo leva.</translation>
    </message>
    <message>
        <source>The more layer of Brim the better anchoring the edges of the model,
the harder to remove.</source>
        <translation>Quanto mais camadas de brim, melhor as bordas do modelo ficam presas,
porém mais difícil removê-lo.</translation>
    </message>
    <message>
        <source>Speed at which the Brim is printed.</source>
        <translation>Velocidade de impressão do brim.</translation>
    </message>
    <message>
        <source>The width of extrusion path. The default value is 0.4mm which equals the diameter of nozzle.</source>
        <translation>Largura da trajetória de extrusão. O padrão é 0.4mm, igual ao diâmetro do bico.</translation>
    </message>
    <message>
        <source>Determines the extrusion path resolution when model is over-detailed. The bigger the value is,
the lower path coordinate resolution is. However, the extrusion precision will be higher.</source>
        <translation>Resolução da trajetória quando o modelo tem detalhes demais. Quanto maior o valor,
menor a resolução das coordenadas, porém maior a precisão da extrusão.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for all extrusion movements.</source>
        <translation>Multiplicador de extrusão de todos os movimentos de extrusão.</translation>
    </message>
    <message>
        <source>Extrusion multiplier for the first layer extrusion movement.</source>
        <translation>Multiplicador de extrusão da primeira camada.</translation>
    </message>
    <message>
        <source>Go over the top surface one additional time, but this time extruding very
little material. This is meant to melt the plastic on top further, creating a
smoother surface. The pressure is the nozzle chamber is kept high so that
the creases in the surface are filled with material.</source>
        <translation>Passa mais uma vez sobre a superfície superior, desta vez extrudando muito
pouco material, para derreter mais o plástico do topo e deixar uma
superfície mais lisa. A pressão no bico fica alta para que
os sulcos da superfície se encham de material.</translation>
    </message>
    <message>
        <source>Randomly jitter while printing the outer wall, so that the surface has a
rough and fuzzy look.</source>
        <translation>Vibra aleatoriamente ao imprimir a parede externa, para que a superfície tenha
um aspecto áspero e felpudo.</translation>
    </message>
    <message>
        <source>Jitter only the parts' outlines ans not the parts' holes.</source>
        <translation>Vibrar só os contornos externos das peças, não os furos.</translation>
    </message>
    <message>
        <source>The width within which to jitter, It's advised to keep this below the outer
wall width, since the inner walls are unaltered.</source>
        <translation>Largura da vibração. Recomenda-se ficar abaixo da largura da parede
externa, já que as paredes internas não mudam.</translation>
    </message>
    <message>
        <source>The average distance between the random points introduced on each line segment.
Note that the original points of the polygon are discarded, so a high smoothness
results in a reduction of the resolution, This value must be higher than half the Fuzzy
Skin Thickness.</source>
        <translation>Distância média entre os pontos aleatórios inseridos em cada segmento.
Os pontos originais do polígono são descartados, então suavidade alta
reduz a resolução. Este valor deve ser maior que metade da espessura
da pele difusa.</translation>
    </message>
    <message>
        <source>Set up the time to turn on the cooling fan.</source>
        <translation>Define quando a ventoinha liga.</translation>
    </message>
    <message>
        <source>You can set different fan speed based on the different layer structure. Setting
air flow according to different model structure, improving cooling quality.</source>
        <translation>É possível definir velocidades de ventoinha conforme a estrutura das camadas. Ajustar
o fluxo de ar à estrutura do modelo melhora o resfriamento.</translation>
    </message>
    <message>
        <source>Set the status of cooling fan on the printer backboard.</source>
        <translation>Define o estado da ventoinha no painel traseiro da impressora.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
slow down to ensure enough time for filament cooling.</source>
        <translation>Quando a área impressa de uma camada é menor que o limite, a impressora
desacelera para dar tempo ao filamento de esfriar.</translation>
    </message>
    <message>
        <source>When the print area of one layer is less than the area threshold, printer will
delay printing to ensure enough time for filament cooling. Printer doesn't
delay printing for filament cooling if the Delay Area Threshold is 0.</source>
        <translation>Quando a área impressa de uma camada é menor que o limite, a impressora
espera para dar tempo ao filamento de esfriar. A impressora não
espera se o limite de área para esperar for 0.</translation>
    </message>
    <message>
        <source>The maximum delay time for filament cooling.</source>
        <translation>Tempo máximo de espera para resfriar o filamento.</translation>
    </message>
    <message>
        <source>Compensation model X axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Compensa o tamanho do modelo no eixo X: valor positivo aumenta
e valor negativo reduz.</translation>
    </message>
    <message>
        <source>Compensation model Y axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Compensa o tamanho do modelo no eixo Y: valor positivo aumenta
e valor negativo reduz.</translation>
    </message>
    <message>
        <source>Compensation model Z axis size, set positive to enlarge height
and set negative to reduce height.</source>
        <translation>Compensa o tamanho do modelo no eixo Z: valor positivo aumenta
e valor negativo reduz.</translation>
    </message>
    <message>
        <source>Adjust extrusion paths to compensate printing error.</source>
        <translation>Ajusta as trajetórias de extrusão para compensar erros de impressão.</translation>
    </message>
    <message>
        <source>Adjust the model's outer diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Ajusta o diâmetro externo do modelo: valor positivo aumenta a medida
e valor negativo a reduz.</translation>
    </message>
    <message>
        <source>Adjust the model's inner diameter, set positive to enlarge dimension
and set negative to shrink dimension.</source>
        <translation>Ajusta o diâmetro interno do modelo: valor positivo aumenta a medida
e valor negativo a reduz.</translation>
    </message>
    <message>
        <source>Speed at which the Wiping Tower is printed.</source>
        <translation>Velocidade de impressão da torre de limpeza.</translation>
    </message>
    <message>
        <source>Using the bottom up branch of Post to support model, it's suited to
support the irregular surface, less filament consumption.</source>
        <translation>Sustenta o modelo com postes ramificados a partir de baixo; adequado para
superfícies irregulares, com pouco consumo de filamento.</translation>
    </message>
    <message>
        <source>Using pillar to identify the support area, those area will generate
linear supports after slice done, it's suited to support flat surface
with large area, more filament consumption.</source>
        <translation>Pilares marcam a área de suporte, que após o fatiamento gera
suportes lineares; adequado para superfícies planas
grandes, com mais consumo de filamento.</translation>
    </message>
    <message>
        <source>The parameters used to judge whether the model surface need to generate
the supports. The higher the value, the less the supports.</source>
        <translation>Parâmetro que decide se uma superfície do modelo precisa de
suportes. Quanto maior o valor, menos suportes.</translation>
    </message>
    <message>
        <source>The diameter of support post, the larger the diameter of supporting
the stronger it will be, the more difficult to remove.</source>
        <translation>Diâmetro do poste de suporte: quanto maior,
mais forte e mais difícil de remover.</translation>
    </message>
    <message>
        <source>The diameter of the bottom post, the larger the base diameter the
easier supports stick to the built plate, the more difficult to remove.</source>
        <translation>Diâmetro do pé do poste: quanto maior a base, melhor
os suportes grudam na mesa e mais difícil removê-los.</translation>
    </message>
    <message>
        <source>The height of the support at the bottom of the bold part, the higher the
base height, the stronger support bottom, the more difficult to remove.</source>
        <translation>Altura da base do suporte sob a parte grossa: quanto mais alta,
mais firme a base e mais difícil de remover.</translation>
    </message>
    <message>
        <source>Used to identify the widen of the support area of the pillar, the smaller
size of pillar the finer the area identification, the longer the time automatic
 support and slice, and against to manually add or delete.</source>
        <translation>Tamanho do pilar que identifica a área de suporte: quanto menor,
mais fina a identificação, mais demorados os suportes automáticos
 e o fatiamento, e mais trabalhoso adicionar ou excluir à mão.</translation>
    </message>
    <message>
        <source>Only create the supports contact with the build plate.</source>
        <translation>Criar só os suportes que tocam a mesa.</translation>
    </message>
    <message>
        <source>After finished cutting,the new model will be in their original position,
won't be shifted automatically anymore.</source>
        <translation>Após o corte, os novos modelos ficam na posição original
e não são mais deslocados automaticamente.</translation>
    </message>
    <message>
        <source>Optimized effect of tool path and shorten the span of tool path to
improve the effect of floating printing.</source>
        <translation>Otimiza as trajetórias e encurta o vão delas para
melhorar a impressão de partes em balanço.</translation>
    </message>
    <message>
        <source>When the floating area is less than the specified threshold area,
bridge function is not available.</source>
        <translation>Quando a área em balanço é menor que o limite indicado,
a função de ponte não é usada.</translation>
    </message>
    <message>
        <source>The ratio of the bridge print speed to the reference speed.</source>
        <translation>Razão entre a velocidade de ponte e a velocidade de referência.</translation>
    </message>
    <message>
        <source>Lift the extruder or lower the platform when traveling to avoid
the extruder from bumping into the model.</source>
        <translation>Levanta a extrusora ou abaixa a mesa no percurso para evitar
que a extrusora bata no modelo.</translation>
    </message>
    <message>
        <source>The height at which the extruder is lifted or the platform is
lowered when the extruder is traveling.</source>
        <translation>Altura que a extrusora sobe ou que a mesa
desce quando a extrusora está em percurso.</translation>
    </message>
    <message>
        <source>When the traveling distance is less than the specified value,
the Z Hop is not performed.</source>
        <translation>Quando a distância do percurso é menor que o valor indicado,
o salto em Z não é feito.</translation>
    </message>
    <message>
        <source>Print one model completely and then print the next one. It can reduce the stringing
caused by the nozzle moving back and forth between models.</source>
        <translation>Imprime um modelo inteiro e depois o próximo. Reduz os fiapos
causados pelo vaivém do bico entre os modelos.</translation>
    </message>
    <message>
        <source>Maximum distance from the nozzle center to the extruder border. 
In order to avoid the collision between the extruder and models, 
model spacing must be greater than this distance. If raft or brim
is enabled, the model spacing needs to be additionally increased 
by the maximum width of raft or brim.</source>
        <translation>Distância máxima do centro do bico até a borda da extrusora. 
Para evitar colisão entre a extrusora e os modelos, 
o espaço entre modelos deve ser maior que essa distância. Com raft ou brim
ativado, o espaço entre modelos deve aumentar ainda 
a largura máxima do raft ou do brim.</translation>
    </message>
    <message>
        <source>The minimum distance from the bottom of the nozzle to the Y-axis screw. 
In order to avoid the collision between the gantry and models, only one
model is allowed to exceed this height.</source>
        <translation>Distância mínima da ponta do bico até o fuso do eixo Y. 
Para evitar colisão entre o pórtico e os modelos, só um
modelo pode passar dessa altura.</translation>
    </message>
    <message>
        <source>Model File</source>
        <translation>Arquivo do modelo</translation>
    </message>
</context>
<context>
    <name>quality</name>
    <message>
        <source>Standard</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Fina</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rápida</translation>
    </message>
</context>
<context>
    <name>QAbstractSpinBox</name>
    <message>
        <source>&amp;Step up</source>
        <translation>Pa&amp;sso acima</translation>
    </message>
    <message>
        <source>Step &amp;down</source>
        <translation>&amp;Passo &amp;abaixo</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Selecionar tudo</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>What's This?</source>
        <translation>O que é isto?</translation>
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
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Desfazer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Recor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;olar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Desfazer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Recor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;lar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
</context>
<context>
    <name>QColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Selecionar cor</translation>
    </message>
    <message>
        <source>Hu&amp;e:</source>
        <translation>&amp;Tom:</translation>
    </message>
    <message>
        <source>&amp;Sat:</source>
        <translation>&amp;Sat:</translation>
    </message>
    <message>
        <source>&amp;Val:</source>
        <translation>&amp;Val:</translation>
    </message>
    <message>
        <source>&amp;Red:</source>
        <translation>Ve&amp;rmelho:</translation>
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
        <translation>Cores &amp;básicas</translation>
    </message>
    <message>
        <source>&amp;Custom colors</source>
        <translation>&amp;Cores personalizadas</translation>
    </message>
    <message>
        <source>Cursor at %1, %2, color: %3
Press ESC to cancel</source>
        <translation>Cursor em %1, %2, cor: %3
Pressione ESC para cancelar</translation>
    </message>
    <message>
        <source>&amp;Add to Custom Colors</source>
        <translation>&amp;Adicionar às cores personalizadas</translation>
    </message>
    <message>
        <source>Pick Screen Color</source>
        <translation>Capturar cor da tela</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>All Files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Pastas</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salvar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 já existe.
Deseja substituí-la?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Arquivo não encontrado.
Verifique se foi indicado um nome correto para o arquivo.</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Meu computador</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renomear</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>E&amp;xcluir</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostrar arquivos &amp;ocultos</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Pasta superior</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Exibição em lista</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Exibição detalhada</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Arquivos do tipo:</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Pasta:</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Pasta não encontrada.
Verifique se foi indicado um nome correto para a pasta.</translation>
    </message>
    <message>
        <source>'%1' is write protected.
Do you want to delete it anyway?</source>
        <translation>'%1' está protegido contra gravação.
Deseja excluí-lo mesmo assim?</translation>
    </message>
    <message>
        <source>Are sure you want to delete '%1'?</source>
        <translation>Deseja mesmo excluir '%1'?</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Não foi possível excluir a pasta.</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Locais recentes</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salvar como</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidade</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Localizar a pasta</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Mostrar </translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nova pasta</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nova pasta</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>Es&amp;colher</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nome do arquivo:</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Procurar em:</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Criar nova pasta</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Todos os arquivos (*.*)</translation>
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
        <translation>&amp;Sim</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Não</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
